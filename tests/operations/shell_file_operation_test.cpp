// fBooFileCopyMove: the shell operation answer generation uses to delete, copy, move and rename.
#include "winop_fixture.h"

#include "platform/file_system.h"

namespace nv::test {
namespace {

// kind selects the operation: 0 delete, 1 copy, 2 move, 3 rename. A null target becomes an empty
// QString.
struct ShellOpCase {
    const char* name;
    std::vector<const char*> before; // files with content "x"; a trailing "/" makes a folder
    const char* source;
    const char* target;
    int16_t kind;
    std::vector<const char*> after;
};

class ShellOperationTest : public WinopTest, public ::testing::WithParamInterface<ShellOpCase> {};

// Source and target are built as ks plus a backslash plus the name, the Windows form that lines
// expand to. The recycle flag is false, and the resulting tree is compared with after.
TEST_P(ShellOperationTest, LeavesTheFolderAsTheShellWould)
{
    for (const char* e : GetParam().before) {
        const QString entry = QString::fromUtf8(e);
        // A trailing "/" marks a folder, which is made with mkpath. Every other entry is written
        // as a file containing "x".
        if (entry.endsWith('/'))
            QDir().mkpath(path(entry));
        else
            write(entry, "x");
    }
    const QString target =
        GetParam().target ? ks + "\\" + QString::fromUtf8(GetParam().target) : QString();
    Base().fBooFileCopyMove(ks + "\\" + QString::fromUtf8(GetParam().source), target,
                            GetParam().kind, false);
    QStringList expected;
    for (const char* e : GetParam().after)
        expected << QString::fromUtf8(e);
    expected.sort();
    EXPECT_EQ(tree(), expected);
}

// A copy onto an existing b.txt keeps both files and adds a third file: b.txt under a prefixed
// name. Renaming with no target, or onto an existing name, leaves the folder as it was. Deleting a
// missing name leaves k alone.
INSTANTIATE_TEST_SUITE_P(
    Operations, ShellOperationTest,
    ::testing::Values(
        ShellOpCase{"DeleteFile", {"a.txt", "b.txt"}, "a.txt", nullptr, 0, {"b.txt"}},
        ShellOpCase{"DeleteFolderTree", {"F/a", "F/G/b", "k"}, "F", nullptr, 0, {"k"}},
        ShellOpCase{"DeleteMissing", {"k"}, "none", nullptr, 0, {"k"}},
        ShellOpCase{"CopyFile", {"a.txt"}, "a.txt", "b.txt", 1, {"a.txt", "b.txt"}},
        ShellOpCase{"CopyOntoAnExistingName",
                    {"a.txt", "b.txt"},
                    "a.txt",
                    "b.txt",
                    1,
                    {"a.txt", "b.txt", "复件 b.txt"}},
        ShellOpCase{"CopyFolderTree",
                    {"F/a", "F/G/b"},
                    "F",
                    "C",
                    1,
                    {"F", "F/a", "F/G", "F/G/b", "C", "C/a", "C/G", "C/G/b"}},
        ShellOpCase{"MoveFile", {"a.txt"}, "a.txt", "b.txt", 2, {"b.txt"}},
        ShellOpCase{"MoveFolder", {"F/a"}, "F", "M", 2, {"M", "M/a"}},
        ShellOpCase{"RenameFolder", {"qmzTemp/a"}, "qmzTemp", "R", 3, {"R", "R/a"}},
        ShellOpCase{
            "RenameWithoutTarget", {"qmzTemp/a"}, "qmzTemp", nullptr, 3, {"qmzTemp", "qmzTemp/a"}},
        ShellOpCase{"RenameOntoExisting", {"a", "b"}, "a", "b", 3, {"a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The read-only file is removed by a direct call, and the hidden system file by a norecycled line,
// which shows that both paths get past these attributes.
TEST_F(WinopTest, DeleteTakesReadOnlyAndHiddenFiles)
{
    write("r.txt", "x");
    write("h.txt", "x");
    setAttributes(path("r.txt"), attr::ReadOnly);
    setAttributes(path("h.txt"), attr::Hidden | attr::System);
    EXPECT_TRUE(Base().fBooFileCopyMove(ks + "\\r.txt", QString(), 0, false));
    run({"#10", "*norecycled #\\h.txt 1"});
    EXPECT_TRUE(tree().isEmpty());
}

// With the recycle flag set, F leaves the student folder and appears under files/ in the home
// trash folder, following the freedesktop trash layout.
TEST_F(WinopTest, DeleteThroughTheRecycleBinKeepsTheFolderInTheTrash)
{
    write("F/a.txt", "x");
    EXPECT_TRUE(Base().fBooFileCopyMove(ks + "\\F", QString(), 0, true));
    EXPECT_TRUE(tree().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(QDir::homePath() + "/.local/share/Trash/files/F/a.txt"));
}

} // namespace
} // namespace nv::test
