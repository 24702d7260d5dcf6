// Typing scores: the deduction and ratio formulas case by case, and the typing grader on small
// papers reading the result file the typing module leaves in the student folder.
#include "grading/graders.h"
#include "grading/typing_score.h"
#include "paper_fixture.h"
#include "platform/run_error.h"
#include "support/other_writer.h"
#include "support/program_folder.h"

#include <QFile>
#include <sys/stat.h>
#include <tuple>

namespace nv::test {
namespace {

// One formula case: the question type, the convention text, the typed count and the full mark. The
// expected score is a whole number.
struct TypingCase {
    const char* name;
    int typeId;
    QString convention;
    int typed;
    float fullMark;
    float expected;
};
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

const TypingCase kTypingCases[] = {
    // 100,500,10,1 with 480 typed: 20 missing, a whole number of steps.
    {"ExactChinese", 3, "100,500,10,1", 480, 20, 20},
    {"ExactEnglish", 2, "100,500,10,1", 480, 20, 20},
    {"ExactTyping", 12, "100,500,10,1", 480, 20, 20},
    // 475 typed: 25 missing, not a whole number of steps.
    {"PartStepChinese", 3, "100,500,10,1", 475, 20, 19}, // (100 - 25\10 - 1) * 0.2 = 19.4
    {"PartStepEnglish", 2, "100,500,10,1", 475, 20, 19}, // (100 - 25\10 - 1) * 0.2 = 19.4
    {"PartStepTyping", 12, "100,500,10,1", 475, 20, 19}, // (100 - 25\10) * 0.2 - 1 = 18.6
    // d = 2: English divides by c*d, Chinese scales the missing count first.
    {"DoubleStepEnglish", 2, "100,500,10,2", 475, 100, 97}, // 100 - 25\20 - 2
    {"DoubleStepChinese", 3, "100,500,10,2", 475, 100, 93}, // 100 - 50\10 - 2
    {"DoubleStepTyping", 12, "100,500,10,2", 475, 100, 93}, // 100 - 50\10, then - 2
    {"DoubleStepExact", 3, "100,500,10,2", 480, 100, 96},   // 100 - 40\10
    // Halves go to the even whole number: 98 * 25 / 100 = 24.5 -> 24; 99 * 50 / 100 = 49.5 -> 50.
    {"HalfToEvenDown", 3, "100,500,10,1", 480, 25, 24},
    {"HalfToEvenUp", 3, "100,500,10,1", 490, 50, 50},
    // R(25 * 0.5) = 12 (half to even), 12\13 = 0: (100 - 0 - 0.5) = 99.5 -> 100.
    {"ScaledCountRoundsToEven", 3, "100,500,13,0.5", 475, 100, 100},
    {"AllTyped", 3, "100,500,10,1", 500, 20, 20},
    {"NegativeIsZero", 3, "100,500,10,5", 2, 20, 0},
    {"OneCharacterIsZero", 3, "100,500,10,1", 1, 20, 0},
    {"NoCharacterIsZero", 2, "100,500,10,1", 0, 20, 0},
    // Pass ratio 0.8 of 500: 401 passes with int(0.802 * 20) + 1; 400 is not above the ratio.
    {"RatioAbove", 3, "100,500,10,1,0.8", 401, 20, 17},
    {"RatioEqual", 3, "100,500,10,1,0.8", 400, 20, 0},
    {"RatioCappedAtFullMark", 2, "100,500,10,1,0.8", 500, 20, 20},
    {"RatioZeroMeansDeduction", 3, "100,500,10,1,0", 475, 20, 19},
    {"OtherTypeIsZero", 4, "100,500,10,1", 480, 20, 0},
};

class TypingFormula : public ::testing::TestWithParam<TypingCase> {};

// Parses the convention first, so every formula case also proves its text is accepted.
TEST_P(TypingFormula, Score)
{
    const TypingCase& c = GetParam();
    const auto convention = ParseTypingConvention(c.convention);
    ASSERT_TRUE(convention.has_value());
    EXPECT_FLOAT_EQ(TypingScore(int16_t(c.typeId), *convention, int16_t(c.typed), c.fullMark),
                    c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypingFormula, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A convention that must be refused. error is 0 when parsing itself yields no value; otherwise it
// is the RunError number expected from parsing or scoring.
struct BadConvention {
    const char* name;
    QString convention;
    int typed;
    int error; // 0: fewer than four fields
};
void PrintTo(const BadConvention& c, std::ostream* os) { *os << c.name; }

// The errors are 13 for a field that is not a number, 6 for a length too large to hold and 11 for
// a zero divisor. The last case needs a shortfall (475 of 500) and type 2 to reach the division by
// c*d, here 10 * 0.01.
const BadConvention kBadConventions[] = {
    {"ThreeFields", "100,500,10", 480, 0},
    {"Empty", "", 480, 0},
    {"LengthNotANumber", "100,abc,10,1", 480, 13},
    {"ScaleNotANumber", "x,500,10,1", 480, 13},
    {"LengthTooLarge", "100,40000,10,1", 480, 6},
    {"StepZero", "100,500,0,1", 480, 11},
    {"ScaleZero", "0,500,10,1", 480, 11},
    {"EnglishStepTimesDeductionZero", "100,500,10,0.01", 475, 11},
};

class TypingConventionErrors : public ::testing::TestWithParam<BadConvention> {};

// Errors may come from the parse itself or only from scoring, so both calls sit inside one try. A
// case that gets through both without throwing fails explicitly.
TEST_P(TypingConventionErrors, Rejected)
{
    const BadConvention& c = GetParam();
    try {
        const auto convention = ParseTypingConvention(c.convention);
        if (c.error == 0) {
            EXPECT_FALSE(convention.has_value());
            return;
        }
        ASSERT_TRUE(convention.has_value());
        // Type 2 is used so the English c*d divisor is exercised.
        TypingScore(2, *convention, int16_t(c.typed), 20);
        ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TypingConventionErrors, ::testing::ValuesIn(kBadConventions),
                         [](const auto& info) { return std::string(info.param.name); });

// The grader on a paper: result files by type, the stored score, the log lines.
class TypingGrader : public ::testing::TestWithParam<bool> {};

TEST_P(TypingGrader, ScoresFromTheResultFileOfEachType)
{
    struct Row {
        int type;
        const char* file;
        QByteArray content;
        const char* expected;
    };
    const Row rows[] = {
        {2, "engl000.log", "475\r\n", "19"},  {3, "chin000.log", "480\r\n", "20"},
        {12, "type000.log", " 475 \n", "19"}, {3, "chin000.log", "\r\n480,500\r\n", "20"},
        {3, "chin000.log", "475 480", "19"},
    };
    for (const Row& r : rows) {
        // A fresh fixture per row keeps RunningGotScore equal to this row's score alone.
        PaperFixture paper(GetParam());
        paper.addQuestion(1, r.type, "20", "100,500,10,1", std::nullopt);
        paper.writeStudentFile(r.file, r.content);
        pingEtype(paper.ctx, int16_t(r.type));
        EXPECT_EQ(paper.storedScore(1), r.expected) << r.file;
        EXPECT_FLOAT_EQ(paper.ctx.ledger.RunningGotScore, QString(r.expected).toFloat());
        EXPECT_TRUE(paper.logLines().isEmpty());
    }
}

// A missing file, a count of 0 or 1, and an absent or empty convention all store 0 without
// logging. A three-field convention is handled differently (see
// ShortConventionIsLoggedAndKeepsTheScore).
TEST_P(TypingGrader, ZeroWithoutAUsableCount)
{
    struct Row {
        const char* name;
        std::optional<QByteArray> content;
        std::optional<QString> convention;
    };
    const Row rows[] = {
        {"missing file", std::nullopt, "100,500,10,1"},
        {"count 0", QByteArray("0\r\n"), "100,500,10,1"},
        {"count 1", QByteArray("1"), "100,500,10,1"},
        {"no convention", QByteArray("480"), std::nullopt},
        {"empty convention", QByteArray("480"), ""},
    };
    for (const Row& r : rows) {
        PaperFixture paper(GetParam());
        paper.addQuestion(1, 3, "20", r.convention, std::nullopt);
        if (r.content)
            paper.writeStudentFile("chin000.log", *r.content);
        pingEtype(paper.ctx, 3);
        EXPECT_EQ(paper.storedScore(1), "0") << r.name;
        EXPECT_TRUE(paper.logLines().isEmpty()) << r.name;
    }
}

// With ratio 0.8 of 500: 401 typed gives int(401 / 500 * 20) + 1 = int(16.04) + 1 = 17, while 400
// is not above the ratio and gives 0.
TEST_P(TypingGrader, RatioAtThePassLine)
{
    for (const auto& [typed, expected] : {std::pair{"401", "17"}, std::pair{"400", "0"}}) {
        PaperFixture paper(GetParam());
        paper.addQuestion(1, 3, "20", "100,500,10,1,0.8", std::nullopt);
        paper.writeStudentFile("chin000.log", typed);
        pingEtype(paper.ctx, 3);
        EXPECT_EQ(paper.storedScore(1), expected) << typed;
    }
}

// Unlike an empty convention, a non-empty one with too few fields logs code 9000 and leaves the
// earlier score "7" unchanged instead of storing 0.
TEST_P(TypingGrader, ShortConventionIsLoggedAndKeepsTheScore)
{
    PaperFixture paper(GetParam());
    paper.addQuestion(1, 3, "20", "100,500,10", std::nullopt, "7");
    paper.writeStudentFile("chin000.log", "480");
    pingEtype(paper.ctx, 3);
    EXPECT_EQ(paper.storedScore(1), "7");
    EXPECT_EQ(paper.logLines(), QStringList{QStringLiteral("9000,\"打字题评分约定不对!\"")});
}

// Each log line starts with the error number and the grader's name. Only that prefix is checked
// here; the detailed text is pinned by the next test. An empty result file is error 62.
TEST_P(TypingGrader, RunTimeErrorIsLoggedAndKeepsTheScore)
{
    struct Row {
        const char* name;
        QString convention;
        QByteArray content;
        QString log;
    };
    const Row rows[] = {
        {"field not a number", "100,abc,10,1", "480",
         "13,\"错误来自pingEtype类型不匹配 (字段 M_TopicAns, 第 1 题)\""},
        {"step zero", "100,500,0,1", "480", "11,\"错误来自pingEtype"},
        {"count not a number", "100,500,10,1", "many",
         "13,\"错误来自pingEtype类型不匹配 (文件 chin000.log, 第 1 题)\""},
        {"empty result file", "100,500,10,1", "", "62,\"错误来自pingEtype"},
    };
    for (const Row& r : rows) {
        PaperFixture paper(GetParam());
        paper.addQuestion(1, 3, "20", r.convention, std::nullopt, "7");
        paper.writeStudentFile("chin000.log", r.content);
        pingEtype(paper.ctx, 3);
        EXPECT_EQ(paper.storedScore(1), "7") << r.name;
        const QStringList lines = paper.logLines();
        ASSERT_EQ(lines.size(), 1) << r.name;
        EXPECT_TRUE(lines[0].startsWith(r.log)) << r.name << ": " << lines[0].toStdString();
    }
}

// A bad value names what it came from after the original text: the field or file, then the
// question.
TEST_P(TypingGrader, ErrorNamesTheFieldOrFileAndTheQuestion)
{
    struct Row {
        const char* name;
        QString convention;
        QByteArray content;
        QString fullMark;
        QString log;
    };
    // (the score cipher holds full marks up to 999.99 only: the overflow case is a plain paper's)
    const Row rows[] = {
        {"field not a number", "100,abc,10,1", "480", "20",
         "13,\"错误来自pingEtype类型不匹配 (字段 M_TopicAns, 第 6 题)\""},
        {"length overflows", "100,40000,10,1", "480", "20",
         "6,\"错误来自pingEtype溢出 (字段 M_TopicAns, 第 6 题)\""},
        {"count not a number", "100,500,10,1", "many", "20",
         "13,\"错误来自pingEtype类型不匹配 (文件 chin000.log, 第 6 题)\""},
        {"step zero", "100,500,0,1", "480", "20",
         "11,\"错误来自pingEtype除数为零 (字段 M_TopicAns, S_Score, 第 6 题)\""},
        {"full mark past any score (plain)", "100,500,10,1", "480", "99999",
         "6,\"错误来自pingEtype溢出 (字段 M_TopicAns, S_Score, 第 6 题)\""},
    };
    for (const Row& r : rows) {
        // Enciphered twins cannot hold the 99999 full mark, so rows marked (plain) run only on the
        // plain paper.
        if (GetParam() && QString::fromUtf8(r.name).endsWith(QStringLiteral("(plain)")))
            continue;
        PaperFixture paper(GetParam());
        paper.addQuestion(6, 3, r.fullMark, r.convention, std::nullopt, "7");
        paper.writeStudentFile("chin000.log", r.content);
        pingEtype(paper.ctx, 3);
        EXPECT_EQ(paper.storedScore(6), "7") << r.name;
        EXPECT_EQ(paper.logLines(), QStringList{r.log}) << r.name;
    }
}

// A result file the student folder holds but that is no plain small file is an unreadable one:
// the score stays, the log says which file and why, and nothing is read past the bound.
TEST_P(TypingGrader, ResultFileThatIsNoPlainSmallFileIsUnreadable)
{
    ProgramFolder program;
    program.writeIni("[Grading]\nMaxAnswerFileBytes=16\n");
    QTemporaryDir elsewhere;
    // A valid count outside the student folder, so the link case is refused for being a link, not
    // for bad content.
    const QString outside = elsewhere.path() + QStringLiteral("/480.txt");
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("480");
    }
    enum class Kind { LinkToDevice, LinkOutOfFolder, Fifo, PastTheBound };
    struct Row {
        const char* name;
        Kind kind;
        const char* reason;
    };
    const Row rows[] = {
        {"link to /dev/zero", Kind::LinkToDevice, "是符号链接"},
        {"link to a file outside", Kind::LinkOutOfFolder, "是符号链接"},
        {"FIFO", Kind::Fifo, "不是普通文件"},
        {"17 bytes over a bound of 16", Kind::PastTheBound, "超过 16 字节的上限"},
    };
    for (const Row& r : rows) {
        PaperFixture paper(GetParam());
        paper.addQuestion(1, 3, "20", "100,500,10,1", std::nullopt, "7");
        const QString file = paper.ksPath + QStringLiteral("/chin000.log");
        switch (r.kind) {
        case Kind::LinkToDevice:
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file));
            break;
        case Kind::LinkOutOfFolder:
            ASSERT_TRUE(QFile::link(outside, file));
            break;
        case Kind::Fifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
            break;
        case Kind::PastTheBound:
            // "480" plus 14 spaces is 17 bytes, one past the bound.
            paper.writeStudentFile("chin000.log", "480" + QByteArray(14, ' '));
            break;
        }
        pingEtype(paper.ctx, 3);
        EXPECT_EQ(paper.storedScore(1), "7") << r.name;
        const QStringList lines = paper.logLines();
        ASSERT_EQ(lines.size(), 1) << r.name;
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("75,\"错误来自pingEtype")))
            << r.name << ": " << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QStringLiteral("chin000.log")))
            << r.name << ": " << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(r.reason)))
            << r.name << ": " << lines[0].toStdString();
    }
    // At the bound the file is read as always.
    PaperFixture paper(GetParam());
    paper.addQuestion(1, 3, "20", "100,500,10,1", std::nullopt, "7");
    // "480" plus 13 spaces is exactly 16 bytes, which is still read and scores 20.
    paper.writeStudentFile("chin000.log", "480" + QByteArray(13, ' '));
    pingEtype(paper.ctx, 3);
    EXPECT_EQ(paper.storedScore(1), "20");
    EXPECT_TRUE(paper.logLines().isEmpty());
}

// The exam client or a second grader may hold analysis.mdb for a moment: the score still goes in.
TEST_P(TypingGrader, ScoreWaitsOutAnotherWriterOfTheGradingDatabase)
{
    // OtherWriter holds analysis.mdb and lets go only once the grader waits on it. The score must
    // still be stored with no log line, so the write waits rather than failing.
    PaperFixture paper(GetParam());
    paper.addQuestion(1, 3, "20", "100,500,10,1", std::nullopt, "7");
    paper.writeStudentFile("chin000.log", "480");
    OtherWriter other(paper.analysis->path());
    other.finishWhenWaitedFor(*paper.analysis);
    pingEtype(paper.ctx, 3);
    EXPECT_EQ(paper.storedScore(1), "20");
    EXPECT_TRUE(paper.logLines().isEmpty()) << paper.logLines().join(u'|').toStdString();
}

TEST_P(TypingGrader, TypeWithoutRowsWritesNothing)
{
    PaperFixture paper(GetParam());
    // The question is type 2 but the grading pass is for type 3. No row matches, so the earlier
    // score stays "7" and the ledger stays at 0.
    paper.addQuestion(1, 2, "20", "100,500,10,1", std::nullopt);
    paper.writeStudentFile("chin000.log", "480");
    pingEtype(paper.ctx, 3);
    EXPECT_EQ(paper.storedScore(1), "7");
    EXPECT_FLOAT_EQ(paper.ctx.ledger.RunningGotScore, 0);
    EXPECT_TRUE(paper.logLines().isEmpty());
}

TEST_P(TypingGrader, GradingTwiceGivesTheSameScore)
{
    PaperFixture paper(GetParam());
    paper.addQuestion(1, 3, "20", "100,500,10,1", std::nullopt);
    paper.writeStudentFile("chin000.log", "475");
    // Grading twice overwrites the stored 19 rather than adding to it, while the running ledger
    // adds both passes: 19 + 19 = 38.
    pingEtype(paper.ctx, 3);
    pingEtype(paper.ctx, 3);
    EXPECT_EQ(paper.storedScore(1), "19");
    EXPECT_FLOAT_EQ(paper.ctx.ledger.RunningGotScore, 38);
}

// Runs every TypingGrader test on both paper twins; cipherName turns the bool into the test name.
INSTANTIATE_TEST_SUITE_P(Twins, TypingGrader, ::testing::Bool(), cipherName);

} // namespace
} // namespace nv::test
