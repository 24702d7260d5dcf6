/*
 * Decides, without changing anything on disk, which lines of a Windows-operation convention
 * already hold for a student folder. CheckWinopConvention parses the convention, converts each
 * core item to Qt strings, and passes the items in order to one Checker. The Checker carries the
 * filelen length and the filetime selector from line to line, so the order of lines matters. Each
 * item gets a failure text, empty when its state holds, or is marked unchecked for day lines and
 * unrecognised commands. The scores of checked and held items are summed for scaledScore, and the
 * failures become errorLines.
 */
#include "operation_grading/winop_check.h"

#include "operations/core/convention.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/shell_link.h"
#include "platform/text_file.h"
#include "run/u16_text.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace nv {

namespace {

// The student-folder prefix as it is written in conventions.
const QString Student = QStringLiteral("#\\");

using core::ConventionItemKind;

// A convention line with Qt texts, as the checks below read it.
struct ConventionItem {
    int line = 0;
    QString text;
    int16_t score = 0;
    ConventionItemKind kind = ConventionItemKind::Command;
    QString link;
    QString target;
    QString command;
    bool fileFlag = false;
    QStringList operands;
};

// Converts every UTF-16 field of the parsed line to QString and copies the others as they are.
ConventionItem qtItem(const core::ConventionItem& line)
{
    ConventionItem item;
    item.line = line.line;
    item.text = fromU16(line.text);
    item.score = line.score;
    item.kind = line.kind;
    item.link = fromU16(line.link);
    item.target = fromU16(line.target);
    item.command = fromU16(line.command);
    item.fileFlag = line.fileFlag;
    for (const std::u16string& op : line.operands)
        item.operands << fromU16(op);
    return item;
}

// The path as a student reads it: inside the student folder without the folder itself.
QString shown(const QString& written)
{
    // Strips a leading "^#\" (three characters) or "#\" (two), so "#\A\B" is shown as "A\B"; an
    // empty result names the student folder itself.
    QString s = written.trimmed();
    if (s.startsWith(QStringLiteral("^#\\")))
        s = s.mid(3);
    else if (s.startsWith(Student))
        s = s.mid(2);
    return s.isEmpty() ? QStringLiteral("考生文件夹") : s;
}

QString kindWord(bool file) { return file ? QStringLiteral("文件") : QStringLiteral("文件夹"); }

// True for a file or a folder of any kind, so delete checks fail whichever one is still there.
bool anyEntry(const QString& path) { return existsAsWritten(path, SearchClass::All); }

// A read failure on either side counts as different contents, never as a thrown error.
bool sameBytes(const QString& a, const QString& b)
{
    try {
        return readBytes(a) == readBytes(b);
    } catch (const std::exception&) {
        return false;
    }
}

// Windows texts and path texts of this machine name the same place when their native paths do.
bool sameTarget(const QString& a, const QString& b)
{
    return nativePath(a.trimmed()).compare(nativePath(b.trimmed()), Qt::CaseInsensitive) == 0;
}

// Dates as the convention writes them: year first, "-", "/" or "." between.
QDate conventionDate(const QString& text)
{
    // Four-digit year, then one- or two-digit month and day; a match with out-of-range numbers
    // still gives an invalid QDate, which filetime then rejects.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

// What a run of the checks carries from one line to the next, as the interpreter does.
struct Checker {
    // Set with a trailing separator by CheckWinopConvention, because path expansion appends the
    // written remainder directly.
    QString folder; // student folder with its trailing backslash
    QString desktop;
    // Starts at 0 and is only changed by a filelen size ending in K or B, so a line without one
    // compares against the previous line's length.
    double sizedLength = 0;
    // 0 until a filetime line gives 1 or 2; while it stays 0, no filetime line can hold.
    int dateSelector = 0;

    QString path(const QString& written) const
    {
        return fromU16(core::expandStudentFolder(u16View(written), u16View(folder)));
    }

    // The failure text, empty when the state holds.
    QString check(const ConventionItem& item, bool& checked)
    {
        // Defaults to checked; only day lines and unmatched commands clear it, and their scores
        // are then left out of both sums.
        checked = true;
        switch (item.kind) {
        case ConventionItemKind::Day:
            checked = false;
            return {};
        case ConventionItemKind::DesktopShortcut:
            return desktopShortcut(item);
        case ConventionItemKind::FolderShortcut:
            return folderShortcut(item);
        case ConventionItemKind::Command:
            break;
        }
        return command(item, checked);
    }

    QString linkFailure(const QString& link, const QString& writtenTarget,
                        const QString& name) const
    {
        // No readable link gives the "not built" text; a link whose target differs from the
        // expanded written target gives the "does not point to" text.
        const std::optional<ShellLink> back = readShellLink(link);
        if (back && sameTarget(back->target, path(writtenTarget)))
            return {};
        return back ? QStringLiteral("快捷方式 %1 没有指向 %2").arg(name, shown(writtenTarget))
                    : QStringLiteral("快捷方式 %1 没有建立").arg(name);
    }

    QString desktopShortcut(const ConventionItem& item) const
    {
        // The desktop link is the written link name with ".lnk" appended, inside the desktop
        // folder.
        return linkFailure(desktop + QLatin1Char('\\') + item.link + QStringLiteral(".lnk"),
                           item.target, QStringLiteral("桌面\\") + item.link);
    }

    QString folderShortcut(const ConventionItem& item) const
    {
        // As the interpreter names it: ".lnk" dropped, the base name up to its first ".".
        QString written = item.link.mid(3);
        written.remove(QStringLiteral(".lnk"), Qt::CaseInsensitive);
        const qsizetype slash = written.lastIndexOf(QLatin1Char('\\'));
        const QString parent = slash < 0 ? QString() : written.left(slash + 1);
        QString base = written.mid(slash + 1);
        if (base.contains(QLatin1Char('.')))
            base = base.left(base.indexOf(QLatin1Char('.')));
        return linkFailure(folder + parent + base + QStringLiteral(".lnk"), item.target,
                           parent + base);
    }

    QString command(const ConventionItem& item, bool& checked)
    {
        const QString& w = item.command;
        const bool file = item.fileFlag;
        const QString a = item.operands.value(0);
        const QString b = item.operands.value(1);
        // Both operands are expanded up front even for commands that use one; a missing operand
        // becomes an empty string.
        const QString pa = path(a);
        const QString pb = path(b);
        if (w == u"md")
            return isFolder(pa) ? QString() : QStringLiteral("文件夹 %1 没有建立").arg(shown(a));
        if (w == u"rd")
            return !anyEntry(pa) ? QString() : QStringLiteral("文件夹 %1 没有删除").arg(shown(a));
        // The reported kind is always "file" for del; for recycled and norecycled it follows the
        // file flag.
        if (w == u"del" || w == u"recycled" || w == u"norecycled")
            return !anyEntry(pa)
                ? QString()
                : QStringLiteral("%1 %2 没有删除").arg(kindWord(file || w == u"del"), shown(a));
        if (w == u"return") {
            const bool there = file ? fileExists(pa) : isFolder(pa);
            return there ? QString()
                         : QStringLiteral("%1 %2 没有还原").arg(kindWord(file), shown(a));
        }
        if (w == u"copy") {
            // Files must both exist with identical bytes; folders only need to both exist, and
            // their contents are not compared.
            const bool done = file ? fileExists(pa) && fileExists(pb) && sameBytes(pa, pb)
                                   : isFolder(pa) && isFolder(pb);
            return done
                ? QString()
                : QStringLiteral("%1 %2 没有复制为 %3").arg(kindWord(file), shown(a), shown(b));
        }
        if (w == u"move" || w == u"ren") {
            // Holds only when the target exists as the right kind and nothing is left at the
            // source.
            const bool target = file ? fileExists(pb) : isFolder(pb);
            if (target && !anyEntry(pa))
                return {};
            return QStringLiteral("%1 %2 没有%3 %4")
                .arg(kindWord(file), shown(a),
                     w == u"ren" ? QStringLiteral("改名为") : QStringLiteral("移动到"), shown(b));
        }
        if (w == u"attrib")
            return attrib(pa, a, b, file);
        if (w == u"filecont")
            return filecont(pa, a, b);
        if (w == u"filelen")
            return filelen(pa, a, b);
        if (w == u"filetime")
            return filetime(pa, a, b, item.operands.value(2));
        // Any command not matched above lands here, not only screensafe.
        checked = false; // screensafe: the setting lives outside the student's files
        return {};
    }

    QString attrib(const QString& p, const QString& a, const QString& tokens, bool file) const
    {
        const QString wrong =
            QStringLiteral("%1 %2 的属性不是 %3").arg(kindWord(file), shown(a), tokens.trimmed());
        // Nothing at the path, or a file where a folder is expected, fails before the attributes
        // are read.
        if (!anyEntry(p) || (!file && !isFolder(p)))
            return wrong;
        // Only the attributes the line names are checked; the last token naming one decides it.
        uint32_t mustSet = 0, mustClear = 0;
        for (const QString& token : tokens.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            uint32_t bit = 0;
            // SkipEmptyParts guarantees a non-empty token; its last character picks the attribute,
            // and tokens ending in anything else are skipped.
            switch (token.back().toUpper().unicode()) {
            case 'H':
                bit = attr::Hidden;
                break;
            case 'S':
                bit = attr::System;
                break;
            case 'R':
                bit = attr::ReadOnly;
                break;
            case 'A':
                bit = attr::Archive;
                break;
            default:
                continue;
            }
            // A later token overrides an earlier one for the same bit, so "+R -R" requires
            // read-only to be clear; a token without a leading + or - sets no requirement.
            if (token.front() == QLatin1Char('+')) {
                mustSet |= bit;
                mustClear &= ~bit;
            } else if (token.front() == QLatin1Char('-')) {
                mustClear |= bit;
                mustSet &= ~bit;
            }
        }
        uint32_t now = 0;
        try {
            now = getAttributes(p);
        } catch (const std::exception&) {
            return wrong;
        }
        // Holds when every required bit is set and every forbidden bit is clear; bits the line
        // does not name may have any value.
        return (now & mustSet) == mustSet && (now & mustClear) == 0 ? QString() : wrong;
    }

    QString filecont(const QString& p, const QString& a, const QString& content) const
    {
        const QString wrong = QStringLiteral("文件 %1 的内容不是“%2”").arg(shown(a), content);
        if (!fileExists(p))
            return QStringLiteral("文件 %1 没有建立").arg(shown(a));
        try {
            // Surrounding whitespace is ignored on both sides; the rest must match exactly,
            // including case.
            return readAllText(p).trimmed() == content.trimmed() ? QString() : wrong;
        } catch (const std::exception&) {
            return wrong;
        }
    }

    QString filelen(const QString& p, const QString& a, const QString& size)
    {
        // Only a capital K or B sets the length; any other ending keeps the previous line's.
        bool ok = false;
        if (size.endsWith(QLatin1Char('K'))) {
            // "2K" gives 2048 and "12.5K" gives 12800; a lowercase k or a number that fails to
            // parse keeps the carried length.
            const double n = size.chopped(1).trimmed().toDouble(&ok);
            if (ok)
                sizedLength = std::round(n * 1024.0);
        } else if (size.endsWith(QLatin1Char('B'))) {
            const double n = size.chopped(1).trimmed().toDouble(&ok);
            if (ok)
                sizedLength = std::round(n);
        }
        const QString wrong = QStringLiteral("文件 %1 的大小不是 %2").arg(shown(a), size);
        if (!fileExists(p))
            return QStringLiteral("文件 %1 没有建立").arg(shown(a));
        try {
            // Within 9 bytes counts as equal: a 2048-byte target accepts 2039 to 2057 bytes.
            return std::abs(double(fileLength(p)) - sizedLength) <= 9 ? QString() : wrong;
        } catch (const std::exception&) {
            return wrong;
        }
    }

    QString filetime(const QString& p, const QString& a, const QString& selector,
                     const QString& date)
    {
        bool ok = false;
        const int s = selector.trimmed().toInt(&ok);
        // Only 1 or 2 replace the carried selector; any other value keeps the previous line's.
        if (ok && (s == 1 || s == 2))
            dateSelector = s;
        const QString wrong = QStringLiteral("文件 %1 的日期不是 %2").arg(shown(a), date);
        if (!fileExists(p))
            return QStringLiteral("文件 %1 没有建立").arg(shown(a));
        const QDate wanted = conventionDate(date);
        FileTimes times;
        try {
            times = getFileTimes(p);
        } catch (const std::exception&) {
            return wrong;
        }
        // Creation dates cannot be set on this system: a creation-date line also accepts the
        // last-write date, which is what a student (and the interpreter) can set.
        const bool writeMatches = times.lastWrite.toUTC().date() == wanted;
        const bool createMatches = times.created && times.created->toUTC().date() == wanted;
        const bool holds =
            dateSelector == 2 ? writeMatches : dateSelector == 1 && (createMatches || writeMatches);
        // An unreadable convention date fails even when the file's dates would otherwise match.
        return wanted.isValid() && holds ? QString() : wrong;
    }
};

} // namespace

// Traced: 3 of 4 checked points held with 10 full marks gives 7.5.
float WinopCheck::scaledScore(float fullMarks) const
{
    if (!conventionError.isEmpty() || items.isEmpty())
        return 0;
    // Items exist but none could be checked, such as only day lines, so full marks are given.
    if (checkedScore <= 0)
        return fullMarks;
    return float(heldScore) / float(checkedScore) * fullMarks;
}

QStringList WinopCheck::errorLines() const
{
    // A convention error replaces all item lines.
    if (!conventionError.isEmpty())
        return {conventionError};
    QStringList lines;
    for (const WinopItemCheck& item : items) {
        if (item.checked && !item.holds)
            lines << item.failure;
    }
    // A convention with items that all hold yields an empty list, which leaves no err.dat written.
    if (items.isEmpty())
        lines << QStringLiteral("评分约定没有可评的项目");
    return lines;
}

WinopCheck CheckWinopConvention(const QString& convention, const QString& studentFolder,
                                const QString& desktopFolder)
{
    WinopCheck result;
    const core::ConventionParse parsed = core::parseConvention(u16View(convention));
    // A parse failure returns with no items and both sums 0, so scaledScore gives 0.
    if (!parsed.value) {
        result.conventionError = QStringLiteral("评分约定有误：") + fromU16(parsed.error);
        return result;
    }
    Checker checker;
    // Either separator is accepted as the folder's ending; a backslash is added only when neither
    // is there.
    checker.folder =
        studentFolder.endsWith(QLatin1Char('\\')) || studentFolder.endsWith(QLatin1Char('/'))
        ? studentFolder
        : studentFolder + QLatin1Char('\\');
    checker.desktop = desktopFolder;
    for (const core::ConventionItem& line : parsed.value->items) {
        const ConventionItem item = qtItem(line);
        WinopItemCheck c;
        c.line = item.line;
        c.text = item.text;
        c.score = item.score;
        c.failure = checker.check(item, c.checked);
        // An unchecked item never holds, so it adds nothing to either sum.
        c.holds = c.checked && c.failure.isEmpty();
        if (c.checked) {
            result.checkedScore += c.score;
            if (c.holds)
                result.heldScore += c.score;
        }
        result.items << c;
    }
    return result;
}

} // namespace nv
