// Finding, copying and playing a question's demonstration: level and subject folders, the local
// store, the exam server's share, CD-ROMs, the boxes the student sees and the log lines.
#include "demos/demo_fixture.h"
#include "demos/demo_places.h"
#include "demos/storage_volumes.h"
#include "platform/run_error.h"

#include <QFileInfo>

namespace nv::test {
namespace {

// Maps a grade and the variant flag to the level folder. Each case is traced as follows: "1B" and
// "1A" both give "1A"; the variant turns either into "1AJH"; "2" stays "2" even with the variant;
// an empty grade gives an empty level.
TEST(DemoPlaces, LevelFolders)
{
    struct Case {
        const char* grade;
        bool variant;
        const char* level;
    } cases[] = {
        {"1B", false, "1A"},  {"1A", false, "1A"}, {"1B", true, "1AJH"},
        {"1A", true, "1AJH"}, {"2", true, "2"},    {"", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DemoLevel(QString::fromUtf8(c.grade), c.variant), QString::fromUtf8(c.level))
            << c.grade << " " << c.variant;
}

// Subject code 5 swaps whatever subject name it is given for the PC technology folder, while code
// 3 keeps the name as passed.
TEST(DemoPlaces, SubjectCodeFiveIsPcTechnology)
{
    EXPECT_EQ(DemoSubject(QStringLiteral("Word"), 5), QStringLiteral("PC技术"));
    EXPECT_EQ(DemoSubject(QStringLiteral("Word"), 3), QStringLiteral("Word"));
}

// With no [Shares] entry, a UNC path \\server\share\rest maps under /mnt/server/share/rest, with
// every backslash turned into a slash.
TEST(DemoPlaces, ShareTableAndItsDefault)
{
    ProgramFolder program;
    EXPECT_EQ(ShareNativePath(QStringLiteral("\\\\svr\\等级考试\\MediaFile\\1A\\a.Swf")),
              QStringLiteral("/mnt/svr/等级考试/MediaFile/1A/a.Swf"));
    // The [Shares] entry maps this server and share key to /srv/ncre, so the rest of the UNC path
    // is appended there instead of under /mnt.
    program.writeIni("[Shares]\nsvr/\xe7\xad\x89\xe7\xba\xa7\xe8\x80\x83\xe8\xaf\x95=/srv/ncre\n");
    EXPECT_EQ(ShareNativePath(QStringLiteral("\\\\svr\\等级考试\\MediaFile\\a.Swf")),
              QStringLiteral("/srv/ncre/MediaFile/a.Swf"));
    // A server or share name cannot climb out of the share folder.
    EXPECT_EQ(ShareNativePath(QStringLiteral("\\\\..\\等级考试\\a.Swf")), QString());
    // A ".." after the share name is refused the same way as one in the server position: the
    // answer is an empty string, not a path.
    EXPECT_EQ(ShareNativePath(QStringLiteral("\\\\svr\\等级考试\\..\\..\\etc\\passwd")), QString());
}

// Bytes are divided by 1024. Trace: 5121 × 1024 bytes gives 5121 KB, and 2147483647 KB, the
// largest 32-bit signed count, still fits. One kilobyte more no longer fits and gives −1.
TEST(DemoPlaces, FreeSpaceBeyondThe32BitCountIsMinusOne)
{
    EXPECT_EQ(FreeKBFromBytes(5121 * 1024LL), 5121);
    EXPECT_EQ(FreeKBFromBytes(2147483647LL * 1024), 2147483647);
    EXPECT_EQ(FreeKBFromBytes(2147483648LL * 1024), -1);
    // The bound −2 lets the real call pass with −1 (too large to count) as well as with any true
    // count.
    EXPECT_GT(GetDiskFreeKB(QDir::tempPath()), 0 - 2);
}

using DemoLookup = DemoFixture;

// Question 7 stands for record 1702 of subject Word, as GetRecNoAndSubjectName shows below. So
// grade 1B looks in MediaFile/1A/Word, and the "play" box carries the movie path with the question
// title still unexpanded.
TEST_F(DemoLookup, LevelOneBLooksInOneAAndTheVariantInOneAJH)
{
    const QString movie = put(QStringLiteral("MediaFile/1A/Word/1702.Swf"));
    ModViewDemo demo(run(QStringLiteral("1B"), false), screen);
    demo.PlayExameDemo(7);
    ASSERT_EQ(screen.shown.size(), 1u);
    EXPECT_EQ(screen.shown[0].kind, QStringLiteral("play"));
    EXPECT_EQ(QFileInfo(screen.shown[0].text).canonicalFilePath(),
              QFileInfo(movie).canonicalFilePath());
    EXPECT_EQ(screen.shown[0].title,
              QStringLiteral("打开%user%中的文档")); // replaced by the player

    // The same grade with the variant set looks in the 1AJH folder. The box list accumulates
    // across both players, so the second movie is entry 1.
    const QString variant = put(QStringLiteral("MediaFile/1AJH/Word/1702.Swf"));
    DemoRun r = run(QStringLiteral("1B"), false);
    r.variant = true;
    ModViewDemo jh(r, screen);
    jh.PlayExameDemo(7);
    ASSERT_EQ(screen.shown.size(), 2u);
    EXPECT_EQ(QFileInfo(screen.shown[1].text).canonicalFilePath(),
              QFileInfo(variant).canonicalFilePath());

    EXPECT_TRUE(log().contains(QStringLiteral("\"[PalyExameDemo]得到考试等级为:[1A]\"")));
    EXPECT_TRUE(log().contains(QStringLiteral("\"[PalyExameDemo]得到考试等级为:[1AJH]\"")));
    // The logged folder keeps the program's bin folder followed by a backslash relative path, not
    // a cleaned path.
    EXPECT_TRUE(log().contains(QStringLiteral("4,\"PlayExameDemo[演示文件目录]") + root
                               + QStringLiteral("/bin\\..\\MediaFile\\1A\\Word\\1702.Swf\"")))
        << log().toStdString();
}

// With subject code 5 both the existence check and the player look in the PC technology folder
// instead of Word.
TEST_F(DemoLookup, SubjectCodeFiveUsesPcTechnology)
{
    const QString movie = put(QStringLiteral("MediaFile/1A/PC技术/1702.Swf"));
    DemoRun r = run(QStringLiteral("1A"), false);
    r.examKind = 5;
    ModViewDemo demo(r, screen);
    EXPECT_TRUE(demo.DemoExists(7));
    demo.PlayExameDemo(7);
    ASSERT_EQ(screen.shown.size(), 1u);
    EXPECT_EQ(QFileInfo(screen.shown[0].text).canonicalFilePath(),
              QFileInfo(movie).canonicalFilePath());
}

// In network mode with no share present, the copy from the server fails. The student gets one
// error box titled 评分, whose text must match exactly, including its spaces and the CRLF.
TEST_F(DemoLookup, UnreachableShareGivesTheTwoLineMessage)
{
    ModViewDemo demo(run(QStringLiteral("1A"), true), screen);
    demo.PlayExameDemo(7);
    const QString message =
        QStringLiteral("服务器端共享目录[等级考试]不存在      \r\n或无法访问服务器");
    ASSERT_EQ(screen.shown.size(), 1u);
    EXPECT_EQ(screen.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(screen.shown[0].text, message);
    EXPECT_EQ(screen.shown[0].title, QStringLiteral("评分"));
    // The enabled check runs the same copy, shows the same box and answers no.
    EXPECT_FALSE(demo.DemoExists(7));
    ASSERT_EQ(screen.shown.size(), 2u);
    EXPECT_EQ(screen.shown[1].text, message);
}

// A movie already in the local store is found before any copy is tried: the free-space hook, which
// the copy consults, is never called, even though it would report 0 KB.
TEST_F(DemoLookup, LocalMoviePlaysWithoutTouchingTheShare)
{
    const QString movie = put(QStringLiteral("MediaFile/1A/Word/1702.Swf"));
    ModViewDemo demo(run(QStringLiteral("1A"), true), screen); // no share is mounted
    int freeAsked = 0;
    demo.diskFreeKB = [&](const QString&) {
        ++freeAsked;
        return qint64(0);
    };
    EXPECT_TRUE(demo.DemoExists(7));
    demo.PlayExameDemo(7);
    ASSERT_EQ(screen.shown.size(), 1u);
    EXPECT_EQ(screen.shown[0].kind, QStringLiteral("play"));
    EXPECT_EQ(freeAsked, 0);
}

// 5121 KB free is just enough for the copy. The file's contents prove it came from the share into
// root/MediaFile/1A/Word.
TEST_F(DemoLookup, ServerMovieIsCopiedOnceIntoTheLocalStore)
{
    put(QStringLiteral("share/MediaFile/1A/Word/1702.Swf"), "from the server");
    ModViewDemo demo(run(QStringLiteral("1A"), true), screen);
    demo.diskFreeKB = [](const QString&) { return qint64(5121); };
    demo.PlayExameDemo(7);
    ASSERT_EQ(screen.shown.size(), 1u);
    EXPECT_EQ(screen.shown[0].kind, QStringLiteral("play"));
    QFile local(root + QStringLiteral("/MediaFile/1A/Word/1702.Swf"));
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    EXPECT_EQ(local.readAll(), "from the server");
    // Later requests find the local copy, even with the share gone.
    QDir(root + QStringLiteral("/share")).removeRecursively();
    demo.PlayExameDemo(7);
    EXPECT_EQ(screen.shown.back().kind, QStringLiteral("play"));
}

// Covers each refusal of CopyDemoFile in turn. A share with MediaFile but without the file gives
// the no-demonstration message.
TEST_F(DemoLookup, CopyRefusalsAndTheirMessages)
{
    QDir().mkpath(root + QStringLiteral("/share/MediaFile"));
    ModViewDemo demo(run(QStringLiteral("1A"), true), screen);
    QString message;
    EXPECT_FALSE(demo.CopyDemoFile(QStringLiteral("examsvr"), QStringLiteral("1702.Swf"),
                                   QStringLiteral("MediaFile\\1A\\Word"), message));
    EXPECT_EQ(message, QStringLiteral("此题没有操作演示"));

    // 5120 KB free is refused where 5121 was accepted, so the copy needs more than 5120 KB. The
    // folder argument here ends in a backslash, which is accepted like the form without one.
    put(QStringLiteral("share/MediaFile/1A/Word/1702.Swf"));
    demo.diskFreeKB = [](const QString&) { return qint64(5120); };
    EXPECT_FALSE(demo.CopyDemoFile(QStringLiteral("examsvr"), QStringLiteral("1702.Swf"),
                                   QStringLiteral("MediaFile\\1A\\Word\\"), message));
    EXPECT_EQ(message, QStringLiteral("磁盘空间已满不能完成复制"));

    // A RunError thrown while asking for free space is caught. It becomes the
    // could-not-get-the-file message and a level 4 log line from CopyDemoFile.
    demo.diskFreeKB = [](const QString&) -> qint64 { throw RunError(75); };
    EXPECT_FALSE(demo.CopyDemoFile(QStringLiteral("examsvr"), QStringLiteral("1702.Swf"),
                                   QStringLiteral("MediaFile\\1A\\Word"), message));
    EXPECT_EQ(message, QStringLiteral("未能从服务器端得到试题的演示文件"));
    EXPECT_TRUE(log().contains(QStringLiteral("4,\"[CopyDemoFile]路径/文件访问错误")));

    // A free space too large to count (−1) copies.
    demo.diskFreeKB = [](const QString&) { return qint64(-1); };
    // MakePath accepts the same mixed bin\.. form of path that the log shows and answers true.
    EXPECT_TRUE(demo.MakePath(root + QStringLiteral("/bin\\..\\MediaFile\\1A\\Word")));
    EXPECT_TRUE(demo.CopyDemoFile(QStringLiteral("examsvr"), QStringLiteral("1702.Swf"),
                                  QStringLiteral("MediaFile\\1A\\Word"), message));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/MediaFile/1A/Word/1702.Swf")));
}

// An empty level makes DemoExists answer no without any box. Only PlayExameDemo tells the student
// to check the question bank.
TEST_F(DemoLookup, EmptyLevelMeansNoDemonstrations)
{
    ModViewDemo demo(run(QString(), false), screen);
    EXPECT_FALSE(demo.DemoExists(7));
    EXPECT_TRUE(screen.shown.empty());
    demo.PlayExameDemo(7);
    ASSERT_EQ(screen.shown.size(), 1u);
    EXPECT_EQ(screen.shown[0].text,
              QStringLiteral("请检查所使用的题库是否为等级考试模拟练习系统题库！  "));
    EXPECT_EQ(screen.shown[0].title, QStringLiteral("评分"));
}

// The first drive has no MediaFile folder, so the lookup goes on to the second drive, where the
// movie is.
TEST_F(DemoLookup, CdromIsTriedWhenNotInNetworkMode)
{
    QDir().mkpath(root + QStringLiteral("/cd1/other"));
    const QString movie = put(QStringLiteral("cd2/MediaFile/1A/Word/1702.Swf"));
    DemoRun r = run(QStringLiteral("1A"), false);
    ModViewDemo demo(r, screen);
    demo.cdromDrives = [&] {
        return QStringList{root + QStringLiteral("/cd1/"), root + QStringLiteral("/cd2/")};
    };
    EXPECT_TRUE(demo.DemoExists(7));
    demo.PlayExameDemo(7);
    ASSERT_EQ(screen.shown.size(), 1u);
    EXPECT_EQ(QFileInfo(screen.shown[0].text).canonicalFilePath(),
              QFileInfo(movie).canonicalFilePath());

    // Without the movie on the first drive that has "MediaFile": the hint to watch set 1.
    struct Case {
        int16_t examKind;
        const char* text;
        const char* title;
    } cases[] = {{9, "答题操作请观看第1套基本操作题的演示！", "等级考试"},
                 {3, "答题操作请观看第1套题的演示！", "操作演示"}};
    // Exam kind 9 gets the basic-operation hint with its own title, and kind 3 gets the general
    // set 1 hint. Both are shown as "information" boxes, not errors.
    for (const Case& c : cases) {
        screen.shown.clear();
        r.examKind = c.examKind;
        ModViewDemo none(r, screen);
        none.cdromDrives = [] { return QStringList(); };
        EXPECT_FALSE(none.DemoExists(7));
        none.PlayExameDemo(7);
        ASSERT_EQ(screen.shown.size(), 1u);
        EXPECT_EQ(screen.shown[0].kind, QStringLiteral("information"));
        EXPECT_EQ(screen.shown[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(screen.shown[0].title, QString::fromUtf8(c.title));
    }
}

// With no .Swf present, a .webm of the same base name in the same folder is found and played.
TEST_F(DemoLookup, VideoOfTheSameNameStandsInForAMissingSwf)
{
    const QString video = put(QStringLiteral("MediaFile/1A/Word/1702.webm"));
    ModViewDemo demo(run(QStringLiteral("1A"), false), screen);
    EXPECT_TRUE(demo.DemoExists(7));
    demo.PlayExameDemo(7);
    ASSERT_EQ(screen.shown.size(), 1u);
    EXPECT_EQ(QFileInfo(screen.shown[0].text).canonicalFilePath(),
              QFileInfo(video).canonicalFilePath());
}

// Record 8 is absent from the databases: the lookup answers false and leaves both output arguments
// as they were, and the title comes back empty.
TEST_F(DemoLookup, QuestionAndTitleFromTheDatabases)
{
    ModViewDemo demo(run(QStringLiteral("1A"), false), screen);
    QString recNo = QStringLiteral("kept");
    QString subject = QStringLiteral("kept");
    EXPECT_FALSE(demo.GetRecNoAndSubjectName(8, recNo, subject));
    EXPECT_EQ(recNo, QStringLiteral("kept"));
    EXPECT_TRUE(demo.GetRecNoAndSubjectName(7, recNo, subject));
    EXPECT_EQ(recNo, QStringLiteral("1702"));
    EXPECT_EQ(subject, QStringLiteral("Word"));
    EXPECT_EQ(demo.GetQuestionTitle(7), QStringLiteral("打开%user%中的文档"));
    EXPECT_EQ(demo.GetQuestionTitle(8), QString());

    // Without analysis.mdb the lookup fails and writes a level 4 log line naming
    // GetRecNoAndSubjectName.
    QFile::remove(root + QStringLiteral("/pf/analysis.mdb"));
    EXPECT_FALSE(demo.GetRecNoAndSubjectName(7, recNo, subject));
    EXPECT_TRUE(log().contains(QStringLiteral("4,\"[GetRecNoAndSubjectName]")))
        << log().toStdString();
}

} // namespace
} // namespace nv::test
