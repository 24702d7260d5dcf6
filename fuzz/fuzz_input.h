// What every fuzz target shares: the input as the texts and files the parsers read, and a private
// scratch folder for the targets that parse files (removed when the process ends).
#pragma once
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nv::fuzz {

inline std::string_view bytesOf(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The input as text the way outside texts reach the program: UTF-8 decoded (bad bytes become
// U+FFFD), so any byte string is a possible text.
inline QString textOf(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Splits the input at the first NUL into two texts (a pattern and a value, an answer and a
// standard answer); without a NUL the second text is empty.
inline std::pair<QString, QString> twoTextsOf(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype nul = bytes.indexOf('\0');
    if (nul < 0)
        return {QString::fromUtf8(bytes), QString()};
    return {QString::fromUtf8(bytes.left(nul)), QString::fromUtf8(bytes.mid(nul + 1))};
}

// A folder of this process's own under the system's temporary folder.
inline const QString& scratchFolder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/nvscore-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

} // namespace nv::fuzz
