// One grading pass over the paper (what loading the report window runs, and F5 again): question
// order tables, subjective marking, grader table, paper check, the type dispatch, the score copy,
// level totals, base score and hand-in summary; then either the hand-in at once or the question
// list, subtotals and report state. The pass reads the run it is given and talks to the screen
// only through ProgressSink and ReportView.
#pragma once
#include "grading/grading_context.h"
#include "grading/question_list_model.h"
#include "grading/question_order.h"
#include "grading/report_view.h"
#include "platform/database.h"
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace nv {

class OperationGrader;
class ProgressSink;
class RunContext;

// The run parameters the pass reads (RunGradix.xml).
struct PassParameters {
    bool IsDemo = false;
    bool IsOperation = false;
    int32_t SubjectCode = 0;
};

// What a pass leaves for the report window and the hand-in.
struct PassResult {
    float Level1Score = 0, Level2Score = 0, Level3Score = 0, TotalScore = 0;
    float FullMarkSum = 0, GotScoreSum = 0;
    float ObjectiveSubtotal = 0, OperationSubtotal = 0;
    QString HandInSummary;
    QString ReportQuery;
    // Questions whose obtained score the paper refused (a read-only or full grading folder): the
    // totals above do not hold them, and the run ends with exitcode::ScoresNotStored.
    QList<int16_t> UnstoredQuestions;
};

// Calls into other parts of the program; an empty function is skipped.
struct PassHooks {
    std::function<void()> switchToUsKeyboard;  // SwitchKeyboardLayout 0x04090409
    std::function<void()> emptyRecycledFolder; // EmptyRecycledFolder
    // The hand-in action of the report window, for a run that does not show the report.
    std::function<void(const PassResult&)> handUp;
};

class GradingPass {
public:
    GradingPass(RunContext& run, ProgressSink& progress, ReportView& view,
                OperationGrader& operationGrader, PassParameters parameters, PassHooks hooks);
    ~GradingPass();

    // One whole pass (what loading the report window runs). Ends the program (ProgramExit) on an
    // unreadable paper or a failed score copy; a run-time error while opening propagates.
    PassResult run();

    RunContext& runContext() { return run_; }
    GradingContext& context() { return ctx_; }
    QuestionListModel& questionList() { return list_; }
    Database* bankDb() { return bankDb_.get(); }
    Database* reportDb() { return reportDb_.get(); }
    Recordset* reportRows() { return reportRows_.get(); }
    // Closes ReportRows, ReportDb and BankDb (the hand-in releases them before ending).
    void releaseConnections();

private:
    void open();
    void prepareOrderTables();
    void tidyAndCheckPaper();
    void deleteProgramLogs();
    void checkPaper();
    void dispatch();
    void totals(PassResult& result);
    void showReport(PassResult& result);
    void fillReport(PassResult& result);
    void subtotals(PassResult& result);
    void settleWindow(const PassResult& result);
    // A failing window or totals step closes the wait window, restores the pointer, and the
    // pass goes on.
    void step(const std::function<void()>& statement);

    RunContext& run_;
    ProgressSink& progress_;
    ReportView& view_;
    OperationGrader& operationGrader_;
    PassParameters parameters_;
    PassHooks hooks_;
    GradingContext ctx_;
    QuestionListModel list_;
    QuestionOrder order_; // OrderTable
    std::unique_ptr<Database> bankDb_;
    std::unique_ptr<Database> reportDb_;
    std::unique_ptr<Recordset> reportRows_;
    QString emptyLevelsOfTotals_; // EmptyLevels: levels without any question, read by the labels
};

// The edition comment: the setting Edition, else the one built into the program; empty by default.
QString EditionComment();

} // namespace nv
