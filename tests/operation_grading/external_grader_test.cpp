// One convention part run by a grader program: what the grader receives, the score and error
// text that come back, the result files it leaves and the log lines of graders that cannot run.
#include "operation_paper.h"
#include "platform/text_file.h"

namespace nv::test {
namespace {

// One row of the grader table gives the program name the convention's type asks for and what is
// placed in the program folder under which name. It also gives the score, message and log text the
// run must produce.
struct GraderCase {
    const char* name;
    const char* program; // the name the convention's type gives
    const char* file;    // the file written into the program folder (relative), empty: none
    QByteArray content;  // its content; a script when it starts with "#!"
    float score;
    QString message; // the error text handed back (exactly, or its start when startOnly)
    bool startOnly;
    QString logPart; // a text some NVScore.log line must contain; empty: none required
};

// The rows cover rounding (7.5 goes up to 8, 7.49 down to 7), a score written into the student
// folder, a case-insensitive program lookup, a missing score file and error lines after the score.
// They also cover names that cannot be run: a non-script without a launcher, a relative name
// climbing out of the program folder, an absolute path, a missing file and the Access grader
// without its plug-in.
const GraderCase kGraders[] = {
    {"HalfRoundsUp",
     "wordping.exe",
     "wordping.exe",
     "#!/bin/sh\nprintf ' 7.5 \\r\\n' > \"$(dirname \"$0\")/score.dat\"\n",
     8,
     "",
     false,
     {}},
    {"BelowHalfRoundsDown",
     "wordping.exe",
     "wordping.exe",
     "#!/bin/sh\nprintf '7.49\\n' > \"$(dirname \"$0\")/score.dat\"\n",
     7,
     "",
     false,
     {}},
    {"ScoreInTheStudentFolder",
     "wordping.exe",
     "wordping.exe",
     "#!/bin/sh\nks=${1%%\\`*}\nprintf '5\\r\\n' > \"${ks%\\\\}/score.dat\"\n",
     5,
     "",
     false,
     {}},
    {"NameFoundWithLetterCaseIgnored",
     "wordping.exe",
     "WordPing.EXE",
     "#!/bin/sh\nprintf '3\\r\\n' > \"$(dirname \"$0\")/score.dat\"\n",
     3,
     "",
     false,
     {}},
    {"NoScoreFile",
     "wordping.exe",
     "wordping.exe",
     "#!/bin/sh\nexit 0\n",
     0,
     "错误：没有生成评分文件！",
     false,
     {}},
    {"ErrorLinesFollowTheScore",
     "wordping.exe",
     "wordping.exe",
     "#!/bin/sh\nd=$(dirname \"$0\")\nprintf '6\\r\\n' > \"$d/score.dat\"\n"
     "printf 'font wrong\\r\\nsize wrong\\r\\n' > \"$d/err.dat\"\n",
     6,
     "font wrong\r\nsize wrong\r\n",
     false,
     {}},
    {"WindowsProgramWithoutLauncher", "winping.exe", "winping.exe", "MZ\x90\x00\x03", 0,
     "*错误：无法调用winping.exe评分程序！", false, "nv-no-such-launcher"},
    {"NameClimbingOutOfTheProgramFolder", "../x", "../x",
     "#!/bin/sh\nprintf '9\\r\\n' > \"$(dirname \"$0\")/score.dat\"\n", 0,
     "*错误：无法调用../x评分程序！", false, "[RunExternalGrader] 无法调用评分程序“../x”"},
    {"AbsoluteName", "/bin/true", "", "", 0, "*错误：无法调用/bin/true评分程序！", false,
     "[RunExternalGrader] 无法调用评分程序“/bin/true”"},
    {"MissingProgram", "excelping.exe", "", "", 0, "*错误：无法调用excelping.exe评分程序！", false,
     "excelping.exe"},
    {"AccessGraderWithoutPlugin",
     "AccessPing.exe",
     "",
     "",
     0,
     "*错误：评分时出现错误！错误号为429错误内容：",
     true,
     {}},
};

// Lets gtest name a failing case by its name field instead of dumping the struct's bytes.
void PrintTo(const GraderCase& c, std::ostream* os) { *os << c.name; }

class GraderProgram : public ::testing::TestWithParam<GraderCase> {};

TEST_P(GraderProgram, ScoreAndErrorText)
{
    const GraderCase& c = GetParam();
    OperationPaper paper;
    // An empty file name leaves the program folder without the grader, which is how the
    // missing-program and absolute-name rows end up uncallable.
    if (*c.file)
        OperationPaper::writeFile(paper.programDir + u'/' + QString::fromUtf8(c.file), c.content);
    // Only script contents get the owner-execute bit; other contents are written as plain data
    // files.
    if (c.content.startsWith("#!")) {
        const QString path = paper.programDir + u'/' + QString::fromUtf8(c.file);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    }

    // Every row grades the same convention, "#Bcheck|a", and the other runPart arguments take
    // their defaults.
    const PartResult r = paper.runPart(QStringLiteral("#Bcheck|a"), QString::fromUtf8(c.program));

    EXPECT_FLOAT_EQ(r.score, c.score);
    if (c.startOnly) {
        EXPECT_TRUE(r.message.startsWith(c.message)) << r.message.toStdString();
    } else {
        EXPECT_EQ(r.message, c.message);
    }
    // The grader state keeps the same score the part reports, including 0 for every row that could
    // not run.
    EXPECT_EQ(paper.grader.state().GraderScore, c.score);
    if (!c.logPart.isEmpty()) {
        EXPECT_TRUE(paper.logHas(c.logPart)) << paper.logLines().join('\n').toStdString();
    }
    // Result files are gone once read.
    EXPECT_FALSE(QFile::exists(paper.programDir + "/score.dat"));
    EXPECT_FALSE(QFile::exists(paper.programDir + "/err.dat"));
    // A score written into the student folder, as in ScoreInTheStudentFolder, must also be deleted
    // after it is read.
    EXPECT_FALSE(QFile::exists(paper.ksPath + "/score.dat"));
    // Each run records the hand-in date 2026/3/5 in the ping log, even when the grader could not
    // be called.
    EXPECT_TRUE(paper.pingLog().contains("GRADIX获得的考生交卷时间为2026/3/5"));
}

INSTANTIATE_TEST_SUITE_P(Graders, GraderProgram, ::testing::ValuesIn(kGraders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExternalGrader, AccessGraderWithoutPluginNamesTheMissingLibrary)
{
    OperationPaper paper;
    // A name containing "accessping" in any letter case is routed to the plug-in. The message then
    // names the missing library, and no external program is called.
    const PartResult r = paper.runPart(QStringLiteral("conv"), QStringLiteral("xx_ACCESSPING_yy"));
    EXPECT_TRUE(r.message.contains("libaccessping.so")) << r.message.toStdString();
    EXPECT_TRUE(paper.calls().isEmpty());
}

TEST(ExternalGrader, WindowsProgramRunsThroughTheInstalledLauncher)
{
    OperationPaper paper;
    // A launcher that records what it was asked to run and scores for the program.
    const QString launcher = paper.dir.path() + "/launcher";
    // The launcher gets the program path as $1 and the argument text as $2. It writes both into
    // launched.txt beside the program and leaves a score of 6 there.
    OperationPaper::writeFile(
        launcher,
        "#!/bin/sh\nprintf '%s|%s\\n' \"$1\" \"$2\" > \"$(dirname \"$1\")/launched.txt\"\n"
        "printf '6\\r\\n' > \"$(dirname \"$1\")/score.dat\"\n");
    QFile::setPermissions(launcher, QFile::permissions(launcher) | QFile::ExeOwner);
    // Naming the launcher in nvscore.ini's [Grading] section is what lets a non-script program
    // run; without it the part fails as in the WindowsProgramWithoutLauncher row.
    paper.writeFile(paper.programDir + "/nvscore.ini",
                    "[Grading]\nWindowsLauncher=" + launcher.toUtf8() + "\n");
    // The file on disk is "WinPing.exe" while the part asks for "winping.exe"; the launcher must
    // be given the name as found on disk.
    OperationPaper::writeFile(paper.programDir + "/WinPing.exe", "MZ\x90");

    const PartResult r = paper.runPart(QStringLiteral("md A"), QStringLiteral("winping.exe"));

    EXPECT_FLOAT_EQ(r.score, 6);
    // The single argument is the student folder field, the convention and the full marks, joined
    // by grave accents.
    EXPECT_EQ(readLines(paper.programDir + "/launched.txt"),
              QStringList{paper.programDir + "/WinPing.exe|" + paper.ksField() + "`md A`10"});
}

TEST(ExternalGrader, OneArgumentTextOfGraveAccentFields)
{
    OperationPaper paper;
    paper.addScoringGrader("wordping.exe", "4");
    // The space inside "a b" stays inside one field, because fields are split only on grave
    // accents.
    paper.runPart(QStringLiteral("#Bcheck|a b"), QStringLiteral("wordping.exe"), 6, 1, 10);
    ASSERT_EQ(paper.calls().size(), 1);
    EXPECT_EQ(graderFields(paper.calls()[0]), (QStringList{paper.ksField(), "#Bcheck|a b", "10"}));
    // This log line has the form 0,"program--->argument text".
    EXPECT_TRUE(paper.logLines().contains("0,\"wordping.exe--->" + paper.calls()[0] + "\""));
}

TEST(ExternalGrader, WindowsOperationsAlsoGetTheReferenceAndHandInDates)
{
    OperationPaper paper;
    paper.addScoringGrader("winping", "4");
    paper.grader.state().RefDate = QDate(2025, 12, 1);
    paper.runPart(QStringLiteral("md A"), QStringLiteral("winping"), 4, 1, 5);
    ASSERT_EQ(paper.calls().size(), 1);
    // For "winping" the fields gain a reference date and a hand-in date after the full marks, each
    // written as year/month/day without zero padding.
    EXPECT_EQ(graderFields(paper.calls()[0]),
              (QStringList{paper.ksField(), "md A", "5", "2025/12/1", "2026/3/5"}));
    // This log line carries the argument text without the program-name prefix.
    EXPECT_TRUE(paper.logLines().contains("0,\"" + paper.calls()[0] + "\""));
}

TEST(ExternalGrader, OutlookConventionIsGradedOnACopyInUseOutlook)
{
    OperationPaper paper;
    OperationPaper::writeFile(paper.ksPath + "/outlook12.mdb", "mail store");
    // The grader takes the text before the first grave accent, turns backslashes into slashes and
    // writes its score there. The score is therefore found only if that field points into
    // UseOutlook.
    paper.addGrader("outping.exe",
                    "a=$(printf '%s' \"${1%%\\`*}\" | tr '\\\\' '/')\n"
                    "printf '2\\r\\n' > \"$a/score.dat\"\n");
    const PartResult r = paper.runPart(QStringLiteral("check outlook.mdb inbox"),
                                       QStringLiteral("outping.exe"), 9, 12, 10);
    EXPECT_FLOAT_EQ(r.score, 2);
    // outlook12.mdb from the student folder must be copied as UseOutlook/outlook.mdb before the
    // grader runs.
    EXPECT_EQ(readBytes(paper.ksPath + "/UseOutlook/outlook.mdb"), "mail store");
    ASSERT_EQ(paper.calls().size(), 1);
    EXPECT_EQ(graderFields(paper.calls()[0]).first(), paper.ksField() + "UseOutlook");
}

TEST(ExternalGrader, PowerPointGraderRunsWithTheWaitWindowRemovedAndOfficeClosed)
{
    OperationPaper paper;
    // An office window left open must be ended before the PowerPoint grader runs.
    paper.windows.open = {"libreoffice-impress"};
    paper.addScoringGrader("PowerPointPing.exe", "3");
    const PartResult r =
        paper.runPart(QStringLiteral("slide 1"), QStringLiteral("PowerPointPing.exe"));
    EXPECT_FLOAT_EQ(r.score, 3);
    EXPECT_EQ(paper.windows.ended, QStringList{"libreoffice-impress"});
    // The wait window is hidden at some point during the run and shown again as the very last
    // progress event.
    const qsizetype hide = paper.progress.events.indexOf("hide");
    ASSERT_GE(hide, 0);
    EXPECT_EQ(paper.progress.events.last(), "show");
}

TEST(ExternalGrader, WaitCaptionNamesTheType)
{
    OperationPaper paper;
    paper.addScoringGrader("p", "1");
    // "Word操作题" already ends in 操作题 and is used as given, while "Excel" gets 操作题 appended, so the
    // caption never doubles the word.
    paper.grader.runPartGrader(paper.ctx, "c", "p", 6, "Word操作题", 1, 1, 1, 10);
    paper.grader.runPartGrader(paper.ctx, "c", "p", 6, "Excel", 1, 1, 1, 10);
    EXPECT_TRUE(paper.progress.events.contains("message:正在处理Word操作题……"));
    EXPECT_TRUE(paper.progress.events.contains("message:正在处理Excel操作题……"));
}

TEST(ExternalGrader, FullMarksAreThePartsShare)
{
    OperationPaper paper;
    paper.addScoringGrader("p", "1");
    // The last three arguments 2, 5 and 10 give full marks of 10 × 2 / 5 = 4, and the grader
    // receives "4" as its third field.
    paper.grader.runPartGrader(paper.ctx, "c", "p", 6, "Word", 1, 2, 5, 10);
    EXPECT_FLOAT_EQ(paper.grader.state().GraderFullMarks, 4);
    EXPECT_EQ(graderFields(paper.calls().value(0)).value(2), "4");
}

TEST(ExternalGrader, ScoresAddToTheRunningScoreBeforeRounding)
{
    OperationPaper paper;
    paper.addScoringGrader("p", "2.5");
    paper.runPart("c", "p");
    paper.runPart("c", "p");
    // Each 2.5 adds unrounded, so the ledger holds 5. Adding the rounded part scores of 3 would
    // give 6.
    EXPECT_FLOAT_EQ(paper.ctx.ledger.RunningGotScore, 5);
}

} // namespace
} // namespace nv::test
