#include "grading/grading_pass.h"
#include "data/exam_databases.h"
#include "grading/graders.h"
#include "grading/operation_grader.h"
#include "grading/pass_queries.h"
#include "grading/progress_sink.h"
#include "grading/score_totals.h"
#include "grading/type_dispatch.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "platform/settings.h"
#include "run/convert.h"
#include "run/logs.h"
#include "run/program_exit.h"
#include "run/run_state.h"
#include <QThread>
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

GradingPass::GradingPass(ProgressSink& progress, ReportView& view, OperationGrader& operationGrader,
                         PassParameters parameters, PassHooks hooks)
    : progress_(progress), view_(view), operationGrader_(operationGrader),
      parameters_(parameters), hooks_(std::move(hooks))
{
    ctx_.operationGrader = &operationGrader_;
    ctx_.progress = &progress_;
    ctx_.edition = EditionComment();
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

Database& GradingDb()
{
    if (!AnalysisDb())
        throw RunError(91, "对象变量未设置: the grading database analysis.mdb is not open");
    return *AnalysisDb();
}

QString BankPath() { return runState().PfPath + "\\pbase.mdb"; }

// Builds one type's order copies with each database written once: the rows it changed are kept
// even when the build fails, as they were without the transaction.
void BuildOrderInTransactions(QuestionOrder& order, int32_t level, int16_t type, Database& bank,
                              Database& analysis)
{
    QList<Database*> open;
    for (Database* db : {&bank, &analysis}) {
        try {
            db->beginTransaction();
            open << db;
        } catch (const RunError&) {
        }
    }
    auto commitAll = [&] {
        for (Database* db : open) {
            try {
                db->commit();
            } catch (const RunError&) {
            }
        }
    };
    try {
        order.BuildQuestionOrder(level, type, bank, analysis);
    } catch (...) {
        commitAll();
        throw;
    }
    commitAll();
}

} // namespace

// Steps 2 to 5: the question-order tables of every type and level of the paper.
void GradingPass::prepareOrderTables()
{
    auto bank = OpenBankDb(runState().PfPath);
    auto levels = bank->openRecordset("select distinct I_Distin from tbl_Title");
    view_.widenForScreen();
    auto types = GradingDb().openRecordset("select distinct I_TypeID from tbl_AnalysisPaper");
    for (; !types->eof(); types->moveNext()) {
        const int16_t type = CInt(types->value("I_TypeID"));
        if (levels->recordCount() == 0)
            continue;
        for (levels->moveFirst(); !levels->eof(); levels->moveNext()) {
            const int32_t level = CLng(levels->value("I_Distin"));
            if (!order_.CheckOrderTables(level, type, *bank, GradingDb()))
                BuildOrderInTransactions(order_, level, type, *bank, GradingDb());
        }
    }
    types->close();
    levels->close();
    bank.reset();
    ctx_.bankDb = nullptr;
    bankDb_.reset();
    if (fileExists(BankPath()))
        bankDb_ = OpenBankDb(runState().PfPath);
    ctx_.bankDb = bankDb_.get();
}

// Step 9: every "*.log" of the program folder goes; a file that cannot be deleted stays.
void GradingPass::deleteProgramLogs()
{
    const QString folder = programFolder();
    QStringList names;
    try {
        names = findEntries(folder + "/*.log", SearchClass::Normal);
    } catch (const RunError&) {
        return;
    }
    for (const QString& name : names) {
        try {
            deleteFile(folder + "/" + name);
        } catch (const RunError&) {
        }
    }
}

// Step 11: the paper must be readable, else the program ends.
void GradingPass::checkPaper()
{
    const QString query = PaperCheckQuery(runState().QuestionList);
    try {
        createlog(1223, query);
    } catch (const RunError&) {
    }
    try {
        GradingDb().openRecordset(query)->close();
    } catch (const RunError&) {
        createlog(9008, "题库出错,无法打开题库");
        throw ProgramExit{exitcode::PaperUnreadable};
    }
}

// Step 28's filling: the list keeps its own bank connection and hides the wait window first.
void GradingPass::fillReport()
{
    try {
        ctx_.bankDb = nullptr;
        bankDb_ = OpenBankDb(runState().PfPath);
        ctx_.bankDb = bankDb_.get();
    } catch (const RunError&) {
    }
    progress_.hideWait();
    ReportFillOptions options;
    options.pfPath = runState().PfPath;
    options.examGrade = runState().ExamGrade;
    options.edition = ctx_.edition;
    ReportSums sums;
    try {
        FillReportGrid(list_, GradingDb(), ReportQuery, options, sums);
    } catch (...) {
        FullMarkSum += sums.FullMarkSum;
        GotScoreSum += sums.GotScoreSum;
        throw;
    }
    FullMarkSum += sums.FullMarkSum;
    GotScoreSum += sums.GotScoreSum;
}

// Step 29: theory and operation subtotals from the filled list.
void GradingPass::subtotals()
{
    static const QStringList objective = {"填空题", "有序题", "是非题", "选择题", "单选题",
                                          "多选题", "单项选择", "多项选择", "单项选择题", "多项选择题"};
    view_.setLabelVisible(ReportLabel::Objective, false);
    view_.setLabelVisible(ReportLabel::Operation, false);
    for (int r = 2; r < list_.rows(); ++r) {
        const float score = static_cast<float>(Val(list_.text(r, listcol::Obtained)));
        const QString style = list_.text(r, listcol::TypeName);
        if (objective.contains(style)) {
            ObjectiveSubtotal += score;
            view_.setLabelCaption(ReportLabel::Objective,
                                  view_.labelPrefix(ReportLabel::Objective) + Str(ObjectiveSubtotal));
            view_.setLabelVisible(ReportLabel::Objective, true);
        } else {
            OperationSubtotal += score;
            view_.setLabelCaption(ReportLabel::Operation,
                                  view_.labelPrefix(ReportLabel::Operation) + Str(OperationSubtotal));
            view_.setLabelVisible(ReportLabel::Operation, true);
        }
    }
}

void GradingPass::run()
{
    RunState& rs = runState();

    // Steps 1 to 7: no error handling of their own.
    view_.setButtonVisible(ReportButton::Demo, parameters_.IsDemo);
    ctx_.analysisDb = &GradingDb();
    prepareOrderTables();
    if (rs.SubjectiveMode)
        DealSubjectiveTk(ctx_);
    operationGrader_.loadPingInfo(ctx_);

    // Steps 8 to 11: a failing statement is skipped.
    auto skip = [](const auto& statement) {
        try {
            statement();
        } catch (const RunError&) {
        }
    };
    skip([&] { view_.centreOnScreen(); });
    skip([&] { deleteProgramLogs(); });
    if (rs.HandUpMode)
        skip([&] { view_.setButtonVisible(ReportButton::Return, false); });
    checkPaper();

    // From step 12 on: an error closes the wait window, restores the pointer and the pass goes on.
    auto step = [this](const auto& statement) {
        try {
            statement();
        } catch (const RunError&) {
            progress_.hideWait();
            progress_.setBusy(false);
        }
    };
    step([&] { if (hooks_.switchToUsKeyboard) hooks_.switchToUsKeyboard(); });
    step([&] { progress_.processEvents(); });
    step([&] { progress_.showWait(); });
    step([&] { progress_.processEvents(); });
    step([&] { progress_.setBusy(true); });

    if (!rs.SubjectiveMode)
        step([&] { GradeAllTypes(ctx_, rs.QuestionList); });

    bool copied = false;
    step([&] { copied = WriteTongJi(GradingDb(), rs.StudentID); });
    if (!copied) {
        createlog(9006, "统计出现错误,导致系统异常退出");
        throw ProgramExit{exitcode::ScoreCopyFailed};
    }

    EmptyLevels.clear();
    step([&] { Level1Score = LevelTotal(GradingDb(), 1, EmptyLevels); });
    step([&] { Level2Score = LevelTotal(GradingDb(), 2, EmptyLevels); });
    step([&] { Level3Score = LevelTotal(GradingDb(), 3, EmptyLevels); });
    TotalScore = Level1Score + Level2Score + Level3Score;
    TotalScore = TotalScore + rs.BaseScore;
    if (rs.BaseScore > 0)
        step([&] { AddBaseScore(GradingDb(), "tbl_Account", rs.BaseScore); });
    step([&] { HandInSummary = BuildHandInSummary(Level1Score, Level2Score, TotalScore); });

    if (rs.SubjectiveMode)
        rs.ShowReport = true;
    if (!rs.ShowReport) {
        step([&] { view_.hideWindow(); });
        if (hooks_.handUp)
            hooks_.handUp();
        step([&] { view_.enableTimer1(); });
        return;
    }

    // Steps 22 and 23: summary and level labels.
    step([&] {
        view_.setLabelCaption(ReportLabel::Grade1,
                              view_.labelPrefix(ReportLabel::Grade1) + LabelNumber(Level1Score));
        view_.setLabelCaption(ReportLabel::Grade2,
                              view_.labelPrefix(ReportLabel::Grade2) + LabelNumber(Level2Score));
        view_.setLabelCaption(ReportLabel::Score,
                              view_.labelPrefix(ReportLabel::Score) + LabelNumber(TotalScore));
    });
    step([&] {
        if (!rs.ShowGradeLabels || EmptyLevels.contains('2')) {
            view_.setLabelVisible(ReportLabel::Grade1, false);
            view_.setLabelVisible(ReportLabel::Grade2, false);
        }
    });
    EmptyLevels.clear();

    // Steps 24 to 26: the report query.
    ReportQuery = nv::ReportQuery(rs.SubjectiveMode, rs.SubjectiveOnly, rs.QuestionList);
    if (ReportQueryTakesOrder(rs.SubjectiveMode, rs.SubjectiveOnly))
        ReportQuery += ReportOrderClause(parameters_.IsOperation, parameters_.SubjectCode);
    step([&] { createlog(1113, QString::number(parameters_.SubjectCode)); });
    step([&] { createlog(1113, ReportQuery); });

    // Steps 27 and 28: the question list.
    step([&] {
        reportRows_.reset();
        reportDb_ = OpenReportDb(rs.PfPath);
    });
    FullMarkSum = 0;
    GotScoreSum = 0;
    step([&] {
        if (!reportDb_)
            throw RunError(91, "对象变量未设置: ReportDb");
        reportRows_ = SetupReportGrid(list_, *reportDb_, ReportQuery);
    });
    step([&] { fillReport(); });

    // Steps 29 to 31: subtotals, total for a listed run, score bar.
    ObjectiveSubtotal = 0;
    OperationSubtotal = 0;
    step([&] { subtotals(); });
    if (!rs.QuestionList.isEmpty()) {
        TotalScore = ObjectiveSubtotal + OperationSubtotal;
        step([&] {
            view_.setLabelCaption(ReportLabel::Score,
                                  view_.labelPrefix(ReportLabel::Score) + LabelNumber(TotalScore));
        });
    }
    step([&] { view_.showScoreBar(FullMarkSum, GotScoreSum); });

    // Steps 32 to 40: clean-up and the report window's final state.
    if (ctx_.ClearRecycleBin && hooks_.emptyRecycledFolder)
        step([&] { hooks_.emptyRecycledFolder(); });
    step([&] { progress_.hideWait(); });
    step([&] { progress_.setBusy(false); });
    step([&] { view_.setCaption("考生:" + rs.StudentID + "  考生文件夹:" + rs.KsPath); });
    step([&] {
        if (rs.SubjectiveMode)
            view_.hideWindow();
        else
            view_.showWindow();
    });
    step([&] { view_.resetViewer(); });
    step([&] {
        view_.setButtonVisible(ReportButton::Return, rs.AllowCreateAnswer);
        view_.setButtonVisible(ReportButton::Review, rs.AllowCreateAnswer);
    });
    step([&] {
        if (fileExists(programFolder() + "/VOVAZ.acs")) {
            RunTraceLog(Str(GotScoreSum) + "/" + Str(FullMarkSum));
            if (hooks_.sleep)
                hooks_.sleep(2000);
            else
                QThread::msleep(2000);
        }
    });
    step([&] {
        if (rs.ShowPingTime >= 1) {
            view_.setButtonVisible(ReportButton::CreateAnswer, false);
            view_.setButtonVisible(ReportButton::Regrade, false);
            view_.setButtonVisible(ReportButton::Review, false);
            view_.setButtonVisible(ReportButton::Return, false);
            rs.ShowPingTime = std::min<int16_t>(rs.ShowPingTime, 60);
            view_.startAutoClose(rs.ShowPingTime * 1000);
        }
    });
    step([&] { view_.enableTimer1(); });
}

} // namespace nv
