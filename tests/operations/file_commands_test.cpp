// The folder and file commands on a temporary student folder: what each leaves behind.
#include "winop_fixture.h"

#include "platform/file_system.h"
#include "run/shell_helpers.h"

#include <sys/xattr.h>

namespace nv::test {
namespace {

// An entry relative to the student folder: a file with these bytes, or a folder when content is
// nullptr.
struct Entry {
    const char* path;
    const char* content; // nullptr: a folder
};

// before builds the folder, lines run behind a "#10" header, and after lists every entry that must
// exist afterwards, with nothing extra allowed.
struct CommandCase {
    const char* name;
    std::vector<Entry> before;
    std::vector<const char*> lines;
    std::vector<Entry> after; // the whole student folder afterwards
};

class CommandTest : public WinopTest, public ::testing::WithParamInterface<CommandCase> {};

// Folders are made with mkpath so empty ones exist too; the whole tree is compared as a sorted
// list of paths before each file's bytes and each folder are checked.
TEST_P(CommandTest, LeavesTheStudentFolderAsExpected)
{
    for (const Entry& e : GetParam().before) {
        if (e.content)
            write(e.path, e.content);
        else
            QDir().mkpath(path(e.path));
    }
    QStringList lines{"#10"};
    for (const char* l : GetParam().lines)
        lines << QString::fromUtf8(l);
    run(lines);

    QStringList expected;
    for (const Entry& e : GetParam().after)
        expected << QString::fromUtf8(e.path);
    expected.sort();
    EXPECT_EQ(tree(), expected);
    for (const Entry& e : GetParam().after) {
        if (e.content)
            EXPECT_EQ(content(e.path), QByteArray(e.content)) << e.path;
        else
            EXPECT_TRUE(hasFolder(e.path)) << e.path;
    }
}

// Traced behaviour: md leaves an existing folder or a same-named file alone; rd removes only an
// empty folder; ren onto an existing name drops the source and keeps the target's bytes; a missing
// source for ren, move or copy is first written with the listed bytes; moving a folder leaves only
// an empty target; renaming a folder with files creates the target yet keeps the source; copying a
// folder creates no files; filecont replaces the content and adds CR LF; existing names match
// regardless of letter case.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandTest,
    ::testing::Values(
        CommandCase{"MdOnExistingFolder",
                    {{"A", nullptr}, {"A/f", "1"}},
                    {"md #\\A 2"},
                    {{"A", nullptr}, {"A/f", "1"}}},
        CommandCase{"MdOnANameTakenByAFile", {{"A", "file"}}, {"md #\\A 2"}, {{"A", "file"}}},
        CommandCase{"RdRemovesAnEmptyFolder", {{"A", nullptr}}, {"rd #\\A 2"}, {}},
        CommandCase{"RdLeavesAFolderWithFiles",
                    {{"A/f.txt", "1"}},
                    {"rd #\\A 2"},
                    {{"A", nullptr}, {"A/f.txt", "1"}}},
        CommandCase{"DelOfAMissingFile", {}, {"*del #\\a.txt 1"}, {}},
        CommandCase{"RenWithOnlyTheSource",
                    {{"a.txt", "src"}},
                    {"*ren #\\a.txt #\\b.txt 2"},
                    {{"b.txt", "src"}}},
        CommandCase{"RenWithNeitherName", {}, {"*ren #\\a.txt #\\b.txt 2"}, {{"b.txt", "dsf\r\n"}}},
        CommandCase{"RenWithBothNames",
                    {{"a.txt", "1"}, {"b.txt", "2"}},
                    {"*ren #\\a.txt #\\b.txt 2"},
                    {{"b.txt", "2"}}},
        CommandCase{"RenIntoANewFolder",
                    {{"a.txt", "1"}},
                    {"*ren #\\a.txt #\\N\\b.txt 2"},
                    {{"N", nullptr}, {"N/b.txt", "1"}}},
        CommandCase{"RenFolderEmpty", {{"A", nullptr}}, {"ren #\\A #\\B 2"}, {{"B", nullptr}}},
        CommandCase{"RenFolderWithFilesKeepsTheSource",
                    {{"A/f", "1"}},
                    {"ren #\\A #\\B 2"},
                    {{"A", nullptr}, {"A/f", "1"}, {"B", nullptr}}},
        CommandCase{"MoveOfAMissingSource",
                    {},
                    {"*move #\\m.txt #\\D\\m.txt 2"},
                    {{"D", nullptr}, {"D/m.txt", "AA\r\n"}}},
        CommandCase{"MoveOfAFile",
                    {{"m.txt", "data"}},
                    {"*move #\\m.txt #\\D\\m.txt 2"},
                    {{"D", nullptr}, {"D/m.txt", "data"}}},
        CommandCase{"MoveOfAFolderDropsItsContents",
                    {{"S/f", "1"}, {"S/sub/g", "2"}},
                    {"move #\\S #\\T 2"},
                    {{"T", nullptr}}},
        CommandCase{"CopyOfAFile",
                    {{"c.txt", "data"}},
                    {"*copy #\\c.txt #\\D\\c.txt 2"},
                    {{"c.txt", "data"}, {"D", nullptr}, {"D/c.txt", "data"}}},
        CommandCase{"CopyOfAMissingSource",
                    {},
                    {"*copy #\\S\\c.txt #\\D\\c.txt 2"},
                    {{"S", nullptr}, {"S/c.txt", "AA\r\n"}, {"D", nullptr}, {"D/c.txt", "AA\r\n"}}},
        CommandCase{"CopyOfAFolderCreatesOnlyFolders",
                    {{"S/f", "1"}},
                    {"copy #\\S #\\T 2"},
                    {{"S", nullptr}, {"S/f", "1"}, {"T", nullptr}}},
        CommandCase{"FilecontReplacesTheFile",
                    {{"F/t.txt", "old old old"}},
                    {"filecont #\\F\\t.txt hello world 2"},
                    {{"F", nullptr}, {"F/t.txt", "hello world\r\n"}}},
        CommandCase{"ReturnFolder", {}, {"return #\\R\\Q 1"}, {{"R", nullptr}, {"R/Q", nullptr}}},
        CommandCase{"NorecycledFile",
                    {{"n.txt", "1"}, {"keep", "2"}},
                    {"*norecycled #\\n.txt 1"},
                    {{"keep", "2"}}},
        CommandCase{"NorecycledFolderWithContents", {{"N/f", "1"}}, {"norecycled #\\N 1"}, {}},
        CommandCase{"LetterCaseOfExistingEntriesIsIgnored",
                    {{"Data/File.TXT", "1"}},
                    {"*del #\\DATA\\file.txt 1"},
                    {{"Data", nullptr}}}),
    [](const auto& info) { return std::string(info.param.name); });

// "return" writes the file's own full path as its content.
TEST_F(WinopTest, ReturnFileContentIsItsPath)
{
    // The expected bytes are the full path with "#\\" expanded to ks, passed through encodeText
    // and ended by CR LF.
    run({"#10", "*return #\\r.txt 1"});
    EXPECT_EQ(content("r.txt"), encodeText(ks + QStringLiteral("\\r.txt")) + "\r\n");
}

// A Hidden file survives del; the trace holds the evaluation line checked here but no line
// containing the deletion text checked below.
TEST_F(WinopTest, DelLeavesAHiddenFileAndWritesNoDeletionLine)
{
    write("h.txt", "x");
    setAttributes(path("h.txt"), attr::Hidden);
    run({"#10", "*del #\\h.txt 1"});
    EXPECT_TRUE(has("h.txt"));
    EXPECT_TRUE(trace().contains(QStringLiteral("正在评删除文件操作......")));
    EXPECT_FALSE(trace().contains(QStringLiteral("删除了")));
}

// A visible file is deleted, and only then does the deletion text reach the trace.
TEST_F(WinopTest, DelOfAVisibleFileWritesTheDeletionLine)
{
    write("v.txt", "x");
    run({"#10", "*del #\\v.txt 1"});
    EXPECT_FALSE(has("v.txt"));
    EXPECT_TRUE(trace().contains(QStringLiteral("删除了")));
}

// recycled moves the file into the user's trash under ~/.local/share/Trash/files, the freedesktop
// location, rather than deleting it outright.
TEST_F(WinopTest, RecycledFileGoesToTheTrashOfTheUser)
{
    write("r.txt", "1");
    run({"#10", "*recycled #\\r.txt 1"});
    EXPECT_FALSE(has("r.txt"));
    const QString trashed = QDir::homePath() + QStringLiteral("/.local/share/Trash/files/r.txt");
    EXPECT_TRUE(QFileInfo::exists(trashed)) << trashed.toStdString();
}

// length is the expected file size in bytes: the parsed size plus one.
struct LengthCase {
    const char* name;
    std::vector<const char*> lines;
    qint64 length;
};

class FilelenTest : public WinopTest, public ::testing::WithParamInterface<LengthCase> {};

// The file must hold zero bytes only: its size and its count of '\0' both equal length.
TEST_P(FilelenTest, WritesTheLengthPlusOneZeroByte)
{
    QStringList lines{"#10"};
    for (const char* l : GetParam().lines)
        lines << l;
    run(lines);
    EXPECT_EQ(QFileInfo(path("f.dat")).size(), GetParam().length);
    EXPECT_EQ(content("f.dat").count('\0'), GetParam().length);
}

// "K" multiplies by 1024 and "B" counts bytes, then one byte is added. A lower-case "k", a missing
// size or one too large all keep the previous line's length (3B gives 4), and a lower-case "k" on
// the first line means zero, so one byte; a missing folder is created.
INSTANTIATE_TEST_SUITE_P(
    Lengths, FilelenTest,
    ::testing::Values(LengthCase{"Kilobytes", {"filelen #\\f.dat 20K 2"}, 20 * 1024 + 1},
                      LengthCase{"Bytes", {"filelen #\\f.dat 100B 2"}, 101},
                      LengthCase{"SmallKKeepsThePreviousLength",
                                 {"filelen #\\g.dat 3B 1", "filelen #\\f.dat 20k 2"},
                                 4},
                      LengthCase{"SmallKAsTheFirstLineMeansZero", {"filelen #\\f.dat 20k 2"}, 1},
                      LengthCase{"NoSizeKeepsThePreviousLength",
                                 {"filelen #\\g.dat 3B 1", "filelen #\\f.dat 1"},
                                 4},
                      LengthCase{"OverflowingSizeKeepsThePreviousLength",
                                 {"filelen #\\g.dat 3B 1", "filelen #\\f.dat 99999999999K 1"},
                                 4},
                      LengthCase{"IntoANewFolder", {"filelen #\\f.dat 1K 2"}, 1025}),
    [](const auto& info) { return std::string(info.param.name); });

// 20K asks for 20481 bytes; a file of 20489 bytes, nine more than 20480, counts as done and is not
// rewritten.
TEST_F(WinopTest, FilelenWithinNineBytesIsDone)
{
    write("f.dat", QByteArray(20 * 1024 + 9, 'x'));
    run({"#10", "filelen #\\f.dat 20K 2"});
    EXPECT_EQ(content("f.dat"), QByteArray(20 * 1024 + 9, 'x'));
}

// The first run leaves the file at the wanted length, so the second run keeps the 'y' bytes
// written in between.
TEST_F(WinopTest, FilelenRunTwiceIsDoneTheSecondTime)
{
    run({"#10", "filelen #\\f.dat 20K 2"});
    write("f.dat", QByteArray(20 * 1024 + 1, 'y'));
    run({"#10", "filelen #\\f.dat 20K 2"});
    EXPECT_EQ(content("f.dat"), QByteArray(20 * 1024 + 1, 'y'));
}

// A longer file is not truncated: its first 11 bytes become zeros and the remaining 189 stay as
// they were.
TEST_F(WinopTest, FilelenOnALongerFileKeepsItsTail)
{
    write("f.dat", QByteArray(200, 'x'));
    run({"#10", "filelen #\\f.dat 10B 2"});
    EXPECT_EQ(content("f.dat"), QByteArray(11, '\0') + QByteArray(189, 'x'));
}

// attributes is the flag set expected afterwards; the Directory bit is masked out before the
// compare, so folders and files are checked the same way.
struct AttribCase {
    const char* name;
    const char* line;
    const char* target;
    uint32_t attributes;
};

class AttribTest : public WinopTest, public ::testing::WithParamInterface<AttribCase> {};

// keep.txt makes folder A non-empty, so the folder cases act on an existing folder that has
// contents.
TEST_P(AttribTest, LeavesExactlyThePlusTokensNoLaterMinusUndoes)
{
    write("A/keep.txt", "k");
    run({"#10", GetParam().line});
    EXPECT_EQ(getAttributes(path(GetParam().target)) & ~attr::Directory, GetParam().attributes);
}

// Tokens apply left to right, so "+H -H" ends at 0; lower-case letters are accepted; "+X" and "~H"
// are ignored; "N/M" does not exist beforehand and is created as a folder.
INSTANTIATE_TEST_SUITE_P(
    Tokens, AttribTest,
    ::testing::Values(AttribCase{"FolderHiddenReadOnly", "attrib #\\A +H +R 1", "A",
                                 attr::Hidden | attr::ReadOnly},
                      AttribCase{"FolderPlusThenMinus", "attrib #\\A +H -H 1", "A", 0},
                      AttribCase{"NewFolder", "attrib #\\N\\M +S 1", "N/M", attr::System},
                      AttribCase{"FileLowerCaseLetters", "*attrib #\\A\\f.txt +h +a 1", "A/f.txt",
                                 attr::Hidden | attr::Archive},
                      AttribCase{"FileUnknownTokensIgnored", "*attrib #\\A\\f.txt +X ~H +R 1",
                                 "A/f.txt", attr::ReadOnly}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file is written with the bytes "s\r\n" before its flags are set.
TEST_F(WinopTest, AttribOnAMissingFileWritesIt)
{
    run({"#10", "*attrib #\\N\\f.txt +R 1"});
    EXPECT_EQ(content("N/f.txt"), QByteArray("s\r\n"));
}

// Reads the user.DOSATTRIB extended attribute in which Samba keeps DOS flags as text; a failed
// read yields an empty string.
std::string dosAttrib(const QString& file)
{
    char buf[64] = {};
    const ssize_t n = getxattr(file.toLocal8Bit().constData(), "user.DOSATTRIB", buf, sizeof buf);
    return n < 0 ? std::string() : std::string(buf, size_t(n));
}

// Hidden (0x2) and Archive (0x20) are stored as the text "0x22", and copy carries that attribute
// to the new file along with its bytes.
TEST_F(WinopTest, AttributesAreTheSambaTextAndSurviveCopy)
{
    run({"#10", "*attrib #\\a.txt +H +A 1", "*copy #\\a.txt #\\B\\a.txt 1"});
    EXPECT_EQ(dosAttrib(path("a.txt")), "0x22");
    EXPECT_EQ(dosAttrib(path("B/a.txt")), "0x22");
    EXPECT_EQ(content("B/a.txt"), QByteArray("s\r\n"));
}

// filetime does not create a missing file, and the folder stays empty.
TEST_F(WinopTest, FiletimeOnAMissingFileDoesNothing)
{
    run({"#10", "filetime #\\t.dat 2 2003-01-02 1"});
    EXPECT_TRUE(tree().isEmpty());
}

// Setting the date rewrites the content as 1025 zero bytes and sets the last write time to
// midnight UTC of the given day.
TEST_F(WinopTest, FiletimeGivesTheFileTheDate)
{
    write("t.dat", "abc");
    run({"#10", "filetime #\\t.dat 2 2003-01-02 1"});
    EXPECT_EQ(content("t.dat"), QByteArray(1025, '\0'));
    EXPECT_EQ(getFileTimes(path("t.dat")).lastWrite.toUTC(),
              QDateTime(QDate(2003, 1, 2), QTime(0, 0), Qt::UTC));
}

// A file whose last write already falls on the given day counts as done, even at another hour and
// with the date written with slashes, and its content is kept.
TEST_F(WinopTest, FiletimeWithTheDateAlreadySetIsDone)
{
    write("t.dat", "abc");
    const QDateTime stamp(QDate(2003, 1, 2), QTime(15, 0), Qt::UTC);
    setFileTimes(path("t.dat"), stamp, stamp);
    run({"#10", "filetime #\\t.dat 2 2003/1/2 1"});
    EXPECT_EQ(content("t.dat"), QByteArray("abc"));
}

// The later line wins: a name with an extension is kept as given under SystemFolder(), a bare name
// gets ".scr", and a timeout of 2.5 is stored as 2; running the first line alone again restores
// its name and 120.
TEST_F(WinopTest, ScreensafeStoresNameAndTimeOut)
{
    run({"#10", "screensafe ssstars 120 1", "screensafe other.SCR 2.5 1"});
    const QString group = QStringLiteral("Control Panel/Desktop");
    EXPECT_EQ(userSetting(group, QStringLiteral("SCRNSAVE.EXE")).toString(),
              SystemFolder() + QStringLiteral("\\other.SCR"));
    EXPECT_EQ(userSetting(group, QStringLiteral("ScreenSaveTimeOut")).toInt(),
              2); // rounded half to even
    run({"#10", "screensafe ssstars 120 1"});
    EXPECT_EQ(userSetting(group, QStringLiteral("SCRNSAVE.EXE")).toString(),
              SystemFolder() + QStringLiteral("\\ssstars.scr"));
    EXPECT_EQ(userSetting(group, QStringLiteral("ScreenSaveTimeOut")).toInt(), 120);
}

} // namespace
} // namespace nv::test
