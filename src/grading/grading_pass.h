// One grading pass over the paper (what loading the report window runs, and F5 again): question
// order tables, subjective marking, grader table, paper check, the type dispatch, the score copy,
// level totals, base score and hand-in summary; then either the hand-in at once or the question
// list, subtotals and report state. The pass owns the report window's state and talks to the
// screen only through ProgressSink and ReportView.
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

// The run parameters the pass reads (RunGradix.xml).
struct PassParameters {
    bool IsDemo = false;
    bool IsOperation = false;
    int32_t SubjectCode = 0;
};

// Calls into other parts of the program; an empty function is skipped.
struct PassHooks {
    std::function<void()> switchToUsKeyboard;     // SwitchKeyboardLayout 0x04090409
    std::function<void()> emptyRecycledFolder;    // EmptyRecycledFolder
    std::function<void(int ms)> sleep;            // the pause after the VOVAZ.acs trace
    std::function<void()> handUp;                 // the hand-in action of the report window
};

class GradingPass {
public:
    GradingPass(ProgressSink& progress, ReportView& view, OperationGrader& operationGrader,
                PassParameters parameters, PassHooks hooks);
    ~GradingPass();

    // Form_Load: one whole pass. Ends the program (ProgramExit) on an unreadable paper or a failed
    // score copy; a run-time error of the first steps propagates to the caller.
    void run();

    // The report window's state after a pass.
    float Level1Score = 0, Level2Score = 0, Level3Score = 0, TotalScore = 0;
    float FullMarkSum = 0, GotScoreSum = 0;
    float ObjectiveSubtotal = 0, OperationSubtotal = 0;
    QString EmptyLevels;
    QString HandInSummary;
    QString ReportQuery;

    GradingContext& context() { return ctx_; }
    QuestionListModel& questionList() { return list_; }
    Database* bankDb() { return bankDb_.get(); }
    Database* reportDb() { return reportDb_.get(); }
    Recordset* reportRows() { return reportRows_.get(); }
    // Closes ReportRows, ReportDb and BankDb (the hand-in releases them before ending).
    void releaseConnections();

private:
    void prepareOrderTables();
    void deleteProgramLogs();
    void checkPaper();
    void fillReport();
    void subtotals();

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
};

// The edition comment: the setting Edition, else the one built into the program; empty by default.
QString EditionComment();

} // namespace nv
