// The decisions of the score report window, without its widgets: which keys act under which
// switches, regrading, answer generation, the hidden question export, the question the review
// window and the demonstration are for, and the two ways of leaving the run. The window shows
// what the controller decides through ReportScreen; tests drive the controller with a screen of
// their own.
#pragma once
#include "grading/grading_pass.h"
#include "platform/carried_errors.h"
#include "platform/run_error.h"
#include "platform/source_place.h"
#include "report/report_setup.h"
#include "run/program_exit.h"
#include <QString>
#include <functional>

namespace nv {

// What the controller asks of the report's widgets.
class ReportScreen {
public:
    virtual ~ReportScreen() = default;
    virtual void setStatus(const QString& text) = 0; // splMsg, painted at once
    virtual void hideReport() = 0;
    virtual void clearViewer() = 0;     // RtfChoice and RtfTitle emptied
    virtual void layOutList() = 0;      // column widths again, columns 0, 3 and 8 width 0
    virtual int currentRow() const = 0; // row of the question list, -1 for none
    virtual void setCurrentRow(int row) = 0;
    virtual void showQuestion(bool force) = 0; // ShowTestTi
    virtual QString shownTitle() const = 0;    // plain text of RtfTitle
    virtual QString shownChoices() const = 0;  // plain text of RtfChoice
    // The theory review window for the question of the list's current row; the report is hidden.
    virtual void openReview(int questionNo) = 0;
};

// How a key pressed in the report was taken.
enum class ReportKey { Ignored, Handled };

class ReportController {
public:
    ReportController(ReportSetup setup, ReportActions& actions, ReportTimer& autoClose);

    void setScreen(ReportScreen* screen) { screen_ = screen; }
    void setPass(GradingPass* pass) { pass_ = pass; }
    GradingPass* pass() const { return pass_; }
    const ReportSetup& setup() const { return setup_; }
    ReportActions& actions() { return actions_; }
    // What the last pass graded.
    const PassResult& result() const { return result_; }
    // Called once when the run ends (hand-in or return, or an end from deep inside).
    void onFinished(std::function<void(int exitCode)> finished) { finished_ = std::move(finished); }

    // Form_Load: runs the grading pass, which shows the window or hands in at once.
    void load();
    // The pass's own hand-in: the result it graded, then the hand-in as the button does it.
    void handUpWith(const PassResult& result);

    // F2 with field 9, F5 with field 15; every other key is ignored.
    ReportKey key(int qtKey);
    // F2 and "生成答案": status line, answers into the student's folder, the box with doneText.
    void generateAnswers(const QString& doneText);
    // F5 and "评分": columns laid out again, the window hidden, the whole pass again; with
    // showAfter the selected question is shown again with force and the status line cleared.
    void regrade(bool showAfter);
    // "评析" and "显示题面和评析字段": the review window for the current row's shown number.
    void openReview();
    // "操作演示": the demonstration of the current row's question, when it has a number.
    void playDemo();
    bool demoExists(int questionNo) const { return actions_.demos.exists(questionNo); }
    // The viewer's full mode: field 9, or a subject other than 1, 8, 9 and 11, or the written
    // part (field 11 = 1); otherwise error information shows only beside an analysis.
    bool fullMode() const;
    // Ctrl + right button on "总分": every question into "tk.txt" of the program folder.
    void exportQuestions();
    void startAutoClose(int intervalMs);
    // Timer1, once after grading: a subjective-grading run keeps the report hidden, and a hidden
    // report nobody can leave hands in at once (a manual start goes back to its start window).
    void timer1();

    void handIn() { leave(LeaveKind::HandIn); }
    void returnToExam() { leave(LeaveKind::Return); }
    // The program's end with this exit code (once).
    void finish(int code);

    bool isFinished() const { return finishedRun_; }
    int exitCode() const { return exitCode_; }
    // True once a manually started run has handed in and goes back to the manual-start window.
    bool backToManualStart() const { return backToManualStart_; }
    // What the report run returns: BackToManualStart, or the program's exit code once finished.
    int outcome() const { return backToManualStart_ ? BackToManualStart : exitCode_; }

    // Runs a window event handler: run-time errors are swallowed, and an end of the program from
    // deep inside (a log that cannot be written) ends the run.
    template <typename F>
    void guarded(F&& handler, SourcePlace where = SourcePlace::current());

private:
    void leave(LeaveKind kind);

    ReportSetup setup_;
    ReportActions& actions_;
    ReportTimer& autoClose_;
    ReportScreen* screen_ = nullptr;
    GradingPass* pass_ = nullptr;
    PassResult result_; // what the last pass graded; the hand-in sends it
    std::function<void(int)> finished_;
    bool finishedRun_ = false;
    bool backToManualStart_ = false;
    bool leaving_ = false; // while the exam client is served
    int exitCode_ = 0;
};

template <typename F>
inline void ReportController::guarded(F&& handler, SourcePlace where)
{
    try {
        handler();
    } catch (const RunError& e) {
        noteCarriedOn(where, e);
    } catch (const ProgramExit& exit) {
        finish(exit.code);
    }
}

} // namespace nv
