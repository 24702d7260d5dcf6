// Delcopy: copying and deleting folder trees, and its failure lines in the run trace.
#include "run/logs.h"
#include "winop_fixture.h"

#include "platform/file_system.h"

namespace nv::test {
namespace {

// Given a target, Delcopy copies nested folders and files and carries the Hidden flag of both
// files and folders onto the copies.
TEST_F(WinopTest, DelcopyCopiesTheTreeWithFlags)
{
    write("S/a.txt", "a");
    write("S/h.txt", "h");
    write("S/sub/deep/d.txt", "d");
    setAttributes(path("S/h.txt"), attr::Hidden);
    setAttributes(path("S/sub"), attr::Hidden);
    EXPECT_TRUE(Base().Delcopy(ks + "\\S", ks + "\\T"));
    EXPECT_EQ(content("T/a.txt"), QByteArray("a"));
    EXPECT_EQ(content("T/h.txt"), QByteArray("h"));
    EXPECT_EQ(content("T/sub/deep/d.txt"), QByteArray("d"));
    EXPECT_TRUE(getAttributes(path("T/h.txt")) & attr::Hidden);
    EXPECT_TRUE(getAttributes(path("T/sub")) & attr::Hidden);
    EXPECT_TRUE(has("S/sub/deep/d.txt")); // the source stays
}

// A read-only folder refuses new files on Linux, so its flag reaches the copy after its files.
TEST_F(WinopTest, DelcopyOfAReadOnlyFolderCopiesItsFilesFirst)
{
    write("S/a.txt", "a");
    setAttributes(path("S"), attr::ReadOnly);
    EXPECT_TRUE(Base().Delcopy(ks + "\\S", ks + "\\T"));
    EXPECT_EQ(content("T/a.txt"), QByteArray("a"));
    EXPECT_TRUE(getAttributes(path("T")) & attr::ReadOnly);
    // Both folders are set back to Normal, so no read-only folder is left behind once the test
    // ends.
    setAttributes(path("S"), attr::Normal);
    setAttributes(path("T"), attr::Normal);
}

// An empty target makes Delcopy delete the source tree; Hidden files and folders in it do not stop
// the deletion, and keep.txt outside it stays.
TEST_F(WinopTest, DelcopyDeletesTheTreeWithHiddenEntries)
{
    write("S/a.txt", "a");
    write("S/h.txt", "h");
    write("S/sub/r.txt", "r");
    write("keep.txt", "k");
    setAttributes(path("S/h.txt"), attr::Hidden);
    setAttributes(path("S/sub"), attr::Hidden);
    EXPECT_TRUE(Base().Delcopy(ks + "\\S", QString()));
    EXPECT_EQ(tree(), QStringList{"keep.txt"});
}

// Fifty-one subfolders are one more than Delcopy accepts: it returns false and writes exactly
// three trace lines, naming the function with a time, then error number 9, then the description
// ending in the date, and copies nothing.
TEST_F(WinopTest, DelcopyRefusesAFiftyFirstSubfolder)
{
    for (int i = 1; i <= 51; ++i)
        QDir().mkpath(path(QStringLiteral("S/d%1").arg(i)));
    EXPECT_FALSE(Base().Delcopy(ks + "\\S", ks + "\\T"));
    const QStringList t = trace();
    ASSERT_EQ(t.size(), 3);
    EXPECT_TRUE(t[0].startsWith(QStringLiteral("错误产生于Delcopy函数：  9:30:00  ")))
        << t[0].toStdString();
    EXPECT_TRUE(t[1].startsWith(QStringLiteral("错误号为：9  "))) << t[1].toStdString();
    EXPECT_TRUE(t[2].startsWith(QStringLiteral("错误描述为：下标越界  "))) << t[2].toStdString();
    EXPECT_TRUE(t[2].endsWith(QStringLiteral("  2026/1/1"))) << t[2].toStdString();
    EXPECT_TRUE(hasFolder("S/d51")); // nothing of the source is lost
}

// One system short date: the error lines of Delcopy and the records of sReturn.Log agree.
TEST_F(WinopTest, DelcopyDatesItsErrorLinesAsTheRecordLogDoes)
{
    for (int i = 1; i <= 51; ++i)
        QDir().mkpath(path(QStringLiteral("S/d%1").arg(i)));
    EXPECT_FALSE(Base().Delcopy(ks + "\\S", ks + "\\T"));
    RunLogs::ReturnLog(2, QStringLiteral("x"));
    const QStringList record = readLines(program + QStringLiteral("/sReturn.Log"));
    ASSERT_FALSE(record.isEmpty());
    const QString date = record[0].mid(1).section(QLatin1Char(' '), 0, 0);
    const QStringList t = trace();
    ASSERT_EQ(t.size(), 3);
    for (const QString& line : t)
        EXPECT_TRUE(line.endsWith(QStringLiteral("  ") + date))
            << line.toStdString() << " vs " << date.toStdString();
}

// Fifty subfolders are within the limit, so the copy succeeds and leaves no trace line.
TEST_F(WinopTest, DelcopyTakesFiftySubfolders)
{
    for (int i = 1; i <= 50; ++i)
        write(QStringLiteral("S/d%1/f").arg(i), "x");
    EXPECT_TRUE(Base().Delcopy(ks + "\\S", ks + "\\T"));
    EXPECT_EQ(content("T/d50/f"), QByteArray("x"));
    EXPECT_TRUE(trace().isEmpty());
}

} // namespace
} // namespace nv::test
