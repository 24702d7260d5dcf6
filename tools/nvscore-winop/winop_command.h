// The apply command of nvscore-winop, apart from process start-up so that tests can call it:
// reads a convention file (UTF-8 or GBK), runs it on a student folder with a clock of its own
// and writes what each item did to which file and a summary to `out` (with --trace also the
// interpreter's run trace), error messages to `err`.
#pragma once
#include <QStringList>
#include <QTextStream>

namespace nv {

// Arguments after the program name. Returns the exit code: 0 done, 1 missing folder or file,
// 2 wrong command line.
int runWinopCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The convention text of a file's bytes: UTF-8 when the bytes are valid UTF-8 (a BOM is dropped),
// else the code page; line ends become CR LF.
QString decodeConventionFile(const QByteArray& bytes);

} // namespace nv
