// The run-time errors of file operations: the standard description followed by the path text the
// caller gave, so a log line names the file.
#pragma once
#include <QString>

namespace nv {

[[noreturn]] void throwFileError(int number, const QString& pathText);
// 53 when the entry does not exist, 75 for every other refusal (errno as left by the failed call).
[[noreturn]] void throwFromErrno(int savedErrno, const QString& pathText);

} // namespace nv
