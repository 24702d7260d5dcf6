// Checking a Windows-operation convention against a student folder: every command kind and
// shortcut form with a folder in which its state holds and one in which it does not, the text a
// student reads for what is missing, and the score scaled to the full marks.
#include "operation_grading/core/winop_check.h"
#include "platform/file_system.h"
#include "platform/shell_link.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace nv::test {
namespace {

// The student folder ("ks", a path text ending with "\") and the desktop of one case.
struct Folders {
    // The temporary folder and everything in it is removed when the case ends, so cases never see
    // each other's files.
    QTemporaryDir dir;
    QString ks;
    QString desktop;
    Folders()
    {
        QDir(dir.path()).mkpath("ks");
        QDir(dir.path()).mkpath("desktop");
        // ks ends in a backslash, so paths built on it mix '/' and '\'; folder() and file() turn
        // '\' into '/', whereas attributes() hands the mixed text to setAttributes as it is.
        ks = dir.path() + "/ks\\";
        desktop = dir.path() + "/desktop";
    }
    void folder(const QString& name) const
    {
        // `name` is a const reference and replace() changes the string in place, so the call works
        // on a copy.
        QDir(dir.path() + "/ks").mkpath(QString(name).replace('\\', '/'));
    }
    void file(const QString& name, const QByteArray& bytes = "x\r\n") const
    {
        const QString path = dir.path() + "/ks/" + QString(name).replace('\\', '/');
        // Parent folders are created first, so a name such as "A\b.txt" can be written without an
        // earlier folder() call.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void attributes(const QString& name, uint32_t value) const { setAttributes(ks + name, value); }
};

// The checks over the file system as it is, file texts in GBK; results in Qt's types to compare.
struct Check {
    core::WinopCheck value;
    QString conventionError() const { return QString::fromStdU16String(value.conventionError); }
    QString failure(size_t item) const
    {
        return QString::fromStdU16String(value.items.at(item).failure);
    }
    QStringList errorLines() const
    {
        QStringList lines;
        for (const std::u16string& line : value.errorLines())
            lines << QString::fromStdU16String(line);
        return lines;
    }
};

// The path walk and the GBK code page are built once and shared by all calls; file texts, such as
// filecont's, are compared in GBK.
Check CheckWinopConvention(const QString& convention, const QString& ks, const QString& desktop)
{
    static const core::PosixPathWalk paths;
    static const core::CodePage codePage("GBK");
    return {core::CheckWinopConvention(convention.toStdU16String(), ks.toStdU16String(),
                                       desktop.toStdU16String(), {paths, codePage})};
}

using Setup = std::function<void(const Folders&)>;

struct ItemCase {
    const char* name;
    const char* line; // the item without its score
    Setup setup;
    const char* failure; // empty: the state holds
};
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

// For items whose state is an absence (rd, del, recycled), an empty folder holds; for the others
// it is the case in which the state is missing.
const Setup kNothing = [](const Folders&) {};

// A trailing "*" marks a file and no "*" a folder, as the failure texts show ("文件" against "文件夹");
// those texts drop the "#\" and the "*". filelen allows a margin: 2K is 2048 bytes and 2057, nine
// over, still holds, while 1000 does not. "DelOtherLetterCase" fails because OLD.TXT counts as
// old.txt, yet the text keeps the spelling of the convention.
const ItemCase kItems[] = {
    {"MdHolds", "md #\\A\\B", [](const Folders& f) { f.folder("A\\B"); }, ""},
    {"MdMissing", "md #\\A\\B", [](const Folders& f) { f.folder("A"); }, "文件夹 A\\B 没有建立"},
    {"MdNameTakenByAFile", "md #\\A", [](const Folders& f) { f.file("A"); }, "文件夹 A 没有建立"},
    {"RdHolds", "rd #\\C", kNothing, ""},
    {"RdLeft", "rd #\\C", [](const Folders& f) { f.folder("C"); }, "文件夹 C 没有删除"},
    {"DelHolds", "del #\\OLD.TXT*", kNothing, ""},
    {"DelLeft", "del #\\OLD.TXT*", [](const Folders& f) { f.file("OLD.TXT"); },
     "文件 OLD.TXT 没有删除"},
    {"DelHiddenFileIsStillThere", "del #\\OLD.TXT*",
     [](const Folders& f) {
         f.file("OLD.TXT");
         // A hidden file still counts as present, so the del item fails.
         f.attributes("OLD.TXT", attr::Hidden);
     },
     "文件 OLD.TXT 没有删除"},
    {"DelOtherLetterCase", "del #\\old.txt*", [](const Folders& f) { f.file("OLD.TXT"); },
     "文件 old.txt 没有删除"},
    {"CopyFileHolds", "copy #\\a.txt* #\\A\\b.txt",
     [](const Folders& f) {
         f.file("a.txt", "same");
         // copy holds only if the target exists with the same bytes as the source; "other" in the
         // next case fails.
         f.file("A\\b.txt", "same");
     },
     ""},
    {"CopyFileOtherContent", "copy #\\a.txt* #\\A\\b.txt",
     [](const Folders& f) {
         f.file("a.txt", "same");
         f.file("A\\b.txt", "other");
     },
     "文件 a.txt 没有复制为 A\\b.txt"},
    {"CopyFileTargetMissing", "copy #\\a.txt* #\\A\\b.txt",
     [](const Folders& f) { f.file("a.txt"); }, "文件 a.txt 没有复制为 A\\b.txt"},
    {"CopyFolderHolds", "copy #\\S #\\T",
     [](const Folders& f) {
         f.folder("S");
         // For a folder copy, two empty folders S and T are enough to hold.
         f.folder("T");
     },
     ""},
    {"CopyFolderTargetMissing", "copy #\\S #\\T", [](const Folders& f) { f.folder("S"); },
     "文件夹 S 没有复制为 T"},
    {"MoveFileHolds", "move #\\a.txt* #\\A\\a.txt", [](const Folders& f) { f.file("A\\a.txt"); },
     ""},
    {"MoveFileSourceLeft", "move #\\a.txt* #\\A\\a.txt",
     [](const Folders& f) {
         f.file("a.txt");
         // move fails while the source is left behind, even though the target exists.
         f.file("A\\a.txt");
     },
     "文件 a.txt 没有移动到 A\\a.txt"},
    {"RenFolderHolds", "ren #\\OLD #\\NEW", [](const Folders& f) { f.folder("NEW"); }, ""},
    {"RenFolderNotDone", "ren #\\OLD #\\NEW", [](const Folders& f) { f.folder("OLD"); },
     "文件夹 OLD 没有改名为 NEW"},
    {"RenFileTargetIsAFolder", "ren #\\a.txt* #\\b.txt",
     [](const Folders& f) { f.folder("b.txt"); }, "文件 a.txt 没有改名为 b.txt"},
    {"ReturnFileHolds", "return #\\back.txt*", [](const Folders& f) { f.file("back.txt"); }, ""},
    {"ReturnFolderMissing", "return #\\BACK", kNothing, "文件夹 BACK 没有还原"},
    {"RecycledHolds", "recycled #\\junk.txt*", kNothing, ""},
    {"NorecycledLeft", "norecycled #\\JUNK", [](const Folders& f) { f.folder("JUNK"); },
     "文件夹 JUNK 没有删除"},
    {"AttribHolds", "attrib #\\a.txt* +H -R",
     [](const Folders& f) {
         f.file("a.txt");
         // Archive is set as well and the item still holds: only the attributes named in the item
         // are compared.
         f.attributes("a.txt", attr::Hidden | attr::Archive);
     },
     ""},
    {"AttribNotSet", "attrib #\\a.txt* +H -R", [](const Folders& f) { f.file("a.txt"); },
     "文件 a.txt 的属性不是 +H -R"},
    {"AttribLaterTokenWins", "attrib #\\a.txt* +H -H",
     [](const Folders& f) {
         f.file("a.txt");
         // "+H -H" asks for not hidden, the later token winning, so a hidden file fails.
         f.attributes("a.txt", attr::Hidden);
     },
     "文件 a.txt 的属性不是 +H -H"},
    {"AttribFolderHolds", "attrib #\\D +R",
     [](const Folders& f) {
         f.folder("D");
         // attrib also applies to folders (no "*").
         f.attributes("D", attr::ReadOnly);
     },
     ""},
    {"AttribMissingFile", "attrib #\\a.txt* +S", kNothing, "文件 a.txt 的属性不是 +S"},
    {"FilecontHolds", "filecont #\\n.txt* 你好",
     [](const Folders& f) { f.file("n.txt", encodeText("你好\r\n")); }, ""},
    {"FilecontOther", "filecont #\\n.txt* 你好", [](const Folders& f) { f.file("n.txt", "hello"); },
     "文件 n.txt 的内容不是“你好”"},
    {"FilecontMissing", "filecont #\\n.txt* 你好", kNothing, "文件 n.txt 没有建立"},
    {"FilelenWithinNineBytes", "filelen #\\f.dat* 2K",
     [](const Folders& f) { f.file("f.dat", QByteArray(2057, 0)); }, ""},
    {"FilelenTooShort", "filelen #\\f.dat* 2K",
     [](const Folders& f) { f.file("f.dat", QByteArray(1000, 0)); }, "文件 f.dat 的大小不是 2K"},
    {"FilelenInBytes", "filelen #\\f.dat* 300B",
     [](const Folders& f) { f.file("f.dat", QByteArray(300, 0)); }, ""},
    {"FiletimeHolds", "filetime #\\t.txt* 2 2004-5-10",
     [](const Folders& f) {
         f.file("t.txt");
         const QDateTime day(QDate(2004, 5, 10), QTime(0, 0), Qt::UTC);
         // Both file times are set to 2004-05-10 00:00 UTC; without this the file keeps the time
         // it was written, which is why "FiletimeOtherDate" fails.
         setFileTimes(f.ks + "t.txt", day, day);
     },
     ""},
    {"FiletimeOtherDate", "filetime #\\t.txt* 2 2004-5-10",
     [](const Folders& f) { f.file("t.txt"); }, "文件 t.txt 的日期不是 2004-5-10"},
    {"FolderShortcutHolds", "^#\\A\\笔记.lnk|x#\\b.txt",
     [](const Folders& f) {
         f.folder("A");
         // "^#\…|x#\…" is a shortcut inside the student folder; the link file is A\笔记.lnk and must
         // point to b.txt, and failure texts drop ".lnk".
         writeShellLink(f.ks + "A\\笔记.lnk", f.ks + "b.txt", f.ks);
     },
     ""},
    {"FolderShortcutOtherTarget", "^#\\A\\笔记.lnk|x#\\b.txt",
     [](const Folders& f) {
         f.folder("A");
         // A link to c.txt exists, so the failure says it does not point to b.txt, not that it is
         // missing.
         writeShellLink(f.ks + "A\\笔记.lnk", f.ks + "c.txt", f.ks);
     },
     "快捷方式 A\\笔记 没有指向 b.txt"},
    {"FolderShortcutMissing", "^#\\A\\笔记.lnk|x#\\b.txt", kNothing, "快捷方式 A\\笔记 没有建立"},
    {"DesktopShortcutHolds", "^\\记事本.lnk|xC:\\WINDOWS\\NOTEPAD.EXE",
     [](const Folders& f) {
         // "^\" without "#" places the shortcut on the desktop; the lower-case target still
         // matches "C:\WINDOWS\NOTEPAD.EXE", and failures name the place as "桌面\".
         writeShellLink(f.desktop + "/记事本.lnk", "c:\\windows\\notepad.exe", "c:\\windows\\");
     },
     ""},
    {"DesktopShortcutMissing", "^\\记事本.lnk|xC:\\WINDOWS\\NOTEPAD.EXE", kNothing,
     "快捷方式 桌面\\记事本 没有建立"},
};

class ItemChecks : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ItemChecks, HoldsOrNamesWhatIsMissing)
{
    const ItemCase& c = GetParam();
    Folders f;
    c.setup(f);
    // Each row becomes the convention "#4", then the item with score 4, so a holding item scales
    // to all 10 marks and a failing one to 0.
    const Check check = CheckWinopConvention(QStringLiteral("#4\r\n") + QString::fromUtf8(c.line)
                                                 + QStringLiteral(" 4"),
                                             f.ks, f.desktop);
    ASSERT_TRUE(check.conventionError().isEmpty()) << check.conventionError().toStdString();
    ASSERT_EQ(check.value.items.size(), 1u);
    const QString failure = QString::fromUtf8(c.failure);
    // The holds flag, the item's failure text and errorLines must all agree: an empty failure
    // means no error lines.
    EXPECT_EQ(check.value.items[0].holds, failure.isEmpty());
    EXPECT_EQ(check.failure(0), failure);
    EXPECT_FLOAT_EQ(check.value.scaledScore(10), failure.isEmpty() ? 10 : 0);
    EXPECT_EQ(check.errorLines(), failure.isEmpty() ? QStringList() : QStringList{failure});
}

INSTANTIATE_TEST_SUITE_P(Kinds, ItemChecks, ::testing::ValuesIn(kItems),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WinopScore, ItemsThatHoldCountTheirScoresOfTheFullMarks)
{
    Folders f;
    f.folder("A\\B");
    // Item scores 2, 2, 3, 3 make 10. md A\B holds (2), md KS fails, del OLD.TXT holds because it
    // is absent (3), and copy DOC1.TXT fails; held 5 of checked 10, scaled to 4 gives 5/10 × 4 =
    // 2. The leading blank line before "#10" is accepted.
    const Check check =
        CheckWinopConvention("\r\n#10\r\nmd #\\A\\B 2\r\nmd #\\KS 2\r\ndel #\\OLD.TXT* 3\r\ncopy "
                             "#\\DOC1.TXT* #\\A\\DOC1.TXT 3\r\n",
                             f.ks, f.desktop);
    EXPECT_EQ(check.value.heldScore, 5);
    EXPECT_EQ(check.value.checkedScore, 10);
    EXPECT_FLOAT_EQ(check.value.scaledScore(4), 2);
    EXPECT_EQ(check.errorLines(),
              (QStringList{"文件夹 KS 没有建立", "文件 DOC1.TXT 没有复制为 A\\DOC1.TXT"}));
}

TEST(WinopScore, DayAndScreenSaverLinesWeighNothing)
{
    Folders f;
    f.folder("A");
    const Check check = CheckWinopConvention(
        "#10\r\nday\\-2 3\r\nmd #\\A 2\r\nscreensafe ssstars 60 3\r\nmd #\\B 2", f.ks, f.desktop);
    ASSERT_EQ(check.value.items.size(), 4u);
    EXPECT_FALSE(check.value.items[0].checked);
    EXPECT_FALSE(check.value.items[2].checked);
    EXPECT_EQ(check.value.checkedScore, 4);
    EXPECT_FLOAT_EQ(check.value.scaledScore(10), 5);
    EXPECT_EQ(check.errorLines(), QStringList{"文件夹 B 没有建立"});
}

TEST(WinopScore, AnItemScoredBelowOneEndsTheConvention)
{
    Folders f;
    const Check check =
        CheckWinopConvention("#10\r\nrd #\\A 2\r\nmd #\\Z 0\r\nmd #\\Y 4", f.ks, f.desktop);
    ASSERT_EQ(check.value.items.size(), 1u);
    EXPECT_FLOAT_EQ(check.value.scaledScore(10), 10);
}

struct BadCase {
    const char* name;
    const char* convention;
    const char* errorStart;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// An unknown command gives an error naming the line; a "#0" total gives an error starting "评分约定".
const BadCase kBad[] = {
    {"UnknownCommand", "#10\r\nxyz #\\a 2", "评分约定有误：第1行"},
    {"ZeroTotal", "#0\r\nmd #\\A 2", "评分约定"},
};

class UnreadableConvention : public ::testing::TestWithParam<BadCase> {};

TEST_P(UnreadableConvention, ScoresNothingAndSaysWhy)
{
    const BadCase& c = GetParam();
    Folders f;
    // Folder A exists, so "md #\A" would hold in the ZeroTotal case; the score must still be 0.
    f.folder("A");
    const Check check = CheckWinopConvention(QString::fromUtf8(c.convention), f.ks, f.desktop);
    EXPECT_FLOAT_EQ(check.value.scaledScore(10), 0);
    ASSERT_EQ(check.errorLines().size(), 1);
    EXPECT_TRUE(check.errorLines()[0].startsWith(QString::fromUtf8(c.errorStart)))
        << check.errorLines()[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Conventions, UnreadableConvention, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv::test
