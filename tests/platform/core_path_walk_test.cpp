// The path walk over a made-up file system (what is there, what was scanned), and the plain POSIX
// file system the grader programs walk.
#include "platform/core/path_walk.h"
#include "platform/core/utf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace nv::core;

namespace {

// Entries given as native paths; drive C is at /srv/ks, the current folder is /home/user.
class FakeFileSystem : public PathWalkFileSystem {
public:
    explicit FakeFileSystem(std::set<std::u16string> entries) : entries_(std::move(entries)) {}
    // Only drive C is mapped, to /srv/ks; every other letter maps to "/".
    std::u16string driveRoot(char16_t upperLetter) const override
    {
        return upperLetter == u'C' ? u"/srv/ks" : u"/";
    }
    // "/" always exists even though Tree does not list it.
    bool entryExists(const std::u16string& nativePath) const override
    {
        return nativePath == u"/" || entries_.count(nativePath) > 0;
    }
    // Records every folder it scans, then looks only at direct children (no further slash after
    // the prefix). Among case-insensitive matches it returns the smallest name: for "x" that is
    // "X", because 'X' sorts before 'x'.
    std::optional<std::u16string> findIgnoringCase(const std::u16string& folder,
                                                   const std::u16string& name) const override
    {
        scanned.push_back(folder);
        const std::u16string prefix = folder == u"/" ? folder : folder + u"/";
        std::optional<std::u16string> best;
        for (const std::u16string& entry : entries_) {
            if (!entry.starts_with(prefix) || entry.find(u'/', prefix.size()) != entry.npos)
                continue;
            const std::u16string entryName = entry.substr(prefix.size());
            if (equalsIgnoringCase(entryName, name) && (!best || entryName < *best))
                best = entryName;
        }
        return best;
    }
    std::u16string currentFolder() const override { return u"/home/user"; }

    // This is mutable because the interface's lookup methods are const.
    mutable std::vector<std::u16string> scanned;

private:
    std::set<std::u16string> entries_;
};

// Both "x" and "X" are listed, so the table can show that an exact name is preferred over the
// case-insensitive choice.
const std::set<std::u16string> Tree{
    u"/srv",
    u"/srv/ks",
    u"/srv/ks/Doc",
    u"/srv/ks/Doc/a.txt",
    u"/srv/ks/x",
    u"/srv/ks/X",
    u"/home",
    u"/home/user",
    u"/home/user/Notes",
    u"/srv/ks/考生",
    u"/srv/ks/考生/答案.TXT",
};

// Example: "C:\DOC\A.TXT" starts at /srv/ks, scans to find Doc and then a.txt.
// "D:\srv\KS\doc\new.txt" starts at "/" because D is unmapped, and new.txt keeps its case since it
// is missing. "é:\x" is not a drive and resolves under /home/user.
TEST(CorePathWalk, TurnsPathTextsIntoNativePaths)
{
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string expected;
    } cases[] = {
        {"drive letter at its root", u"C:\\DOC\\A.TXT", u"/srv/ks/Doc/a.txt"},
        {"lower-case drive letter", u"c:\\doc\\a.txt", u"/srv/ks/Doc/a.txt"},
        {"drive root itself", u"C:\\", u"/srv/ks"},
        {"drive without a separator", u"C:doc", u"/srv/ks/Doc"},
        {"unmapped drive", u"D:\\srv\\KS\\doc\\new.txt", u"/srv/ks/Doc/new.txt"},
        {"leading backslash from the root", u"\\SRV\\ks\\doc", u"/srv/ks/Doc"},
        {"leading slash from the root", u"/srv/ks/Doc", u"/srv/ks/Doc"},
        {"relative from the current folder", u"notes\\new", u"/home/user/Notes/new"},
        {"empty text is the current folder", u"", u"/home/user"},
        {"dot skipped", u"C:\\.\\Doc\\.\\a.txt", u"/srv/ks/Doc/a.txt"},
        {"dot-dot goes up", u"C:\\Doc\\..\\doc\\A.txt", u"/srv/ks/Doc/a.txt"},
        {"dot-dot at the root stays there", u"\\..\\..\\srv", u"/srv"},
        {"dot-dot after a missing folder", u"C:\\Gone\\..\\DOC", u"/srv/ks/Doc"},
        {"exact name preferred (lower)", u"C:\\x", u"/srv/ks/x"},
        {"exact name preferred (upper)", u"C:\\X", u"/srv/ks/X"},
        {"CJK and upper-case ASCII", u"C:\\考生\\答案.txt", u"/srv/ks/考生/答案.TXT"},
        {"missing keeps the case given", u"C:\\Doc\\New\\File.TXT", u"/srv/ks/Doc/New/File.TXT"},
        {"repeated and trailing separators", u"C:\\\\Doc//a.txt\\", u"/srv/ks/Doc/a.txt"},
        {"non-ASCII letter before a colon is a name", u"é:\\x", u"/home/user/é:/x"},
    };
    for (const Case& c : cases) {
        // A fresh file system for each case, so nothing recorded carries over between cases.
        FakeFileSystem fs(Tree);
        EXPECT_EQ(utf16ToUtf8(walkNativePath(c.text, fs)), utf16ToUtf8(c.expected)) << c.name;
    }
}

// Once Gone is missing, the rest of the path is appended as given. Only /srv/ks (to find doc) and
// /srv/ks/Doc (to look for Gone) are scanned.
TEST(CorePathWalk, NothingBelowAMissingComponentIsSearched)
{
    FakeFileSystem fs(Tree);
    EXPECT_EQ(walkNativePath(u"C:\\doc\\Gone\\Deeper\\File.txt", fs),
              u"/srv/ks/Doc/Gone/Deeper/File.txt");
    EXPECT_EQ(fs.scanned, (std::vector<std::u16string>{u"/srv/ks", u"/srv/ks/Doc"}));
}

TEST(CorePathWalk, PosixDrivesAreCleanedAsTheSettingsAreRead)
{
    // Drive settings are cleaned as they are read: "/srv//ks/./x/../" becomes /srv/ks. An empty
    // setting and an unmapped drive give "/", and the relative "srv" becomes /srv.
    const PosixPathWalk fs({{u'C', u"/srv//ks/./x/../"}, {u'D', u""}, {u'E', u"srv"}});
    EXPECT_EQ(fs.driveRoot(u'C'), u"/srv/ks");
    EXPECT_EQ(fs.driveRoot(u'D'), u"/");
    EXPECT_EQ(fs.driveRoot(u'E'), u"/srv");
    EXPECT_EQ(fs.driveRoot(u'F'), u"/");
}

TEST(CorePathWalk, PosixWalkFindsNamesOnDisk)
{
    QTemporaryDir tree;
    const QString root = tree.path();
    ASSERT_TRUE(QDir().mkpath(root + "/Doc/考生"));
    QFile(root + "/Doc/Answer.TXT").open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir().mkpath(root + "/Twin"));
    ASSERT_TRUE(QDir().mkpath(root + "/TWIN"));
    // A dangling link is still matched by name, even though its target does not exist.
    ASSERT_TRUE(QFile::link(root + "/nowhere", root + "/Doc/dangling"));
    const PosixPathWalk fs({{u'C', root.toStdU16String()}});
    const std::u16string base = root.toStdU16String();
    EXPECT_EQ(walkNativePath(u"C:\\doc\\answer.txt", fs), base + u"/Doc/Answer.TXT");
    EXPECT_EQ(walkNativePath(u"C:\\DOC\\考生\\new", fs), base + u"/Doc/考生/new");
    EXPECT_EQ(walkNativePath(u"C:\\DOC\\DANGLING", fs), base + u"/Doc/dangling");
    EXPECT_EQ(walkNativePath(u"C:\\missing\\doc", fs), base + u"/missing/doc");
    // Names that differ only in case: the smallest, so the choice is stable.
    EXPECT_EQ(walkNativePath(u"C:\\twin", fs), base + u"/TWIN");
    // The current folder is the process's working directory.
    EXPECT_EQ(fs.currentFolder(), QDir::currentPath().toStdU16String());
}

} // namespace
