// Leaving the report: the text and message the exam client receives, the program end, the result
// file for clients without X11, and a hand-in on a machine without a display.
#include "grading/hand_in.h"
#include "grading/result_json.h"
#include "grading_pass_paper.h"
#include "run/exam_client_link.h"
#include "run/program_exit.h"
#include "support/run_inputs_change.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace nv::test {
namespace {

// One message the exam client receives. databaseOpen records whether the run's analysis database
// was still open at the moment of sending.
struct Sent {
    QString text;
    long message = 0;
    bool databaseOpen = true;
};

// A two-question paper that is already graded when it is built, so each test starts straight at
// the hand-in or return step.
struct HandInPaper : PassPaper {
    QList<Sent> sent;
    std::unique_ptr<GradingPass> pass;
    PassResult result;

    // The expected total of 35 is 5 above the level totals 10 and 20, which matches the BaseScore
    // of 5 set here.
    explicit HandInPaper(bool cipher = false) : PassPaper(cipher)
    {
        addType(1, QStringLiteral("选择题"));
        addType(6, QStringLiteral("Word操作题"));
        add(1, 1, 1, QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("5"));
        add(2, 6, 2, QStringLiteral("25"), QStringLiteral("c"), std::nullopt, QStringLiteral("20"));
        // BaseScore is changed before makePass, so the pass and its result see it.
        changeInputs(run, [&](RunInputs& in) { in.BaseScore = 5; });
        pass = makePass();
        result = pass->run();
    }
    // The sender appends to sent instead of reaching a real client, so a test can count its calls
    // and check what each one carried.
    ExamClientSender sender()
    {
        return [this](const QString& text, long message) {
            sent.append({text, message, run.AnalysisDb != nullptr});
        };
    }
};

// One way of leaving: hand-in or return, with or without a manual start. It gives the one text and
// message the client must get, and whether the program then ends.
struct LeaveCase {
    const char* name;
    bool handIn;
    bool manualStart;
    QString text;
    long message;
    bool programEnds;
};

// A hand-in after a manual start sends the same summary as a normal hand-in but does not end the
// program. A return ends it in both cases.
const LeaveCase kLeave[] = {
    {"HandIn", true, false, "交卷|10.|20.|35.", 2025, true},
    {"HandInOfManualStartGoesBack", true, true, "交卷|10.|20.|35.", 2025, false},
    {"Return", false, false, "返回", 2026, true},
    {"ReturnOfManualStartEndsToo", false, true, "返回", 2026, true},
};

class Leave : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(Leave, SendsTextAndMessageThenEnds)
{
    const LeaveCase& c = GetParam();
    HandInPaper paper;
    changeInputs(paper.run, [&](RunInputs& in) { in.ManualStart = c.manualStart; });
    // Ending the program is a thrown ProgramExit. When nothing is thrown, ended stays false, and
    // that is the expected outcome for a hand-in after a manual start.
    bool ended = false;
    try {
        if (c.handIn)
            HandUp(*paper.pass, paper.result, paper.sender());
        else
            ReturnToExam(*paper.pass, paper.sender());
    } catch (const ProgramExit& exit) {
        ended = true;
        EXPECT_EQ(exit.code, exitcode::Completed);
    }
    EXPECT_EQ(ended, c.programEnds);
    ASSERT_EQ(paper.sent.size(), 1);
    EXPECT_EQ(paper.sent[0].text, c.text);
    EXPECT_EQ(paper.sent[0].message, c.message);
    // The analysis database is closed before the text is sent. The report rows and report database
    // are released too, on every path.
    EXPECT_FALSE(paper.sent[0].databaseOpen);
    EXPECT_EQ(paper.pass->reportRows(), nullptr);
    EXPECT_EQ(paper.pass->reportDb(), nullptr);
}

// Each case is named by its name field, so failures show the case rather than an index.
INSTANTIATE_TEST_SUITE_P(Exits, Leave, ::testing::ValuesIn(kLeave),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter picks the plain or the enciphered twin of the paper.
class ResultFile : public ::testing::TestWithParam<bool> {};

TEST_P(ResultFile, HoldsTotalsSummaryAndEveryQuestion)
{
    HandInPaper paper(GetParam());
    const QString path = paper.dir.path() + "/result.json";
    // Writing the result file does not stop the hand-in, which still ends with ProgramExit.
    EXPECT_THROW(HandUp(*paper.pass, paper.result, paper.sender(), path), ProgramExit);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(root["level1"].toDouble(), 10);
    EXPECT_EQ(root["level2"].toDouble(), 20);
    EXPECT_EQ(root["total"].toDouble(), 35);
    EXPECT_EQ(root["handInSummary"].toString(), "10.|20.|35.");
    const QJsonArray questions = root["questions"].toArray();
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0].toObject()["number"].toInt(), 1);
    EXPECT_EQ(questions[0].toObject()["type"].toInt(), 1);
    EXPECT_EQ(questions[0].toObject()["typeName"].toString(), "选择题");
    EXPECT_EQ(questions[0].toObject()["fullMark"].toDouble(), 10);
    EXPECT_EQ(questions[0].toObject()["obtained"].toDouble(), 10);
    EXPECT_EQ(questions[1].toObject()["number"].toInt(), 2);
    EXPECT_EQ(questions[1].toObject()["fullMark"].toDouble(), 25);
    EXPECT_EQ(questions[1].toObject()["obtained"].toDouble(), 20);
    EXPECT_EQ(root["ticket"].toString(), paper.run.inputs().StudentID);
    EXPECT_EQ(root["fullMark"].toDouble(), 35);
    // A question without error text gives an empty string.
    EXPECT_EQ(questions[0].toObject()["error"].toString(), QString());
}

TEST(ResultFile, ErrorTextOfEachQuestionWithoutBlankLines)
{
    HandInPaper paper;
    // The stored error has CRLF line ends, a leading blank line, blank lines in between and spaces
    // around the lines. The expected JSON keeps only the trimmed non-empty lines, joined by a bare
    // newline.
    paper.run.AnalysisDb->execute(QStringLiteral("update tbl_analysispaper set m_error = '\r\n "
                                                 "文件夹 KS 没有建立\r\n\r\n文件 A 没有删除 \r\n' "
                                                 "where i_questionno = 2"));
    const QByteArray json =
        ResultJson(*paper.run.AnalysisDb, {1, 2, 3, "1.|2.|3.", {}, "T1"}, {}, paper.run.logs);
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(root["ticket"].toString(), "T1");
    const QJsonArray questions = root["questions"].toArray();
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[1].toObject()["error"].toString(),
              QStringLiteral("文件夹 KS 没有建立\n文件 A 没有删除"));
}

INSTANTIATE_TEST_SUITE_P(Papers, ResultFile, ::testing::Bool(), cipherName);

TEST(ResultFile, ListedRunHoldsOnlyTheListedQuestions)
{
    HandInPaper paper;
    const QByteArray json =
        ResultJson(*paper.run.AnalysisDb, {1, 2, 3, "1.|2.|3.", {}, {}}, {2}, paper.run.logs);
    const QJsonArray questions = QJsonDocument::fromJson(json).object()["questions"].toArray();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].toObject()["number"].toInt(), 2);
}

TEST(ResultFile, UnwritablePathIsLoggedAndTheHandInGoesOn)
{
    HandInPaper paper;
    // The folder is never created, so the file cannot be opened for writing.
    const QString path = paper.dir.path() + "/missing-folder/result.json";
    EXPECT_THROW(HandUp(*paper.pass, paper.result, paper.sender(), path), ProgramExit);
    // The client message is still sent exactly once, and exactly one [WriteResultJson] log line
    // names the failed path.
    EXPECT_EQ(paper.sent.size(), 1);
    const QStringList log = paper.logLines().filter(QStringLiteral("[WriteResultJson]"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(path));
}

// Scores the paper refuses (held locked by another program; here a trigger refuses the write of
// chosen questions): grading goes on, but the hand-in ends with its own code and the result file
// names the questions whose scores are not in the paper, including those the grader did not reach.
struct RefusedCase {
    // The list fields take question numbers. The exit code is the one HandUp must end with.
    const char* name;
    QList<int> refused;  // score writes the paper refuses
    QList<int> unstored; // what the run reports
    int exitCode;
};
// Shows the case name in gtest messages instead of the bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Refusing question 1 also leaves question 3 (the next choice question) ungraded, so both are
// listed. Refusing question 3 lists only 3.
const RefusedCase kRefusedWrites[] = {
    {"NoneRefused", {}, {}, exitcode::Completed},
    {"FirstChoiceRefusedLeavesTheNextUngraded", {1}, {1, 3}, exitcode::ScoresNotStored},
    {"LastChoiceRefused", {3}, {3}, exitcode::ScoresNotStored},
};

class RefusedScoreWrites : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedScoreWrites, EndTheRunWithTheirOwnCodeAndAreListed)
{
    const RefusedCase& c = GetParam();
    PassPaper paper;
    paper.addType(1, QStringLiteral("选择题"));
    paper.addType(6, QStringLiteral("Word操作题"));
    paper.add(1, 1, 1, QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("5"));
    paper.add(2, 6, 2, QStringLiteral("25"), QStringLiteral("c"), std::nullopt,
              QStringLiteral("20"));
    paper.add(3, 1, 1, QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("5"));
    // One trigger per refused question aborts any update of that question's s_getscore with "disk
    // refused". The log check below expects one such line per trigger.
    for (const int no : c.refused)
        paper.analysis->execute(
            QStringLiteral("create trigger refuse%1 before update of s_getscore on "
                           "tbl_analysispaper when old.i_questionno = %1 begin "
                           "select raise(abort, 'disk refused'); end")
                .arg(no));
    auto pass = paper.makePass();
    const PassResult result = pass->run();
    QList<int16_t> expected;
    for (const int no : c.unstored)
        expected << int16_t(no);
    EXPECT_EQ(result.UnstoredQuestions, expected);
    EXPECT_EQ(paper.logLines().filter(QStringLiteral("disk refused")).size(), c.refused.size());

    const QString path = paper.dir.path() + "/result.json";
    // -1 stays only if HandUp returns without throwing ProgramExit.
    int code = -1;
    try {
        // No sender is given, so this call checks the exit code and result file only.
        HandUp(*pass, result, {}, path);
    } catch (const ProgramExit& exit) {
        code = exit.code;
    }
    EXPECT_EQ(code, c.exitCode);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    QList<int> listed;
    for (const QJsonValue& v : root["unstoredQuestions"].toArray())
        listed << v.toInt();
    EXPECT_EQ(listed, c.unstored);
    // Each question is marked stored unless its number is in the unstored list.
    for (const QJsonValue& v : root["questions"].toArray()) {
        const QJsonObject q = v.toObject();
        EXPECT_EQ(q["stored"].toBool(), !c.unstored.contains(q["number"].toInt()))
            << q["number"].toInt();
    }
}

INSTANTIATE_TEST_SUITE_P(Papers, RefusedScoreWrites, ::testing::ValuesIn(kRefusedWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// With no display to open, the send gives up at once: no window is looked for and no text is
// fetched.
TEST(ExamClientLink, WithoutADisplayTheSendCompletesAtOnce)
{
    const ExamClientDelivery d =
        SendToExamClient(QStringLiteral("交卷|1.|2.|3."), clientmessage::HandIn);
    EXPECT_FALSE(d.displayOpened);
    EXPECT_FALSE(d.windowFound);
    EXPECT_FALSE(d.textFetched);
}

} // namespace
} // namespace nv::test
