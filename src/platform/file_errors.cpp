/*
 * Turns a failure into a thrown RunError whose message is the standard description of its number
 * followed by the caller's path text. The errno form also appends the system's text for that
 * errno.
 */
#include "platform/file_errors.h"

#include "platform/run_error.h"

#include <cerrno>
#include <cstring>

namespace nv {

void throwFileError(int number, const QString& pathText)
{
    throw RunError(number, RunError::describe(number) + QStringLiteral(": ") + pathText);
}

void throwFromErrno(int savedErrno, const QString& pathText)
{
    const int number = savedErrno == ENOENT ? err::FileNotFound : err::PathFileAccess;
    throw RunError(number,
                   RunError::describe(number) + QStringLiteral(": ") + pathText
                       + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(savedErrno))
                       + QLatin1Char(')'));
}

} // namespace nv
