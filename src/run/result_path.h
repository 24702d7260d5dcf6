// Where the result file (--result-json=FILE) may be written: it replaces what its path names, so
// it must not be one of the files the run reads or writes (by file identity, so a link or second
// name is caught too, or by name for one not made yet), and an existing entry must be a result
// file this program wrote before (a regular file holding its JSON object).
#pragma once
#include <QString>
#include <QStringList>

namespace nv {

class RunContext;

// Empty when the path may be written; otherwise what is wrong, naming the path.
QString ResultPathProblem(const QString& path, const QStringList& runFiles);
// The part of the check that needs no run: an existing entry must be a regular file.
QString ResultPathKindProblem(const QString& path);
// The native paths of the files the run reads or writes: its databases (the open grading
// database, analysis.mdb, pbase.mdb and client.mdb of the paper folder, client.mdb, gradix.mdb,
// info.mdb, total.mdb of the exam system), nvscore.ini and the logs.
QStringList RunDatabaseFiles(const RunContext& run);

} // namespace nv
