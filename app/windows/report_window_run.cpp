#include "report_window_run.h"
#include "answers/create_answer.h"
#include "answers/package_host.h"
#include "demos/demo_lookup.h"
#include "demos/demo_screen.h"
#include "demos/multimedia_runner.h"
#include "grading/grading_pass.h"
#include "grading/no_operation_grader.h"
#include "grading/progress_sink.h"
#include "grading_app.h"
#include "online/campaign_check.h"
#include "online/frm_login.h"
#include "online/password_store.h"
#include "online/score_upload.h"
#include "online/service_dialogs.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "report/report_window.h"
#include "report/wait_window.h"
#include "run/display.h"
#include "run/logs.h"
#include "run/run_context.h"
#include "run/shell_helpers.h"
#include "run/user_dialogs.h"
#include "run/x_paras.h"
#include <QApplication>
#include <QEventLoop>
#include <memory>
#include <optional>

namespace nv {

namespace {

// The demonstration look-up of the run: run parameters, command-line fields and folders.
DemoRun DemoRunOf(RunContext& run)
{
    DemoRun d;
    if (run.XParasExists()) {
        d.gradeDesc = run.XParas().GradeDesc();
        d.isNet = run.XParas().IsNet();
        d.svrName = run.XParas().SvrName();
    }
    const RunInputs& in = run.inputs();
    d.examKind = in.ExamKind;
    d.variant = in.DemoVariant;
    d.noNetDemo = in.NoNetDemo;
    d.pfPath = in.PfPath;
    d.ksPath = in.KsPath;
    d.programFolder = programFolder();
    d.logs = &run.logs;
    return d;
}

// Answer generation into the student folder (F2 and "生成答案", honouring the question list),
// the demonstrations ("操作演示" and the review window's multimedia runner, through the actions'
// DemoHooks) and the score upload ("上传成绩": the campaign check, then the upload window in place
// of the report). A hand-in of a manually started run ends the report here; the manual-start
// window takes over.
class AppReportActions : public ReportActions {
public:
    AppReportActions(RunContext& run, Base& windows, QEventLoop& loop)
        : run_(run), windows_(windows), loop_(loop)
    {
        demos.demoExists = [this](int questionNo) {
            WidgetDemoScreen screen(run_.inputs().KsPath);
            return ModViewDemo(DemoRunOf(run_), screen).DemoExists(questionNo);
        };
        demos.playDemo = [this](int questionNo) {
            WidgetDemoScreen screen(run_.inputs().KsPath);
            ModViewDemo(DemoRunOf(run_), screen).PlayExameDemo(questionNo);
        };
        demos.runMultimedia = [this](const QString& mediaName) {
            MultimediaRun media;
            media.programFolder = programFolder();
            media.logs = &run_.logs;
            media.screenSaver = &X11ScreenSaverFlag();
            media.box = [](const QString& text, const QString& title) { showMessage(text, title); };
            RunMultimedia(mediaName, media);
        };
    }
    void backToManualStart() override { loop_.quit(); }

    // What the upload needs of the report: its window, pass and automatic hand-in timer.
    void attach(ReportWindow* window, GradingPass* pass, ReportTimer* autoClose)
    {
        window_ = window;
        pass_ = pass;
        autoClose_ = autoClose;
    }
    // The program's exit code once the upload window has ended the run.
    std::optional<int> uploadExit() const { return uploadExit_; }

    void upload(const PassResult& result) override
    {
        if (login_)
            return;
        const RunInputs& in = run_.inputs();
        ServiceRun service;
        service.commandLine = in.CommandLineText;
        service.campaignId = in.CampaignID;
        service.subjectCode = in.ExamKind;
        service.examPart = in.UploadKind;
        service.ksPath = in.KsPath;
        service.pfPath = in.PfPath;
        service.totalScore = result.TotalScore;
        const ServiceSettings settings = ReadServiceSettings();
        dialogs_.setOwner(window_);
        // The automatic hand-in may have run while the service was asked.
        if (CheckCampaign(service, settings, dialogs_, &GetConfigValue) != CampaignOutcome::Open
            || window_->isFinished())
            return;
        // No way back to the report: its automatic hand-in stops, its databases close.
        autoClose_->stop();
        window_->hide();
        pass_->releaseConnections();
        run_.AnalysisDb.reset();
        scoreUpload_ = std::make_unique<ScoreUpload>(service, settings, dialogs_, passwords_,
                                                     desktop_, &GetConfigValue);
        login_ = std::make_unique<FrmLogin>(*scoreUpload_);
        dialogs_.setOwner(login_.get());
        QObject::connect(login_.get(), &FrmLogin::programEnds, &loop_, [this](int code) {
            uploadExit_ = code;
            loop_.quit();
        });
        login_->show();
    }
    void generateAnswers() override
    {
        // The report window is on the screen: its information message is a message box.
        RunPackageHost host(run_.logs, hasDisplay() ? &userDialogs() : nullptr);
        try {
            CreateAnswer({run_.AnalysisDb.get(),
                          run_.inputs().KsPath,
                          run_.inputs().PfPath,
                          run_.inputs().StudentID,
                          run_.inputs().QuestionList,
                          {},
                          &windows_},
                         host);
        } catch (const RunError& e) {
            run_.logs.createlog(static_cast<int16_t>(e.number()),
                                QStringLiteral("错误来自CreateAnswer") + e.description());
        }
    }

private:
    RunContext& run_;
    Base& windows_;
    QEventLoop& loop_;
    ReportWindow* window_ = nullptr;
    GradingPass* pass_ = nullptr;
    ReportTimer* autoClose_ = nullptr;
    QtServiceDialogs dialogs_;
    KeychainPasswordStore passwords_;
    X11UploadDesktop desktop_;
    std::unique_ptr<ScoreUpload> scoreUpload_;
    std::unique_ptr<FrmLogin> login_;
    std::optional<int> uploadExit_;
};

} // namespace

int RunReportWindow(RunContext& run, OperationGrader* operations, Base& windows,
                    const QString& resultJsonPath)
{
    ReportSetup setup = ReportSetupFrom(run.inputs(), resultJsonPath);
    setup.showUpload = ReadServiceSettings().showUpload;

    QEventLoop loop;
    AppReportActions actions(run, windows, loop);
    WaitWindow progress(run);
    std::unique_ptr<ReportTimer> autoClose = makeQtReportTimer();
    ReportTimer* autoCloseTimer = autoClose.get();
    ReportWindow window(setup, actions, std::move(autoClose));
    PassHooks hooks;
    hooks.switchToUsKeyboard = [] { SwitchKeyboardLayout(QStringLiteral("04090409"), 0); };
    hooks.emptyRecycledFolder = [&run] { EmptyRecycledFolder(run.inputs().KsPath); };
    hooks.handUp = [&](const PassResult& result) { window.handUpWith(result); };
    NoOperationGrader none;
    GradingPass pass(run, progress, window, operations ? *operations : none,
                     PassParametersFromXParas(run), std::move(hooks));
    window.setPass(&pass);
    actions.attach(&window, &pass, autoCloseTimer);

    QObject::connect(&window, &ReportWindow::finished, &loop, &QEventLoop::quit);
    // The last window closing must not end the application before the hand-in has finished.
    QApplication::setQuitOnLastWindowClosed(false);
    window.load();
    if (!window.isFinished() && !window.controller().backToManualStart())
        loop.exec();
    return actions.uploadExit().value_or(window.controller().outcome());
}

} // namespace nv
