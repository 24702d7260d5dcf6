// Text files in the configured 8-bit code page (setting CodePage, default GBK). Lines written end
// with CR LF; lines read may end with CR LF or LF. Failures throw RunError (53, 75).
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nv {

QByteArray encodeText(const QString& text);  // to the code page
QString decodeText(const QByteArray& bytes); // from the code page

QStringList readLines(const QString& path);
QStringList
splitTextLines(const QString& text);      // at LF, a CR before it dropped, no last empty line
QString readAllText(const QString& path); // whole file decoded, line ends kept
void appendLine(const QString& path, const QString& line); // creates the file when missing
// appendLine and writeLines for files the program writes into folders others can write to (logs,
// the student folder): a symbolic link (or FIFO, device node) in the file's place is never
// written through; it is removed and a regular file takes its place.
void appendLineNoFollow(const QString& path, const QString& line);
void writeLinesNoFollow(const QString& path, const QStringList& lines);
void writeLines(const QString& path, const QStringList& lines); // replaces the file
void writeBytes(const QString& path, const QByteArray& bytes);  // replaces the file
QByteArray readBytes(const QString& path);

} // namespace nv
