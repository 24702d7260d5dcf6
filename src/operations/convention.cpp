/*
 * Qt-string counterpart of the core convention reader. It applies the same header, item and
 * command rules over QString and records each trouble on its item. readConvention reads leniently,
 * and parseConvention runs it and turns the first trouble into a numbered error.
 */
#include "operations/convention.h"

#include "operations/base_strings.h"
#include "operations/convention_numbers.h"

namespace nv {

namespace {

const QString Blank = QStringLiteral(" ");

// This is kept apart from the total because "#abc" and "#0" both give total 0, but only "#abc" is
// unreadable, and parseConvention reports that.
bool headerNumberReadable(const QString& rest)
{
    bool ok = false;
    TrimBlanks(rest).toDouble(&ok);
    return ok;
}

// prefix is the length of the leading "^\" (2) or "^#\" (3). For "^\记事本.lnk|xC:\W\N.EXE" the pipe
// is at 9. The 7 characters from 2 are "记事本.lnk", and ".lnk" is dropped in any case, leaving
// "记事本". The target starts two past the pipe: "C:\W\N.EXE".
void readShortcut(ConventionItem& item, qsizetype prefix)
{
    const qsizetype pipe = item.body.indexOf(QLatin1Char('|'));
    if (pipe < 0) {
        item.problem = QStringLiteral("快捷方式行缺少\"|\"");
        return;
    }
    if (item.kind == ConventionItemKind::DesktopShortcut)
        item.link = ReplaceAll(item.body.mid(prefix, pipe - prefix), QStringLiteral(".lnk"),
                               QString(), true);
    else
        item.link = TrimBlanks(item.body.left(pipe));
    item.target = TrimBlanks(item.body.mid(pipe + 2));
    if (item.target.isEmpty())
        item.problem = QStringLiteral("快捷方式行缺少目标");
}

void readCommand(ConventionItem& item)
{
    // The file mark may stand anywhere in the body. It is noted, then every "*" is removed before
    // the word is sought, so "*copy #\a.txt #\B\b.txt" gives word "copy" and arguments "#\a.txt
    // #\B\b.txt".
    item.fileFlag = item.body.contains(QLatin1Char('*'));
    const QString cut = ReplaceAll(item.body, QStringLiteral("*"), QString());
    const qsizetype space = cut.indexOf(QLatin1Char(' '));
    item.arguments = cut;
    // Without a blank the command stays empty, so a bare "md" is reported as lacking a command
    // word, not a path.
    if (space >= 0) {
        item.command = TrimBlanks(cut.left(space + 1)).toLower();
        item.arguments = TrimBlanks(cut.mid(space + 1));
    }
    const QString& w = item.command;
    if (w.isEmpty()) {
        item.problem = QStringLiteral("命令行缺少命令词");
    } else if (!conventionCommandWords().contains(w)) {
        item.problem = QStringLiteral("未知的命令\"%1\"").arg(w);
    } else if (w == u"ren" || w == u"move" || w == u"copy" || w == u"filecont") {
        item.operands = SplitPair(item.arguments);
        if (item.operands[0].isEmpty() || item.operands[1].isEmpty())
            item.problem = w == u"filecont" ? QStringLiteral("filecont需要文件和内容")
                                            : QStringLiteral("%1需要源路径和目标路径").arg(w);
    } else if (w == u"attrib") {
        const qsizetype blank = item.arguments.indexOf(QLatin1Char(' '));
        // The path comes before the first blank and the tokens after it: "#\a.txt +H -R" gives
        // "#\a.txt" and "+H -R". With no blank, the tokens are empty.
        item.operands = {blank < 0 ? item.arguments : item.arguments.left(blank),
                         blank < 0 ? QString() : item.arguments.mid(blank + 1)};
    } else if (w == u"filelen" || w == u"filetime" || w == u"screensafe") {
        item.operands = SplitBy(item.arguments, Blank).mid(1);
        const int needed = w == u"filetime" ? 3 : 2;
        // Pads with empty texts to 3 operands for filetime and 2 otherwise, so reads by position
        // find an entry.
        while (item.operands.size() < needed)
            item.operands << QString();
        if (item.operands.first().isEmpty())
            item.problem = QStringLiteral("%1缺少参数").arg(w);
    } else {
        item.operands = {item.arguments};
    }
    if (item.problem.isEmpty() && item.operands.value(0).isEmpty())
        item.problem = QStringLiteral("%1缺少路径").arg(w);
}

} // namespace

const QStringList& conventionCommandWords()
{
    static const QStringList words{
        QStringLiteral("filelen"),  QStringLiteral("filetime"), QStringLiteral("screensafe"),
        QStringLiteral("attrib"),   QStringLiteral("rd"),       QStringLiteral("md"),
        QStringLiteral("del"),      QStringLiteral("return"),   QStringLiteral("norecycled"),
        QStringLiteral("recycled"), QStringLiteral("ren"),      QStringLiteral("move"),
        QStringLiteral("copy"),     QStringLiteral("filecont")};
    return words;
}

QString expandStudentFolder(const QString& text, const QString& studentFolder)
{
    return ReplaceAll(text, QStringLiteral("#\\"), studentFolder);
}

bool isStudentRelative(const QString& writtenPath)
{
    return writtenPath.startsWith(QLatin1String("#\\"));
}

Convention readConvention(const QString& text)
{
    Convention c;
    // QString::split yields at least one piece, so lines[0] exists even for empty text. Its first
    // character is skipped before the total is read.
    QStringList lines = TrimCrLf(text).split(QStringLiteral("\r\n"));
    for (QString& line : lines)
        line = TrimBlanks(line);
    c.lastLine = int(lines.size()) - 1;
    c.total = conventionNumber16(lines[0].mid(1));
    c.headerReadable = headerNumberReadable(lines[0].mid(1));
    if (c.total <= 0)
        return c;
    for (int i = 1; i < lines.size(); ++i) {
        ConventionItem item;
        item.line = i;
        item.text = lines[i];
        const int blank = InStrLast(Blank, item.text);
        item.score = conventionNumber16(item.text.mid(blank));
        // Any score below 1 ends reading here. stopLine and stopText keep the line for
        // parseConvention, and the lines after it are never read.
        if (item.score < 1) {
            c.stopLine = i;
            c.stopText = item.text;
            return c;
        }
        // A line without a blank has no body: it was read as a score in full.
        item.body = blank >= 1 ? TrimBlanks(item.text.left(blank - 1)) : QString();
        const QString lower = item.body.toLower();
        if (lower.startsWith(QLatin1String("day"))) {
            item.kind = ConventionItemKind::Day;
            // The day count is read after the first backslash, so "day\-2" gives -2. With no
            // backslash, indexOf gives -1, so the whole body is read.
            item.days = conventionNumber16(item.body.mid(item.body.indexOf(QLatin1Char('\\')) + 1));
        } else if (lower.startsWith(QLatin1String("^\\"))) {
            item.kind = ConventionItemKind::DesktopShortcut;
            readShortcut(item, 2);
        } else if (lower.startsWith(QLatin1String("^#\\"))) {
            item.kind = ConventionItemKind::FolderShortcut;
            readShortcut(item, 3);
        } else {
            item.kind = ConventionItemKind::Command;
            readCommand(item);
        }
        c.items << item;
    }
    return c;
}

ConventionParse parseConvention(const QString& text)
{
    ConventionParse out;
    Convention c = readConvention(text);
    auto fail = [&](int line, const QString& lineText, const QString& what) {
        out.errorLine = line;
        out.error = QStringLiteral("第%1行 \"%2\": %3").arg(line).arg(lineText, what);
        return out;
    };
    if (!c.headerReadable)
        return fail(0, TrimBlanks(TrimCrLf(text).section(QStringLiteral("\r\n"), 0, 0)),
                    QStringLiteral("首行应为一个字符加总分"));
    for (const ConventionItem& item : c.items)
        if (!item.problem.isEmpty())
            return fail(item.line, item.text, item.problem);
    // A stop line that is not a deliberate "0" score is a line without a readable score.
    if (c.stopLine >= 0) {
        const int blank = InStrLast(Blank, c.stopText);
        bool ok = false;
        // "md #\A 0" has a readable score after a blank and passes. "md #\A two" (not a number)
        // and "md#\A" (no blank) fail here.
        TrimBlanks(c.stopText.mid(blank)).toDouble(&ok);
        if (!ok || blank < 1)
            return fail(c.stopLine, c.stopText, QStringLiteral("行末没有分数"));
    }
    out.value = std::move(c);
    return out;
}

} // namespace nv
