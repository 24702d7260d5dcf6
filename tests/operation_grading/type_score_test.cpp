// The questions of an operation type graded through their grader programs: the full marks each
// part receives, the scores and error texts stored, the question list, the recycle-bin flag and
// the Office windows closed at the end. Each case runs on a plain and an enciphered paper.
#include "data/schema.h"
#include "grading/type_dispatch.h"
#include "operation_grading/ping_info.h"
#include "operation_paper.h"

namespace nv::test {
namespace {

// Flag graders: "wp" scores 3.5 (stored 4), "ep" 5.2 (stored 5); the type's own grader "tp" 7.
void addGraders(OperationPaper& paper)
{
    paper.addScoringGrader("wp", "3.5");
    paper.addScoringGrader("ep", "5.2");
    paper.addScoringGrader("tp", "7");
    // PingInfo pairs a flag letter with a grader name, so "[*W$n*]" parts run "wp" and "[*E$n*]"
    // parts run "ep"; a convention without flags goes whole to the type's grader "tp".
    paper.ctx.PingInfo = {{"W", "wp"}, {"E", "ep"}};
}

struct PartsCase {
    const char* name;
    QString convention;
    QString fullMarks;
    QStringList handedFullMarks; // what each grader run received, in order
    QString stored;
};

// Part totals are scaled to the question's full marks: 4 and 6 of 20 gives a factor of 20/10 = 2,
// so 8 and 12; 2 and 3 of 10 gives 10/5 = 2, so 4 and 6. Either way the stored 9 is 4 + 5, the
// rounded 3.5 and 5.2. In the last row only W runs and is handed all 20, so its 3.5 is stored as
// 4.
const PartsCase kParts[] = {
    {"WholeConventionToTheTypesGrader", "#Bcheck|a", "10", {"10"}, "7"},
    {"FlagsFourAndSixOfTwenty", "[*W$4*]\r\nconvW\r\n[*E$6*]\r\nconvE", "20", {"8", "12"}, "9"},
    {"PartTotalsTwoAndThreeOfTen", "[*W$2*]\r\nconvW\r\n[*E$3*]\r\nconvE", "10", {"4", "6"}, "9"},
    {"PieceOfFiveCharactersSkipped", "[*W$4*]\r\nconvW\r\n[*E$6*]", "20", {"20"}, "4"},
};

void PrintTo(const PartsCase& c, std::ostream* os) { *os << c.name; }

class FlaggedParts : public ::testing::TestWithParam<std::tuple<bool, PartsCase>> {};

TEST_P(FlaggedParts, FullMarksHandedAndScoreStored)
{
    // Each case runs twice, with `cipher` false and true.
    const auto& [cipher, c] = GetParam();
    OperationPaper paper(cipher);
    addGraders(paper);
    paper.addQuestion(1, 6, c.fullMarks, c.convention, std::nullopt);

    paper.grader.gradeType(paper.ctx, 6, "tp", "Word操作题");

    QStringList handed;
    // Calls are appended to calls.txt in run order; field 2 of each grave-accent-separated
    // argument text is the full marks that run was handed.
    for (const QString& call : paper.calls())
        handed << graderFields(call).value(2);
    EXPECT_EQ(handed, c.handedFullMarks);
    EXPECT_EQ(paper.storedScore(1), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Conventions, FlaggedParts,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kParts)),
                         [](const auto& info) {
                             // The prefix keeps the plain and the enciphered instance of one case
                             // apart in the test names.
                             return std::string(std::get<0>(info.param) ? "Enciphered" : "Plain")
                                 + std::get<1>(info.param).name;
                         });

TEST(TypeScore, PartConventionsGoToTheirFlagsGraders)
{
    OperationPaper paper;
    addGraders(paper);
    paper.addQuestion(1, 6, "20", QStringLiteral("[*W$4*]\r\nconvW\r\n[*E$6*]\r\nconvE"),
                      std::nullopt);
    paper.grader.gradeType(paper.ctx, 6, "tp", "Word操作题");
    const QStringList calls = paper.calls();
    ASSERT_EQ(calls.size(), 2);
    // Field 1 is the part's own convention text, without its flag line.
    EXPECT_EQ(graderFields(calls[0]).value(1), "convW");
    EXPECT_EQ(graderFields(calls[1]).value(1), "convE");
}

TEST(TypeScore, QuestionListGradesOnlyItsQuestions)
{
    OperationPaper paper;
    addGraders(paper);
    for (int no : {3, 5, 7})
        paper.addQuestion(no, 6, "10", QStringLiteral("#Bcheck|a"), std::nullopt);
    // Only questions 3 and 7 are graded: question 5 keeps the score "0" and the grader runs just
    // twice.
    paper.ctx.QuestionList = {3, 7};

    paper.grader.gradeType(paper.ctx, 6, "tp", "Word操作题");

    EXPECT_EQ(paper.storedScore(3), "7");
    EXPECT_EQ(paper.storedScore(5), "0");
    EXPECT_EQ(paper.storedScore(7), "7");
    EXPECT_EQ(paper.calls().size(), 2);
}

TEST(TypeScore, RecycledRaisesTheFlagEvenOutsideTheQuestionList)
{
    OperationPaper paper;
    addGraders(paper);
    // A convention naming RECYCLED raises ClearRecycleBin even though question 5 is outside the
    // question list, and no grader runs for it.
    paper.addQuestion(5, 6, "10", QStringLiteral("del a.txt to RECYCLED"), std::nullopt);
    paper.ctx.QuestionList = {3, 7};
    paper.grader.gradeType(paper.ctx, 6, "tp", "Windows");
    EXPECT_TRUE(paper.ctx.ledger.ClearRecycleBin);
    EXPECT_TRUE(paper.calls().isEmpty());
}

TEST(TypeScore, TypeWithoutRowsOnlyClosesTheOfficeWindows)
{
    OperationPaper paper;
    addGraders(paper);
    // With no question rows, no grader runs, but the window step still searches the Office classes
    // from writer to impress and ends the owner of the open calc window; the progress sink gets a
    // single empty message and is never shown.
    paper.windows.open = {"libreoffice-calc"};
    paper.grader.gradeType(paper.ctx, 6, "tp", "Word操作题");
    EXPECT_TRUE(paper.calls().isEmpty());
    EXPECT_EQ(paper.windows.ended, QStringList{"libreoffice-calc"});
    EXPECT_EQ(paper.windows.searched.first(), "libreoffice-writer");
    EXPECT_EQ(paper.windows.searched.last(), "libreoffice-impress");
    EXPECT_EQ(paper.progress.events, QStringList{"message:"});
}

TEST(TypeScore, OfficeWindowClassesComeFromTheSettings)
{
    // This settings text has no [Grading] section; WordClass replaces the writer class, so the
    // window of class "my-writer" is the one ended.
    OperationPaper paper(false, "[Office]\nWordClass=my-writer\n");
    paper.windows.open = {"my-writer"};
    paper.grader.gradeType(paper.ctx, 6, "tp", "Word操作题");
    EXPECT_EQ(paper.windows.ended, QStringList{"my-writer"});
}

TEST(TypeScore, NullConventionStoresZeroAndABlankError)
{
    OperationPaper paper;
    addGraders(paper);
    paper.addQuestion(1, 6, "10", std::nullopt, std::nullopt);
    paper.grader.gradeType(paper.ctx, 6, "tp", "Word操作题");
    EXPECT_EQ(paper.storedScore(1), "0");
    // A null convention stores "0" and a single space as the error, and no grader is started.
    EXPECT_EQ(paper.storedError(1).toString(), " ");
    EXPECT_TRUE(paper.calls().isEmpty());
}

TEST(TypeScore, GraderErrorIsStoredWithTheQuestion)
{
    OperationPaper paper;
    paper.addQuestion(1, 6, "10", QStringLiteral("#Bcheck|a"), std::nullopt);
    // No file of this name exists in the program folder, so the question scores 0 and its error
    // names the program that could not be called.
    paper.grader.gradeType(paper.ctx, 6, "nosuch.exe", "Word操作题");
    EXPECT_EQ(paper.storedScore(1), "0");
    EXPECT_EQ(paper.storedError(1).toString(), "*错误：无法调用nosuch.exe评分程序！");
}

TEST(TypeScore, ReferenceDateComesFromTheQuestion)
{
    OperationPaper paper;
    addGraders(paper);
    paper.addQuestion(1, 4, "10", QStringLiteral("md A"), std::nullopt);
    // d_currentdate is set on every row; fields 3 and 4 carry the reference date and the fake
    // clock's day as year/month/day without leading zeros, e.g. 2025-09-01 becomes "2025/9/1".
    paper.analysis->execute("update tbl_AnalysisPaper set d_currentdate='2025-09-01 00:00:00'");
    paper.grader.gradeType(paper.ctx, 4, "tp", "Windows");
    ASSERT_EQ(paper.calls().size(), 1);
    EXPECT_EQ(graderFields(paper.calls()[0]).mid(3), (QStringList{"2025/9/1", "2026/3/5"}));
    EXPECT_EQ(paper.grader.state().RefDate, QDate(2025, 9, 1));
}

TEST(TypeScore, UnreadablePaperIsLoggedWithTheType)
{
    OperationPaper paper;
    // Dropping the table makes the read fail; the log line must name PingTypeScore and the type
    // number 6.
    paper.analysis->execute("drop table tbl_AnalysisPaper");
    paper.grader.gradeType(paper.ctx, 6, "tp", "Word操作题");
    EXPECT_TRUE(paper.logHas("错误来自PingTypeScore  "))
        << paper.logLines().join('\n').toStdString();
    EXPECT_TRUE(paper.logHas("   试题类型序号6"));
}

TEST(TypeScore, TypeDispatchHandsOperationTypesWithTheirGraderProgram)
{
    OperationPaper paper;
    addGraders(paper);
    paper.analysis->execute("insert into tbl_QuestionType values (6, 'Word操作题', 'tp')");
    paper.addQuestion(1, 6, "10", QStringLiteral("#Bcheck|a"), std::nullopt);
    // GradeAllTypes finds type 6 through tbl_QuestionType, whose third column names the grader
    // "tp", and the progress message names the type.
    GradeAllTypes(paper.ctx, {});
    EXPECT_EQ(paper.storedScore(1), "7");
    EXPECT_TRUE(paper.progress.events.contains("message:正在处理Word操作题……"));
}

// The pass reads the grader table itself, before its first operation type: flag parts find their
// grader programs in gradix.mdb.
TEST(TypeScore, TypeDispatchReadsTheGraderTableBeforeTheFirstOperationType)
{
    OperationPaper paper;
    paper.addScoringGrader("wp", "3.5");
    paper.addScoringGrader("ep", "5.2");
    paper.addScoringGrader("tp", "7");
    {
        auto gradix = Database::create(paper.programDir + "/gradix.mdb");
        createSchema(*gradix, SchemaKind::Gradix);
        // ctx.PingInfo is left empty here, so the stored 9 (4 + 5) shows the pass itself loaded W
        // and E from gradix.mdb.
        gradix->execute("insert into tbl_pinginfo values ('W', 'wp'), ('E', 'ep')");
    }
    paper.analysis->execute("insert into tbl_QuestionType values (6, 'Word操作题', 'tp')");
    paper.addQuestion(1, 6, "20", QStringLiteral("[*W$4*]\r\nconvW\r\n[*E$6*]\r\nconvE"),
                      std::nullopt);
    GradeAllTypes(paper.ctx, {});
    EXPECT_EQ(paper.storedScore(1), "9");
}

TEST(PingInfo, LoadedFromGradixInTheProgramFolder)
{
    OperationPaper paper;
    {
        auto gradix = Database::create(paper.programDir + "/gradix.mdb");
        createSchema(*gradix, SchemaKind::Gradix);
        gradix->execute("insert into tbl_pinginfo values ('W', 'wordping.exe')");
        // A row with a NULL flag is kept, with an empty flag; after gradix.mdb is removed, a
        // reload leaves PingInfo empty.
        gradix->execute("insert into tbl_pinginfo values (NULL, 'x.exe')");
    }
    paper.grader.loadPingInfo(paper.ctx);
    ASSERT_EQ(paper.ctx.PingInfo.size(), 2);
    EXPECT_EQ(paper.ctx.PingInfo[0].PingFlag, "W");
    EXPECT_EQ(paper.ctx.PingInfo[0].PingExe, "wordping.exe");
    EXPECT_EQ(paper.ctx.PingInfo[1].PingFlag, "");

    QFile::remove(paper.programDir + "/gradix.mdb");
    paper.grader.loadPingInfo(paper.ctx);
    EXPECT_TRUE(paper.ctx.PingInfo.isEmpty());
}

} // namespace
} // namespace nv::test
