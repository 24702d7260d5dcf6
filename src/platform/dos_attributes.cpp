#include "platform/dos_attributes.h"

namespace nv {

namespace {

std::optional<uint32_t> parseHexText(const QByteArray& text)
{
    if (!text.startsWith("0x") && !text.startsWith("0X"))
        return std::nullopt;
    bool ok = false;
    const uint32_t value = text.mid(2).toUInt(&ok, 16);
    return ok ? std::optional<uint32_t>(value) : std::nullopt;
}

uint32_t readLe(const QByteArray& b, qsizetype at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b.at(at + i));
    return v;
}

qsizetype alignUp(qsizetype at, qsizetype to) { return (at + to - 1) / to * to; }

// Samba's record: a NUL-terminated hex text, then (NDR, little-endian, aligned) a 16-bit
// version, the 16-bit union level, and the version's structure. Version 1 starts with the
// attributes; versions 2 to 5 start with 32-bit valid flags followed by the attributes.
std::optional<uint32_t> parseSambaRecord(const QByteArray& b, qsizetype textEnd)
{
    qsizetype at = alignUp(textEnd + 1, 2);
    if (at + 4 > b.size())
        return std::nullopt;
    const uint32_t version = readLe(b, at, 2);
    const uint32_t level = readLe(b, at + 2, 2);
    if (version != level || version < 1 || version > 5)
        return std::nullopt;
    at = alignUp(at + 4, 4);
    if (version >= 2)
        at += 4; // valid_flags (version 2: the old flags word in the same place)
    if (at + 4 > b.size())
        return std::nullopt;
    return readLe(b, at, 4);
}

} // namespace

std::optional<uint32_t> parseDosAttrib(const QByteArray& stored)
{
    const qsizetype nul = stored.indexOf('\0');
    if (nul < 0)
        return parseHexText(stored.trimmed());
    if (const auto fromRecord = parseSambaRecord(stored, nul))
        return fromRecord;
    return parseHexText(stored.left(nul));
}

QByteArray formatDosAttrib(uint32_t attributes)
{
    return "0x" + QByteArray::number(attributes, 16);
}

} // namespace nv
