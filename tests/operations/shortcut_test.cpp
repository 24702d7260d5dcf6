// Shortcut lines: real shell-link files on the desktop or in the student folder, read back by an
// independent reader (lnkinfo).
#include "winop_fixture.h"

#include "platform/shell_link.h"
#include "support/lnkinfo.h"

#include <QStandardPaths>

namespace nv::test {
namespace {

// Desktop folder that desktop-form shortcut lines write into.
QString desktop() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

struct ShortcutCase {
    const char* name;
    const char* line;     // "#\" stands for the student folder
    const char* linkFile; // relative to the desktop ("D/") or the student folder ("K/")
    const char* target;   // expected target, "#\" for the student folder
    const char* workingFolder;
};

class ShortcutTest : public WinopTest, public ::testing::WithParamInterface<ShortcutCase> {};

// The desktop is cleared first so links left by earlier cases cannot satisfy the existence check.
TEST_P(ShortcutTest, WritesALinkThatLnkinfoReadsBack)
{
    QDir(desktop()).removeRecursively();
    run({"#10", QString::fromUtf8(GetParam().line)});
    const QString rel = QString::fromUtf8(GetParam().linkFile);
    // mid(1) keeps the "/" after the prefix. For example, "D/Editor.lnk" becomes
    // desktop()+"/Editor.lnk" and "K/A/B/go.lnk" becomes ks+"/A/B/go.lnk".
    const QString file = rel.startsWith("D/") ? desktop() + rel.mid(1) : ks + rel.mid(1);
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    // "#\" in the expectations becomes ks plus a backslash. For example, "#\docs\a.txt" gives
    // ks+"\docs\a.txt".
    const QString studentFolder = ks + QStringLiteral("\\");
    const QString target =
        QString::fromUtf8(GetParam().target).replace(QStringLiteral("#\\"), studentFolder);
    const QString folder =
        QString::fromUtf8(GetParam().workingFolder).replace(QStringLiteral("#\\"), studentFolder);
    // The link is checked both by the independent reader and by readShellLink, so an error shared
    // by writer and reader would still be caught.
    const LnkinfoView info = lnkinfo(file);
    EXPECT_EQ(info.localPath, target);
    EXPECT_EQ(info.workingDirectory, folder);
    const auto own = readShellLink(file);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->target, target);
    EXPECT_FALSE(trace().contains(QStringLiteral("    *操作错误:快捷方式的目标位置操作有误!")));
}

// The expected working folder is always the target's folder with a trailing backslash. "Notes.LNK"
// gives Notes.lnk, not a doubled suffix. The folder form cuts the base name at the first dot, so
// "my.app.lnk" becomes my.lnk.
INSTANTIATE_TEST_SUITE_P(
    Forms, ShortcutTest,
    ::testing::Values(ShortcutCase{"DesktopProgram",
                                   "^\\Editor|xC:\\Program Files\\Edit\\edit.exe 2", "D/Editor.lnk",
                                   "C:\\Program Files\\Edit\\edit.exe",
                                   "C:\\Program Files\\Edit\\"},
                      ShortcutCase{"DesktopNameWithLnk", "^\\Notes.LNK|x#\\docs\\a.txt 2",
                                   "D/Notes.lnk", "#\\docs\\a.txt", "#\\docs\\"},
                      ShortcutCase{"DesktopChineseName", "^\\记事本|xC:\\WINDOWS\\记事本.exe 2",
                                   "D/记事本.lnk", "C:\\WINDOWS\\记事本.exe", "C:\\WINDOWS\\"},
                      ShortcutCase{"FolderForm", "^#\\A\\B\\go.lnk|x#\\A\\t.exe 2", "K/A/B/go.lnk",
                                   "#\\A\\t.exe", "#\\A\\"},
                      ShortcutCase{"FolderFormBaseNameUpToTheFirstDot",
                                   "^#\\A\\my.app.lnk|xC:\\x.exe 2", "K/A/my.lnk", "C:\\x.exe",
                                   "C:\\"}),
    [](const auto& info) { return std::string(info.param.name); });

// "run.exe" contains "un", and "UNinstall.exe" contains it in upper case. Neither line makes a
// link, but the desktop folder is still created.
TEST_F(WinopTest, TargetContainingUnMakesNoShortcut)
{
    run({"#10", "^\\Sound|xC:\\Program Files\\Sound\\run.exe 2", "^#\\s.lnk|xC:\\UNinstall.exe 2"});
    EXPECT_FALSE(QFileInfo::exists(desktop() + "/Sound.lnk"));
    EXPECT_TRUE(QDir(desktop()).exists()); // the desktop folder is still made
    EXPECT_TRUE(tree().isEmpty());
}

// A folder named X.lnk blocks the link file, so the error line is traced and the folder is left in
// place.
TEST_F(WinopTest, ShortcutThatCannotBeWrittenIsReported)
{
    QDir().mkpath(path("X.lnk")); // a folder where the shortcut file should go
    run({"#10", "^#\\X|xC:\\a.exe 2"});
    EXPECT_TRUE(trace().contains(QStringLiteral("    *操作错误:快捷方式的目标位置操作有误!")));
    EXPECT_TRUE(hasFolder("X.lnk"));
}

// An existing file that is not a link is overwritten by a readable link to the new target.
TEST_F(WinopTest, FolderFormReplacesAnOldShortcut)
{
    write("old.lnk", "not a link");
    run({"#10", "^#\\old.lnk|xC:\\new.exe 2"});
    const auto link = readShellLink(path("old.lnk"));
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->target, QStringLiteral("C:\\new.exe"));
}

} // namespace
} // namespace nv::test
