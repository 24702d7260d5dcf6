// Access/Jet files where the program expects a database: imported once into an SQLite file that
// takes the original's name (the original stays beside it as "<name>.jet"), or, in a read-only
// folder, into a temporary file for this run. installJetImport() makes Database::open do this;
// the nvscore-import tool runs the same import over files and folder trees.
#pragma once
#include <QList>
#include <QString>

namespace nv {

struct ImportResult {
    QString path;          // the file looked at (native path)
    bool imported = false; // false: it was SQLite already ("nothing to import")
    int tables = 0;
    qint64 rows = 0;
    QString error;         // set by importTree for a file that failed
};

// Registers the import with Database::setJetImporter.
void installJetImport();

// Imports one Jet file in place. An SQLite file is left as it is (imported false). Throws RunError
// naming the file when it is missing (3024), neither SQLite nor Jet or unreadable (3343); the
// file is then left untouched.
ImportResult importJetFile(const QString& path);

// Imports into a new file at `target` (which must not exist), leaving the Jet file as it is.
ImportResult importJetFileTo(const QString& path, const QString& target);

// Every *.mdb / *.accdb under the folder (names compared ignoring letter case), in name order;
// failures are reported in the result's `error`, the other files are still imported.
QList<ImportResult> importTree(const QString& folder);

} // namespace nv
