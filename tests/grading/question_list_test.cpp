// The question list of the report: cells, display forms and colours of each row, the kind names
// of the exam grades, and the layout of an empty list.
#include "grading/question_list_model.h"
#include "grading_pass_paper.h"

namespace nv::test {
namespace {

// Default report query: paper rows joined to account rows on question number, sorted by type and
// then by question number. RowsFollowTheQueryAndSumTheMarks depends on this order to expect
// questions 1 and 3 (type 1) before question 8 (type 6).
const QString kQuery =
    QStringLiteral("Select TA.*,TC.I_Distin From Tbl_AnalysisPaper TA,Tbl_Account TC "
                   "Where TA.I_QuestionNo=TC.I_QuestionNO   Order By TA.I_TypeID, TA.I_QuestionNO");

// Holds the list together with the sums the fill writes into it, so one Fill call gives a test
// both. It is returned through unique_ptr so a test can write Fill(...)->list inline.
struct Filled {
    QuestionListModel list;
    ReportSums sums;
};

// Sets up the grid for the query first and then fills it from the paper's analysis database. The
// fill is passed the paper file path, the grade, the edition, the sums and the run's logs. Grade 0
// and an empty edition are the defaults most tests use.
std::unique_ptr<Filled> Fill(PassPaper& paper, const QString& query = kQuery, int32_t grade = 0,
                             const QString& edition = {})
{
    auto f = std::make_unique<Filled>();
    auto rows = SetupReportGrid(f->list, *paper.analysis, query);
    FillReportGrid(f->list, *paper.analysis, query, {paper.pfPath, grade, edition}, f->sums,
                   paper.run.logs);
    return f;
}

// One question's stored values and the row the list should show for it. A std::nullopt answer is
// handed to PassPaper::add as "no value", and ChoiceNoAnswer shows that it gives an empty student
// cell.
struct RowCase {
    const char* name;
    int typeId;
    QString style;
    QString fullMark;
    QString obtained;
    std::optional<QString> standard, student;
    QStringList cells; // columns 1 to 7 of the row
    // Expected listcolour value for the whole row.
    int colour;
};

// Choice and true/false answers are stored in another form than the one shown, and each case gives
// both. Fill-in answers show "#" as "或" and "@" as "与". Windows and Word answers are never shown.
// A stored full mark of "12.50" shows as "12.5". A row is red when the obtained mark is below the
// full mark (0 of 2) or above it (13 of 12), and dark blue when the two are equal.
const RowCase kRows[] = {
    {"ChoiceLetters",
     1,
     "选择题",
     "2",
     "0",
     "5",
     "1",
     {"1", "2", "1", "0", "选择题", "AC", "A"},
     listcolour::Red},
    {"ChoiceNoAnswer",
     11,
     "多选题",
     "2",
     "0",
     "6",
     std::nullopt,
     {"1", "2", "1", "0", "多选题", "BC", ""},
     listcolour::Red},
    {"TrueFalseWords",
     27,
     "是非题",
     "1",
     "0",
     "-1",
     "0",
     {"1", "1", "1", "0", "是非题", "对", "错"},
     listcolour::Red},
    {"FillInBlanks",
     26,
     "填空题",
     "3",
     "3",
     "a#b@c",
     "a@c",
     {"1", "3", "1", "3", "填空题", "a 或 b 与 c", "a 与 c"},
     listcolour::DarkBlue},
    {"WindowsOperationNoAnswers",
     4,
     "Windows操作",
     "10",
     "10",
     "md #\\A 10",
     "x",
     {"1", "10", "1", "10", "Windows操作", "", ""},
     listcolour::DarkBlue},
    {"HalfMarkShown",
     6,
     "Word操作题",
     "12.50",
     "12.5",
     "c",
     std::nullopt,
     {"1", "12.5", "1", "12.5", "Word操作题", "", ""},
     listcolour::DarkBlue},
    {"HigherThanFullIsRed",
     6,
     "Word操作题",
     "12",
     "13",
     "c",
     std::nullopt,
     {"1", "12", "1", "13", "Word操作题", "", ""},
     listcolour::Red},
};

// Runs every RowCase twice, once on an enciphered paper and once on a plain one, and both runs
// expect the same cells.
class ListRow : public ::testing::TestWithParam<std::tuple<bool, RowCase>> {};

TEST_P(ListRow, CellsAndColour)
{
    const auto& [cipher, c] = GetParam();
    PassPaper paper(cipher);
    paper.addType(c.typeId, c.style);
    // Question 9 at level 1, so the expected ShownNo and Level cells are both "1".
    paper.add(9, c.typeId, 1, c.fullMark, c.standard, c.student, c.obtained);

    auto f = Fill(paper);
    // Rows 0 and 1 are the list's header rows, and row 1 holds the column titles. That leaves row
    // 2 as the only question row.
    ASSERT_EQ(f->list.rows(), 3);
    QStringList cells;
    // Reads ShownNo through StudentAnswer, which are the columns 1 to 7 that RowCase::cells lists.
    for (int col = listcol::ShownNo; col <= listcol::StudentAnswer; ++col)
        cells << f->list.text(2, col);
    EXPECT_EQ(cells, c.cells);
    EXPECT_EQ(f->list.text(2, listcol::QuestionNo), "9");
    EXPECT_EQ(f->list.text(2, listcol::RecNo), "109");
    EXPECT_EQ(f->list.rowColour(2), c.colour);
}

INSTANTIATE_TEST_SUITE_P(Rows, ListRow,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kRows)),
                         [](const auto& info) {
                             // Test names join "Enciphered" or "Plain" with the case name, for
                             // example "EncipheredChoiceLetters".
                             return std::string(std::get<0>(info.param) ? "Enciphered" : "Plain")
                                 + std::get<1>(info.param).name;
                         });

TEST(QuestionList, RowsFollowTheQueryAndSumTheMarks)
{
    // The questions are added out of order (8, 3, 1) so the test can show that the rows follow the
    // query and not the insertion order.
    PassPaper paper;
    paper.addType(1, QStringLiteral("选择题"));
    paper.addType(6, QStringLiteral("Word操作题"));
    paper.add(8, 6, 2, QStringLiteral("10"), QStringLiteral("c"), std::nullopt,
              QStringLiteral("4"));
    paper.add(3, 1, 1, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1"),
              QStringLiteral("2"));
    paper.add(1, 1, 1, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2"),
              QStringLiteral("0"));

    auto f = Fill(paper);
    // Two header rows plus three question rows.
    ASSERT_EQ(f->list.rows(), 5);
    EXPECT_EQ(f->list.text(1, 0), "题号");
    EXPECT_EQ(f->list.text(1, 4), "考生得分");
    QStringList order, shown, levels;
    for (int r = 2; r < 5; ++r) {
        order << f->list.text(r, listcol::QuestionNo);
        shown << f->list.text(r, listcol::ShownNo);
        levels << f->list.text(r, listcol::Level);
    }
    // The query sorts by type first, so question 8 (type 6) comes last. ShownNo counts the rows 1,
    // 2, 3 and does not copy the question numbers.
    EXPECT_EQ(order, (QStringList{"1", "3", "8"}));
    EXPECT_EQ(shown, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(levels, (QStringList{"1", "1", "2"}));
    // Full marks 10 + 2 + 2 = 14, and obtained marks 4 + 2 + 0 = 6.
    EXPECT_EQ(f->sums.FullMarkSum, 14.0f);
    EXPECT_EQ(f->sums.GotScoreSum, 6.0f);
    const QStringList log = paper.logLines();
    // One "1117," log line is written per question, in row order.
    EXPECT_EQ(log.filter(QStringLiteral("1117,")),
              (QStringList{"1117,\"1\"", "1117,\"3\"", "1117,\"8\""}));
}

TEST(QuestionList, QueryWithoutRowsLeavesTheEmptyLayout)
{
    // The type exists but the paper has no question, so the query returns no row.
    PassPaper paper;
    paper.addType(1, QStringLiteral("选择题"));
    auto f = Fill(paper);
    // Even with no question, the two header rows and one blank row remain.
    EXPECT_EQ(f->list.rows(), 3);
    EXPECT_EQ(f->list.text(1, listcol::TypeName), "试题类型");
    for (int col = 0; col < listcol::Count; ++col)
        EXPECT_TRUE(f->list.text(2, col).isEmpty());
    // Columns 0, 3 and 8 are hidden in the empty layout, and column 1 stays visible.
    EXPECT_TRUE(f->list.columnHidden(0) && f->list.columnHidden(3) && f->list.columnHidden(8));
    EXPECT_FALSE(f->list.columnHidden(1));
}

TEST(QuestionList, GuangdongEditionShowsFillInAsOrdered)
{
    PassPaper paper;
    paper.addType(26, QStringLiteral("填空题"));
    paper.add(2, 26, 1, QStringLiteral("3"), QStringLiteral("a"), QStringLiteral("a"),
              QStringLiteral("3"));
    // With the "广东版" edition, fill-in type 26 is named "有序题". With no edition it keeps its style
    // name.
    EXPECT_EQ(Fill(paper, kQuery, 0, QStringLiteral("广东版"))->list.text(2, listcol::TypeName),
              "有序题");
    EXPECT_EQ(Fill(paper)->list.text(2, listcol::TypeName), "填空题");
}

TEST(QuestionList, UnreadableScoreLeavesItsCellEmpty)
{
    PassPaper paper;
    paper.addType(6, QStringLiteral("Word操作题"));
    paper.add(2, 6, 1, QStringLiteral("5"), QStringLiteral("c"), std::nullopt, QStringLiteral("x"));
    // Clears the score after add() so that the stored obtained mark is NULL.
    paper.analysis->execute(QStringLiteral("update tbl_AnalysisPaper set S_GetScore=NULL"));
    auto f = Fill(paper);
    EXPECT_EQ(f->list.text(2, listcol::FullMark), "5");
    // A NULL score leaves the cell empty, adds nothing to GotScoreSum and turns the row red, like
    // a score below the full mark.
    EXPECT_EQ(f->list.text(2, listcol::Obtained), "");
    EXPECT_EQ(f->list.text(2, listcol::TypeName), "Word操作题");
    EXPECT_EQ(f->sums.GotScoreSum, 0.0f);
    EXPECT_EQ(f->list.rowColour(2), listcolour::Red);
}

// Grade, type, level and style name of one question, with the kind name GetQuestionKindName should
// give. An empty kind means it names none.
struct KindCase {
    const char* name;
    int32_t grade;
    int typeId;
    int level;
    QString style;
    QString kind;
};

// The type is decided before the grade: choice types 1 and 11 are "选择题" even without a style, and
// fill-in type 26 is "填空题" even at grade 3, where other types become "程序设计". Grade 2 names kinds
// by level for both type 6 and type 44. Grade 0 names nothing. Any case not covered keeps its
// style.
const KindCase kKinds[] = {
    {"GradeZeroNamesNothing", 0, 44, 3, "C语言", ""},
    {"ChoiceIsChoice", 2, 11, 1, "多选题", "选择题"},
    {"SingleChoiceIsChoice", 1, 1, 1, "单选题", "选择题"},
    {"UnnamedChoiceIsChoice", 2, 11, 1, "", "选择题"},
    {"FillInIsFillIn", 3, 26, 1, "填空", "填空题"},
    {"GradeOneInternet", 1, 7, 1, "IE", "上网题"},
    {"GradeOneOtherKeepsStyle", 1, 6, 1, "Word操作题", "Word操作题"},
    {"GradeTwoLevelOne", 2, 6, 1, "Word", "基本操作"},
    {"GradeTwoLevelTwo", 2, 6, 2, "Word", "简单应用"},
    {"GradeTwoLevelThree", 2, 6, 3, "Word", "综合应用"},
    {"GradeTwoProgramFill", 2, 44, 1, "C语言", "程序填空"},
    {"GradeTwoProgramFix", 2, 44, 2, "C语言", "程序修改"},
    {"GradeTwoProgramDesign", 2, 44, 3, "C语言", "程序设计"},
    {"GradeTwoOtherLevelKeepsStyle", 2, 44, 4, "C语言", "C语言"},
    {"GradeThree", 3, 6, 1, "Word", "程序设计"},
    {"GradeFour", 4, 6, 2, "Word", "程序设计"},
    {"GradeFiveKeepsStyle", 5, 6, 2, "Word", "Word"},
};

class KindName : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindName, ForGradeTypeAndLevel)
{
    const KindCase& c = GetParam();
    PassPaper paper;
    paper.addType(c.typeId, c.style);
    paper.add(4, c.typeId, c.level, QStringLiteral("5"), QStringLiteral("c"), std::nullopt);
    EXPECT_EQ(GetQuestionKindName(*paper.analysis, c.grade, 4), c.kind);
    // Question 99 is not in the paper, so no kind is named at any grade.
    EXPECT_EQ(GetQuestionKindName(*paper.analysis, c.grade, 99), "");
    const QString shown = Fill(paper, kQuery, c.grade)->list.text(2, listcol::TypeName);
    // The list shows the kind name when there is one and falls back to the style otherwise.
    EXPECT_EQ(shown, c.kind.isEmpty() ? c.style : c.kind);
}

INSTANTIATE_TEST_SUITE_P(Grades, KindName, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv::test
