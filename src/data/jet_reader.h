// Reading an Access/Jet file (Jet 3, Jet 4, ACE) through libmdb into a new SQLite file: every user
// table with its columns and rows, names as they are, Null kept as Null. Values that libmdb's own
// formatting would spoil are read from the raw row: numbers, dates (any year), binary/OLE data.
#pragma once
#include <QString>

namespace nv {

struct JetCopyStats {
    int tables = 0;
    qint64 rows = 0;
};

// Throws RunError 3343 naming the Jet file when libmdb cannot read it whole (a catalogue or table
// shorter than its definition says, anything libmdb complains of on standard error, which is
// caught for the time of the read), and the database layer's errors when the SQLite file cannot be
// written. The SQLite file must be new or empty. A badly damaged file can still crash or hang
// libmdb: the program runs this only inside nvscore-import (see jet_import.h).
JetCopyStats copyJetToSQLite(const QString& jetPath, const QString& sqlitePath);

// The date and time of a Jet date value (days since 1899-12-30; the fraction is the time of day,
// also for days before the base) as "yyyy-MM-dd HH:mm:ss".
QString jetDateText(double days);

} // namespace nv
