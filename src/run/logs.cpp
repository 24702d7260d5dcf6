/*
 * Writes the run's logs by appending one line per call. The student-folder logs find their folder
 * through folderOfStudentLogs, which also edits the shared KsPath string; the program-folder logs
 * need no run. Only createlog treats a failed write as fatal, and it records why in tping.log
 * before ending the program.
 */
#include "run/logs.h"
#include "platform/carried_errors.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "platform/text_file.h"
#include "run/program_exit.h"
#include "run/system_formats.h"

#include <exception>

namespace nv {

namespace {

QString inProgramFolder(const QString& name) { return programFolder() + u'\\' + name; }

// Appends a line, ignoring every failure (the writers other than createlog never report one).
void appendQuietly(const QString& path, const QString& line)
{
    carryOn([&] { appendLineNoFollow(path, line); });
}

} // namespace

// The student folder with its backslash (the run keeps the backslash from then on). An empty
// folder is not known yet: a backslash alone would name the root of the file system.
QString RunLogs::folderOfStudentLogs()
{
    if (ks_.isEmpty())
        return programFolder() + u'\\';
    // Appending here changes the run's KsPath itself through the reference, so every later read
    // sees the backslash.
    if (!ks_.endsWith(u'\\'))
        ks_ += u'\\';
    return ks_;
}

void RunLogs::createlog(int16_t code, const QString& text)
{
    const QString path = folderOfStudentLogs() + QStringLiteral("NVScore.log");
    // PathFileAccess stays as the number when the failure is not a RunError, such as a standard
    // exception.
    int number = err::PathFileAccess;
    QString description;
    try {
        appendLineNoFollow(path, QString::number(code) + QStringLiteral(",\"") + text + u'"');
        return;
    } catch (const RunError& e) {
        number = e.number();
        description = e.description();
    } catch (const std::exception& e) {
        description = QString::fromLocal8Bit(e.what());
    }
    // A RunError or exception with empty text falls back to the standard description of its
    // number.
    if (description.isEmpty())
        description = RunError::describe(number);
    appendQuietly(inProgramFolder(QStringLiteral("tping.log")),
                  QStringLiteral("错误号") + QString::number(number) + QStringLiteral("错误内容")
                      + description + QStringLiteral("错误来自createlog()"));
    // Thrown only after the tping.log line is written, so the reason is kept when main exits with
    // LogUnwritable.
    throw ProgramExit{exitcode::LogUnwritable};
}

void RunLogs::PingLog(const QString& text)
{
    appendQuietly(folderOfStudentLogs() + QStringLiteral("pinglog.log"), text);
}

void RunLogs::RunTraceLog(const QString& text)
{
    appendQuietly(inProgramFolder(QStringLiteral("rubrixlog.dat")), text);
}

void RunLogs::ReturnLog(int16_t kind, const QString& text, const QString& functionName)
{
    const QDateTime now = clock().now();
    QString record = u'[' + ShortDateText(now.date()) + u' ' + LongTimeText(now.time()) + u']';
    if (!functionName.isEmpty())
        record += QStringLiteral(" 函数名:[") + functionName + u']';
    // The kind and the text go on a second line, after CR LF, below the bracketed time stamp.
    record += QStringLiteral("\r\n") + QString::number(kind) + u' ' + text;
    appendQuietly(inProgramFolder(QStringLiteral("sReturn.Log")), record);
}

void RunLogs::logRunError(const QString& where, const RunError& error, const QString& suffix)
{
    LastErrText = QStringLiteral("错误来自") + where + error.description() + suffix;
    // The error's number is narrowed to 16 bits to serve as the log code.
    createlog(static_cast<int16_t>(error.number()), LastErrText);
}

} // namespace nv
