// Shell-link files: what an independent reader (lnkinfo) and our own reader find in them.
#include "platform/shell_link.h"
#include "support/lnkinfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv::test {
namespace {

// One round-trip case: the link file's own path, the target and working folder written into it,
// and the relative path both readers must find.
struct LinkCase {
    const char* name;
    const char* linkPath; // as the program names it (only the relative path depends on it)
    const char* target;
    const char* workingFolder;
    // A backslash-separated path from the link's folder to the target. When the link and the
    // target are on different drives, it is the full target path, as in ProgramOnAnotherDrive.
    const char* relativePath;
};

class ShellLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ShellLinkTest, ReadsBackTargetWorkingFolderAndRelativePath)
{
    const LinkCase& c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/link.lnk");
    // buildShellLink returns the whole file as bytes. They are written to disk so both readers
    // work from a real file.
    const QByteArray bytes =
        buildShellLink(QString::fromUtf8(c.linkPath), QString::fromUtf8(c.target),
                       QString::fromUtf8(c.workingFolder));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    // The independent reader checks that the bytes follow the format, not only that our reader
    // agrees with our writer.
    const LnkinfoView view = lnkinfo(file);
    EXPECT_EQ(view.localPath.toStdString(), c.target);
    EXPECT_EQ(view.workingDirectory.toStdString(), c.workingFolder);
    EXPECT_EQ(view.relativePath.toStdString(), c.relativePath);

    const auto own = readShellLink(file);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->target, QString::fromUtf8(c.target));
    EXPECT_EQ(own->workingFolder, QString::fromUtf8(c.workingFolder));
    EXPECT_EQ(own->relativePath, QString::fromUtf8(c.relativePath));
}

// In SiblingFolder the folders differ in letter case ("C:\KS\A" against "c:\ks\B") yet share "ks",
// giving "..\B\b.txt", so folders compare regardless of case. In LinuxStudentFolder the
// slash-separated prefix is the shared leading part.
INSTANTIATE_TEST_SUITE_P(
    Links, ShellLinkTest,
    ::testing::Values(
        LinkCase{"ProgramOnAnotherDrive", "D:\\Desktop\\x.lnk", "C:\\Program Files\\x.exe",
                 "C:\\Program Files\\", "C:\\Program Files\\x.exe"},
        LinkCase{"SameFolder", "C:\\KS\\a.lnk", "C:\\KS\\a.txt", "C:\\KS\\", ".\\a.txt"},
        LinkCase{"SiblingFolder", "C:\\KS\\A\\a.lnk", "c:\\ks\\B\\b.txt", "c:\\ks\\B\\",
                 "..\\B\\b.txt"},
        LinkCase{"ChineseNames", "C:\\考生\\快捷.lnk", "C:\\考生\\文档\\说明.txt",
                 "C:\\考生\\文档\\", ".\\文档\\说明.txt"},
        LinkCase{"LinuxStudentFolder", "/home/u/ks\\A\\a.lnk", "/home/u/ks\\B\\t.exe",
                 "/home/u/ks\\B\\", "..\\B\\t.exe"},
        LinkCase{"EmptyWorkingFolder", "C:\\a.lnk", "C:\\x.exe", "", ".\\x.exe"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShellLinkBytes, HeaderCarriesTheLinkFlags)
{
    const QByteArray bytes = buildShellLink("C:\\a.lnk", "C:\\x.exe", "C:\\");
    // 0x4C (76) is the fixed header size, which the format stores in the header's first field.
    // Byte 20 is the low byte of the link flags: 0x01 + 0x02 + 0x08 + 0x10 + 0x80 = 0x9B.
    ASSERT_GE(bytes.size(), 0x4C);
    EXPECT_EQ(uint8_t(bytes[0]), 0x4C);
    // HasLinkTargetIDList | HasLinkInfo | HasRelativePath | HasWorkingDir | IsUnicode
    EXPECT_EQ(uint8_t(bytes[20]), 0x9B);
}

TEST(ShellLinkBytes, MalformedInputReadsAsNoLink)
{
    const QByteArray good = buildShellLink("C:\\a.lnk", "C:\\dir\\x.exe", "C:\\dir\\");
    EXPECT_FALSE(parseShellLink(QByteArray()).has_value());
    EXPECT_FALSE(parseShellLink(QByteArray("plain text, not a link")).has_value());
    QByteArray wrongClass = good;
    // Byte 5 lies in the class identifier that follows the 4-byte size field, so the header no
    // longer names a shell link.
    wrongClass[5] = 'X';
    EXPECT_FALSE(parseShellLink(wrongClass).has_value());
    // Every cut through the string data must be noticed, never read past the end.
    for (qsizetype cut = good.size() - 5; cut > 0x4C; --cut)
        EXPECT_FALSE(parseShellLink(good.left(cut)).has_value()) << cut;
    // The file ends with a 4-byte terminal block. Before it comes "C:\dir\" as 7 UTF-16 units (14
    // bytes), preceded by its 2-byte count. Setting the count's low byte to 0xFF claims far more
    // characters than remain.
    QByteArray hugeCount = good;
    hugeCount[hugeCount.size() - 4 - 2 * 7 - 2] =
        char(0xFF); // low byte of the working-folder length
    EXPECT_FALSE(parseShellLink(hugeCount).has_value());
    // A missing file reads as no link rather than as an error.
    EXPECT_FALSE(readShellLink(QStringLiteral("/nonexistent/folder/x.lnk")).has_value());
}

} // namespace
} // namespace nv::test
