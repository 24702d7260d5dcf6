// CreateAnswer on small papers: the objective-answer statement and the question list, fill-in
// alternatives, the exam client's answers, the typing result files, Windows-operation answers
// with the reference date, the result packages, and the table deletions.
#include "answers/answer_scramble.h"
#include "create_answer_fixture.h"

#include "data/schema.h"
#include "platform/run_error.h"

namespace nv::test {
namespace {

// The log line is compared exactly, including the double space before "where". Types 1, 11, 26 and
// 27 get their standard answer copied.
const QString WholePaperStatement =
    QStringLiteral("update tbl_analysispaper set m_studentanswer=m_topicans  where (i_typeid=1 or "
                   "i_typeid=11 or i_typeid=26 "
                   "or i_typeid=27)");

// The exam client's database with one answer of the ticket for questions 1 and 5, and one of
// another student for question 1.
void writeClient(const QString& path, const QString& ticket)
{
    // The client's folder is created first. For example, ".../home/pf/client.mdb" gives
    // ".../home/pf".
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    const auto client = Database::create(path);
    createSchema(*client, SchemaKind::Client);
    for (const auto& [who, question] :
         {std::pair{ticket, 1}, {ticket, 5}, {QStringLiteral("other"), 1}})
        client->execute(QStringLiteral("insert into tbl_answer values (?, ?, 'old')"),
                        {who, question});
}

// Rows are sorted by student and then by question, giving "question=answer" strings. Ticket
// "4112…" sorts before "other", so the ticket's rows come first.
QStringList clientAnswers(const QString& path)
{
    QStringList found;
    const auto client = Database::open(path);
    const auto rows = client->openRecordset(
        QStringLiteral("select * from tbl_answer order by C_StudentID, I_QuestionNo"));
    for (; !rows->eof(); rows->moveNext())
        found << rows->text(QStringLiteral("I_QuestionNo")) + u'='
                + rows->text(QStringLiteral("M_StudentAnswer"));
    return found;
}

using CreateAnswerTest = CreateAnswerFolders;

struct ListCase {
    const char* name;
    QList<int16_t> questionList;
    QString statement;   // what the log shows and what ran
    QStringList answers; // M_StudentAnswer of questions 1 and 5
    QStringList client;  // client.mdb after the run: ticket rows, then the other student's
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ObjectiveListTest : public CreateAnswerFolders,
                          public testing::WithParamInterface<ListCase> {};

// Question 1 (type 1) starts with student answer "1", and question 5 (type 27) starts with "0".
TEST_P(ObjectiveListTest, AnswersTheListedObjectiveQuestions)
{
    const ListCase& c = GetParam();
    addRow(1, 1, QStringLiteral("4"), QStringLiteral("1"));
    addRow(5, 27, QStringLiteral("[YN]-1"), QStringLiteral("0"));
    writeClient(pfDir + QStringLiteral("/client.mdb"), ticket);
    generate(c.questionList);
    EXPECT_EQ(host.logsWith({QStringLiteral("生成客观题答案:[")}),
              QStringList{QStringLiteral("1,生成客观题答案:[") + c.statement + u']'});
    EXPECT_EQ((QStringList{answerOf(1), answerOf(5)}), c.answers);
    EXPECT_EQ(clientAnswers(pfDir + QStringLiteral("/client.mdb")), c.client);
}

// A whole-paper run copies both answers and writes the ticket's client rows, with the "[YN]"
// marker dropped: "5=-1". A list of {5, 0} drops the 0, copies only question 5 and leaves the
// client untouched. A list of {0} builds no In clause, so both answers are copied, yet the client
// is still skipped.
INSTANTIATE_TEST_SUITE_P(Table, ObjectiveListTest,
                         testing::Values(ListCase{"WholePaperAlsoWritesTheClientAnswersOfTheTicket",
                                                  {},
                                                  WholePaperStatement,
                                                  {"4", "[YN]-1"},
                                                  {"1=4", "5=-1", "1=old"}},
                                         ListCase{"ListOfFiveAndZero",
                                                  {5, 0},
                                                  WholePaperStatement
                                                      + QStringLiteral(" And I_QuestionNo In (5)"),
                                                  {"1", "[YN]-1"},
                                                  {"1=old", "5=old", "1=old"}},
                                         ListCase{"ListOfZeroOnlyHasNoInClauseButSkipsTheClient",
                                                  {0},
                                                  WholePaperStatement,
                                                  {"4", "[YN]-1"},
                                                  {"1=old", "5=old", "1=old"}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlaceCase {
    const char* name;
    QString folder; // relative to the root: where client.mdb lies
    bool written;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class ClientPlaceTest : public CreateAnswerFolders,
                        public testing::WithParamInterface<PlaceCase> {};

// The exam client's own place is the exam system's sysdata folder (beside info.mdb, where the
// manual start lists the tickets); a copy in the grading-database folder or the program folder
// is taken first. A sysdata folder inside the program folder is nothing of the exam system's.
TEST_P(ClientPlaceTest, FindsTheClientDatabaseInItsThreePlaces)
{
    addRow(1, 1, QStringLiteral("4"));
    const QString path = root.path() + u'/' + GetParam().folder + QStringLiteral("/client.mdb");
    writeClient(path, ticket);
    generate();
    // The first row is the ticket's answer to question 1. It is "1=4" only when this place was
    // found and written.
    EXPECT_EQ(clientAnswers(path).first(),
              GetParam().written ? QStringLiteral("1=4") : QStringLiteral("1=old"));
}

INSTANTIATE_TEST_SUITE_P(Table, ClientPlaceTest,
                         testing::Values(PlaceCase{"GradingDatabaseFolder", "home/pf", true},
                                         PlaceCase{"ProgramFolder", "exam/prog", true},
                                         PlaceCase{"ExamRootSysdata", "exam/sysdata", true},
                                         PlaceCase{"ProgramSysdataIsNotLookedAt",
                                                   "exam/prog/sysdata", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Spliced into the statement text, this ticket would make the where clause true for every row. As
// a bound value it matches no row, so all three rows stay "old".
TEST_F(CreateAnswerTest, TicketNumberIsABoundValue)
{
    ticket = QStringLiteral("x' or '1'='1");
    addRow(1, 1, QStringLiteral("4"));
    writeClient(pfDir + QStringLiteral("/client.mdb"), QStringLiteral("4112"));
    generate();
    EXPECT_EQ(clientAnswers(pfDir + QStringLiteral("/client.mdb")),
              (QStringList{"1=old", "5=old", "1=old"}));
}

TEST_F(CreateAnswerTest, ScrambledPaperWritesClientAnswersScrambledWithoutMarkers)
{
    scrambleAnswers();
    // The standard answer is stored scrambled because tbl_encrypt lists m_answer.
    addRow(1, 26, ScrambleAnswer(QStringLiteral("[NN]Ab C")));
    writeClient(pfDir + QStringLiteral("/client.mdb"), ticket);
    generate();
    // The client gets the answer with its "[NN]" marker removed and the text scrambled again.
    // ScrambleAnswer undoes itself, so applying it twice gives the original.
    EXPECT_EQ(clientAnswers(pfDir + QStringLiteral("/client.mdb")).first(),
              QStringLiteral("1=") + ScrambleAnswer(QStringLiteral("Ab C")));
}

struct FillCase {
    const char* name;
    QString standard;
    QString kept;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillInTest : public CreateAnswerFolders, public testing::WithParamInterface<FillCase> {};

TEST_P(FillInTest, KeepsTheFirstAlternativeOfEveryBlank)
{
    addRow(11, 26, GetParam().standard);
    generate();
    EXPECT_EQ(answerOf(11), GetParam().kept);
}

// "@" separates blanks and "#" separates alternatives, and the first alternative of each blank is
// kept. For example, "x\@y#u@z\#w\\v" splits into the blanks "x\@y#u" and "z\#w\\v". Escaped
// separators do not split, so the result is "x\@y@z\#w\\v". An empty first alternative yields no
// blank and no leading "@".
INSTANTIATE_TEST_SUITE_P(
    Table, FillInTest,
    testing::Values(FillCase{"TwoBlanksWithAlternatives", "北京#北平@上海#申城", "北京@上海"},
                    FillCase{"MarkersInAnyCase", "[ny]Ab C@[YY]d@[Nn]e@[yN]f", "Ab C@d@e@f"},
                    FillCase{"EmptyFirstBlankIsNotFollowedByTheSeparator", "#x@y", "y"},
                    FillCase{"OneBlank", "甲", "甲"},
                    FillCase{"EscapedSeparatorsStayEscaped", "x\\@y#u@z\\#w\\\\v",
                             "x\\@y@z\\#w\\\\v"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreateAnswerTest, NullStandardAnswerLeavesTheFillInAnswerNull)
{
    // A Null standard answer is not turned into empty text.
    addRow(11, 26, QVariant());
    generate();
    EXPECT_EQ(answerOf(11), QStringLiteral("<null>"));
}

struct TypingCase {
    const char* name;
    bool sourceText;     // "testcn.dat" present
    QVariant convention; // of the type-3 question
    QString chin;        // "chin000.log"
    QString result;      // "CResult.dat"
    int markers;         // qmz1032..qmz1034 logged
};

void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class ChineseTypingTest : public CreateAnswerFolders,
                          public testing::WithParamInterface<TypingCase> {};

const QString TwelveCharacters = QStringLiteral("计算机是一种能够按照程序运");

TEST_P(ChineseTypingTest, WritesTheTypedLengthAndText)
{
    const TypingCase& c = GetParam();
    // The text is stored as two lines split after seven characters. left(10) spans both lines, so
    // the expected result shows the lines joined without a break.
    if (c.sourceText)
        writeLines(ksPath() + QStringLiteral("testcn.dat"),
                   {TwelveCharacters.left(7), TwelveCharacters.mid(7)});
    addRow(21, 3, c.convention);
    generate();
    EXPECT_EQ(studentText(QStringLiteral("chin000.log")), c.chin);
    EXPECT_EQ(studentText(QStringLiteral("CResult.dat")), c.result);
    EXPECT_EQ(host.logsWith({QStringLiteral("qmz103")}).size(), c.markers);
}

// The second field of the convention is the length, and 10 is used when there is a single field or
// the value is Null. Without the source text neither file is written and no qmz103 marker is
// logged; otherwise three are.
INSTANTIATE_TEST_SUITE_P(Table, ChineseTypingTest,
                         testing::Values(TypingCase{"SecondFieldIsTheLength", true, "100,5,10,1",
                                                    "5\r\n", TwelveCharacters.left(5) + "\r\n", 3},
                                         TypingCase{"SingleFieldGivesTen", true, "100", "10\r\n",
                                                    TwelveCharacters.left(10) + "\r\n", 3},
                                         TypingCase{"NullConventionGivesTen", true, QVariant(),
                                                    "10\r\n", TwelveCharacters.left(10) + "\r\n",
                                                    3},
                                         TypingCase{"NoSourceTextWritesNothing", false,
                                                    "100,5,10,1", "<missing>", "<missing>", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The student folder is outside input: a typing result file that is a link to a file elsewhere
// (one the operator may not mean to touch) is replaced by a file of its own, never written through.
TEST_F(CreateAnswerTest, TypingResultFilesReplaceLinksInsteadOfWritingThroughThem)
{
    writeLines(ksPath() + QStringLiteral("testcn.dat"), {TwelveCharacters});
    const QString elsewhere = root.path() + QStringLiteral("/elsewhere.txt");
    writeLines(elsewhere, {QStringLiteral("keep")});
    // This is a symbolic link on Unix. The check afterwards shows that the link target keeps
    // "keep".
    ASSERT_TRUE(QFile::link(elsewhere, studentDir + "/CResult.dat"));
    addRow(21, 3, QStringLiteral("100,5,10,1"));
    generate();
    EXPECT_EQ(studentText(QStringLiteral("CResult.dat")), TwelveCharacters.left(5) + "\r\n");
    EXPECT_EQ(readLines(elsewhere), QStringList{QStringLiteral("keep")});
}

TEST_F(CreateAnswerTest, EnglishAndTypeTwelveResultFiles)
{
    writeLines(ksPath() + QStringLiteral("testen.dat"),
               {QStringLiteral("The quick "), QStringLiteral("brown fox")});
    writeLines(ksPath() + QStringLiteral("type000.log"), {QStringLiteral("285")});
    addRow(20, 2, QStringLiteral("100,12,10,1"));
    addRow(22, 12, QStringLiteral("100,300,10,2"));
    generate();
    EXPECT_EQ(studentText(QStringLiteral("Engl000.log")), QStringLiteral("12\r\n"));
    // The two lines join to "The quick brown fox", and its first 12 characters are "The quick br".
    EXPECT_EQ(studentText(QStringLiteral("EResult.dat")), QStringLiteral("The quick br\r\n"));
    // The "285" in type000.log is replaced by the convention's second field, 300.
    EXPECT_EQ(studentText(QStringLiteral("type000.log")), QStringLiteral("300\r\n"));
}

TEST_F(CreateAnswerTest, TypeTwelveIsWrittenOnlyWhereTheTypingModuleLeftItsFile)
{
    addRow(22, 12, QStringLiteral("100,300,10,2"));
    generate();
    EXPECT_EQ(studentText(QStringLiteral("type000.log")), QStringLiteral("<missing>"));
}

TEST_F(CreateAnswerTest, TypingQuestionLeftOutOfTheListKeepsItsOldFileOnlyForTypeTwelve)
{
    writeLines(ksPath() + QStringLiteral("testcn.dat"), {TwelveCharacters});
    writeLines(ksPath() + QStringLiteral("type000.log"), {QStringLiteral("285")});
    addRow(21, 3, QStringLiteral("100,5,10,1"));
    addRow(22, 12, QStringLiteral("100,300,10,2"));
    // Neither typing question is listed. chin000.log is never written, while type000.log is
    // removed.
    generate({7});
    EXPECT_EQ(studentText(QStringLiteral("chin000.log")), QStringLiteral("<missing>"));
    EXPECT_EQ(studentText(QStringLiteral("type000.log")),
              QStringLiteral("<missing>")); // deleted, not rewritten
}

TEST_F(CreateAnswerTest, WindowsOperationRunsFromTheReferenceDateAndStoresTheDayItSet)
{
    // "#" stands for the student folder, so the md line creates A/B there. "day\-2" moves the fake
    // clock from the reference date 2004-05-10 back to 2004-05-08, and the answer stores that date
    // without leading zeros.
    addRow(23, 4, QStringLiteral("#10\r\nmd #\\A\\B 2\r\nday\\-2 1"), {}, {},
           QStringLiteral("2004-05-10 00:00:00"));
    generate();
    EXPECT_TRUE(QFileInfo(student(QStringLiteral("A/B"))).isDir());
    EXPECT_EQ(answerOf(23), QStringLiteral("2004/5/8"));
    EXPECT_EQ(fakeClock.now().date(), QDate(2004, 5, 8));
    EXPECT_EQ(host.traces, (QStringList{"", "0", "1", "2", "3", "4", "5", "100"}));
}

TEST_F(CreateAnswerTest, WindowsOperationWithoutReferenceDateStartsFromToday)
{
    addRow(23, 4, QStringLiteral("#10\r\nday\\1 1"));
    generate();
    // With no reference date the run starts from the fake clock's 2026-01-01, and "day\1" gives
    // 2026/1/2.
    EXPECT_EQ(answerOf(23), QStringLiteral("2026/1/2"));
}

TEST_F(CreateAnswerTest, WindowsOperationLeftOutOfTheListIsNotCarriedOut)
{
    addRow(23, 4, QStringLiteral("#10\r\nmd #\\A 2"));
    addRow(24, 4, QStringLiteral("#10\r\nmd #\\B 2"));
    generate({24});
    EXPECT_EQ(folderNames(), QStringList{"B"});
    // Only B is created. The traces hold one more "1" than in the single-question run, because the
    // skipped type-4 row still records a step.
    EXPECT_EQ(host.traces, (QStringList{"", "0", "1", "1", "2", "3", "4", "5", "100"}));
}

TEST_F(CreateAnswerTest, TableDeletionAppendsDbfWhateverTheListHolds)
{
    writeFile(student(QStringLiteral("STUDENTS.dbf")), "table");
    writeFile(student(QStringLiteral("KEPT.dbf")), "table");
    // Question 30 is not in the list {1}, yet STUDENTS, given without an extension, removes
    // STUDENTS.dbf. The entry ending in 0 leaves KEPT.dbf in place.
    addRow(30, 9,
           QStringLiteral("#Bcheckdeltable|x|y|z|STUDENTS|1#E#Bcheckdeltable|x|y|z|KEPT.DBF|0#E"));
    generate({1});
    EXPECT_EQ(folderNames(), QStringList{"KEPT.dbf"});
}

TEST_F(CreateAnswerTest, MissingAnalysisDatabaseIsARunError)
{
    CreateAnswerInputs none = inputs();
    none.analysisDb = nullptr;
    try {
        CreateAnswer(none, host);
        // Reaching this line means no exception was thrown. The error's description must name
        // analysis.mdb.
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("analysis.mdb")))
            << e.description().toStdString();
    }
}

} // namespace
} // namespace nv::test
