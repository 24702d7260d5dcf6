// Where the result file (--result-json=FILE) may be written: it replaces what its path names, so
// an existing entry must be a regular file (links followed) and must not be one of the run's
// databases (analysis.mdb, pbase.mdb, by file identity, so a link or second name is caught too).
#pragma once
#include <QString>
#include <QStringList>

namespace nv {

class RunContext;

// Empty when the path may be written; otherwise what is wrong, naming the path.
QString ResultPathProblem(const QString& path, const QStringList& databaseFiles = {});
// The native paths of the run's databases: the open grading database and the paper folder's
// analysis.mdb and pbase.mdb.
QStringList RunDatabaseFiles(const RunContext& run);

} // namespace nv
