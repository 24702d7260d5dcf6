// The score report window on a copy of the sample exam, graded in this process as start-up would
// run it: the run state of a report run, actions and an exam-client link that record what the
// window asked for, and a tmrShow driven by the test's clock instead of real time.
#pragma once
#include "e2e/grading_sample.h"
#include "grading/grading_pass.h"
#include "grading/no_operation_grader.h"
#include "grading/progress_sink.h"
#include "grading/question_list_model.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "report/question_grid.h"
#include "report/report_window.h"
#include "run/run_context.h"
#include "support/program_folder.h"
#include "support/run_inputs_change.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <cstdlib>
#include <optional>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace nv::test {

inline const QString kTicket = QStringLiteral("4112999999010001");

struct RecordingActions : ReportActions {
    int answersGenerated = 0;
    QStringList boxes;                    // "title:text"
    QList<std::pair<QString, long>> sent; // clipboard text, message
    QList<int> reviewed;                  // question numbers the review window was opened for
    QList<float> uploads;                 // the total handed to "上传成绩", per click
    void generateAnswers() override { ++answersGenerated; }
    void upload(const PassResult& result) override { uploads << result.TotalScore; }
    void openReview(int questionNo) override { reviewed << questionNo; }
    void inform(const QString& title, const QString& text) override { boxes << title + ":" + text; }
    ExamClientSender examClient() override
    {
        return [this](const QString& text, long message) { sent.append({text, message}); };
    }
};

// tmrShow on the test's clock: advance() moves time on and fires when the interval has passed.
struct TestClockTimer : ReportTimer {
    int intervalMs = 0, elapsedMs = 0;
    bool running = false;
    std::function<void()> fire;
    void start(int ms, std::function<void()> f) override
    {
        intervalMs = ms;
        elapsedMs = 0;
        running = true;
        fire = std::move(f);
    }
    void stop() override { running = false; }
    bool active() const override { return running; }
    int interval() const override { return intervalMs; }
    void advance(int ms)
    {
        if (!running)
            return;
        elapsedMs += ms;
        if (elapsedMs >= intervalMs) {
            running = false;
            fire();
        }
    }
};

struct ReportOnSample {
    SampleExam exam;
    std::optional<ProgramFolder> programFolder;
    FakeClock fakeClock{QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3))};
    RunContext run; // the report run, fresh for every test
    RecordingActions actions;
    TestClockTimer* timer = nullptr;
    ProgressSink progress;
    NoOperationGrader operations;
    OperationGrader* grader = &operations; // a test may grade the operation questions for real
    PassParameters parameters{false, true, 4};
    std::unique_ptr<GradingPass> pass; // declared before the window: the window goes first
    std::unique_ptr<ReportWindow> window;

    ReportOnSample()
    {
        programFolder.emplace(exam.root + "/bin");
        setClock(&fakeClock);
        changeInputs(run, [&](RunInputs& in) {
            in.ShowReport = true;
            in.KsPath = exam.ks(kTicket);
            in.PfPath = exam.pf(kTicket);
            in.StudentID = kTicket;
            in.HandUpMode = true;
            in.ExamGrade = 1;
            in.UseOrderTables = true;
        });
    }
    ~ReportOnSample()
    {
        window.reset();
        pass.reset();
        run.AnalysisDb.reset();
        setClock(nullptr);
        programFolder.reset();
    }

    bool showUpload = false; // Service/ShowUpload

    // Grades the sample and shows the report, as loading the window does.
    void load()
    {
        run.AnalysisDb = Database::open(exam.pf(kTicket) + "/analysis.mdb");
        auto clock = std::make_unique<TestClockTimer>();
        timer = clock.get();
        ReportSetup setup = ReportSetupFrom(run.inputs());
        setup.showUpload = showUpload;
        window = std::make_unique<ReportWindow>(setup, actions, std::move(clock));
        PassHooks hooks;
        hooks.handUp = [this](const PassResult& result) { window->handUpWith(result); };
        pass = std::make_unique<GradingPass>(run, progress, *window, *grader, parameters, hooks);
        window->setPass(pass.get());
        window->load();
        QApplication::processEvents();
    }

    std::unique_ptr<Database> bank() const
    {
        return Database::open(exam.pf(kTicket) + "/pbase.mdb");
    }
    std::unique_ptr<Database> analysis() const { return exam.analysis(kTicket); }

    int rowOf(int questionNo) const
    {
        const QuestionListModel& list = pass->questionList();
        for (int r = 2; r < list.rows(); ++r)
            if (list.text(r, listcol::QuestionNo).trimmed().toInt() == questionNo)
                return r;
        ADD_FAILURE() << "question " << questionNo << " not in the list";
        return -1;
    }
    void select(int questionNo)
    {
        window->grid()->setCurrentRow(rowOf(questionNo));
        QApplication::processEvents();
    }
    QString cell(int questionNo, int column) const
    {
        return pass->questionList().text(rowOf(questionNo), column);
    }

    template <typename T>
    T* control(const char* name) const
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString titleText() const { return control<QTextBrowser>("RtfTitle")->toPlainText(); }
    QString choiceText() const { return control<QTextBrowser>("RtfChoice")->toPlainText(); }
    QString choiceCaption() const { return control<QLabel>("LblChoiceTitle")->text(); }
};

} // namespace nv::test
