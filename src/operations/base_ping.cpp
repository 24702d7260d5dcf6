// Running a convention: header, item scores, day lines, shortcut lines and command lines.
#include "operations/base.h"

#include "operations/base_strings.h"
#include "operations/convention_numbers.h"
#include "operations/winop_trace.h"
#include "platform/clock.h"

#include <exception>

namespace nv {

Base& Base1()
{
    static Base instance;
    return instance;
}

bool isRootedPath(const QString& path)
{
    if (path.startsWith(QLatin1Char('\\')) || path.startsWith(QLatin1Char('/')))
        return true;
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter();
}

void Base::setTestPath(const QString& value)
{
    testPath_ = value.endsWith(QLatin1Char('\\')) ? value : value + QLatin1Char('\\');
}

int16_t Base::ping()
{
    sizedLength_ = 0;
    comparisonDate_ = QDate(1899, 12, 30);

    winopTrace(QStringLiteral("6"));
    ansCont_ = TrimCrLf(ansCont_);
    winopTrace(QStringLiteral("现在正在处理分解约定......"));
    QStringList lines = ansCont_.split(QStringLiteral("\r\n"));
    for (QString& line : lines)
        line = TrimBlanks(line);
    winopTrace(QStringLiteral("分解完约定后,将对约定进行评分......"));
    winopTrace(QStringLiteral("7--->") + QString::number(lines.size() - 1));

    winopTrace(QStringLiteral("现在正在获得约定内总分......"));
    if (conventionNumber16(lines[0].mid(1)) <= 0)
        return 0;

    for (int i = 1; i < lines.size(); ++i) {
        const QString& item = lines[i];
        winopTrace(QStringLiteral("8"));
        winopTrace(QStringLiteral("现在正在获得约定内每小题的分数......"));
        const int blank = InStrLast(QStringLiteral(" "), item);
        if (conventionNumber16(item.mid(blank)) < 1)
            return 0;
        winopTrace(QStringLiteral("9"));
        // A line without a blank has no body: it was read as a score in full.
        const QString line = blank >= 1 ? TrimBlanks(item.left(blank - 1)) : QString();
        winopTrace(QStringLiteral("现在正在评分天数的题....."));

        try {
            const QString lower = line.toLower();
            if (lower.startsWith(QLatin1String("day"))) {
                carryOutDayLine(line);
            } else if (lower.startsWith(QLatin1String("^\\"))) {
                winopTrace(QStringLiteral("正在获得约定中快捷方式文件名及目标名称......"));
                carryOutDesktopShortcut(line);
            } else if (lower.startsWith(QLatin1String("^#\\"))) {
                winopTrace(QStringLiteral("正在获得约定中快捷方式文件名及目标名称......"));
                carryOutFolderShortcut(line);
            } else {
                winopTrace(QStringLiteral("正在处理约定对操作进行何种判断......"));
                winopTrace(line);
                const bool fileFlag = line.contains(QLatin1Char('*'));
                QString cut = ReplaceAll(line, QStringLiteral("*"), QString());
                cut = ReplaceAll(cut, QStringLiteral("#\\"), testPath_);
                QString word;
                QString arguments = cut;
                const qsizetype space = cut.indexOf(QLatin1Char(' '));
                if (space >= 0) {
                    word = TrimBlanks(cut.left(space + 1));
                    arguments = TrimBlanks(cut.mid(space + 1));
                }
                winopTrace(arguments);
                winopTrace(QStringLiteral("10"));
                try {
                    carryOutCommand(word.toLower(), arguments, fileFlag);
                } catch (const std::exception&) {
                    // a failed step leaves the state as it was; the run goes on
                }
                winopTrace(QStringLiteral("11"));
            }
        } catch (const std::exception&) {
        }
    }
    return 0;
}

void Base::carryOutDayLine(const QString& line)
{
    const qsizetype backslash = line.indexOf(QLatin1Char('\\'));
    const int16_t days = conventionNumber16(line.mid(backslash + 1));
    if (oldSysDate_.isValid())
        clock().setDate(oldSysDate_.addDays(days)); // refused without the right; the run goes on
    timers_ = QDateTime(clock().now().date(), QTime(0, 0));
}

void Base::carryOutCommand(const QString& word, const QString& arguments, bool fileFlag)
{
    if (word == QLatin1String("filelen"))
        commandFilelen(arguments);
    else if (word == QLatin1String("filetime"))
        commandFiletime(arguments);
    else if (word == QLatin1String("screensafe"))
        commandScreensafe(arguments);
    else if (word == QLatin1String("attrib"))
        commandAttrib(arguments, fileFlag);
    else if (word == QLatin1String("rd"))
        commandRd(arguments);
    else if (word == QLatin1String("md"))
        commandMd(arguments);
    else if (word == QLatin1String("del"))
        commandDel(arguments);
    else if (word == QLatin1String("return"))
        commandReturn(arguments, fileFlag);
    else if (word == QLatin1String("norecycled"))
        commandRecycled(arguments, fileFlag, false);
    else if (word == QLatin1String("recycled"))
        commandRecycled(arguments, fileFlag, true);
    else if (word == QLatin1String("ren"))
        commandRen(arguments, fileFlag);
    else if (word == QLatin1String("move"))
        commandMove(arguments, fileFlag);
    else if (word == QLatin1String("copy"))
        commandCopy(arguments, fileFlag);
    else if (word == QLatin1String("filecont"))
        commandFilecont(arguments);
}

} // namespace nv
