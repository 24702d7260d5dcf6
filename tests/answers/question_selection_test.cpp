/*
 * Tests QuestionSelection against a small analysis paper held in a temporary database. makePaper
 * creates tbl_analysispaper with three question/type rows. Each case builds a QuestionSelection on
 * that database with a question list, asks GetTypeQuestions for the case's type, and passes the
 * result straight into IsInQuestionList. The table covers an empty list, a type with one question,
 * a type with several questions and a type with none. The last test shows that repeating the same
 * IsInQuestionList call can give a different answer from the first.
 */
#include "answers/question_selection.h"

#include "platform/database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv {
namespace {

// A paper with type 3: question 10; type 4: questions 20 and 21; type 2: none.
std::unique_ptr<Database> makePaper(const QTemporaryDir& dir)
{
    // The database file lives inside the QTemporaryDir, so the caller must keep dir alive while
    // the returned database is in use. The tests declare dir before db, so db is destroyed first.
    auto db = Database::create(dir.path() + QStringLiteral("/analysis.mdb"));
    db->execute(
        QStringLiteral("create table tbl_analysispaper (I_QuestionNo integer, I_TypeID integer)"));
    // Each pair is (question, type), in the same order as the columns I_QuestionNo and I_TypeID.
    // Type 4 therefore gets two rows and type 2 gets none.
    for (const auto& [question, type] : {std::pair{10, 3}, {20, 4}, {21, 4}})
        db->execute(QStringLiteral("insert into tbl_analysispaper values (?, ?)"),
                    {question, type});
    return db;
}

struct SelectionCase {
    const char* name;
    QList<int16_t> questionList;
    int16_t typeId;
    int16_t questionNo; // 0: the type as a whole
    bool admitted;
};

void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class QuestionSelectionTest : public testing::TestWithParam<SelectionCase> {};

TEST_P(QuestionSelectionTest, AdmitsWhatTheListNames)
{
    const SelectionCase& c = GetParam();
    QTemporaryDir dir;
    const auto db = makePaper(dir);
    QuestionSelection selection(*db, c.questionList);
    // The cases never set single directly. It is always whatever GetTypeQuestions returns for the
    // type, fed back unchanged.
    const int16_t single = selection.GetTypeQuestions(c.typeId);
    EXPECT_EQ(selection.IsInQuestionList(single, c.typeId, c.questionNo), c.admitted);
}

// Worked case: TypeOfSeveralAsAWhole lists only 21, and type 4 holds 20 and 21, so asking for the
// whole type (questionNo 0) is admitted while OtherRowOfSeveral (question 20) is not. For type 2,
// which has no rows, the type id itself must be in the list.
INSTANTIATE_TEST_SUITE_P(
    Table, QuestionSelectionTest,
    testing::Values(SelectionCase{"EmptyListAdmitsAll", {}, 4, 20, true},
                    SelectionCase{"OnlyQuestionOfTypeListed", {10}, 3, 0, true},
                    SelectionCase{"OnlyQuestionOfTypeNotListed", {20}, 3, 0, false},
                    SelectionCase{"RowOfSeveralListed", {5, 21}, 4, 21, true},
                    SelectionCase{"OtherRowOfSeveral", {21}, 4, 20, false},
                    SelectionCase{"TypeOfSeveralAsAWhole", {21}, 4, 0, true},
                    SelectionCase{"WholeNumbersOnly", {1}, 4, 0, false},
                    SelectionCase{"TypeWithoutQuestionsByTypeId", {2}, 2, 0, true},
                    SelectionCase{"TypeWithoutQuestionsNotListed", {5}, 2, 0, false}),
    [](const testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

TEST(QuestionSelection, TheTypeQuestionsServeOneCheckOnly)
{
    QTemporaryDir dir;
    const auto db = makePaper(dir);
    QuestionSelection selection(*db, {21});
    // A type with two questions gives 0 here, so the checks below rely only on the type id and the
    // question number.
    EXPECT_EQ(selection.GetTypeQuestions(4), 0);
    EXPECT_TRUE(selection.IsInQuestionList(0, 4, 21));
    // Without the kept text question 21 is compared with the type id 4.
    EXPECT_FALSE(selection.IsInQuestionList(0, 4, 21));
}

} // namespace
} // namespace nv
