/*
 * Exercises the operations a running program uses on files: copy, delete, rename, folder creation
 * and removal, length, times and the trash, all inside a temporary folder. The fixture's p() gives
 * the real slash path, used with Qt to check results. text() gives the backslashed spelling passed
 * to the code under test, often in a different letter case, so names must be matched without
 * regard to case. Failures are judged by the RunError number thrown. A refused step must leave the
 * files it touched exactly as they were.
 */
#include "platform/file_system.h"
#include "platform/run_error.h"
#include "temp_program_folder.h"

#include <QDirIterator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace nv;
using nv::test::fileBytes;
using nv::test::makeFile;

namespace {

class FileOperationsTest : public ::testing::Test {
protected:
    QString p(const char* name) const { return dir.path() + "/" + name; }
    // The name is appended as given, so each test chooses the letter case the code under test must
    // see through.
    QString text(const char* name) const { return test::backslashed(dir.path()) + "\\" + name; }
    QTemporaryDir dir;
};

// Returns the number of the RunError that step throws, or 0 if it returns normally; any other
// exception propagates and fails the test.
int errorNumberOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const RunError& e) {
        return e.number();
    }
    return 0;
}

TEST_F(FileOperationsTest, CopyKeepsContentAttributesAndWriteTime)
{
    makeFile(p("src.txt"), "content");
    // The access time is left as a null QDateTime; only the fixed write time is set, and the copy
    // must carry it over.
    setFileTimes(p("src.txt"), QDateTime(), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    setAttributes(p("src.txt"), attr::Hidden | attr::ReadOnly);
    // The source is named in capitals although the file was made in lower case.
    copyFile(text("SRC.TXT"), text("dst.txt"));
    EXPECT_EQ(fileBytes(p("dst.txt")), QByteArray("content"));
    EXPECT_EQ(getAttributes(p("dst.txt")), attr::Hidden | attr::ReadOnly);
    EXPECT_EQ(getFileTimes(p("dst.txt")).lastWrite, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
}

TEST_F(FileOperationsTest, CopyOverAnAttributedTargetTakesTheSourceAttributes)
{
    makeFile(p("src.txt"), "new");
    makeFile(p("dst.txt"), "old");
    setAttributes(p("dst.txt"), attr::System);
    copyFile(p("src.txt"), p("dst.txt"));
    EXPECT_EQ(fileBytes(p("dst.txt")), QByteArray("new"));
    // The target's System flag is replaced, not merged: the source had no flags, so the result is
    // Normal.
    EXPECT_EQ(getAttributes(p("dst.txt")), attr::Normal);
}

TEST_F(FileOperationsTest, RefusedStepsReportTheOriginalErrors)
{
    makeFile(p("file.txt"), "keep");
    makeFile(p("other.txt"), "other");
    makeFile(p("readonly.txt"), "ro");
    setAttributes(p("readonly.txt"), attr::ReadOnly);
    QDir().mkpath(p("full/inner"));
    QDir().mkpath(p("folder"));
    struct Case {
        const char* name;
        std::function<void()> step;
        int expected;
    };
    // A missing source gives 53, a rename onto an existing entry gives 58, and every other refusal
    // gives 75, including createFolder and removeFolder on missing folders; "copy onto itself"
    // differs only in case, so it must still be recognised as the same file.
    const Case cases[] = {
        {"copy of a missing file", [&] { copyFile(text("none.txt"), text("x.txt")); }, 53},
        {"copy of a folder", [&] { copyFile(text("folder"), text("x.txt")); }, 75},
        {"copy onto a read-only file", [&] { copyFile(text("file.txt"), text("readonly.txt")); },
         75},
        {"copy onto itself", [&] { copyFile(text("file.txt"), text("FILE.TXT")); }, 75},
        {"copy without overwrite", [&] { copyFile(text("file.txt"), text("other.txt"), false); },
         75},
        {"delete of a missing file", [&] { deleteFile(text("none.txt")); }, 53},
        {"delete of a read-only file", [&] { deleteFile(text("readonly.txt")); }, 75},
        {"delete of a folder", [&] { deleteFile(text("folder")); }, 75},
        {"rename of a missing entry", [&] { renameEntry(text("none.txt"), text("y.txt")); }, 53},
        {"rename onto an existing entry",
         [&] { renameEntry(text("file.txt"), text("readonly.txt")); }, 58},
        {"create an existing folder", [&] { createFolder(text("folder")); }, 75},
        {"create below a missing folder", [&] { createFolder(text("none\\sub")); }, 75},
        {"remove a folder that is not empty", [&] { removeFolder(text("full")); }, 75},
        {"remove a missing folder", [&] { removeFolder(text("none")); }, 75},
        {"length of a missing file", [&] { fileLength(text("none.txt")); }, 53},
        {"times of a missing file", [&] { getFileTimes(text("none.txt")); }, 53},
    };
    // EXPECT does not stop the test, so every case runs even after an earlier one fails.
    for (const Case& c : cases)
        EXPECT_EQ(errorNumberOf(c.step), c.expected) << c.name;
    // After all the refusals, the files keep their bytes and full/inner still exists, so no
    // refused step did part of its work.
    EXPECT_EQ(fileBytes(p("file.txt")), QByteArray("keep"));
    EXPECT_EQ(fileBytes(p("other.txt")), QByteArray("other"));
    EXPECT_EQ(fileBytes(p("readonly.txt")), QByteArray("ro"));
    EXPECT_TRUE(QFileInfo(p("full/inner")).isDir());
}

TEST_F(FileOperationsTest, ErrorDescriptionNamesThePath)
{
    try {
        deleteFile(text("none.txt"));
        // Reached only if deleteFile returns without throwing.
        FAIL();
    } catch (const RunError& e) {
        // The description is a fixed prefix followed by the path exactly as it was passed in.
        EXPECT_EQ(e.description(), QStringLiteral("文件未找到: ") + text("none.txt"));
    }
}

TEST_F(FileOperationsTest, FoldersAndFiles)
{
    createFolder(text("New"));
    EXPECT_TRUE(QFileInfo(p("New")).isDir());
    makeFile(p("New/a.txt"), "12345");
    // NEW\\A.TXT must resolve to New/a.txt on disk.
    EXPECT_EQ(fileLength(text("NEW\\A.TXT")), 5);
    renameEntry(text("new\\a.txt"), text("new\\b.txt"));
    EXPECT_TRUE(QFileInfo::exists(p("New/b.txt")));
    renameEntry(text("new\\b.txt"), text("new\\B.TXT")); // only the letter case changes
    // Only B.TXT may be listed, so a rename that only changes case must replace the old name, not
    // leave b.txt behind or do nothing.
    EXPECT_EQ(QDir(p("New")).entryList(QDir::Files), QStringList{"B.TXT"});
    deleteFile(text("new\\b.txt"));
    removeFolder(text("new"));
    EXPECT_FALSE(QFileInfo::exists(p("New")));

    makeFile(p("tree/a/b/c.txt"));
    // The read-only file deep inside must not stop removeTree from removing the whole tree.
    setAttributes(p("tree/a/b/c.txt"), attr::ReadOnly);
    removeTree(text("TREE"));
    EXPECT_FALSE(QFileInfo::exists(p("tree")));
    removeTree(text("tree")); // nothing left: no error
}

TEST_F(FileOperationsTest, FileTimes)
{
    makeFile(p("t.txt"));
    const QDateTime access(QDate(2010, 1, 2), QTime(3, 4, 5));
    const QDateTime write(QDate(2011, 6, 7), QTime(8, 9, 10));
    setFileTimes(text("T.TXT"), access, write);
    const FileTimes t = getFileTimes(text("t.txt"));
    EXPECT_EQ(t.lastAccess, access);
    EXPECT_EQ(t.lastWrite, write);
    // created is optional and is checked only when the file system reports it; it must then be
    // recent, not one of the times just set.
    if (t.created) {
        EXPECT_GT(t.created->date().year(), 2020); // the file was made by this test
    }
}

TEST_F(FileOperationsTest, TrashHoldsDeletedEntriesAndEmptiesOnlyTheStudentFolder)
{
    QTemporaryDir other;
    makeFile(p("student/work.doc"), "w");
    makeFile(other.path() + "/private.txt", "p");
    // moveToTrash returns the absolute path that the entry now has in the trash.
    const QString trashedWork = moveToTrash(text("student\\WORK.DOC"));
    const QString trashedPrivate = moveToTrash(other.path() + "/private.txt");
    ASSERT_FALSE(trashedWork.isEmpty());
    ASSERT_FALSE(trashedPrivate.isEmpty());
    EXPECT_TRUE(QDir::isAbsolutePath(trashedWork));
    EXPECT_TRUE(QFileInfo::exists(trashedWork));
    EXPECT_FALSE(QFileInfo::exists(p("student/work.doc")));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + "/info")); // no trash beside the program

    // Only items that came from the student folder are removed; the item from the other folder
    // stays, and the test requires its .trashinfo record to be the only file in the sibling info
    // folder.
    emptyTrashFrom(text("student"));
    EXPECT_FALSE(QFileInfo::exists(trashedWork));
    EXPECT_TRUE(QFileInfo::exists(trashedPrivate));
    const QString infoFolder = QFileInfo(trashedPrivate).dir().absoluteFilePath("../info");
    EXPECT_EQ(QDir(infoFolder).entryList(QDir::Files),
              QStringList{QFileInfo(trashedPrivate).fileName() + ".trashinfo"});
    // A missing entry is not an error for moveToTrash; it yields an empty string.
    EXPECT_TRUE(moveToTrash(text("student\\none.doc")).isEmpty());
}

} // namespace
