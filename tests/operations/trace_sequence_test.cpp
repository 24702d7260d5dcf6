// The run trace of a whole convention, line for line.
#include "winop_fixture.h"

namespace nv::test {
namespace {

// What MakePath writes for a folder: its opening line, the level count, then each level built.
QStringList makePathLines(const QString& folder)
{
    // ends holds every separator position plus the end of the string, and its size is the level
    // count. Each level after the first is the prefix up to its end. For example, "D:\KS\A\B" has
    // ends 2, 5, 7 and 9: the count is 4, and the levels are D:\KS, D:\KS\A and D:\KS\A\B.
    QStringList out{QStringLiteral("正在正在建立操作......")};
    QList<qsizetype> ends;
    // The condition uses <= so the string's end is counted as the last level.
    for (qsizetype i = 0; i <= folder.size(); ++i)
        if (i == folder.size() || folder[i] == QLatin1Char('/') || folder[i] == QLatin1Char('\\'))
            ends << i;
    out << QStringLiteral("正在正在建立操作......1:%1").arg(ends.size());
    for (int k = 1; k < ends.size(); ++k)
        out << QStringLiteral("正在正在建立操作......2:") + folder.left(ends[k]);
    return out;
}

// Six item lines give "7--->6". The shortcut item writes its three lines with no "10"/"11", the
// unknown command writes "10" and "11" with nothing between them, and the 0-scored line writes
// only "8" and one more line before the run stops, so "md #\Y 3" leaves no trace.
TEST_F(WinopTest, WholeConventionTraceFollowsTheLines)
{
    write("a.txt", "x");
    run({"#10", "md #\\A 2", "*del #\\a.txt 1", "^\\Tool|xC:\\Program Files\\t.exe 2", "xyz #\\q 1",
         "md #\\Z 0", "md #\\Y 3"});
    const QStringList item{"8", "现在正在获得约定内每小题的分数......", "9",
                           "现在正在评分天数的题....."};
    QStringList expected{"6", "现在正在处理分解约定......", "分解完约定后,将对约定进行评分......",
                         "7--->6", "现在正在获得约定内总分......"};
    expected << item << "正在处理约定对操作进行何种判断......"
             << "md #\\A" << ks + "\\A"
             << "10"
             << "正在评建立文件夹操作......" << makePathLines(ks + "\\A") << "11";
    expected << item << "正在处理约定对操作进行何种判断......"
             << "*del #\\a.txt" << ks + "\\a.txt"
             << "10"
             << "正在评删除文件操作......"
             << "删除了"
             << "11";
    expected << item << "正在获得约定中快捷方式文件名及目标名称......"
             << "正在获得当前的桌面所在的路径......"
             << "正在获取快捷方式实际文件名文件的目标地址......";
    expected << item << "正在处理约定对操作进行何种判断......"
             << "xyz #\\q" << ks + "\\q"
             << "10"
             << "11";
    expected << "8"
             << "现在正在获得约定内每小题的分数......"; // the 0-scored line ends the run
    EXPECT_EQ(trace(), expected);
}

// Only the tail from the move line on is compared: the folder-move line, target preparation,
// MakePath for T, deletion of S, and "11".
TEST_F(WinopTest, TwoPathCommandsTraceTheirKindAndFolderSteps)
{
    write("S/f", "1");
    run({"#10", "move #\\S #\\T 2"});
    const QStringList t = trace();
    const int at = t.indexOf(QStringLiteral("正在评移动文件或文件夹的操作......"));
    ASSERT_GE(at, 0);
    QStringList expected{"正在评移动文件或文件夹的操作......", "正在评移动文件夹的操作......",
                         "正在准备建立文件夹的操作......" + ks + "\\T"};
    expected << makePathLines(ks + "\\T") << "正在删除文件夹的操作......" + ks + "\\S"
             << "11";
    EXPECT_EQ(t.mid(at), expected);
}

} // namespace
} // namespace nv::test
