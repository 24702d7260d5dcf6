/*
 * Turns a convention and one run of it into per-item report entries and printable text.
 * describeConvention parses the text twice, strictly for an overall error and leniently for the
 * items, and describes each item's action with native paths. attachTrace then assigns the run's
 * "*" lines to items by trace order, and checkAfterRun assigns the post-run check by convention
 * line number. reportText formats every item and totals the scores.
 */
#include "winop_report.h"

#include "operation_grading/core/winop_check.h"
#include "operations/core/convention.h"
#include "platform/core/code_page.h"
#include "platform/core/path_walk.h"
#include "platform/paths.h"

namespace nv {

namespace {

QString fromU16(const std::u16string& text) { return QString::fromStdU16String(text); }

// The native path an operand names ("#\" is the student folder; drive letters map as ever).
QString pathOf(const std::u16string& operand, const QString& folder)
{
    // The student folder in backslash form with a trailing backslash, e.g. "/srv/ks" becomes
    // "\srv\ks\", which expandStudentFolder puts in place of "#\" before nativePath is applied.
    const std::u16string student = (QString(folder).replace(u'/', u'\\') + u'\\').toStdU16String();
    return nativePath(fromU16(core::expandStudentFolder(operand, student)));
}

// The command word is compared case-sensitively, and unknown words fall back to "执行" plus the item
// body; md and rd always say folder regardless of fileFlag.
QString describeCommand(const core::ConventionItem& item, const QString& folder)
{
    const QString word = fromU16(item.command);
    const QString kind = item.fileFlag ? QStringLiteral("文件") : QStringLiteral("文件夹");
    const QString p0 = pathOf(item.operand(0), folder);
    const QString p1 = pathOf(item.operand(1), folder);
    const QString a1 = fromU16(item.operand(1));
    if (word == u"md")
        return QStringLiteral("建立文件夹 ") + p0;
    if (word == u"rd")
        return QStringLiteral("删除文件夹 ") + p0;
    if (word == u"del" || word == u"norecycled")
        return QStringLiteral("删除%1 %2").arg(kind, p0);
    if (word == u"recycled")
        return QStringLiteral("把%1 %2 删除到回收站").arg(kind, p0);
    if (word == u"return")
        return QStringLiteral("从回收站还原%1 %2").arg(kind, p0);
    if (word == u"copy")
        return QStringLiteral("复制%1 %2 到 %3").arg(kind, p0, p1);
    if (word == u"move")
        return QStringLiteral("移动%1 %2 到 %3").arg(kind, p0, p1);
    if (word == u"ren")
        return QStringLiteral("把%1 %2 改名为 %3").arg(kind, p0, p1);
    if (word == u"attrib")
        return QStringLiteral("设置 %1 的属性 %2").arg(p0, a1);
    if (word == u"filecont")
        return QStringLiteral("在文件 %1 中写入“%2”").arg(p0, a1);
    if (word == u"filelen")
        return QStringLiteral("使文件 %1 的大小为 %2").arg(p0, a1);
    if (word == u"filetime")
        return QStringLiteral("设置文件 %1 的日期 %2").arg(p0, fromU16(item.operand(2)));
    return QStringLiteral("执行 ") + fromU16(item.body);
}

QString describeItem(const core::ConventionItem& item, const QString& folder)
{
    switch (item.kind) {
    case core::ConventionItemKind::Day:
        return QStringLiteral("把本命令的时钟拨动 %1 天").arg(item.days);
    case core::ConventionItemKind::DesktopShortcut:
        return QStringLiteral("在桌面上建立快捷方式 %1.lnk，指向 %2")
            .arg(fromU16(item.link), fromU16(item.target));
    case core::ConventionItemKind::FolderShortcut:
        // The first character of the link is skipped before path mapping; an empty link is left as
        // it is.
        return QStringLiteral("建立快捷方式 %1，指向 %2")
            .arg(pathOf(item.link.substr(item.link.empty() ? 0 : 1), folder), fromU16(item.target));
    case core::ConventionItemKind::Command:
        break;
    }
    // Items carrying a problem are reported as not run instead of being described as commands.
    if (!item.problem.empty())
        return QStringLiteral("不执行: ") + fromU16(item.problem);
    return describeCommand(item, folder);
}

} // namespace

WinopReport describeConvention(const QString& convention, const QString& folder)
{
    WinopReport report;
    report.folder = folder;
    const std::u16string text = convention.toStdU16String();
    // The strict parse is used only for its error message; items come from readConvention, so a
    // convention that fails the strict reading still lists its items.
    const core::ConventionParse strict = core::parseConvention(text);
    report.conventionError = fromU16(strict.error);
    for (const core::ConventionItem& item : core::readConvention(text).items) {
        WinopItemReport r;
        r.lineNumber = item.line;
        r.line = fromU16(item.text);
        r.action = describeItem(item, folder);
        r.score = item.score;
        report.items << r;
    }
    return report;
}

void attachTrace(WinopReport& report, const QStringList& traceLines)
{
    // The interpreter announces every item with this line before carrying it out.
    static const QString itemStart = QStringLiteral("现在正在评分天数的题.....");
    // Starting at -1 drops "*" lines seen before the first announcement. For example, the lines
    // [start, "*a", start, " *b"] give item 0 the error "a" and item 1 the error "b", because
    // trimming and mid(1) strip the star.
    int current = -1;
    for (const QString& line : traceLines) {
        if (line == itemStart)
            ++current;
        else if (line.trimmed().startsWith(u'*') && current >= 0 && current < report.items.size())
            report.items[current].errors << line.trimmed().mid(1);
    }
}

void checkAfterRun(WinopReport& report, const QString& convention, const QString& desktopFolder)
{
    // Built with defaults here, whereas winping's main passes a drive map and a code page read
    // from nvscore.ini.
    const core::PosixPathWalk paths;
    const core::CodePage codePage;
    const core::WinopCheck check = core::CheckWinopConvention(
        convention.toStdU16String(), report.folder.toStdU16String(), desktopFolder.toStdU16String(),
        core::WinopFiles{paths, codePage});
    // Matching is by line number; if several checks share a line the last one wins, and an item
    // without a match keeps checked true, holds false and an empty failure.
    for (WinopItemReport& item : report.items) {
        for (const core::WinopItemCheck& c : check.items) {
            if (c.line != item.lineNumber)
                continue;
            item.checked = c.checked;
            item.holds = c.holds;
            item.failure = fromU16(c.failure);
        }
    }
}

QString reportText(const WinopReport& report)
{
    QString text = QStringLiteral("考生文件夹: %1\n").arg(report.folder);
    if (!report.conventionError.isEmpty())
        text +=
            QStringLiteral("评分约定有误（winping 会给 0 分）: %1\n").arg(report.conventionError);
    // checkedScore sums only checked items, and refused counts items with any error line whether
    // checked or not. For example, scores 10 (holds), 20 (fails) and 5 (unchecked) give "共 3
    // 项，执行后成立 1 项（10/30 分），1 项评分时不检查".
    int held = 0, heldScore = 0, checked = 0, checkedScore = 0, refused = 0;
    for (int i = 0; i < report.items.size(); ++i) {
        const WinopItemReport& item = report.items[i];
        // Item numbers are 1-based positions in the list, not convention line numbers.
        text += QStringLiteral("\n第%1项 %2\n  %3\n").arg(i + 1).arg(item.line, item.action);
        for (const QString& error : item.errors)
            text += QStringLiteral("  出错: %1\n").arg(error);
        refused += item.errors.isEmpty() ? 0 : 1;
        if (!item.checked) {
            text += QStringLiteral("  结果: 评分时不检查\n");
            continue;
        }
        ++checked;
        checkedScore += item.score;
        if (item.holds) {
            ++held;
            heldScore += item.score;
            text += QStringLiteral("  结果: 成立（%1 分）\n").arg(item.score);
        } else {
            text += QStringLiteral("  结果: 不成立: %1\n").arg(item.failure);
        }
    }
    text += QStringLiteral("\n汇总: 共 %1 项，执行后成立 %2 项（%3/%4 分）")
                .arg(report.items.size())
                .arg(held)
                .arg(heldScore)
                .arg(checkedScore);
    if (checked < report.items.size())
        text += QStringLiteral("，%1 项评分时不检查").arg(report.items.size() - checked);
    if (refused > 0)
        text += QStringLiteral("，%1 项执行时出错").arg(refused);
    text += QStringLiteral("。\n");
    return text;
}

} // namespace nv
