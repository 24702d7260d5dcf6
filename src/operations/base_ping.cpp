// Carrying out a convention read by core::readConvention: header, item scores, day lines, shortcut
// lines and command lines, with the run trace checkpoints around each item.
#include "operations/base.h"

#include "operations/base_strings.h"
#include "operations/core/convention.h"
#include "operations/folder_guard.h"
#include "operations/winop_trace.h"
#include "platform/clock.h"
#include "platform/folder_listing.h"
#include "platform/u16_text.h"

#include <exception>

namespace nv {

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
    const core::Convention convention = core::readConvention(u16View(ansCont_));
    winopTrace(QStringLiteral("分解完约定后,将对约定进行评分......"));
    winopTrace(QStringLiteral("7--->") + QString::number(convention.lastLine));

    winopTrace(QStringLiteral("现在正在获得约定内总分......"));
    if (convention.total <= 0)
        return 0;

    // Within one run only the interpreter changes the folders it looks into, so their listings
    // may be kept between lookups instead of being read again for every line.
    const FolderListingScope listings;
    for (const ConventionItem& item : convention.items) {
        winopTrace(QStringLiteral("8"));
        winopTrace(QStringLiteral("现在正在获得约定内每小题的分数......"));
        winopTrace(QStringLiteral("9"));
        winopTrace(QStringLiteral("现在正在评分天数的题....."));
        try {
            carryOut(item);
        } catch (const std::exception&) {
            // a failed step leaves the state as it was; the run goes on
        }
    }
    if (convention.stopLine >= 0) {
        winopTrace(QStringLiteral("8"));
        winopTrace(QStringLiteral("现在正在获得约定内每小题的分数......"));
    }
    return 0;
}

void Base::carryOut(const ConventionItem& item)
{
    switch (item.kind) {
    case core::ConventionItemKind::Day:
        carryOutDayLine(item);
        return;
    case core::ConventionItemKind::DesktopShortcut:
        winopTrace(QStringLiteral("正在获得约定中快捷方式文件名及目标名称......"));
        carryOutDesktopShortcut(item);
        return;
    case core::ConventionItemKind::FolderShortcut:
        winopTrace(QStringLiteral("正在获得约定中快捷方式文件名及目标名称......"));
        carryOutFolderShortcut(item);
        return;
    case core::ConventionItemKind::Command:
        winopTrace(QStringLiteral("正在处理约定对操作进行何种判断......"));
        winopTrace(fromU16(item.body));
        winopTrace(fromU16(core::expandStudentFolder(item.arguments, u16View(testPath_))));
        winopTrace(QStringLiteral("10"));
        try {
            carryOutCommand(item);
        } catch (const std::exception&) {
            // a failed step leaves the state as it was; the run goes on
        }
        winopTrace(QStringLiteral("11"));
        return;
    }
}

void Base::carryOutDayLine(const ConventionItem& item)
{
    const int16_t days = item.days;
    if (oldSysDate_.isValid())
        clock().setDate(oldSysDate_.addDays(days)); // refused without the right; the run goes on
    timers_ = QDateTime(clock().now().date(), QTime(0, 0));
}

namespace {

// Which operands of a command are paths (the others are contents, tokens, sizes or dates).
QList<int> pathOperands(const QString& word)
{
    if (word == u"ren" || word == u"move" || word == u"copy")
        return {0, 1};
    if (word == u"screensafe")
        return {};
    return {0};
}

} // namespace

void Base::carryOutCommand(const ConventionItem& item)
{
    const QString word = fromU16(item.command);
    if (!core::isConventionCommandWord(item.command))
        return; // an unknown or empty command word does nothing
    QStringList ops;
    for (const std::u16string& op : item.operands)
        ops << fromU16(core::expandStudentFolder(op, u16View(testPath_)));
    // A path written inside the student folder stays inside it.
    for (int at : pathOperands(word)) {
        if (core::isStudentRelative(item.operand(size_t(at)))
            && !staysInFolder(ops.value(at), testPath_)) {
            winopTrace(QStringLiteral("    *操作错误:路径超出考生文件夹,不予执行:")
                       + fromU16(item.operand(size_t(at))));
            return;
        }
    }
    const bool fileFlag = item.fileFlag;
    if (word == QLatin1String("filelen"))
        commandFilelen(ops[0], ops[1]);
    else if (word == QLatin1String("filetime"))
        commandFiletime(ops[0], ops[1], ops[2]);
    else if (word == QLatin1String("screensafe"))
        commandScreensafe(ops[0], ops[1]);
    else if (word == QLatin1String("attrib"))
        commandAttrib(ops[0], ops[1], fileFlag);
    else if (word == QLatin1String("rd"))
        commandRd(ops[0]);
    else if (word == QLatin1String("md"))
        commandMd(ops[0]);
    else if (word == QLatin1String("del"))
        commandDel(ops[0]);
    else if (word == QLatin1String("return"))
        commandReturn(ops[0], fileFlag);
    else if (word == QLatin1String("norecycled"))
        commandRecycled(ops[0], fileFlag, false);
    else if (word == QLatin1String("recycled"))
        commandRecycled(ops[0], fileFlag, true);
    else if (word == QLatin1String("ren"))
        commandRen(ops[0], ops[1], fileFlag);
    else if (word == QLatin1String("move"))
        commandMove(ops[0], ops[1], fileFlag);
    else if (word == QLatin1String("copy"))
        commandCopy(ops[0], ops[1], fileFlag);
    else if (word == QLatin1String("filecont"))
        commandFilecont(ops[0], ops[1]);
}

} // namespace nv
