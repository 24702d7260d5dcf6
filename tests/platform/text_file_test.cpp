/*
 * Tests the text-file layer. Lines are written in the configured code page, GBK when nvscore.ini
 * names none, each ending in CR LF, and are read back with either CR LF or LF ends. File names
 * match regardless of letter case and of backslashes. Each encode or decode starts afresh, and an
 * unknown code page falls back to GBK. Failing reads and writes throw run errors 53 and 75 without
 * touching the file, and the no-follow writers put a regular file in place of a symbolic link. The
 * fixture gives every test its own temporary folder and program folder.
 */
#include "platform/run_error.h"
#include "platform/text_file.h"
#include "support/run_error_expect.h"
#include "temp_program_folder.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace nv;
using nv::test::fileBytes;
using nv::test::makeFile;

namespace {

class TextFileTest : public ::testing::Test {
protected:
    // The native path of a name inside the test's temporary folder.
    QString p(const char* name) const { return dir.path() + "/" + name; }
    QTemporaryDir dir;
    test::TempProgramFolder program; // no nvscore.ini: the code page is GBK
};

const QByteArray gbkZhongWen = QByteArray::fromHex("d6d0cec4"); // 中文 in GBK

TEST_F(TextFileTest, LinesAreWrittenInGbkWithCrLf)
{
    // The path is given with backslashes, as the program composes it, yet it is read at the native
    // path below.
    writeLines(test::backslashed(p("out.txt")), {QStringLiteral("中文"), QStringLiteral("abc")});
    EXPECT_EQ(fileBytes(p("out.txt")), gbkZhongWen + "\r\nabc\r\n");
    // appendLine adds one line with its own CR LF after the existing content.
    appendLine(p("out.txt"), QStringLiteral("考生"));
    // "OUT.TXT" finds "out.txt": the lookup ignores letter case.
    EXPECT_EQ(readLines(p("OUT.TXT")), (QStringList{"中文", "abc", "考生"}));
    // Appending to a file that does not exist creates it.
    appendLine(p("new.log"), QStringLiteral("first"));
    EXPECT_EQ(fileBytes(p("new.log")), QByteArray("first\r\n"));
}

TEST_F(TextFileTest, ReadsEitherLineEnd)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"CR LF", gbkZhongWen + "\r\nb\r\n", {"中文", "b"}},
        {"LF", gbkZhongWen + "\nb\n", {"中文", "b"}},
        {"mixed, no final line end", "a\r\nb\nc", {"a", "b", "c"}},
        {"empty lines kept", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"empty file", "", {}},
    };
    // One file is rewritten for each case. A final line end adds no empty line, but blank lines
    // between others are kept.
    for (const Case& c : cases) {
        makeFile(p("in.txt"), c.bytes);
        EXPECT_EQ(readLines(p("in.txt")), c.lines) << c.name;
    }
    makeFile(p("in.txt"), gbkZhongWen + "\r\n");
    // readAllText only decodes; line ends stay in the text.
    EXPECT_EQ(readAllText(p("in.txt")), QStringLiteral("中文\r\n"));
}

TEST_F(TextFileTest, BytesAndConversions)
{
    // Bytes go through untouched, NUL included, with no conversion and no line end added.
    writeBytes(p("b.bin"), QByteArray("\0\1\2", 3));
    EXPECT_EQ(readBytes(p("B.BIN")), QByteArray("\0\1\2", 3));
    EXPECT_EQ(encodeText(QStringLiteral("中文")), gbkZhongWen);
    EXPECT_EQ(decodeText(gbkZhongWen), QStringLiteral("中文"));
}

TEST_F(TextFileTest, EachTextConvertsOnItsOwn)
{
    // A text that ends inside a character leaves nothing behind for the next one.
    QString cut = QStringLiteral("中");
    // A lone high surrogate: the text ends halfway through a character.
    cut += QChar(0xD83D);
    encodeText(cut);
    // The result must be exactly the two bytes of 文, the tail of gbkZhongWen, with nothing carried
    // over from the cut text.
    EXPECT_EQ(encodeText(QStringLiteral("文")), gbkZhongWen.mid(2));
    // Three bytes stop inside the second two-byte character; its leftover byte must not join the
    // next decode.
    decodeText(gbkZhongWen.left(3));
    EXPECT_EQ(decodeText(gbkZhongWen.mid(2)), QStringLiteral("文"));
}

TEST_F(TextFileTest, ConfiguredCodePage)
{
    // writeIni replaces the file, and the next conversion follows the new code page.
    program.writeIni("CodePage=UTF-8\n");
    EXPECT_EQ(encodeText(QStringLiteral("中文")), QStringLiteral("中文").toUtf8());
    program.writeIni("CodePage=no-such-code-page\n");
    EXPECT_EQ(encodeText(QStringLiteral("中文")), gbkZhongWen);
}

TEST_F(TextFileTest, Failures)
{
    const QString missing = test::backslashed(p("missing.txt"));
    // 53 is the run error for a file that isn't found. Its description carries the path as given,
    // backslashes included.
    EXPECT_TRUE(test::expectRunError([&] { readLines(missing); }, 53).contains(missing));
    makeFile(p("readonly.txt"), "keep");
    QFile::setPermissions(p("readonly.txt"),
                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    struct Case {
        const char* name;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"append below a missing folder", [&] { appendLine(p("no-folder/x.log"), "x"); }},
        {"append to a read-only file", [&] { appendLine(p("readonly.txt"), "x"); }},
        {"replace a read-only file", [&] { writeLines(p("readonly.txt"), {"x"}); }},
        {"bytes over a read-only file", [&] { writeBytes(p("readonly.txt"), "x"); }},
        {"replace a read-only file, links refused",
         [&] { writeLinesNoFollow(p("readonly.txt"), {"x"}); }},
        {"append to a read-only file, links refused",
         [&] { appendLineNoFollow(p("readonly.txt"), "x"); }},
        {"write onto a folder", [&] { writeBytes(dir.path(), "x"); }},
    };
    // Every write in the table must raise run error 75.
    for (const Case& c : cases)
        test::expectRunError(c.write, 75, c.name);
    // None of the failed writes, the no-follow ones included, changed the file's content.
    EXPECT_EQ(fileBytes(p("readonly.txt")), QByteArray("keep"));
}

// A file the program writes into the student folder is never a link's target: the link goes and a
// regular file takes its place, whatever the link points at.
TEST_F(TextFileTest, ReplacingALinkWritesAFileOfItsOwn)
{
    makeFile(p("outside.txt"), "keep");
    struct Case {
        const char* name;
        QString target;
    };
    const Case cases[] = {{"to a file", p("outside.txt")}, {"dangling", p("nowhere.txt")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case left, so the link can be made at the same name.
        QFile::remove(p("CResult.dat"));
        ASSERT_TRUE(QFile::link(c.target, p("CResult.dat")));
        writeLinesNoFollow(p("CResult.dat"), {QStringLiteral("中文")});
        EXPECT_FALSE(QFileInfo(p("CResult.dat")).isSymLink());
        EXPECT_EQ(fileBytes(p("CResult.dat")), gbkZhongWen + "\r\n");
        // The link's target keeps its content: the write made a new file instead of going through
        // the link.
        EXPECT_EQ(fileBytes(p("outside.txt")), QByteArray("keep"));
        // A dangling link's target is not created either.
        EXPECT_FALSE(QFile::exists(p("nowhere.txt")));
    }
    writeLinesNoFollow(p("CResult.dat"), {QStringLiteral("a")}); // a regular file is replaced
    EXPECT_EQ(fileBytes(p("CResult.dat")), QByteArray("a\r\n"));
}

} // namespace
