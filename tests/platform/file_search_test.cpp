/*
 * Checks how entries are found by name pattern and search class. The fixture fills a temporary
 * folder with one file or folder for each attribute combination the classes tell apart. Tests pass
 * backslashed patterns to findEntries, exists, isFolder and fileExists. The expected lists show
 * that Normal keeps plain and archive files, the hidden classes add dot names and Hidden entries,
 * and the folder classes add "." and "..". Results come back sorted without regard to letter case,
 * so whole lists are compared.
 */
#include "platform/file_system.h"
#include "temp_program_folder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nv;
using nv::test::makeFile;

namespace {

// A folder holding one entry of each kind the searches tell apart.
class SearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = dir.path();
        // ".dotfile" is given Normal, so only its name can make it count as hidden.
        const struct {
            const char* name;
            uint32_t attributes;
            bool folder;
        } entries[] = {
            {"normal.txt", attr::Normal, false},
            {"archive.txt", attr::Archive, false},
            {"hidden.txt", attr::Hidden, false},
            {"system.txt", attr::System, false},
            {"hidsys.txt", attr::Hidden | attr::System, false},
            {"readonly.txt", attr::ReadOnly, false},
            {".dotfile", attr::Normal, false},
            {"Sub", attr::Normal, true},
            {"HiddenSub", attr::Hidden, true},
            {"ReadOnlySub", attr::ReadOnly, true},
        };
        // Entries are made first and then given flags through setAttributes, so what is stored is
        // in the form the code under test writes.
        for (const auto& e : entries) {
            const QString p = root + "/" + e.name;
            if (e.folder)
                QDir().mkpath(p);
            else
                makeFile(p);
            setAttributes(p, e.attributes);
        }
    }
    QString pattern(const char* name) const { return test::backslashed(root) + "\\" + name; }
    QTemporaryDir dir;
    QString root;
};

TEST_F(SearchTest, EachClassFindsItsEntries)
{
    struct Case {
        const char* name;
        SearchClass cls;
        QStringList expected;
    };
    const Case cases[] = {
        {"normal", SearchClass::Normal, {"archive.txt", "normal.txt"}},
        {"hidden", SearchClass::Hidden, {".dotfile", "archive.txt", "hidden.txt", "normal.txt"}},
        {"hidden+system",
         SearchClass::HiddenSystem,
         {".dotfile", "archive.txt", "hidden.txt", "hidsys.txt", "normal.txt", "system.txt"}},
        {"read-only+hidden",
         SearchClass::ReadOnlyHidden,
         {".dotfile", "archive.txt", "hidden.txt", "normal.txt", "readonly.txt"}},
        {"folder", SearchClass::Folder, {".", "..", "archive.txt", "normal.txt", "Sub"}},
        {"folder+hidden",
         SearchClass::FolderHidden,
         {".", "..", ".dotfile", "archive.txt", "hidden.txt", "HiddenSub", "normal.txt", "Sub"}},
        {"folder+read-only+hidden",
         SearchClass::FolderReadOnlyHidden,
         {".", "..", ".dotfile", "archive.txt", "hidden.txt", "HiddenSub", "normal.txt",
          "readonly.txt", "ReadOnlySub", "Sub"}},
        {"all",
         SearchClass::All,
         {".", "..", ".dotfile", "archive.txt", "hidden.txt", "HiddenSub", "hidsys.txt",
          "normal.txt", "readonly.txt", "ReadOnlySub", "Sub", "system.txt"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findEntries(pattern("*.*"), c.cls), c.expected) << c.name;
        // Every name a class lists must also pass exists under that class; "." and ".." are
        // skipped because they are not probed by name.
        for (const QString& name : c.expected) {
            if (name == "." || name == "..")
                continue;
            EXPECT_TRUE(exists(pattern(name.toUtf8().constData()), c.cls))
                << c.name << " " << name.toStdString();
        }
    }
}

TEST_F(SearchTest, ExactNamesAndPatterns)
{
    struct Case {
        const char* pattern;
        SearchClass cls;
        QStringList expected;
    };
    // Names match without regard to case, a folder needs a folder class, "?" matches one
    // character, and an empty pattern gives the same result as "*.*" under Normal.
    const Case cases[] = {
        {"NORMAL.TXT", SearchClass::Normal, {"normal.txt"}},
        {"hidden.txt", SearchClass::Normal, {}},
        {"hidden.txt", SearchClass::Hidden, {"hidden.txt"}},
        {"sub", SearchClass::Normal, {}},
        {"sub", SearchClass::Folder, {"Sub"}},
        {"*.TXT", SearchClass::Normal, {"archive.txt", "normal.txt"}},
        {"?ormal.*", SearchClass::All, {"normal.txt"}},
        {"h*", SearchClass::All, {"hidden.txt", "HiddenSub", "hidsys.txt"}},
        {"*sub", SearchClass::FolderHidden, {"HiddenSub", "Sub"}},
        {"nothing*", SearchClass::All, {}},
        {"", SearchClass::Normal, {"archive.txt", "normal.txt"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findEntries(pattern(c.pattern), c.cls), c.expected) << c.pattern;
}

TEST_F(SearchTest, ExistsTellsClassesApart)
{
    struct Case {
        const char* name;
        SearchClass cls;
        bool expected;
    };
    // A trailing backslash on a folder is accepted, a missing intermediate folder simply gives
    // false, and exists also takes wildcards.
    const Case cases[] = {
        {"hidden.txt", SearchClass::Normal, false},
        {"HIDDEN.TXT", SearchClass::Hidden, true},
        {"system.txt", SearchClass::Hidden, false},
        {"system.txt", SearchClass::HiddenSystem, true},
        {"readonly.txt", SearchClass::Hidden, false},
        {"readonly.txt", SearchClass::ReadOnlyHidden, true},
        {"Sub", SearchClass::HiddenSystem, false},
        {"Sub\\", SearchClass::Folder, true},
        {"HiddenSub", SearchClass::Folder, false},
        {"HiddenSub", SearchClass::FolderHidden, true},
        {"ReadOnlySub", SearchClass::FolderHidden, false},
        {"ReadOnlySub", SearchClass::FolderReadOnlyHidden, true},
        {"missing.txt", SearchClass::All, false},
        {"missing\\deeper.txt", SearchClass::All, false},
        {"norm*.txt", SearchClass::Normal, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exists(pattern(c.name), c.cls), c.expected) << c.name << " class " << int(c.cls);
}

TEST_F(SearchTest, MissingFolderFindsNothing)
{
    // A missing folder yields an empty list rather than an error.
    EXPECT_TRUE(findEntries(pattern("absent\\*.*"), SearchClass::All).isEmpty());
    EXPECT_FALSE(isFolder(pattern("absent")));
    EXPECT_TRUE(isFolder(pattern("SUB")));
    // fileExists ignores case but is false for a folder, as the next line requires.
    EXPECT_TRUE(fileExists(pattern("System.TXT")));
    EXPECT_FALSE(fileExists(pattern("Sub")));
}

} // namespace
