// What the score report window is told by its caller: the run inputs it reads (ReportSetup, made
// from the run's RunInputs by ReportSetupFrom), and the actions that belong to other parts of the program (answer generation,
// demonstrations, the review window, the upload, leaving the run). The window reads no globals.
#pragma once
#include "grading/hand_in.h"
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace nv {

class GradingPass;
struct PassResult;
struct RunInputs;

struct ReportSetup {
    QString ksPath;                // field 2: the student's exam folder
    QString studentId;             // field 4
    bool allowCreateAnswer = true; // field 9: "返回"/"评析", F2, button order
    int16_t examKind = 0;          // field 10: subject code
    int16_t uploadKind = 0;        // field 11: exam part (1 = written part)
    bool allowRegrade = true;      // field 15: F5
    bool subjectiveMode = false;   // field 16: the window stays hidden
    bool useOrderTables = true;    // the ls_* copies of the question tables are in use
    bool showUpload = false;       // "上传成绩" shown (how a deployment reaches the upload)
    QString resultJsonPath;        // written by the hand-in when given
};

// The report's setup from the run's inputs: the one place the window's switches come from.
ReportSetup ReportSetupFrom(const RunInputs& inputs, const QString& resultJsonPath = {});

// How the window leaves the run (see LeaveReport).
enum class LeaveKind { HandIn, Return };
// LeaveReport's answer for a manually started run whose hand-in goes back to the start window.
constexpr int BackToManualStart = -1;

// The parts of the program the report window calls; every default does nothing visible.
class ReportActions {
public:
    virtual ~ReportActions() = default;
    virtual void generateAnswers() {} // F2, "生成答案": answers into the folder
    virtual bool demoExists(int questionNo) { return false; }
    virtual void playDemo(int questionNo) {}   // "操作演示"
    virtual void openReview(int questionNo) {} // "评析": the theory review window
    // "上传成绩", with what the pass graded.
    virtual void upload(const PassResult& result) {}
    virtual void backToManualStart() {} // after the hand-in of a manual start
    // A message box titled title (the report's boxes are titled "评分").
    virtual void inform(const QString& title, const QString& text);
    // The exam-client link used by hand-in and return.
    virtual ExamClientSender examClient() { return X11ExamClientSender(); }
};

// A restartable single-shot timer; tmrShow runs on it so tests can fire it without waiting.
class ReportTimer {
public:
    virtual ~ReportTimer() = default;
    virtual void start(int intervalMs, std::function<void()> fire) = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;
    virtual int interval() const = 0;
};

// A ReportTimer on QTimer.
std::unique_ptr<ReportTimer> makeQtReportTimer();

// Hand-in or return through the grading pass and the exam-client link. Returns the program's
// exit code, or BackToManualStart when a manually started run goes back to its start window.
int LeaveReport(GradingPass& pass, const PassResult& result, LeaveKind kind,
                const ExamClientSender& send, const QString& resultJsonPath = {});

} // namespace nv
