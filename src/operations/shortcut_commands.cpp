// Shortcut lines: a shortcut on the desktop ("^\name|xTARGET") or at a path inside the student
// folder ("^#\path|xTARGET"), written as a Windows shell-link file and read back to check its
// target.
#include "operations/base.h"
#include "platform/carried_errors.h"

#include "operations/base_strings.h"
#include "operations/folder_guard.h"
#include "operations/winop_trace.h"
#include "platform/file_system.h"
#include "platform/folder_listing.h"
#include "platform/paths.h"
#include "platform/shell_link.h"
#include "platform/u16_text.h"
#include "run/shell_helpers.h"

#include <QDir>

namespace nv {

namespace {

QString targetFolderOf(const QString& target)
{
    const qsizetype last =
        std::max(target.lastIndexOf(QLatin1Char('\\')), target.lastIndexOf(QLatin1Char('/')));
    return target.left(last + 1);
}

void ensureFolder(const QString& folder)
{
    if (!isFolder(folder))
        QDir().mkpath(nativePath(folder));
    noteFolderChanged(folder);
}

QString shortcutTarget(const QString& written, const QString& studentFolder)
{
    return fromU16(core::expandStudentFolder(
        u16View(ReplaceAll(written, QStringLiteral("^#\\"), studentFolder, true)),
        u16View(studentFolder)));
}

} // namespace

// Writes the link and reads it back; a target that does not read back as written is traced.
bool Base::makeShortcut(const QString& linkFile, const QString& target,
                        const QString& writtenTarget)
{
    // Targets naming an uninstaller or the like ("un" in any case) get no shortcut. The test
    // is made on the target as the convention writes it: the student folder's own path
    // ("/run/...", "/home/arjun/...") is no part of what the author asked for.
    if (writtenTarget.contains(QLatin1String("un"), Qt::CaseInsensitive))
        return false;
    const bool written = writeShellLink(linkFile, target, targetFolderOf(target));
    noteFolderChanged(GetPathName(linkFile));
    const std::optional<ShellLink> back = readShellLink(linkFile);
    if (!written || !back || back->target != target)
        winopTrace(QStringLiteral("    *操作错误:快捷方式的目标位置操作有误!"));
    return written;
}

void Base::carryOutDesktopShortcut(const ConventionItem& line)
{
    const QString link = fromU16(line.link);
    const QString writtenTarget = fromU16(line.target);
    winopTrace(QStringLiteral("正在获得当前的桌面所在的路径......"));
    const QString desktop = SpecialFolderPath(QStringLiteral("0"));
    winopTrace(QStringLiteral("正在获取快捷方式实际文件名文件的目标地址......"));
    if (writtenTarget.isEmpty() || desktop.isEmpty())
        return;
    ensureFolder(desktop);
    makeShortcut(desktop + QLatin1Char('\\') + link + QStringLiteral(".lnk"),
                 TrimBlanks(shortcutTarget(writtenTarget, testPath_)), writtenTarget);
}

void Base::carryOutFolderShortcut(const ConventionItem& line)
{
    const QString link = fromU16(line.link);
    const QString writtenTarget = fromU16(line.target);
    if (writtenTarget.isEmpty())
        return;
    const QString written = TrimBlanks(ReplaceAll(link, QStringLiteral("^#\\"), testPath_, true));
    const QString target = TrimBlanks(shortcutTarget(writtenTarget, testPath_));
    if (!isRootedPath(written))
        return;
    if (!staysInFolder(written, testPath_)) {
        winopTrace(QStringLiteral("    *操作错误:路径超出考生文件夹,不予执行:") + link);
        return;
    }
    if (fileExists(written)) {
        try {
            deleteFile(written);
        } catch (const std::exception& e) {
            noteCarriedOn(SourcePlace::current(), e);
        }
    }
    const QString path = ReplaceAll(written, QStringLiteral(".lnk"), QString(), true);
    const QString folder = GetPathName(path);
    ensureFolder(folder);
    const QString fileName = GetFileName(path);
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    makeShortcut(folder + QLatin1Char('\\') + base + QStringLiteral(".lnk"), target, writtenTarget);
}

} // namespace nv
