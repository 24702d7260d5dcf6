/*
 * Reads a convention text into a Convention over UTF-16 views. readConvention splits and trims the
 * lines and takes the total from the header. It then sends each scored line to a day, shortcut or
 * command reading until a score below 1, and readShortcut and readCommand record troubles in
 * item.problem. parseConvention reruns that reading and returns the first trouble as a numbered
 * error. conventionNumber16 is the number rule for totals, scores and day counts.
 */
#include "operations/core/convention.h"

#include "operations/core/text_u16.h"
#include "run/core/number_scan.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace nv::core {

namespace {

const std::u16string_view Blank = u" ";

bool headerNumberReadable(std::u16string_view rest)
{
    // This is an optional parse, not the lenient reading: "#abc" and "#0" both give total 0, yet
    // only the "0" is readable.
    return toDouble(trimBlanks(rest)).has_value();
}

void readShortcut(ConventionItem& item, long prefix)
{
    const long pipe = indexOf(item.body, u"|");
    if (pipe < 0) {
        item.problem = u"快捷方式行缺少\"|\"";
        return;
    }
    if (item.kind == ConventionItemKind::DesktopShortcut)
        item.link = replaceAll(midOf(item.body, prefix, pipe - prefix), u".lnk", u"", true);
    else
        item.link = trimBlanks(leftOf(item.body, pipe));
    // The +2 skips the pipe and the one character after it. For "^#\A\笔记.lnk|x#\b.txt", the link
    // is the text left of the pipe with its "^#\" kept, and the target is "#\b.txt".
    item.target = trimBlanks(midOf(item.body, pipe + 2));
    if (item.target.empty())
        item.problem = u"快捷方式行缺少目标";
}

void readCommand(ConventionItem& item)
{
    item.fileFlag = contains(item.body, u'*');
    const std::u16string cut = replaceAll(item.body, u"*", u"");
    const long space = indexOf(cut, Blank);
    item.arguments = cut;
    if (space >= 0) {
        // The word is cut together with its blank, then trimmed and lower-cased, so "COPY" matches
        // the list as "copy" does.
        item.command = toLower(trimBlanks(leftOf(cut, space + 1)));
        item.arguments = trimBlanks(midOf(cut, space + 1));
    }
    const std::u16string& w = item.command;
    if (w.empty()) {
        item.problem = u"命令行缺少命令词";
    } else if (!isConventionCommandWord(w)) {
        item.problem = u"未知的命令\"" + w + u"\"";
    } else if (w == u"ren" || w == u"move" || w == u"copy" || w == u"filecont") {
        item.operands = splitPair(item.arguments);
        if (item.operands[0].empty() || item.operands[1].empty())
            item.problem = w == u"filecont" ? std::u16string(u"filecont需要文件和内容")
                                            : w + u"需要源路径和目标路径";
    } else if (w == u"attrib") {
        const long blank = indexOf(item.arguments, Blank);
        item.operands = {
            std::u16string(blank < 0 ? item.arguments : leftOf(item.arguments, blank)),
            std::u16string(blank < 0 ? std::u16string_view() : midOf(item.arguments, blank + 1))};
    } else if (w == u"filelen" || w == u"filetime" || w == u"screensafe") {
        item.operands = splitBy(item.arguments, Blank);
        item.operands.erase(item.operands.begin());
        const size_t needed = w == u"filetime" ? 3 : 2;
        // resize only grows here, padding with empty strings to 3 for filetime and 2 otherwise.
        // Longer lists are kept as they are.
        if (item.operands.size() < needed)
            item.operands.resize(needed);
        if (item.operands.front().empty())
            item.problem = w + u"缺少参数";
    } else {
        item.operands = {item.arguments};
    }
    // operand(0) gives an empty string when operands is empty, so this check never indexes past
    // the end.
    if (item.problem.empty() && item.operand(0).empty())
        item.problem = w + u"缺少路径";
}

} // namespace

const std::vector<std::u16string>& conventionCommandWords()
{
    static const std::vector<std::u16string> words{
        u"filelen", u"filetime",   u"screensafe", u"attrib", u"rd",   u"md",   u"del",
        u"return",  u"norecycled", u"recycled",   u"ren",    u"move", u"copy", u"filecont"};
    return words;
}

bool isConventionCommandWord(std::u16string_view word)
{
    const std::vector<std::u16string>& words = conventionCommandWords();
    return std::find(words.begin(), words.end(), word) != words.end();
}

std::u16string expandStudentFolder(std::u16string_view text, std::u16string_view studentFolder)
{
    return replaceAll(text, u"#\\", studentFolder);
}

bool isStudentRelative(std::u16string_view writtenPath) { return startsWith(writtenPath, u"#\\"); }

int16_t conventionNumber16(std::u16string_view text)
{
    // valOf reads leniently. NaN gives 0, and the value is clamped before the cast, so an
    // out-of-range number never overflows int16_t.
    const double v = valOf(text);
    if (std::isnan(v))
        return 0;
    // Clamping comes first: 40000 gives 32767 and -1e9 gives -32768. Inside the range, 2.5 rounds
    // to 2 and 3.5 to 4.
    if (v >= 32767.0)
        return std::numeric_limits<int16_t>::max();
    if (v <= -32768.0)
        return std::numeric_limits<int16_t>::min();
    return int16_t(std::nearbyint(v)); // the default rounding mode is half to even
}

Convention readConvention(std::u16string_view text)
{
    Convention c;
    std::vector<std::u16string_view> lines = splitKeepEmpty(trimCrLf(text), u"\r\n");
    for (std::u16string_view& line : lines)
        line = trimBlanks(line);
    c.lastLine = int(lines.size()) - 1;
    // midOf(…, 1) skips the header's first character, so "#20" gives a total of 20.
    c.total = conventionNumber16(midOf(lines[0], 1));
    c.headerReadable = headerNumberReadable(midOf(lines[0], 1));
    if (c.total <= 0)
        return c;
    for (size_t i = 1; i < lines.size(); ++i) {
        ConventionItem item;
        item.line = int(i);
        item.text = lines[i];
        const long blank = inStrLast(Blank, item.text);
        item.score = conventionNumber16(midOf(item.text, blank));
        // Items read so far stay. The stop line itself is not an item, and lastLine still counts
        // every line after it.
        if (item.score < 1) {
            c.stopLine = int(i);
            c.stopText = item.text;
            return c;
        }
        // A line without a blank has no body: it was read as a score in full.
        item.body = blank >= 1 ? std::u16string(trimBlanks(leftOf(item.text, blank - 1)))
                               : std::u16string();
        const std::u16string lower = toLower(item.body);
        // Forms are tested in order on the lower-cased body, so "Day\3" is a day line. Only a body
        // matching no prefix becomes a command.
        if (startsWith(lower, u"day")) {
            item.kind = ConventionItemKind::Day;
            // indexOf gives -1 without a backslash, so +1 reads from 0 and the whole body "day"
            // goes to the number reader.
            item.days = conventionNumber16(midOf(item.body, indexOf(item.body, u"\\") + 1));
        } else if (startsWith(lower, u"^\\")) {
            item.kind = ConventionItemKind::DesktopShortcut;
            readShortcut(item, 2);
        } else if (startsWith(lower, u"^#\\")) {
            item.kind = ConventionItemKind::FolderShortcut;
            readShortcut(item, 3);
        } else {
            item.kind = ConventionItemKind::Command;
            readCommand(item);
        }
        c.items.push_back(std::move(item));
    }
    return c;
}

ConventionParse parseConvention(std::u16string_view text)
{
    ConventionParse out;
    Convention c = readConvention(text);
    auto fail = [&](int line, std::u16string_view lineText, std::u16string_view what) {
        out.errorLine = line;
        out.error = u"第" + numberText(line) + u"行 \"" + std::u16string(lineText) + u"\": "
            + std::u16string(what);
        return out;
    };
    if (!c.headerReadable)
        return fail(0, trimBlanks(splitKeepEmpty(trimCrLf(text), u"\r\n").front()),
                    u"首行应为一个字符加总分");
    for (const ConventionItem& item : c.items)
        if (!item.problem.empty())
            return fail(item.line, item.text, item.problem);
    // A stop line that is not a deliberate "0" score is a line without a readable score.
    if (c.stopLine >= 0) {
        const long blank = inStrLast(Blank, c.stopText);
        // Only a stop with a readable score after a blank is deliberate. "md #\Z 0" passes, while
        // "md #\Z two" and "md#\Z" fail.
        if (!toDouble(trimBlanks(midOf(c.stopText, blank))) || blank < 1)
            return fail(c.stopLine, c.stopText, u"行末没有分数");
    }
    out.value = std::move(c);
    return out;
}

} // namespace nv::core
