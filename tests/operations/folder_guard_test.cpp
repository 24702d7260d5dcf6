// What commands may not touch: drive roots, the home folder and folders holding the student or
// program folder are never deleted or moved; paths written inside the student folder stay there.
#include "operations/folder_guard.h"
#include "platform/file_system.h"
#include "winop_fixture.h"

#include <sys/stat.h>

namespace nv::test {
namespace {

// Tests look for a trace line that begins with this prefix, and EscapeTest adds the reason text to
// it, so its leading blanks must match exactly.
const QString Refused = QStringLiteral("    *操作错误:");

// Returns true at the first trace line that begins with start, and false for an empty trace or
// when no line matches.
bool traced(const QStringList& trace, const QString& start)
{
    for (const QString& line : trace)
        if (line.startsWith(start))
            return true;
    return false;
}

// Every entry below a folder with its attributes, and for files their size and write time (a
// folder's own time moves with the run trace written beside it).
QStringList snapshot(const QString& folder)
{
    // Each entry reads as "relative/path size msecs attributes". For example, a one-byte file
    // gives "prog/keep.dat 1 <time> <attrs>". Folders get 0 for both size and time, so only their
    // name and attributes are compared.
    QStringList out;
    // Hidden and System are included so a hidden entry that disappears or appears still changes
    // the snapshot. NoDotAndDotDot stops "." and ".." from being listed.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QFileInfo info(p);
        out << QDir(folder).relativeFilePath(p)
                + QStringLiteral(" %1 %2 %3")
                      .arg(info.isDir() ? 0 : info.size())
                      .arg(info.isDir() ? 0 : info.lastModified().toMSecsSinceEpoch())
                      .arg(getAttributes(p));
    }
    // The iterator gives no fixed order, so two snapshots of the same tree compare equal only
    // after sorting.
    out.sort();
    return out;
}

// The student folder is E:\KS on a drive that maps to a folder of its own.
class ProtectedFolderTest : public WinopTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The base SetUp must run first because it provides root_ and program. The ini maps drive
    // letter E to driveE, so "E:\KS" given to fPing resolves to driveE/KS.
    void SetUp() override
    {
        WinopTest::SetUp();
        drive = root_->path() + QStringLiteral("/driveE");
        QDir().mkpath(drive + QStringLiteral("/KS"));
        QFile ini(program + QStringLiteral("/nvscore.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Drives]\nE=" + drive.toUtf8() + "\n");
    }
    // Host folder that stands for drive E, with the student folder KS below it.
    QString drive;
};

// Each parameter names a folder that must be refused. The test puts a file in every guarded place,
// runs the line, and expects both snapshots unchanged apart from the trace file, plus a trace line
// starting with Refused.
TEST_P(ProtectedFolderTest, IsNeitherDeletedNorMoved)
{
    // One file in the student folder, one at the drive root, one in home, one in the program
    // folder and one in root_. Deleting or moving any of these folders would then change a
    // snapshot, even if the folder would otherwise be empty.
    for (const QString& f :
         {drive + "/KS/work.txt", drive + "/other.txt", QDir::homePath() + "/keep.txt",
          program + "/keep.dat", root_->path() + "/beside.txt"}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    const QStringList before = snapshot(root_->path());
    // Home is snapshotted on its own because it need not lie under root_.
    const QStringList homeBefore = snapshot(QDir::homePath());
    // The placeholders become host paths here because home, program and root_ differ from run to
    // run and cannot be written into the parameter list.
    QString line = QString::fromUtf8(GetParam());
    line.replace(QStringLiteral("@HOME@"), QDir::homePath());
    line.replace(QStringLiteral("@PROG@"), program);
    line.replace(QStringLiteral("@ROOT@"), root_->path());
    // The student folder is passed in Windows form so it goes through the drive table. The lines
    // are joined with CRLF, and the reference date is 2004-05-10.
    WinCls(base).fPing(QStringLiteral("E:\\KS"),
                       QStringList{"#10", line}.join(QStringLiteral("\r\n")), 100,
                       QDateTime(QDate(2004, 5, 10), QTime(0, 0)));
    const QStringList after = snapshot(root_->path());
    // the run trace grows in the program folder
    auto withoutTrace = [](QStringList l) {
        // The run trace file grows during fPing, so every entry beginning with its name is dropped
        // from both lists before they are compared.
        l.erase(std::remove_if(l.begin(), l.end(),
                               [](const QString& e) { return e.startsWith("prog/rubrixlog.dat"); }),
                l.end());
        return l;
    };
    EXPECT_EQ(withoutTrace(after), withoutTrace(before));
    EXPECT_EQ(snapshot(QDir::homePath()), homeBefore);
    // On failure the whole trace is printed, to show which check stopped the command or let it
    // through.
    EXPECT_TRUE(traced(trace(), Refused)) << trace().join("\n").toStdString();
}

// The lines cover the drive root written with and without a backslash, the student folder itself,
// home, the program folder, root_, and "#\.." (the folder holding the student folder). Each is
// tried with several delete forms and with rd.
INSTANTIATE_TEST_SUITE_P(Lines, ProtectedFolderTest,
                         ::testing::Values("norecycled E:\\ 1", "recycled E:\\ 1",
                                           "norecycled E: 1", "norecycled E:\\KS 1",
                                           "norecycled @HOME@ 1", "recycled @HOME@ 1",
                                           "norecycled @PROG@ 1", "norecycled @ROOT@ 1",
                                           "rd E:\\ 1", "norecycled #\\.. 1"),
                         [](const auto& info) {
                             // Names are built from the index because the lines hold backslashes
                             // and blanks.
                             std::string n = "Line" + std::to_string(info.index);
                             return n;
                         });

// Calls Base directly, without a convention. Deleting root_ (kind 0), moving the student folder
// out (kind 2) and Delcopy on root_ must all return false, and a.txt must survive.
// isProtectedFolder counts both "\" and "C:\" but not a subfolder of ks.
TEST_F(WinopTest, ShellDeleteRefusesTheRootAndFoldersHoldingTheStudentFolder)
{
    Base b;
    b.setTestPath(ks);
    write("a.txt", "x");
    EXPECT_FALSE(b.fBooFileCopyMove(root_->path(), QString(), 0, false));
    EXPECT_FALSE(b.fBooFileCopyMove(ks, root_->path() + "/moved", 2, false));
    EXPECT_FALSE(b.Delcopy(root_->path(), QString()));
    EXPECT_TRUE(has("a.txt"));
    EXPECT_TRUE(isProtectedFolder(QStringLiteral("\\"), ks));
    EXPECT_TRUE(isProtectedFolder(QStringLiteral("C:\\"), ks));
    EXPECT_FALSE(isProtectedFolder(ks + "\\A", ks));
}

// name becomes the test name and line is the convention line after the "#10" header.
struct EscapeCase {
    const char* name;
    const char* line;
};

// A folder "outside" beside the student folder, and a link inside the student folder to it.
class EscapeTest : public WinopTest, public ::testing::WithParamInterface<EscapeCase> {};

// Every line reaches outside either by climbing with ".." or by going through the symbolic link,
// and every one must be refused with the out-of-folder reason.
TEST_P(EscapeTest, IsRefusedAndChangesNothingOutside)
{
    const QString outside = root_->path() + QStringLiteral("/outside");
    // The empty subfolder gives the rd case a folder it could actually remove.
    QDir().mkpath(outside + QStringLiteral("/empty"));
    {
        QFile f(outside + QStringLiteral("/o.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("outside");
    }
    // On Linux QFile::link makes a symbolic link. If it failed, the through-link cases would pass
    // without testing anything, hence the ASSERT.
    ASSERT_TRUE(QFile::link(outside, ks + QStringLiteral("/link")));
    write("a.txt", "a");
    const QStringList before = snapshot(outside);
    run({"#10", QString::fromUtf8(GetParam().line)});
    EXPECT_EQ(snapshot(outside), before);
    EXPECT_TRUE(traced(trace(), Refused + QStringLiteral("路径超出考生文件夹")))
        << trace().join("\n").toStdString();
    // m.txt and r.txt are the move and rename targets; their absence shows the student-folder half
    // of those commands did not happen either.
    EXPECT_FALSE(has("m.txt"));
    EXPECT_FALSE(has("r.txt"));
}

// "#\A\..\..\outside" enters A and then climbs two levels, ending one level above the student
// folder. This checks that ".." is resolved across the whole path and not only at its start.
INSTANTIATE_TEST_SUITE_P(
    Lines, EscapeTest,
    ::testing::Values(EscapeCase{"DelClimbs", "*del #\\..\\outside\\o.txt 1"},
                      EscapeCase{"RdClimbs", "rd #\\..\\outside\\empty 1"},
                      EscapeCase{"NorecycledClimbs", "norecycled #\\..\\outside 1"},
                      EscapeCase{"RecycledFileClimbs", "*recycled #\\..\\outside\\o.txt 1"},
                      EscapeCase{"CopyTargetClimbs", "*copy #\\a.txt #\\..\\outside\\c.txt 1"},
                      EscapeCase{"MoveSourceClimbs", "*move #\\..\\outside\\o.txt #\\m.txt 1"},
                      EscapeCase{"MoveFolderClimbs", "move #\\..\\outside #\\m.txt 1"},
                      EscapeCase{"RenSourceClimbs", "*ren #\\..\\outside\\o.txt #\\r.txt 1"},
                      EscapeCase{"FilecontClimbs", "*filecont #\\..\\outside\\f.txt hi 1"},
                      EscapeCase{"MdClimbs", "md #\\..\\outside\\new 1"},
                      EscapeCase{"MdClimbsFromADeeperLevel", "md #\\A\\..\\..\\outside\\new 1"},
                      EscapeCase{"AttribClimbs", "*attrib #\\..\\outside\\o.txt +H 1"},
                      EscapeCase{"FilelenClimbs", "*filelen #\\..\\outside\\o.txt 20K 1"},
                      EscapeCase{"FiletimeClimbs",
                                 "*filetime #\\..\\outside\\o.txt 2 2003-01-02 1"},
                      EscapeCase{"DelThroughLink", "*del #\\link\\o.txt 1"},
                      EscapeCase{"FilecontThroughLink", "*filecont #\\link\\f.txt hi 1"},
                      EscapeCase{"MdThroughLink", "md #\\link\\new 1"},
                      EscapeCase{"CopyThroughLink", "*copy #\\a.txt #\\link\\c.txt 1"},
                      EscapeCase{"AttribThroughLink", "attrib #\\link +H 1"},
                      EscapeCase{"FolderShortcutClimbs", "^#\\..\\outside\\s.lnk|xC:\\t.exe 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// "#\A\..\B" resolves to #\B, which is inside the student folder, so ".." alone must not lead to a
// refusal.
TEST_F(WinopTest, DotDotThatStaysInsideIsCarriedOut)
{
    run({"#10", "md #\\A\\..\\B 1"});
    EXPECT_TRUE(hasFolder("B"));
    EXPECT_FALSE(traced(trace(), Refused));
}

// The first run has only ab.txt, so the "?" must not act as a wildcard: ab.txt stays and no delete
// line is traced. The second run finds a file literally named "a?.txt" (allowed on Linux) and
// removes that file alone.
TEST_F(WinopTest, DelTakesAQuestionMarkAsWritten)
{
    write("ab.txt", "x");
    run({"#10", "*del #\\a?.txt 1"});
    EXPECT_TRUE(has("ab.txt"));
    EXPECT_FALSE(trace().contains(QStringLiteral("删除了")));
    write("a?.txt", "x");
    run({"#10", "*del #\\a?.txt 1"});
    EXPECT_FALSE(has("a?.txt"));
    EXPECT_TRUE(has("ab.txt"));
    EXPECT_TRUE(trace().contains(QStringLiteral("删除了")));
}

// A student folder whose own path holds "un" ("/run/...", "/home/arjun/...") still gets its
// shortcuts.
TEST_F(WinopTest, StudentFolderWithUnInItsPathGetsShortcuts)
{
    // Both "run" and "arjun" contain "un". TargetContainingUnMakesNoShortcut refuses targets that
    // contain "un", so this checks that the host student path itself does not set that rule off.
    const QString student = root_->path() + QStringLiteral("/run/arjun/ks");
    QDir().mkpath(student);
    // One line writes a link in the student folder and the other writes one to the desktop.
    WinCls(base).fPing(student,
                       QStringLiteral("#10\r\n^#\\s.lnk|x#\\b.txt 2\r\n^\\Work|x#\\w.exe 2"), 100,
                       QDateTime(QDate(2004, 5, 10), QTime(0, 0)));
    const auto link = readShellLink(student + QStringLiteral("/s.lnk"));
    ASSERT_TRUE(link.has_value());
    // The expected target joins the host path and the rest with a backslash, just as "#\" expands.
    EXPECT_EQ(link->target, student + QStringLiteral("\\b.txt"));
    EXPECT_TRUE(readShellLink(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                              + "/Work.lnk")
                    .has_value());
}

} // namespace
} // namespace nv::test
