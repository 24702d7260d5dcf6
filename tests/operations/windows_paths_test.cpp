// Conventions written for Windows ("D:\KS\..." student folders) on a Linux student folder: the
// drive goes through the drive table and existing names are found with letter case ignored.
#include "winop_fixture.h"

namespace nv::test {
namespace {

// nvscore.ini maps drive D to driveD, so "D:\KS" resolves to driveD/KS.
class WindowsPathTest : public WinopTest {
protected:
    void SetUp() override
    {
        WinopTest::SetUp();
        drive = root_->path() + QStringLiteral("/driveD");
        QDir().mkpath(drive + QStringLiteral("/KS"));
        QFile ini(program + QStringLiteral("/nvscore.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Drives]\nD=" + drive.toUtf8() + "\n");
    }
    void runOnDrive(const QStringList& lines)
    {
        WinCls(base).fPing(QStringLiteral("D:\\KS"), lines.join(QStringLiteral("\r\n")), 100,
                           QDateTime(QDate(2004, 5, 10), QTime(0, 0)));
    }
    QString drive;
};

TEST_F(WindowsPathTest, MdCreatesTheLevelsBelowTheDrive)
{
    runOnDrive({"#10", "md #\\A\\B 2"});
    EXPECT_TRUE(QFileInfo(drive + "/KS/A/B").isDir());
    const QStringList t = trace();
    const int at = t.indexOf(QStringLiteral("正在正在建立操作......1:4"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(t.mid(at + 1, 3),
              (QStringList{"正在正在建立操作......2:D:\\KS", "正在正在建立操作......2:D:\\KS\\A",
                           "正在正在建立操作......2:D:\\KS\\A\\B"}));
}

TEST_F(WindowsPathTest, ExistingNamesMatchInAnyLetterCase)
{
    QDir().mkpath(drive + "/KS/Docs");
    QFile(drive + "/KS/Docs/Old.TXT").open(QIODevice::WriteOnly);
    // "DOCS" and "docs" both find Docs, and "old.txt" finds Old.TXT. The new name is written as
    // given, and Sub lands inside the existing Docs.
    runOnDrive({"#10", "*ren #\\DOCS\\old.txt #\\docs\\New.txt 2", "md #\\docs\\Sub 1"});
    EXPECT_EQ(QDir(drive + "/KS").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Docs"});
    EXPECT_EQ(QDir(drive + "/KS/Docs").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"New.txt", "Sub"}));
}

TEST_F(WindowsPathTest, DesktopShortcutKeepsTheWindowsTarget)
{
    runOnDrive({"#10", "^\\Work|x#\\A\\w.exe 2"});
    const auto link = readShellLink(
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + "/Work.lnk");
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->target, QStringLiteral("D:\\KS\\A\\w.exe"));
    EXPECT_EQ(link->workingFolder, QStringLiteral("D:\\KS\\A\\"));
}

} // namespace
} // namespace nv::test
