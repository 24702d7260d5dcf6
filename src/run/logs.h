// The log writers of one run. Files are opened, appended and closed within each call, in the code
// page, lines ended by CR LF.
//   createlog   -> student folder "NVScore.log": code,"text"  (failure: tping.log line, program end)
//   PingLog     -> student folder "pinglog.log": text          (failures ignored)
//   RunTraceLog -> program folder "rubrixlog.dat": text        (failures ignored)
//   ReturnLog   -> program folder "sReturn.Log": "[date time]" [" 函数名:[name]"] CRLF "kind text"
// The student folder is the run's KsPath; createlog and PingLog give it its trailing backslash.
// Until it is known (empty), the two write into the program folder instead, never into "/".
#pragma once
#include <QString>
#include <cstdint>

namespace nv {

class RunError;

class RunLogs {
public:
    // studentFolder: the run's KsPath, read at every write; it must outlive the writers.
    explicit RunLogs(QString& studentFolder) : ks_(studentFolder) {}
    RunLogs(const RunLogs&) = delete;
    RunLogs& operator=(const RunLogs&) = delete;

    // Throws ProgramExit{exitcode::LogUnwritable} after writing tping.log when the log cannot be
    // written.
    void createlog(int16_t code, const QString& text);
    void PingLog(const QString& text);
    // The program-folder logs need no run: callers without one use them too.
    static void RunTraceLog(const QString& text);
    static void ReturnLog(int16_t kind, const QString& text, const QString& functionName = {});

    // A run-time error that the run goes on after: LastErrText = "错误来自" + where + its
    // description + suffix, logged with the error's number.
    void logRunError(const QString& where, const RunError& error, const QString& suffix = {});
    // The text of the last error logged through logRunError.
    QString LastErrText;

private:
    QString folderOfStudentLogs();
    QString& ks_;
};

} // namespace nv
