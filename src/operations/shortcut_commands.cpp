// Shortcut lines: a shortcut on the desktop ("^\name|xTARGET") or at a path inside the student
// folder ("^#\path|xTARGET"), written as a Windows shell-link file and read back to check its target.
#include "operations/base.h"

#include "operations/base_strings.h"
#include "operations/winop_trace.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/shell_link.h"
#include "run/shell_helpers.h"

#include <QDir>

namespace nv {

namespace {

QString targetFolderOf(const QString& target)
{
    const qsizetype last = std::max(target.lastIndexOf(QLatin1Char('\\')), target.lastIndexOf(QLatin1Char('/')));
    return target.left(last + 1);
}

void ensureFolder(const QString& folder)
{
    if (!isFolder(folder))
        QDir().mkpath(nativePath(folder));
}

} // namespace

// Writes the link and reads it back; a target that does not read back as written is traced.
bool Base::makeShortcut(const QString& linkFile, const QString& target)
{
    // Targets naming an uninstaller or the like ("un" in any case) get no shortcut.
    if (target.contains(QLatin1String("un"), Qt::CaseInsensitive))
        return false;
    const bool written = writeShellLink(linkFile, target, targetFolderOf(target));
    const std::optional<ShellLink> back = readShellLink(linkFile);
    if (!written || !back || back->target != target)
        winopTrace(QStringLiteral("    *操作错误:快捷方式的目标位置操作有误!"));
    return written;
}

void Base::carryOutDesktopShortcut(const QString& line)
{
    winopTrace(QStringLiteral("正在获得当前的桌面所在的路径......"));
    const QString desktop = SpecialFolderPath(QStringLiteral("0"));
    winopTrace(QStringLiteral("正在获取快捷方式实际文件名文件的目标地址......"));
    const qsizetype pipe = line.indexOf(QLatin1Char('|'));
    if (pipe < 0 || desktop.isEmpty())
        return;
    const QString name = ReplaceAll(line.mid(2, pipe - 2), QStringLiteral(".lnk"), QString(), true);
    const QString target = TrimBlanks(ReplaceAll(line.mid(pipe + 2), QStringLiteral("#\\"), testPath_));
    ensureFolder(desktop);
    makeShortcut(desktop + QLatin1Char('\\') + name + QStringLiteral(".lnk"), target);
}

void Base::carryOutFolderShortcut(const QString& line)
{
    const QString expanded = ReplaceAll(line, QStringLiteral("^#\\"), testPath_, true);
    const qsizetype pipe = expanded.indexOf(QLatin1Char('|'));
    if (pipe < 0)
        return;
    const QString written = TrimBlanks(expanded.left(pipe));
    const QString target = TrimBlanks(ReplaceAll(expanded.mid(pipe + 2), QStringLiteral("#\\"), testPath_));
    if (!isRootedPath(written))
        return;
    if (fileExists(written)) {
        try {
            deleteFile(written);
        } catch (const std::exception&) {
        }
    }
    const QString path = ReplaceAll(written, QStringLiteral(".lnk"), QString(), true);
    const QString folder = GetPathName(path);
    ensureFolder(folder);
    const QString fileName = GetFileName(path);
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    makeShortcut(folder + QLatin1Char('\\') + base + QStringLiteral(".lnk"), target);
}

} // namespace nv
