/*
 * Makes the report window's decisions against the ReportScreen and ReportActions interfaces, so
 * they can run without widgets. setScreen must come before any method that reaches screen_,
 * because screen_ is used without a null check. load and regrade run the grading pass and keep its
 * result in result_, which a later hand-in sends; a ProgramExit from the pass ends the run through
 * finish. Leaving goes through LeaveReport and sets either backToManualStart_ or finishedRun_, and
 * these flags, together with leaving_, stop a later leave or timer1 from handing in again. finish
 * calls the finished callback at most once.
 */
#include "report/report_controller.h"
#include "grading/question_list_model.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "report/responsive_sender.h"
#include <Qt>

namespace nv {

ReportController::ReportController(ReportSetup setup, ReportActions& actions,
                                   ReportTimer& autoClose)
    : setup_(std::move(setup)), actions_(actions), autoClose_(autoClose)
{}

void ReportController::load()
{
    if (!pass_)
        return;
    try {
        // When run throws ProgramExit, result_ keeps the previous result.
        result_ = pass_->run();
    } catch (const ProgramExit& exit) {
        finish(exit.code);
    }
}

void ReportController::handUpWith(const PassResult& result)
{
    result_ = result;
    handIn();
}

ReportKey ReportController::key(int qtKey)
{
    // F2 and F5 count as handled even when their switch is off, so the key is consumed either way.
    if (qtKey == Qt::Key_F2) {
        if (setup_.allowCreateAnswer)
            guarded([&] {
                generateAnswers(QStringLiteral("答案生成完毕!答案已经生成到考生文件夹下."));
            });
        return ReportKey::Handled;
    }
    if (qtKey == Qt::Key_F5) {
        if (setup_.allowRegrade)
            guarded([&] { regrade(false); });
        return ReportKey::Handled;
    }
    return ReportKey::Ignored;
}

bool ReportController::fullMode() const
{
    const int16_t subject = setup_.examKind;
    // For example, subject 8 with field 9 off and uploadKind 0 gives false, while the same with
    // uploadKind 1 gives true.
    return setup_.allowCreateAnswer
        || !(subject == 1 || subject == 8 || subject == 9 || subject == 11)
        || setup_.uploadKind == 1;
}

void ReportController::generateAnswers(const QString& doneText)
{
    screen_->setStatus(QStringLiteral("评分系统正在生成答案……"));
    actions_.generateAnswers();
    actions_.inform(QStringLiteral("评分"), doneText);
    screen_->setStatus({});
}

void ReportController::regrade(bool showAfter)
{
    if (!pass_)
        return;
    screen_->layOutList();
    screen_->hideReport();
    load();
    // When the pass ended the run, nothing is shown again.
    if (finishedRun_)
        return;
    if (showAfter) {
        screen_->showQuestion(true);
        screen_->setStatus({});
    }
}

void ReportController::openReview()
{
    const int row = screen_->currentRow();
    // Rows 0 and 1 are the list's hidden row and its header row, so only rows from 2 on name a
    // question.
    if (row < 2 || !pass_)
        return;
    // The shown number (column 1) names the question to the student; the review window itself
    // follows the list's current row.
    const int shownNo =
        static_cast<int>(pass_->questionList().text(row, listcol::ShownNo).trimmed().toDouble());
    screen_->hideReport();
    screen_->openReview(shownNo);
}

void ReportController::playDemo()
{
    const int row = screen_->currentRow();
    if (row < 0 || !pass_)
        return;
    bool numeric = false;
    const int questionNo =
        pass_->questionList().text(row, listcol::QuestionNo).trimmed().toInt(&numeric);
    if (numeric)
        actions_.demos.play(questionNo);
}

// Only the data rows are written (the header row is no question).
void ReportController::exportQuestions()
{
    if (!pass_)
        return;
    // The file is deleted first, because every line below is appended.
    const QString file = programFolder() + QStringLiteral("/tk.txt");
    if (fileExists(file))
        deleteFile(file);
    const QuestionListModel& list = pass_->questionList();
    // Each row is made current and shown unforced, so the title is reloaded only when the question
    // number changes. Row 2 is written as 题面(1).
    for (int r = 2; r < list.rows(); ++r) {
        screen_->setCurrentRow(r);
        screen_->showQuestion(false);
        appendLine(file, "题面(" + QString::number(r - 1) + "):" + screen_->shownTitle());
        appendLine(file, screen_->shownChoices());
        appendLine(file, "答案:" + list.text(r, listcol::StandardAnswer));
        appendLine(file, QString());
    }
    actions_.inform(QStringLiteral("评分"), QStringLiteral("OK"));
}

void ReportController::timer1()
{
    // Only a subjective-mode run that has neither ended nor gone back to its manual start hands
    // in.
    if (!setup_.subjectiveMode || finishedRun_ || backToManualStart_)
        return;
    screen_->hideReport();
    handIn();
}

void ReportController::startAutoClose(int intervalMs)
{
    autoClose_.start(intervalMs, [this] { handIn(); });
}

void ReportController::leave(LeaveKind kind)
{
    // leaving_ blocks a second leave while the exam client is being served, for example from the
    // auto-close timer.
    if (finishedRun_ || backToManualStart_ || leaving_ || !pass_)
        return;
    leaving_ = true;
    autoClose_.stop();
    screen_->clearViewer();
    // The report goes at once; the exam client is served while nothing is left to click.
    screen_->hideReport();
    int code = 0;
    {
        // The destructor resets leaving_ even when LeaveReport throws.
        struct Done {
            bool& leaving;
            ~Done() { leaving = false; }
        } done{leaving_};
        code = LeaveReport(*pass_, result_, kind, WithoutFreezing(actions_.examClient()),
                           setup_.resultJsonPath);
    }
    // A manual start neither calls finish nor sets an exit code; outcome then reports
    // BackToManualStart.
    if (code == BackToManualStart) {
        backToManualStart_ = true;
        actions_.backToManualStart();
        return;
    }
    finish(code);
}

void ReportController::finish(int code)
{
    if (finishedRun_)
        return;
    finishedRun_ = true;
    exitCode_ = code;
    autoClose_.stop();
    if (finished_)
        finished_(code);
}

} // namespace nv
