// Answer generation as the report window starts it: F2 honours field 9 and the question list,
// the button always runs, and each shows the status line and its own closing message.
#include "answers/report_answer.h"
#include "create_answer_fixture.h"

namespace nv::test {
namespace {

// Records every call to setStatus and showInformation as one string in shown. Status calls are
// prefixed "status:", and message boxes are written as "box:" plus title, '|' and text. A test can
// then compare the whole call sequence with one QStringList.
class RecordingWindow : public AnswerWindow {
public:
    void setStatus(const QString& text) override { shown << QStringLiteral("status:") + text; }
    void showInformation(const QString& title, const QString& text) override
    {
        shown << QStringLiteral("box:") + title + u'|' + text;
    }
    QStringList shown;
};

const QString Busy = QStringLiteral("status:评分系统正在生成答案……");
// The cleared status is setStatus with empty text. It is the last entry of every run that shows
// anything.
const QString Cleared = QStringLiteral("status:");

struct TriggerCase {
    const char* name;
    AnswerTrigger trigger;
    bool allowCreateAnswer;   // field 9
    QStringList shown;
    QString answerOfFive;     // M_StudentAnswer of question 5 afterwards
};

void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

class ReportAnswerTest : public CreateAnswerFolders, public testing::WithParamInterface<TriggerCase> {};

TEST_P(ReportAnswerTest, ShowsTheStatusAndTheClosingMessage)
{
    const TriggerCase& c = GetParam();
    // Question 5 starts with the answer "1". After a run that generates answers it is expected to
    // read "4", and after a run that does nothing it still reads "1".
    addRow(5, 1, QStringLiteral("4"), QStringLiteral("1"));
    RecordingWindow window;
    // CreateAnswer is expected to return true exactly when the case lists something shown. A case
    // with an empty list expects false and no window calls.
    EXPECT_EQ(CreateAnswer(c.trigger, c.allowCreateAnswer, inputs(), window, host), !c.shown.isEmpty());
    EXPECT_EQ(window.shown, c.shown);
    EXPECT_EQ(answerOf(5), c.answerOfFive);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReportAnswerTest,
    testing::Values(
        TriggerCase{"F2", AnswerTrigger::F2Key, true,
                    {Busy, "box:评分|答案生成完毕!答案已经生成到考生文件夹下.", Cleared}, "4"},
        TriggerCase{"F2WithoutFieldNineDoesNothing", AnswerTrigger::F2Key, false, {}, "1"},
        TriggerCase{"ButtonIgnoresFieldNine", AnswerTrigger::Button, false,
                    {Busy, "box:评分|答案生成完毕!答案已经生成到考生文件夹下,此答案谨供参考!", Cleared}, "4"}),
    [](const auto& info) { return std::string(info.param.name); });

using ReportAnswerRun = CreateAnswerFolders;

TEST_F(ReportAnswerRun, F2HonoursTheQuestionListOfTheCommandLine)
{
    addRow(5, 1, QStringLiteral("4"), QStringLiteral("1"));
    addRow(6, 1, QStringLiteral("8"), QStringLiteral("1"));
    RecordingWindow window;
    // inputs({6}) passes a question list naming only question 6. Question 6 gets "8" while
    // question 5 keeps "1".
    EXPECT_TRUE(CreateAnswer(AnswerTrigger::F2Key, true, inputs({6}), window, host));
    EXPECT_EQ((QStringList{answerOf(5), answerOf(6)}), (QStringList{"1", "8"}));
}

TEST_F(ReportAnswerRun, FailureIsLoggedAndShownInPlaceOfTheClosingMessage)
{
    // Dropping tbl_analysispaper makes generation fail. The window must still get the busy status,
    // a failure box and the cleared status, and exactly one log line must carry the CreateAnswer
    // error prefix.
    db->execute(QStringLiteral("drop table tbl_analysispaper"));
    RecordingWindow window;
    EXPECT_FALSE(CreateAnswer(AnswerTrigger::F2Key, true, inputs(), window, host));
    // Stops the test before shown[1] and shown[2] are read when fewer entries were recorded.
    ASSERT_EQ(window.shown.size(), 3);
    EXPECT_TRUE(window.shown[1].startsWith(QStringLiteral("box:评分|答案生成失败："))) << window.shown[1].toStdString();
    EXPECT_EQ(window.shown[2], Cleared);
    EXPECT_EQ(host.logsWith({QStringLiteral("错误来自CreateAnswer")}).size(), 1) << host.logs.join(u'\n').toStdString();
}

} // namespace
} // namespace nv::test
