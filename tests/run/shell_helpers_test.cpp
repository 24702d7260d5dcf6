// The shell, window and process helpers, with the desktop replaced by a recording fake where
// other programs' windows are involved.
#include "platform/database.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "run/shell_helpers.h"
#include "run/window_control.h"
#include "run_folders.h"

#include <QStandardPaths>

namespace nv {
namespace {

// Windows by class or title; each close request or termination removes the window unless the
// window is stubborn. Records what was done.
class FakeWindows : public WindowControl {
public:
    // A window of the fake desktop; a stubborn window survives both close requests and
    // terminations, which lets the give-up path be tested.
    struct Window {
        WindowId id;
        QString windowClass;
        QString title;
        bool stubborn = false;
    };
    // The desktop as the helpers see it; each successful request removes the window from this
    // list.
    QList<Window> windows;
    // Each request and pause in call order, as "close N", "terminate N" or "pause MS"; the checks
    // join them with ';'.
    QStringList calls;

    // Titles match exactly, case included.
    QList<WindowId> findByTitle(const QString& title) override
    {
        QList<WindowId> out;
        for (const auto& w : windows)
            if (w.title == title)
                out << w.id;
        return out;
    }
    // Classes match without regard to case, so "APP" finds a window of class "app".
    QList<WindowId> findByClass(const QString& windowClass) override
    {
        QList<WindowId> out;
        for (const auto& w : windows)
            if (w.windowClass.compare(windowClass, Qt::CaseInsensitive) == 0)
                out << w.id;
        return out;
    }
    bool postClose(WindowId id) override { return end(QStringLiteral("close"), id); }
    bool terminateOwner(WindowId id) override { return end(QStringLiteral("terminate"), id); }
    void pause(int ms) override { calls << QStringLiteral("pause %1").arg(ms); }

private:
    // Records the request, then drops a non-stubborn window with that id; it reports success even
    // for a stubborn window, so callers find out only by looking the window up again.
    bool end(const QString& what, WindowId id)
    {
        calls << QStringLiteral("%1 %2").arg(what).arg(id);
        for (int i = 0; i < windows.size(); ++i)
            if (windows[i].id == id && !windows[i].stubborn)
                windows.removeAt(i);
        return true;
    }
};

class ShellHelpers : public test::RunFolders {
protected:
    void SetUp() override
    {
        RunFolders::SetUp();
        // The helpers reach windows through the installed control; TearDown uninstalls the fake
        // before the folders go away.
        setWindowControl(&fake);
    }
    void TearDown() override
    {
        setWindowControl(nullptr);
        RunFolders::TearDown();
    }
    FakeWindows fake;
};

struct OfficeCase {
    const char* name;
    QList<FakeWindows::Window> windows;
    const char* calls;
};

class OfficeTable : public ShellHelpers, public testing::WithParamInterface<OfficeCase> {};

TEST_P(OfficeTable, CloseOfficeApps)
{
    // Each row gives the whole desktop and the exact calls expected from one CloseOfficeApps.
    fake.windows = GetParam().windows;
    CloseOfficeApps();
    EXPECT_EQ(fake.calls.join(u';'), QString::fromUtf8(GetParam().calls));
}

// Each running office app is ended by terminating its owner and is followed by a 5000 ms pause;
// with none running, nothing is called at all.
INSTANTIATE_TEST_SUITE_P(
    Office, OfficeTable,
    testing::Values(
        OfficeCase{"none_running_returns_at_once", {{7, "gedit", "x"}}, ""},
        OfficeCase{"calc_only", {{3, "libreoffice-calc", "Book1"}}, "terminate 3;pause 5000"},
        OfficeCase{"all_three_in_order",
                   {{5, "libreoffice-impress", "p"},
                    {4, "libreoffice-calc", "c"},
                    {2, "libreoffice-writer", "w"}},
                   "terminate 2;pause 5000;terminate 4;pause 5000;terminate 5;pause 5000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellHelpers, OfficeClassesComeFromTheSettings)
{
    // nvscore.ini in the program folder replaces the Word window class, so libreoffice-writer no
    // longer counts as Word.
    writeFile(programDir + "/nvscore.ini", "[Office]\nWordClass=abiword\n");
    // AbiWord matches the configured abiword because class lookup ignores case.
    fake.windows = {{1, "libreoffice-writer", "w"}, {2, "AbiWord", "a"}};
    EXPECT_TRUE(IsWordRunning());
    EXPECT_FALSE(IsExcelRunning());
    EXPECT_FALSE(IsPowerPointRunning());
    CloseWord();
    EXPECT_EQ(fake.calls.join(u';'), QStringLiteral("terminate 2;pause 5000"));
}

TEST_F(ShellHelpers, CloseAppWindowsStopsWhenNoneIsLeft)
{
    fake.windows = {{1, "a", "Notes"}, {2, "b", "Notes"}, {3, "c", "Other"}};
    // Both "Notes" windows go in one round of close requests, and the window titled "Other" is
    // untouched.
    CloseAppWindows(QStringLiteral("Notes"), false, false);
    EXPECT_EQ(fake.calls.join(u';'), QStringLiteral("close 1;close 2"));
    fake.calls.clear();
    fake.windows = {{4, "app", "t"}};
    // With both flags set, the name is matched as a class, case ignored, and the window is ended
    // by terminating its owner instead of being asked to close.
    CloseAppWindows(QStringLiteral("APP"), true, true);
    EXPECT_EQ(fake.calls.join(u';'), QStringLiteral("terminate 4"));
}

TEST_F(ShellHelpers, CloseAppWindowsGivesUpAfterTenRounds)
{
    fake.windows = {{9, "app", "Stuck", true}};
    CloseAppWindows(QStringLiteral("Stuck"), false, false);
    // The stubborn window is asked ten times, once per round, and then left.
    EXPECT_EQ(fake.calls.size(), 10);
}

TEST_F(ShellHelpers, KillByTitleEndsTheExamClientWindow)
{
    // With no window of the exam client's title, it returns false without calling anything.
    EXPECT_FALSE(KillByTitle());
    fake.windows = {{6, "ks", "NCRE"}};
    EXPECT_TRUE(KillByTitle());
    EXPECT_EQ(fake.calls.join(u';'), QStringLiteral("terminate 6"));
}

struct SaverCase {
    const char* name;
    const char* file;
    int seconds;
    const char* stored;  // file name after SystemFolder & "\"
    const char* timeout; // stored time-out (it was 15 before)
};

class SaverTable : public ShellHelpers, public testing::WithParamInterface<SaverCase> {};

TEST_P(SaverTable, StoresInTheUserSettings)
{
    const SaverCase& c = GetParam();
    const QString group = QStringLiteral("Control Panel/Desktop");
    // The time-out starts at 15, so a call with -1 seconds can be seen to leave it alone.
    setUserSetting(group, QStringLiteral("ScreenSaveTimeOut"), 15);
    SetScreenSaver(QString::fromUtf8(c.file), c.seconds);
    EXPECT_EQ(userSetting(group, QStringLiteral("SCRNSAVE.EXE")).toString(),
              programDir + "/system\\" + QString::fromUtf8(c.stored));
    EXPECT_EQ(userSetting(group, QStringLiteral("ScreenSaveTimeOut")).toString(),
              QString::fromUtf8(c.timeout));
}

INSTANTIATE_TEST_SUITE_P(ScreenSaver, SaverTable,
                         testing::Values(SaverCase{"scr_appended", "ssmarquee", 60, "ssmarquee.scr",
                                                   "60"},
                                         SaverCase{"scr_kept", "logon.SCR", -1, "logon.SCR", "15"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellHelpers, SpecialFolders)
{
    // SpecialFolderPath takes the folder number as text: 0 and 16 give the same desktop under the
    // home folder, 40 gives the home folder itself, and an unknown number gives an empty string.
    const QString desktop = SpecialFolderPath(QStringLiteral("0"));
    EXPECT_TRUE(desktop.startsWith(QDir::homePath())) << desktop.toStdString();
    EXPECT_EQ(SpecialFolderPath(QStringLiteral("16")), desktop);
    EXPECT_EQ(SpecialFolderPath(QStringLiteral("40")), QDir::homePath());
    EXPECT_EQ(SpecialFolderPath(QStringLiteral("999")), QString());
    EXPECT_EQ(SystemFolder(), programDir + "/system");
}

TEST_F(ShellHelpers, EmptyRecycledFolderTouchesOnlyTheStudentFolder)
{
    writeFile(studentDir + "/mine.txt", "a");
    writeFile(root.path() + "/other.txt", "b");
    // moveToTrash returns the path the file now has in the trash.
    const QString mine = moveToTrash(studentDir + "/mine.txt");
    const QString other = moveToTrash(root.path() + "/other.txt");
    ASSERT_FALSE(mine.isEmpty());
    ASSERT_FALSE(other.isEmpty());

    EmptyRecycledFolder(QString()); // not known yet: nothing at all is removed
    EXPECT_TRUE(QFile::exists(mine));

    // The trailing backslash does not stop the match; only trashed items that came from the
    // student folder are removed.
    EmptyRecycledFolder(studentDir + u'\\');
    EXPECT_FALSE(QFile::exists(mine));
    EXPECT_TRUE(QFile::exists(other));
}

TEST_F(ShellHelpers, FieldExistsIgnoresCase)
{
    auto db = Database::create(root.path() + "/t.mdb");
    db->execute(QStringLiteral("create table tbl_x(C_Name text)"));
    // A column declared as C_Name is found as c_name.
    EXPECT_TRUE(FieldExists(*db, QStringLiteral("tbl_x"), QStringLiteral("c_name")));
    EXPECT_FALSE(FieldExists(*db, QStringLiteral("tbl_x"), QStringLiteral("c_other")));
    // A table that does not exist gives false rather than an error.
    EXPECT_FALSE(FieldExists(*db, QStringLiteral("tbl_none"), QStringLiteral("c_name")));
}

TEST_F(ShellHelpers, GetFileTimesOfMissingFileIsEmpty)
{
    writeFile(studentDir + "/a.txt", "a");
    // An invalid lastWrite stands for the empty result.
    EXPECT_TRUE(GetFileTimes(studentDir + "/a.txt").lastWrite.isValid());
    EXPECT_FALSE(GetFileTimes(studentDir + "/none.txt").lastWrite.isValid());
}

TEST_F(ShellHelpers, RunProcessStartsOrGivesNothing)
{
    // The quotes keep "exit 3" together as one argument for sh, whose exit code comes back through
    // wait.
    auto p = RunProcess(QStringLiteral("sh -c \"exit 3\""), true);
    ASSERT_TRUE(p);
    const ProcessResult r = p->wait(10000);
    EXPECT_EQ(r.end, ProcessEnd::Finished);
    EXPECT_EQ(r.exitCode, 3);
    // A program that does not exist, or an empty command, gives no handle at all rather than one
    // for a failed process.
    EXPECT_FALSE(RunProcess(root.path() + "/no-such-program", true));
    EXPECT_FALSE(RunProcess(QString(), true));
}

} // namespace
} // namespace nv
