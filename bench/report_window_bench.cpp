// The report window's costs on the sample exam, on the offscreen platform:
// - a paper of 200 choice questions graded by the silent pass (no window) against the same pass
//   run by the report window, behind the wait window as the program runs it, up to the question
//   list painted; goal: the report under 3 times the
//   silent pass. Every iteration grades a fresh copy of the paper (the copy is not timed).
// - ShowTestTi on a choice question whose four options are about 20 KB of RTF each (Chinese text
//   in GBK bytes, a format change every few characters); goal: under 100 ms.
// - the theory review window opened on the 200-question paper and moved 10 times ("下一题");
//   goal: each move under 100 ms. Its floor, measured in the same run, is the report's viewer
//   showing the same rows alone (what every move includes).
// The figures and the ratios against the goals are printed after the benchmark table.
#include "grading/grading_pass.h"
#include "grading/no_operation_grader.h"
#include "grading/progress_sink.h"
#include "grading/question_list_model.h"
#include "grading/report_view.h"
#include "platform/database.h"
#include "report/question_grid.h"
#include "report/report_window.h"
#include "report/review_window.h"
#include "report/wait_window.h"
#include "rtf_options.h"
#include "run/run_context.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

const QString kTicket = QStringLiteral("4112999999010001");
constexpr int kQuestions = 200;

std::map<std::string, double> g_meanMs; // benchmark name → mean milliseconds per iteration

// The sample exam built into a temporary folder, with NVSCORE_PROGRAM_DIR on its program folder.
struct Exam {
    QTemporaryDir dir;
    QString root = dir.path() + QStringLiteral("/exam");
    Exam()
    {
        QProcess build;
        build.start(QStringLiteral(NVSCORE_TOOLS_DIR "/nvscore-sample"),
                    {QStringLiteral("build"), QStringLiteral(NVSCORE_SAMPLES_DIR "/exam"), root});
        if (!build.waitForFinished(60000) || build.exitCode() != 0) {
            std::fprintf(stderr, "report_window_bench: cannot build the sample exam: %s\n",
                         build.readAllStandardError().constData());
            std::exit(1);
        }
        qputenv("NVSCORE_PROGRAM_DIR", (root + QStringLiteral("/bin")).toLocal8Bit());
        // The ungraded paper: grading adds the question-order copies to the databases in place.
        QDir().mkpath(pristine());
        for (const char* file : {"analysis.mdb", "pbase.mdb"})
            QFile::copy(pf() + "/" + file, pristine() + "/" + file);
    }
    QString pristine() const { return root + QStringLiteral("/ungraded"); }
    QString pf() const { return root + "/" + kTicket; }
    QString ks() const { return root + "/" + kTicket + ".bak"; }
};

Exam& exam()
{
    static Exam e;
    return e;
}

// The sample paper turned into n choice questions (four options, standard B, every second
// answer right), kept as a pristine copy in "paper<n>".
QString choicePaper(int n)
{
    const QString folder = exam().root + QStringLiteral("/paper") + QString::number(n);
    if (QDir(folder).exists())
        return folder;
    QDir().mkpath(folder);
    for (const char* file : {"analysis.mdb", "pbase.mdb"})
        QFile::copy(exam().pristine() + "/" + file, folder + "/" + file);
    {
        auto db = nv::Database::open(folder + "/analysis.mdb");
        db->beginTransaction();
        db->execute(QStringLiteral("delete from tbl_AnalysisPaper"));
        db->execute(QStringLiteral("delete from tbl_Account"));
        for (int q = 1; q <= n; ++q) {
            db->execute(
                QStringLiteral(
                    "insert into tbl_AnalysisPaper (I_QuestionNo, I_TypeID, S_Score, S_GetScore, "
                    "M_TopicAns, M_StudentAnswer) values (?, 1, 2, 0, '2', ?)"),
                {q, q % 2 == 0 ? QStringLiteral("2") : QStringLiteral("1")});
            db->execute(QStringLiteral(
                            "insert into tbl_Account (I_QuestionNo, I_TypeID, I_Distin, I_RecNo, "
                            "I_Difficult) values (?, 1, 1, ?, 1)"),
                        {q, q});
        }
        db->commit();
    }
    {
        auto db = nv::Database::open(folder + "/pbase.mdb");
        db->beginTransaction();
        db->execute(QStringLiteral("delete from tbl_Title"));
        db->execute(QStringLiteral("delete from tbl_ChoiceVice"));
        for (int q = 1; q <= n; ++q) {
            db->execute(
                QStringLiteral("insert into tbl_Title (I_QuestionNo, I_TypeID, I_Distin, M_Title) "
                               "values (?, 1, 1, ?)"),
                {q, QStringLiteral("第%1题：下列说法正确的是____。").arg(q)});
            for (const char* letter : {"A", "B", "C", "D"})
                db->execute(
                    QStringLiteral(
                        "insert into tbl_ChoiceVice (I_QuestionNo, C_ChoiceAnswer, M_AnswerCont) "
                        "values (?, ?, ?)"),
                    {q, QString::fromLatin1(letter),
                     QStringLiteral("选择项 %1").arg(QLatin1String(letter))});
        }
        db->commit();
    }
    return folder;
}

// A fresh graded-nowhere copy of the paper in the sample's paper folder, and an empty student
// folder.
void freshCopy(const QString& paper)
{
    for (const char* file : {"analysis.mdb", "pbase.mdb"}) {
        QFile::remove(exam().pf() + "/" + file);
        QFile::copy(paper + "/" + file, exam().pf() + "/" + file);
    }
}

// The run state of a report run on the sample ticket.
void prepareRun(nv::RunContext& run)
{
    nv::RunInputs in;
    in.ShowReport = true;
    in.KsPath = exam().ks();
    in.PfPath = exam().pf();
    in.StudentID = kTicket;
    in.HandUpMode = true;
    in.ExamGrade = 1;
    in.UseOrderTables = true;
    run.setInputs(in);
    run.AnalysisDb = nv::Database::open(exam().pf() + "/analysis.mdb");
}

nv::ReportSetup setupFor(const nv::RunContext& run) { return nv::ReportSetupFrom(run.inputs()); }

const nv::PassParameters kParameters{false, true, 4};

void recordMean(benchmark::State& state, const std::string& name, double totalMs)
{
    if (state.iterations() > 0)
        g_meanMs[name] = totalMs / static_cast<double>(state.iterations());
}

void SilentPass200(benchmark::State& state)
{
    const QString paper = choicePaper(kQuestions);
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshCopy(paper);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        nv::RunContext run;
        prepareRun(run);
        nv::ProgressSink silent;
        nv::ReportView noWindow;
        nv::NoOperationGrader none;
        nv::PassHooks hooks;
        hooks.handUp = [](const nv::PassResult&) {};
        nv::GradingPass pass(run, silent, noWindow, none, kParameters, std::move(hooks));
        benchmark::DoNotOptimize(pass.run());
        totalMs += clock.nsecsElapsed() / 1e6;
    }
    recordMean(state, "silent", totalMs);
}

// Notes the first paint of the question list.
struct PaintWatch : QObject {
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void ReportPainted200(benchmark::State& state)
{
    const QString paper = choicePaper(kQuestions);
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshCopy(paper);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        nv::RunContext run;
        prepareRun(run);
        nv::ReportActions actions;
        nv::WaitWindow progress(run); // the report run grades behind the wait window
        nv::NoOperationGrader none;
        nv::PassHooks hooks;
        auto window = std::make_unique<nv::ReportWindow>(setupFor(run), actions);
        hooks.handUp = [&](const nv::PassResult& result) { window->handUpWith(result); };
        nv::GradingPass pass(run, progress, *window, none, kParameters, std::move(hooks));
        window->setPass(&pass);
        PaintWatch watch;
        window->grid()->viewport()->installEventFilter(&watch);
        window->load();
        while (!watch.painted)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        totalMs += clock.nsecsElapsed() / 1e6;
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    recordMean(state, "report", totalMs);
}

void ShowTestTiFourRtfOptions(benchmark::State& state)
{
    freshCopy(choicePaper(1));
    {
        auto bank = nv::Database::open(exam().pf() + "/pbase.mdb");
        int seed = 0;
        for (const char* letter : {"A", "B", "C", "D"})
            bank->execute(QStringLiteral("update tbl_ChoiceVice set M_AnswerCont=? where "
                                         "I_QuestionNo=1 and C_ChoiceAnswer=?"),
                          {rtfTextOption(seed += 1000), QString::fromLatin1(letter)});
    }
    nv::RunContext run;
    prepareRun(run);
    nv::ReportActions actions;
    nv::ProgressSink progress;
    nv::NoOperationGrader none;
    nv::PassHooks hooks;
    nv::ReportWindow window(setupFor(run), actions);
    hooks.handUp = [&](const nv::PassResult& result) { window.handUpWith(result); };
    nv::GradingPass pass(run, progress, window, none, kParameters, std::move(hooks));
    window.setPass(&pass);
    window.load();
    QApplication::processEvents();
    window.grid()->setCurrentRow(2);
    auto* options = window.findChild<QTextBrowser*>(QStringLiteral("RtfChoice"));
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        window.ShowTestTi(true);
        if (state.range(0))
            options->viewport()->repaint();
        totalMs += clock.nsecsElapsed() / 1e6;
    }
    if (options->document()->characterCount() < 4 * 1000)
        state.SkipWithError("the options were not shown");
    recordMean(state, state.range(0) ? "ShowTestTi and paint" : "ShowTestTi", totalMs);
}

// The report on the 200-question paper, graded once for both review benchmarks.
struct Report200 {
    nv::RunContext run;
    nv::ReportActions actions;
    nv::ProgressSink progress;
    nv::NoOperationGrader none;
    std::unique_ptr<nv::ReportWindow> window;
    std::unique_ptr<nv::GradingPass> pass;
    Report200()
    {
        freshCopy(choicePaper(kQuestions));
        prepareRun(run);
        window = std::make_unique<nv::ReportWindow>(setupFor(run), actions);
        nv::PassHooks hooks;
        hooks.handUp = [this](const nv::PassResult& result) { window->handUpWith(result); };
        pass = std::make_unique<nv::GradingPass>(run, progress, *window, none, kParameters,
                                                 std::move(hooks));
        window->setPass(pass.get());
        window->load();
        QApplication::processEvents();
    }
    ~Report200()
    {
        window.reset();
        pass.reset();
    }
};

constexpr int kMoves = 10;
double g_slowestMoveMs = 0;

void ReviewMoves200(benchmark::State& state)
{
    Report200 report;
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        report.window->grid()->setCurrentRow(2);
        QMetaObject::invokeMethod(report.window->findChild<QPushButton*>("SSCommand1"), "click");
        nv::ReviewWindow* review = report.window->reviewWindow();
        auto* next = review->findChild<QPushButton*>(QStringLiteral("Command1_1"));
        QApplication::processEvents();
        state.ResumeTiming();
        for (int i = 0; i < kMoves; ++i) {
            QElapsedTimer clock;
            clock.start();
            next->click();
            review->repaint();
            const double ms = clock.nsecsElapsed() / 1e6;
            totalMs += ms;
            g_slowestMoveMs = std::max(g_slowestMoveMs, ms);
        }
        state.PauseTiming();
        if (report.window->grid()->currentRow() != 2 + kMoves)
            state.SkipWithError("the moves did not move the report's row");
        review->close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (state.iterations() > 0)
        g_meanMs["review move"] = totalMs / (state.iterations() * kMoves);
}

// The floor: the report's viewer on the same rows without the review window.
void ViewerRows200(benchmark::State& state)
{
    Report200 report;
    double totalMs = 0;
    for (auto _ : state) {
        for (int i = 0; i < kMoves; ++i) {
            QElapsedTimer clock;
            clock.start();
            report.window->grid()->setCurrentRow(3 + i);
            report.window->repaint();
            totalMs += clock.nsecsElapsed() / 1e6;
        }
    }
    if (state.iterations() > 0)
        g_meanMs["viewer row"] = totalMs / (state.iterations() * kMoves);
}

BENCHMARK(SilentPass200)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ReportPainted200)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ShowTestTiFourRtfOptions)
    ->ArgName("AndPaint")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(ReviewMoves200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ViewerRows200)->Unit(benchmark::kMillisecond)->Iterations(3);

void verdict(const char* what, double value, double goal, const char* unit)
{
    std::printf("%s: %.2f%s (goal < %g%s): %s\n", what, value, unit, goal, unit,
                value < goal ? "met" : "missed");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double silent = g_meanMs["silent"];
    const double report = g_meanMs["report"];
    if (silent > 0 && report > 0) {
        std::printf("200 questions: silent pass %.1f ms, report painted %.1f ms\n", silent, report);
        verdict("report painted / silent pass", report / silent, 3, "");
    }
    for (const char* name : {"ShowTestTi", "ShowTestTi and paint"})
        if (g_meanMs.count(name))
            verdict((std::string(name) + ", four options of 20 KB RTF").c_str(), g_meanMs[name],
                    100, " ms");
    if (g_meanMs.count("review move") && g_meanMs.count("viewer row")) {
        std::printf("review window, 200 questions: move %.2f ms mean, %.2f ms slowest; the "
                    "report's viewer alone %.2f ms per row (review move / viewer row: %.2f)\n",
                    g_meanMs["review move"], g_slowestMoveMs, g_meanMs["viewer row"],
                    g_meanMs["review move"] / std::max(g_meanMs["viewer row"], 0.001));
        verdict("slowest review move", g_slowestMoveMs, 100, " ms");
    }
    return 0;
}
