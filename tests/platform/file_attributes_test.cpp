/*
 * Checks how attribute flags are kept on a POSIX file system: they are stored as text in the
 * user.DOSATTRIB extended attribute, ReadOnly is the write permission bits, names starting with a
 * dot read as hidden, and folders report the directory bit. The helpers read and write the raw
 * attribute and the mode without going through the code under test. This lets each test compare
 * what setAttributes stored with what getAttributes reports. Each test gets a fresh file.txt in
 * its own temporary folder from the fixture. Paths are passed both with slashes and backslashed,
 * so both spellings must work.
 */
#include "platform/file_system.h"
#include "platform/run_error.h"
#include "support/run_error_expect.h"
#include "temp_program_folder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

using namespace nv;
using nv::test::makeFile;

namespace {

QByteArray rawAttribute(const QString& native)
{
    QByteArray buffer(256, '\0');
    const ssize_t n = getxattr(QFile::encodeName(native).constData(), "user.DOSATTRIB",
                               buffer.data(), buffer.size());
    return n < 0 ? QByteArray("<none>") : buffer.left(n);
}

// Plants raw bytes that setAttributes would never write; the flags value 0 creates the attribute
// or replaces an existing one.
void storeRaw(const QString& native, const QByteArray& value)
{
    ASSERT_EQ(setxattr(QFile::encodeName(native).constData(), "user.DOSATTRIB", value.constData(),
                       value.size(), 0),
              0);
}

// Gives the st_mode bits so that tests can check the permissions changed by setAttributes.
mode_t modeOf(const QString& native)
{
    struct stat st;
    stat(QFile::encodeName(native).constData(), &st);
    return st.st_mode;
}

class AttributesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = dir.path() + "/file.txt";
        makeFile(file);
    }
    QTemporaryDir dir;
    QString file;
};

TEST_F(AttributesTest, WrittenAsPlainHexText)
{
    setAttributes(test::backslashed(file), attr::Hidden | attr::Archive);
    // The stored value is the hex text of the combined flags, and getAttributes must decode the
    // same pair from it.
    EXPECT_EQ(rawAttribute(file), QByteArray("0x22")); // no NUL after the text
    EXPECT_EQ(getAttributes(test::backslashed(file)), attr::Hidden | attr::Archive);
    setAttributes(file, attr::Normal);
    EXPECT_EQ(rawAttribute(file), QByteArray("0x0"));
    EXPECT_EQ(getAttributes(file), attr::Normal);
}

TEST_F(AttributesTest, ReadsEveryStoredForm)
{
    // As the case names show, unreadable forms (garbage, bad hex, an unknown record version with
    // no text) read as 0 instead of failing, a short record falls back to the leading text, and a
    // full record wins over the text.
    struct Case {
        const char* name;
        QByteArray stored;
        uint32_t expected;
    };
    // Samba's record: hex text, NUL, (pad to 2) version, level, (pad to 4) [valid flags]
    // attributes.
    const Case cases[] = {
        {"plain text", "0x22", 0x22},
        {"plain text, capitals", "0x2A", 0x2a},
        {"text with NUL, no record", QByteArray("0x6\0", 4), 0x06},
        {"Samba version 4 as written by smbd",
         QByteArray::fromHex(
             "30783230000004000400000011000000200000002f1b38622436da010000000000000000"),
         0x20},
        {"Samba version 5, record wins over stale text",
         QByteArray::fromHex("3078323000"
                             "00"
                             "0500"
                             "0500"
                             "0000"
                             "01000000"
                             "26000000"
                             "0000000000000000"),
         0x26},
        {"Samba version 3, empty text",
         QByteArray::fromHex("00"
                             "00"
                             "0300"
                             "0300"
                             "0000"
                             "01000000"
                             "07000000"
                             "00000000"),
         0x07},
        {"Samba version 1, attributes first",
         QByteArray::fromHex("307832"
                             "00"
                             "0100"
                             "0100"
                             "22000000"
                             "00000000"),
         0x22},
        {"record cut short falls back to the text",
         QByteArray::fromHex("30783200"
                             "0500"),
         0x02},
        {"garbage reads as normal", "hello", 0},
        {"bad hex reads as normal", "0xZZ", 0},
        {"unknown record version, no text",
         QByteArray::fromHex("00"
                             "00"
                             "0900"
                             "0900"
                             "ffffffff"),
         0},
        {"long value", QByteArray("0x24") + QByteArray(400, ' '), 0x24},
    };
    // Each case overwrites the previous value on the same file, so the cases do not depend on one
    // another; the name identifies a failure.
    for (const Case& c : cases) {
        storeRaw(file, c.stored);
        EXPECT_EQ(getAttributes(file), c.expected) << c.name;
    }
}

TEST_F(AttributesTest, ReadOnlyIsTheWriteBits)
{
    setAttributes(file, attr::ReadOnly);
    // Mask 0222 covers the owner, group and other write bits, and all of them must be cleared.
    EXPECT_EQ(modeOf(file) & 0222, 0u);
    EXPECT_EQ(getAttributes(file), attr::ReadOnly);
    setAttributes(file, attr::Archive);
    // Setting a flag set without ReadOnly gives the owner write permission back.
    EXPECT_NE(modeOf(file) & S_IWUSR, 0u);
    EXPECT_EQ(getAttributes(file), attr::Archive);

    // A mode changed outside the code still counts: 0444 reads as ReadOnly, together with the
    // Archive flag still stored in the attribute.
    chmod(QFile::encodeName(file).constData(), 0444);
    EXPECT_EQ(getAttributes(file), attr::ReadOnly | attr::Archive);
}

TEST_F(AttributesTest, DotNamesReadAsHidden)
{
    const QString dot = dir.path() + "/.settings";
    makeFile(dot);
    // The leading dot makes the entry Hidden whatever is stored, and setting Normal cannot clear
    // it.
    EXPECT_EQ(getAttributes(dot), attr::Hidden);
    setAttributes(dot, attr::Normal);
    EXPECT_EQ(getAttributes(dot), attr::Hidden);
}

TEST_F(AttributesTest, FoldersCarryTheDirectoryBit)
{
    const QString folder = dir.path() + "/Folder";
    QDir().mkpath(folder);
    // A trailing backslash is accepted, and a new folder with nothing stored reads as Directory
    // alone.
    EXPECT_EQ(getAttributes(folder + "\\"), attr::Directory);
    setAttributes(folder, attr::Directory | attr::Hidden | attr::ReadOnly);
    EXPECT_EQ(rawAttribute(folder), QByteArray("0x3"));
    EXPECT_EQ(getAttributes(folder), attr::Directory | attr::Hidden | attr::ReadOnly);
    // A read-only folder still takes new files, as on the original system.
    EXPECT_NE(modeOf(folder) & S_IWUSR, 0u);
}

TEST_F(AttributesTest, MissingEntryIsFileNotFound)
{
    const QString missing = test::backslashed(dir.path()) + "\\missing.txt";
    // The error number must be 53, and the description must contain the path exactly as the caller
    // spelled it, backslashes included.
    const QString description =
        test::expectRunError([&] { getAttributes(missing); }, 53, "missing file");
    EXPECT_TRUE(description.contains(missing)) << description.toStdString();
    // Only the exception type is checked for setAttributes, not its number.
    EXPECT_THROW(setAttributes(missing, attr::Hidden), RunError);
}

} // namespace
