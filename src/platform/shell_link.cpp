/*
 * Writes and reads Windows shortcut (.lnk) files. buildShellLink lays out the header, then an
 * item-ID list for the target, then a link-info block, then the optional relative-path and
 * working-folder strings, in the order its flags announce them. put16 and put32 write every number
 * little-endian. parseShellLink passes the bytes and a code-page decoder to the core parser and
 * converts its UTF-16 results to QString. The write and read wrappers turn any std::exception
 * thrown on the way into false or nullopt.
 */
#include "platform/shell_link.h"

#include "platform/core/shell_link_parse.h"
#include "platform/text_file.h"

#include <QStringList>
#include <QtEndian>

namespace nv {

namespace {

using namespace core::shell_link;

// The drive type written into the volume ID of every link.
constexpr uint32_t DriveFixed = 3;

// The "My Computer" root item every local target starts from.
const unsigned char MyComputerItem[20] = {0x14, 0x00, 0x1F, 0x50, 0xE0, 0x4F, 0xD0,
                                          0x20, 0xEA, 0x3A, 0x69, 0x10, 0xA2, 0xD8,
                                          0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};

void put16(QByteArray& out, uint16_t v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, uint32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

QByteArray utf16z(const QString& text)
{
    QByteArray out;
    for (QChar c : text)
        put16(out, c.unicode());
    put16(out, 0);
    return out;
}

QByteArray stringData(const QString& text)
{
    QByteArray out;
    // The count is in UTF-16 units, stored in 16 bits, and no terminator follows.
    put16(out, uint16_t(text.size()));
    for (QChar c : text)
        put16(out, c.unicode());
    return out;
}

QStringList components(const QString& path)
{
    QString p = path;
    // Both kinds of separator count, and empty parts are dropped: "C:/a//b\" gives C:, a, b.
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

bool hasDrive(const QString& path)
{
    // Only "X:" at the start counts as a drive, so "/home/x" has none.
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter();
}

// Windows resolves a moved link through the relative path, so it is computed from the link's
// folder when both share their root; otherwise the target itself stands in.
QString relativeTarget(const QString& linkPath, const QString& target)
{
    QStringList from = components(linkPath);
    if (!from.isEmpty())
        from.removeLast(); // the link file itself
    const QStringList to = components(target);
    // When the first components differ, or only one side has a drive, no relative path exists and
    // the target is returned unchanged.
    if (from.isEmpty() || to.isEmpty() || from[0].compare(to[0], Qt::CaseInsensitive) != 0
        || hasDrive(linkPath) != hasDrive(target))
        return target;
    int common = 0;
    // The count stops before the target's last part, so the file name is always appended. Link
    // "C:\exam\l.lnk" with target "C:\exam\data\a.doc" gives common 2 and ".\data\a.doc". Target
    // "C:\b\x.txt" gives common 1 and "..\b\x.txt".
    while (common < from.size() && common < to.size() - 1
           && from[common].compare(to[common], Qt::CaseInsensitive) == 0)
        ++common;
    QStringList parts;
    for (int i = common; i < from.size(); ++i)
        parts << QStringLiteral("..");
    if (parts.isEmpty())
        parts << QStringLiteral(".");
    for (int i = common; i < to.size(); ++i)
        parts << to[i];
    return parts.join(QLatin1Char('\\'));
}

QByteArray fileEntryItem(const QString& name, bool folder)
{
    QByteArray item;
    // This placeholder is overwritten at the end, once the item's length including padding is
    // known.
    put16(item, 0); // size, set below
    // The type byte and the attribute word differ between folders and files; the size, date and
    // time stay zero.
    item.append(char(folder ? 0x31 : 0x32));
    item.append(char(0));
    put32(item, 0); // file size
    put32(item, 0); // FAT date and time
    put16(item, folder ? 0x10 : 0x20);
    // The name is written in the code page used by encodeText, zero-terminated, and padded to an
    // even length.
    item.append(encodeText(name));
    item.append(char(0));
    if (item.size() % 2)
        item.append(char(0));
    qToLittleEndian(uint16_t(item.size()), item.data());
    return item;
}

QByteArray targetIdList(const QString& target)
{
    // Every list starts with the fixed root item. A drive-letter target then adds a volume item of
    // 0x19 bytes, then one entry per remaining component; all entries but the last are marked as
    // folders.
    QByteArray items(reinterpret_cast<const char*>(MyComputerItem), sizeof MyComputerItem);
    QStringList parts = components(target);
    if (hasDrive(target) && !parts.isEmpty()) {
        QByteArray volume;
        put16(volume, 0x19);
        volume.append(char(0x2F));
        // left(2) keeps only the "C:" of the first component, followed by a backslash.
        volume.append(parts.takeFirst().left(2).toLatin1() + "\\");
        volume.append(QByteArray(0x19 - volume.size(), '\0'));
        items.append(volume);
    }
    for (int i = 0; i < parts.size(); ++i)
        items.append(fileEntryItem(parts[i], i + 1 < parts.size()));
    // The leading 16-bit size counts the items and this zero terminator, but not the size field
    // itself.
    put16(items, 0); // terminal item
    QByteArray out;
    put16(out, uint16_t(items.size()));
    out.append(items);
    return out;
}

QByteArray linkInfo(const QString& target)
{
    QByteArray volume;
    put32(volume, 0x11); // VolumeIDSize
    put32(volume, DriveFixed);
    put32(volume, 0);    // serial number
    put32(volume, 0x10); // label offset: an empty code-page label follows
    volume.append(char(0));

    const QByteArray basePath = encodeText(target) + QByteArray(1, '\0');
    const QByteArray suffix(1, '\0');
    const QByteArray basePathUnicode = utf16z(target);
    const QByteArray suffixUnicode = utf16z(QString());

    // Each offset is the previous one plus the size of the piece before it, so the appends below
    // must keep the same order. The volume ID is 17 bytes. For target "C:\a" the base path takes 5
    // bytes, the suffix 1, the Unicode base 10 and the Unicode suffix 2.
    const uint32_t volumeAt = LinkInfoHeaderSize;
    const uint32_t baseAt = volumeAt + volume.size();
    const uint32_t suffixAt = baseAt + basePath.size();
    const uint32_t baseUnicodeAt = suffixAt + suffix.size();
    const uint32_t suffixUnicodeAt = baseUnicodeAt + basePathUnicode.size();
    const uint32_t total = suffixUnicodeAt + suffixUnicode.size();

    QByteArray out;
    put32(out, total);
    put32(out, LinkInfoHeaderSize);
    put32(out, VolumeIdAndLocalBasePath);
    put32(out, volumeAt);
    put32(out, baseAt);
    put32(out, 0); // no network share
    put32(out, suffixAt);
    put32(out, baseUnicodeAt);
    put32(out, suffixUnicodeAt);
    out += volume + basePath + suffix + basePathUnicode + suffixUnicode;
    return out;
}

} // namespace

QByteArray buildShellLink(const QString& linkPath, const QString& target,
                          const QString& workingFolder)
{
    QByteArray out;
    put32(out, HeaderSize);
    out.append(LinkClsid.data(), qsizetype(LinkClsid.size()));
    // An empty string is left out with its flag: readers refuse zero-length string data.
    const QString relative = relativeTarget(linkPath, target);
    // IsUnicode means the optional strings are in UTF-16, which is how stringData writes them.
    uint32_t flags = HasLinkTargetIDList | HasLinkInfo | IsUnicode;
    if (!relative.isEmpty())
        flags |= HasRelativePath;
    if (!workingFolder.isEmpty())
        flags |= HasWorkingDir;
    put32(out, flags);
    put32(out, 0x20);                 // target attributes: archive
    out.append(QByteArray(24, '\0')); // creation, access and write times
    put32(out, 0);                    // target size
    put32(out, 0);                    // icon index
    put32(out, 1);                    // show normal
    put16(out, 0);                    // hot key
    // These zero bytes complete the fixed header.
    out.append(QByteArray(10, '\0'));
    // The ID list and the link info are always written because their flags are always set.
    out += targetIdList(target);
    out += linkInfo(target);
    if (flags & HasRelativePath)
        out += stringData(relative);
    if (flags & HasWorkingDir)
        out += stringData(workingFolder);
    put32(out, 0); // terminal extra-data block
    return out;
}

std::optional<ShellLink> parseShellLink(const QByteArray& bytes)
{
    // The parser hands each code-page string to this lambda, which decodes it with decodeText.
    const auto decode = [](std::string_view codePage) {
        return decodeText(QByteArray(codePage.data(), qsizetype(codePage.size()))).toStdU16String();
    };
    const std::optional<core::ShellLinkText> link = core::parseShellLinkBytes(
        std::string_view(bytes.constData(), size_t(bytes.size())), decode);
    // Returns nullopt when the core parser rejects the bytes.
    if (!link)
        return std::nullopt;
    return ShellLink{QString::fromStdU16String(link->target),
                     QString::fromStdU16String(link->workingFolder),
                     QString::fromStdU16String(link->relativePath)};
}

bool writeShellLink(const QString& linkPath, const QString& target, const QString& workingFolder)
{
    try {
        // The link path is passed as well as the target, because the relative path is computed
        // from the link's own folder.
        writeBytes(linkPath, buildShellLink(linkPath, target, workingFolder));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<ShellLink> readShellLink(const QString& linkPath)
{
    try {
        return parseShellLink(readBytes(linkPath));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace nv
