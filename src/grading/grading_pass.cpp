#include "grading/grading_pass.h"
#include "data/exam_databases.h"
#include "data/read_transaction.h"
#include "data/write_transaction.h"
#include "grading/graders.h"
#include "grading/operation_grader.h"
#include "grading/pass_queries.h"
#include "grading/progress_sink.h"
#include "grading/score_totals.h"
#include "grading/type_dispatch.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "platform/settings.h"
#include "run/attempt.h"
#include "run/convert.h"
#include "run/logs.h"
#include "run/program_exit.h"
#include "run/run_context.h"
#include <algorithm>

namespace nv {

QString EditionComment()
{
    const QString configured = programSetting(setting::Edition);
    if (!configured.isEmpty())
        return configured;
#ifdef NVSCORE_EDITION
    return QString::fromUtf8(NVSCORE_EDITION);
#else
    return {};
#endif
}

GradingPass::GradingPass(RunContext& run, ProgressSink& progress, ReportView& view,
                         OperationGrader& operationGrader, PassParameters parameters,
                         PassHooks hooks)
    : run_(run), progress_(progress), view_(view), operationGrader_(operationGrader),
      parameters_(parameters), hooks_(std::move(hooks))
{
    ctx_.operationGrader = &operationGrader_;
    ctx_.progress = &progress_;
    ctx_.edition = EditionComment();
    ctx_.logs = &run_.logs;
    order_.useOrderTables = run_.inputs().UseOrderTables;
}

GradingPass::~GradingPass() = default;

void GradingPass::releaseConnections()
{
    reportRows_.reset();
    reportDb_.reset();
    ctx_.bankDb = nullptr;
    bankDb_.reset();
}

namespace {

Database& GradingDb(RunContext& run)
{
    if (!run.AnalysisDb)
        throw RunError(91, "对象变量未设置: the grading database analysis.mdb is not open");
    return *run.AnalysisDb;
}

} // namespace

void GradingPass::step(const std::function<void()>& statement)
{
    if (!attempt(statement)) {
        progress_.hideWait();
        progress_.setBusy(false);
    }
}

// The question-order tables of every type and level of the paper, then the bank connection the
// graders read. Errors here are not the pass's to skip: they reach the caller.
void GradingPass::prepareOrderTables()
{
    Database& grading = GradingDb(run_);
    auto bank = OpenBankDb(run_.inputs().PfPath);
    {
        // The whole build is one transaction on each database: each file is written once, however
        // many types and levels the paper has. What was written stays when the build fails. On
        // the grading database the transaction is the pass's own: the graders' scores join it.
        WriteTransaction bankWrites(*bank);
        ctx_.passWrites = std::make_unique<WriteTransaction>(grading);
        auto levels = bank->openRecordset("select distinct I_Distin from tbl_Title");
        view_.widenForScreen();
        auto types = grading.openRecordset("select distinct I_TypeID from tbl_AnalysisPaper");
        for (; !types->eof(); types->moveNext()) {
            const int16_t type = convertingField("I_TypeID", "tbl_AnalysisPaper",
                                                 [&] { return CInt(types->value("I_TypeID")); });
            if (levels->recordCount() == 0)
                continue;
            for (levels->moveFirst(); !levels->eof(); levels->moveNext()) {
                const int32_t level = convertingField(
                    "I_Distin", "tbl_Title", [&] { return CLng(levels->value("I_Distin")); });
                if (!order_.CheckOrderTables(level, type, *bank, grading))
                    order_.BuildQuestionOrder(level, type, *bank, grading);
            }
        }
        types->close();
        levels->close();
    }
    // Once the copies are written, nothing reads the order table or the bank pages the copies
    // were written through (the graders read the grading database's pages again, so those stay);
    // their memory goes before the graders start.
    order_.clear();
    bank->releaseCache();
    // The graders read the bank through the connection the order tables were built with.
    ctx_.bankDb = nullptr;
    bankDb_.reset();
    if (fileExists(run_.inputs().PfPath + "\\pbase.mdb"))
        bankDb_ = std::move(bank);
    ctx_.bankDb = bankDb_.get();
}

// Opening the pass: databases, order tables and subjective marking. The grader table is read by
// the type dispatch before the first operation type.
void GradingPass::open()
{
    view_.setButtonVisible(ReportButton::Demo, parameters_.IsDemo);
    ctx_.analysisDb = &GradingDb(run_);
    ctx_.KsPath = run_.inputs().KsPath;
    ctx_.QuestionList = run_.inputs().QuestionList;
    ctx_.ExamGrade = run_.inputs().ExamGrade;
    prepareOrderTables();
    if (run_.inputs().SubjectiveMode)
        DealSubjectiveTk(ctx_);
}

// Every "*.log" of the program folder goes; a file that cannot be deleted stays.
void GradingPass::deleteProgramLogs()
{
    const QString folder = programFolder();
    QStringList names;
    if (!attempt([&] { names = findEntries(folder + "/*.log", SearchClass::Normal); }))
        return;
    for (const QString& name : names)
        attempt([&] { deleteFile(folder + "/" + name); });
}

// The paper must be readable, else the program ends.
void GradingPass::checkPaper()
{
    const QString query = PaperCheckQuery(run_.inputs().QuestionList);
    attempt([&] { run_.logs.createlog(1223, query); });
    if (!attempt([&] { GradingDb(run_).hasRows(query); })) {
        run_.logs.createlog(9008, "题库出错,无法打开题库");
        throw ProgramExit{exitcode::PaperUnreadable};
    }
}

// Window placement and old program logs are skipped when they fail; the paper check is not.
void GradingPass::tidyAndCheckPaper()
{
    attempt([&] { view_.centreOnScreen(); });
    attempt([&] { deleteProgramLogs(); });
    if (run_.inputs().HandUpMode)
        attempt([&] { view_.setButtonVisible(ReportButton::Return, false); });
    checkPaper();
}

// The graders: the wait window is up and the keyboard is the one the conventions were written on.
void GradingPass::dispatch()
{
    step([&] {
        if (hooks_.switchToUsKeyboard)
            hooks_.switchToUsKeyboard();
    });
    step([&] { progress_.processEvents(); });
    step([&] { progress_.showWait(); });
    step([&] { progress_.processEvents(); });
    step([&] { progress_.setBusy(true); });
    if (!run_.inputs().SubjectiveMode)
        step([&] { GradeAllTypes(ctx_, run_.inputs().QuestionList); });
}

// The score copy into tbl_account (without it nothing can be handed in), level totals, base score
// and the hand-in summary.
void GradingPass::totals(PassResult& result)
{
    bool copied = false;
    step([&] { copied = WriteTongJi(GradingDb(run_), run_.inputs().StudentID, run_.logs); });
    // The pass's writes reach the file with the score copy: a refused commit stores none of them.
    if (copied)
        copied = CommitPassWrites(ctx_, QStringLiteral("WriteTongJi"));
    if (!copied) {
        run_.logs.createlog(9006, "统计出现错误,导致系统异常退出");
        throw ProgramExit{exitcode::ScoreCopyFailed};
    }

    QString emptyLevels;
    {
        // The level totals only read: under one transaction the file is locked and checked once
        // for all their queries instead of once for each.
        ReadTransaction reading(GradingDb(run_));
        QuestionTypes types; // read once for the three levels
        step([&] { types = ReadQuestionTypes(GradingDb(run_)); });
        float* const levelScores[] = {&result.Level1Score, &result.Level2Score,
                                      &result.Level3Score};
        for (int16_t level = 1; level <= 3; ++level)
            step([&] {
                *levelScores[level - 1] =
                    LevelTotal(GradingDb(run_), types, level, emptyLevels, run_.logs);
            });
    }
    result.TotalScore = result.Level1Score + result.Level2Score + result.Level3Score;
    result.TotalScore = result.TotalScore + run_.inputs().BaseScore;
    if (run_.inputs().BaseScore > 0)
        step([&] {
            AddBaseScore(GradingDb(run_), "tbl_Account", run_.inputs().BaseScore, run_.logs);
        });
    step([&] {
        result.HandInSummary =
            BuildHandInSummary(result.Level1Score, result.Level2Score, result.TotalScore);
    });

    // The level labels hide when a level has no question at all.
    emptyLevelsOfTotals_ = emptyLevels;
}

// The list keeps its own bank connection and hides the wait window first.
void GradingPass::fillReport(PassResult& result)
{
    attempt([&] {
        ctx_.bankDb = nullptr;
        bankDb_ = OpenBankDb(run_.inputs().PfPath);
        ctx_.bankDb = bankDb_.get();
    });
    progress_.hideWait();
    ReportFillOptions options;
    options.pfPath = run_.inputs().PfPath;
    options.examGrade = run_.inputs().ExamGrade;
    options.edition = ctx_.edition;
    ReportSums sums;
    try {
        FillReportGrid(list_, GradingDb(run_), result.ReportQuery, options, sums, run_.logs);
    } catch (...) {
        result.FullMarkSum += sums.FullMarkSum;
        result.GotScoreSum += sums.GotScoreSum;
        throw;
    }
    result.FullMarkSum += sums.FullMarkSum;
    result.GotScoreSum += sums.GotScoreSum;
}

// Theory and operation subtotals from the filled list.
void GradingPass::subtotals(PassResult& result)
{
    static const QStringList objective = {"填空题",     "有序题",    "是非题",   "选择题",
                                          "单选题",     "多选题",    "单项选择", "多项选择",
                                          "单项选择题", "多项选择题"};
    view_.setLabelVisible(ReportLabel::Objective, false);
    view_.setLabelVisible(ReportLabel::Operation, false);
    for (int r = 2; r < list_.rows(); ++r) {
        const float score = static_cast<float>(Val(list_.text(r, listcol::Obtained)));
        const QString style = list_.text(r, listcol::TypeName);
        // A choice question counts as theory whatever name the paper gives its type.
        const int type = list_.rowType(r);
        if (objective.contains(style) || type == 1 || type == 11) {
            result.ObjectiveSubtotal += score;
            view_.setLabelCaption(ReportLabel::Objective,
                                  view_.labelPrefix(ReportLabel::Objective)
                                      + Str(result.ObjectiveSubtotal));
            view_.setLabelVisible(ReportLabel::Objective, true);
        } else {
            result.OperationSubtotal += score;
            view_.setLabelCaption(ReportLabel::Operation,
                                  view_.labelPrefix(ReportLabel::Operation)
                                      + Str(result.OperationSubtotal));
            view_.setLabelVisible(ReportLabel::Operation, true);
        }
    }
}

// The report: summary labels, the question list with its subtotals and the score bar.
void GradingPass::showReport(PassResult& result)
{
    step([&] {
        view_.setLabelCaption(ReportLabel::Grade1,
                              view_.labelPrefix(ReportLabel::Grade1)
                                  + LabelNumber(result.Level1Score));
        view_.setLabelCaption(ReportLabel::Grade2,
                              view_.labelPrefix(ReportLabel::Grade2)
                                  + LabelNumber(result.Level2Score));
        view_.setLabelCaption(ReportLabel::Score,
                              view_.labelPrefix(ReportLabel::Score)
                                  + LabelNumber(result.TotalScore));
    });
    step([&] {
        if (!run_.inputs().ShowGradeLabels || emptyLevelsOfTotals_.contains('2')) {
            view_.setLabelVisible(ReportLabel::Grade1, false);
            view_.setLabelVisible(ReportLabel::Grade2, false);
        }
    });

    result.ReportQuery = nv::ReportQuery(run_.inputs().SubjectiveMode, run_.inputs().SubjectiveOnly,
                                         run_.inputs().QuestionList);
    if (ReportQueryTakesOrder(run_.inputs().SubjectiveMode, run_.inputs().SubjectiveOnly))
        result.ReportQuery += ReportOrderClause(parameters_.IsOperation, parameters_.SubjectCode);
    step([&] { run_.logs.createlog(1113, QString::number(parameters_.SubjectCode)); });
    step([&] { run_.logs.createlog(1113, result.ReportQuery); });

    step([&] {
        reportRows_.reset();
        reportDb_ = OpenReportDb(run_.inputs().PfPath);
    });
    result.FullMarkSum = 0;
    result.GotScoreSum = 0;
    step([&] {
        if (!reportDb_)
            throw RunError(91, "对象变量未设置: ReportDb");
        reportRows_ = SetupReportGrid(list_, *reportDb_, result.ReportQuery);
    });
    step([&] { fillReport(result); });

    result.ObjectiveSubtotal = 0;
    result.OperationSubtotal = 0;
    step([&] { subtotals(result); });
    // A listed run shows what its questions obtained, not the paper's level totals.
    if (!run_.inputs().QuestionList.isEmpty()) {
        result.TotalScore = result.ObjectiveSubtotal + result.OperationSubtotal;
        step([&] {
            view_.setLabelCaption(ReportLabel::Score,
                                  view_.labelPrefix(ReportLabel::Score)
                                      + LabelNumber(result.TotalScore));
        });
    }
    step([&] { view_.showScoreBar(result.FullMarkSum, result.GotScoreSum); });
}

// Clean-up and the report window's final state: buttons, caption, auto-close.
void GradingPass::settleWindow(const PassResult& result)
{
    if (ctx_.ledger.ClearRecycleBin && hooks_.emptyRecycledFolder)
        step([&] { hooks_.emptyRecycledFolder(); });
    step([&] { progress_.hideWait(); });
    step([&] { progress_.setBusy(false); });
    step([&] {
        view_.setCaption("考生:" + run_.inputs().StudentID
                         + "  考生文件夹:" + shownPath(run_.inputs().KsPath));
    });
    step([&] {
        if (run_.inputs().SubjectiveMode)
            view_.hideWindow();
        else
            view_.showWindow();
    });
    step([&] { view_.resetViewer(); });
    step([&] {
        view_.setButtonVisible(ReportButton::Return, run_.inputs().AllowCreateAnswer);
        view_.setButtonVisible(ReportButton::Review, run_.inputs().AllowCreateAnswer);
    });
    step([&] {
        // The demonstration agent reads the score from the trace and needs a moment to speak it.
        if (fileExists(programFolder() + "/VOVAZ.acs")) {
            RunLogs::RunTraceLog(Str(result.GotScoreSum) + "/" + Str(result.FullMarkSum));
            clock().sleep(2000);
        }
    });
    step([&] {
        if (run_.inputs().ShowPingTime >= 1) {
            view_.setButtonVisible(ReportButton::CreateAnswer, false);
            view_.setButtonVisible(ReportButton::Regrade, false);
            view_.setButtonVisible(ReportButton::Review, false);
            view_.setButtonVisible(ReportButton::Return, false);
            view_.startAutoClose(std::min<int16_t>(run_.inputs().ShowPingTime, 60) * 1000);
        }
    });
    step([&] { view_.enableTimer1(); });
}

PassResult GradingPass::run()
{
    // However the pass ends, its writes reach the file with it: a pass stopped by an error leaves
    // no transaction open on the grading database while the window or the caller goes on.
    struct CommitOnEnd {
        GradingContext& ctx;
        ~CommitOnEnd() { ctx.passWrites.reset(); }
    } commitOnEnd{ctx_};
    PassResult result;
    open();
    tidyAndCheckPaper();
    dispatch();
    totals(result);
    result.UnstoredQuestions = ctx_.ledger.UnstoredQuestions;
    std::sort(result.UnstoredQuestions.begin(), result.UnstoredQuestions.end());

    // Subjective marking always ends on the report; a silent run hands in at once.
    if (!run_.inputs().ShowReport && !run_.inputs().SubjectiveMode) {
        step([&] { view_.hideWindow(); });
        if (hooks_.handUp)
            hooks_.handUp(result);
        step([&] { view_.enableTimer1(); });
        return result;
    }
    showReport(result);
    emptyLevelsOfTotals_.clear();
    settleWindow(result);
    return result;
}

} // namespace nv
