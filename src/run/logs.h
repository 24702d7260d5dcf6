// The log writers. Files are opened, appended and closed within each call, in the code page,
// lines ended by CR LF.
//   createlog   -> KsPath & "NVScore.log":  code,"text"     (failure: tping.log line, program end)
//   PingLog     -> KsPath & "pinglog.log":  text            (failures ignored)
//   RunTraceLog -> program folder "rubrixlog.dat": text     (failures ignored)
//   ReturnLog   -> program folder "sReturn.Log": "[date time]" [" 函数名:[name]"] CRLF "kind text"
// createlog and PingLog append a backslash to runState().KsPath when it has none.
#pragma once
#include <QString>
#include <cstdint>

namespace nv {

// Throws ProgramExit{exitcode::LogUnwritable} after writing tping.log when the log cannot be written.
void createlog(int16_t code, const QString& text);
void PingLog(const QString& text);
void RunTraceLog(const QString& text);
void ReturnLog(int16_t kind, const QString& text, const QString& functionName = {});

} // namespace nv
