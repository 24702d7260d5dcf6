// Writes beneath a confined folder: a link planted at any component on the way, or at the name
// itself, is refused with error 75 and nothing outside the folder changes; both ways of resolving
// (openat2, and O_NOFOLLOW component by component) behave alike.
#include "platform/confined_folder.h"
#include "platform/file_system.h"
#include "platform/run_error.h"
#include "temp_program_folder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace nv;
using nv::test::fileBytes;
using nv::test::makeFile;

namespace {

// One named write action of ConfinedFolder. act receives the folder, the path under test, and a
// path outside the student folder that serves as a copy source.
struct Operation {
    const char* name;
    // Acts on the path text (backslashes) of an entry of the student folder.
    std::function<void(const ConfinedFolder&, const QString& path, const QString& outsideFile)> act;
};

// Six operations in all. CopyInto only writes at the tested path, reading from outside.
// CreateFolder appends "D" and MakePath appends "D\E" to the tested path, so with a link at the
// name itself they act on a new sibling, not through the link.
const Operation kOperations[] = {
    {"WriteBytes",
     [](const ConfinedFolder& f, const QString& p, const QString&) { f.writeBytes(p, "new"); }},
    {"AppendLine",
     [](const ConfinedFolder& f, const QString& p, const QString&) { f.appendLine(p, "new"); }},
    {"CopyInto",
     [](const ConfinedFolder& f, const QString& p, const QString& outside) {
         // With the source root\outside this reads root/outside.source, which SetUp creates.
         f.copyFile(outside + QStringLiteral(".source"), p);
     }},
    {"SetAttributes",
     [](const ConfinedFolder& f, const QString& p, const QString&) {
         f.setAttributes(p, attr::Hidden);
     }},
    {"CreateFolder",
     [](const ConfinedFolder& f, const QString& p, const QString&) { f.createFolder(p + "D"); }},
    {"MakePath",
     [](const ConfinedFolder& f, const QString& p, const QString&) { f.makePath(p + "D\\E"); }},
};

// One table row: an operation, a resolving mode, and where the link sits.
struct Case {
    Operation op;
    ConfinedFolder::Resolve resolve;
    bool linkOnTheWay; // a linked folder on the way, else a link at the name itself
};

// Case holds a std::function that gtest cannot print, so failure messages show only the
// operation's name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.op.name; }

class ConfinedLinkTest : public testing::TestWithParam<Case> {
protected:
    // KS is the confined folder and outside is its sibling. target and target.source inside
    // outside are what the links point at, and root/outside.source is the copy source.
    void SetUp() override
    {
        ks = root.path() + "/KS";
        outside = root.path() + "/outside";
        ASSERT_TRUE(QDir().mkpath(ks));
        ASSERT_TRUE(QDir().mkpath(outside));
        makeFile(outside + "/target", "outside");
        makeFile(outside + "/target.source", "package");
        makeFile(root.path() + "/outside.source", "package");
    }
    // Everything under the outside folder, with content, as one text.
    QStringList outsideState() const
    {
        // Each entry of outside becomes "name=content/attribute". Comparing this before and after
        // an operation catches any change to a file's bytes or to its user.DOSATTRIB extended
        // attribute.
        QStringList state;
        for (const QString& name : QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                           | QDir::Hidden | QDir::System)) {
            // The zeroed 64-byte buffer takes at most 63 bytes. A negative n, for example when the
            // attribute is missing, gives an empty attribute text. lgetxattr reads the entry
            // itself, not what a link names.
            char value[64] = {};
            const ssize_t n = ::lgetxattr(QFile::encodeName(outside + "/" + name).constData(),
                                          "user.DOSATTRIB", value, sizeof value - 1);
            state << name + "=" + QString::fromLatin1(fileBytes(outside + "/" + name)) + "/"
                    + QString::fromLatin1(value, n > 0 ? n : 0);
        }
        return state;
    }
    QTemporaryDir root;
    QString ks, outside;
};

TEST_P(ConfinedLinkTest, LinkIsRefusedAndNothingOutsideChanges)
{
    const Case& c = GetParam();
    ConfinedFolder folder(test::backslashed(ks), c.resolve);
    QString path;
    // The link is placed after the folder object exists. KS/a/sub points at outside, so
    // KS\a\sub\target reaches outside/target through a linked folder. Otherwise KS/target is
    // itself a link to outside/target.
    if (c.linkOnTheWay) {
        ASSERT_TRUE(QDir().mkpath(ks + "/a"));
        ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                            QFile::encodeName(ks + "/a/sub").constData()),
                  0);
        path = test::backslashed(ks) + "\\a\\sub\\target";
    } else {
        ASSERT_EQ(::symlink(QFile::encodeName(outside + "/target").constData(),
                            QFile::encodeName(ks + "/target").constData()),
                  0);
        path = test::backslashed(ks) + "\\target";
    }
    const QStringList before = outsideState();
    const QString source = test::backslashed(root.path()) + "\\outside";
    int number = 0;
    QString description;
    // Refusals arrive as RunError. If nothing is thrown, number stays 0.
    try {
        c.op.act(folder, path, source);
    } catch (const RunError& e) {
        number = e.number();
        description = e.description();
    }
    // With the link at the name, CreateFolder and MakePath work on KS\targetD, a new plain name
    // that passes through no link, so no error is expected there.
    const bool createsBeside =
        QByteArray(c.op.name) == "CreateFolder" || QByteArray(c.op.name) == "MakePath";
    if (!c.linkOnTheWay && createsBeside) {
        // "targetD" beside the link is no path through it: made inside the folder.
        EXPECT_EQ(number, 0) << description.toStdString();
    } else {
        // Every other combination must fail with number 75, with a description that mentions a
        // symbolic link ("符号链接") and repeats the path as given.
        EXPECT_EQ(number, 75);
        EXPECT_TRUE(description.contains("符号链接")) << description.toStdString();
        EXPECT_TRUE(description.contains(path)) << description.toStdString();
    }
    // Whether or not the operation was refused, nothing under outside may change.
    EXPECT_EQ(outsideState(), before);
}

// 6 operations × 2 resolving modes × 2 link placements give 24 cases.
std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const Operation& op : kOperations)
        for (auto resolve :
             {ConfinedFolder::Resolve::Automatic, ConfinedFolder::Resolve::ComponentByComponent})
            for (bool onTheWay : {true, false})
                cases.push_back({op, resolve, onTheWay});
    return cases;
}

// Test names read like WriteBytes_Openat2_LinkedFolder: Automatic is labelled Openat2 and
// ComponentByComponent is labelled PerComponent.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfinedLinkTest, testing::ValuesIn(allCases()), [](const auto& info) {
        const Case& c = info.param;
        return std::string(c.op.name)
            + (c.resolve == ConfinedFolder::Resolve::Automatic ? "_Openat2" : "_PerComponent")
            + (c.linkOnTheWay ? "_LinkedFolder" : "_LinkAtName");
    });

class ConfinedFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ks = root.path() + "/KS";
        ASSERT_TRUE(QDir().mkpath(ks));
    }
    // Builds the backslashed path text of a name under KS, the form ConfinedFolder takes.
    QString text(const char* name) const { return test::backslashed(ks) + "\\" + name; }
    QTemporaryDir root;
    QString ks;
};

// appendLine adds the text and then CR LF, with no break before it, so "one" becomes "onetwo\r\n".
// The copy carries those bytes, and deleting the read-only copy throws.
TEST_F(ConfinedFolderTest, WritesCopiesAndAttributesWorkBeneathTheFolder)
{
    const ConfinedFolder folder(test::backslashed(ks));
    folder.makePath(text("a\\b"));
    folder.writeBytes(text("a\\b\\one.txt"), "one");
    folder.appendLine(text("a\\b\\one.txt"), "two");
    folder.copyFile(text("a\\b\\one.txt"), text("a\\copy.txt"));
    folder.setAttributes(text("a\\copy.txt"), attr::Hidden | attr::ReadOnly);
    EXPECT_EQ(fileBytes(ks + "/a/b/one.txt"), "onetwo\r\n");
    EXPECT_EQ(fileBytes(ks + "/a/copy.txt"), "onetwo\r\n");
    EXPECT_EQ(getAttributes(ks + "/a/copy.txt"), attr::Hidden | attr::ReadOnly);
    EXPECT_THROW(folder.deleteFile(text("a\\copy.txt")), RunError); // read-only
    folder.deleteFile(text("a\\b\\one.txt"));
    // Removing a\b succeeds only because its one file was deleted first.
    folder.removeFolder(text("a\\b"));
    EXPECT_FALSE(QFileInfo::exists(ks + "/a/b"));
}

TEST_F(ConfinedFolderTest, LinkAtTheNameIsDeletedItselfNeverWhatItNames)
{
    makeFile(root.path() + "/kept", "kept");
    ASSERT_EQ(::symlink(QFile::encodeName(root.path() + "/kept").constData(),
                        QFile::encodeName(ks + "/link").constData()),
              0);
    ConfinedFolder(test::backslashed(ks)).deleteFile(text("link"));
    // This checks isSymLink and not exists, because exists follows the link and kept is still
    // there.
    EXPECT_FALSE(QFileInfo(ks + "/link").isSymLink());
    EXPECT_EQ(fileBytes(root.path() + "/kept"), "kept");
}

// Opening a FIFO for reading would block until a writer appears; this test finishing at all shows
// both the copy source and the write target are refused without opening it that way.
TEST_F(ConfinedFolderTest, FifoIsRefusedWithoutWaitingForAWriter)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(ks + "/PIPE.TXT").constData(), 0666), 0);
    const ConfinedFolder folder(test::backslashed(ks));
    EXPECT_THROW(folder.copyFile(text("PIPE.TXT"), text("P2.TXT")), RunError);
    EXPECT_THROW(folder.writeBytes(text("PIPE.TXT"), "abc"), RunError);
}

// "..\escaped" is refused, and nothing appears beside KS. check throws for a symlink named
// ufdata.mdb but accepts a name that is missing. holds is false for a sibling of the confined
// folder.
TEST_F(ConfinedFolderTest, ClimbingOutAndLinkedDatabasesAreRefusedByCheck)
{
    const ConfinedFolder folder(test::backslashed(ks));
    EXPECT_THROW(folder.writeBytes(text("..\\escaped"), "x"), RunError);
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/escaped"));
    ASSERT_EQ(::symlink("/dev/null", QFile::encodeName(ks + "/ufdata.mdb").constData()), 0);
    EXPECT_THROW(folder.check(text("ufdata.mdb")), RunError);
    EXPECT_NO_THROW(folder.check(text("missing.mdb")));
    EXPECT_FALSE(folder.holds(test::backslashed(root.path()) + "\\other"));
}

} // namespace
