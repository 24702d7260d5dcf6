// Text files in the configured 8-bit code page (setting CodePage, default GBK). Lines written end
// with CR LF; lines read may end with CR LF or LF. Failures throw RunError (53, 75).
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <memory>
#include <optional>

namespace nv {

namespace core {
class IconvConversion;
}

// The configured code page's two converters. Each conversion starts from a fresh state, so a text
// that ends inside a character leaves nothing behind for the next one.
//
// GBK goes through the C library's iconv first: wherever iconv converts a whole text it gives
// exactly the converter library's result (every Unicode character encoded and every byte pair
// decoded both ways agree), and it is far lighter to load. A text iconv refuses (a character GBK
// lacks, a byte sequence it does not hold) goes through Qt's converter as any text of another
// code page does; that converter is opened on first need.
class CodePageConverters {
public:
    explicit CodePageConverters(const QByteArray& name);
    ~CodePageConverters();
    QByteArray encode(QStringView text);
    QString decode(QByteArrayView bytes);

private:
    QByteArray name_;
    std::unique_ptr<core::IconvConversion> toCodePage_, fromCodePage_; // GBK only
    std::optional<QStringEncoder> encoder_;
    std::optional<QStringDecoder> decoder_;
};

// The converters of the code page the CodePage setting names (GBK when it names none the
// converter knows), kept for the calling thread and opened again only when the setting changes:
// opening one looks the name up in the converter library's alias table.
CodePageConverters& configuredCodePage();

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
