// What the unpacking of result packages needs from the program around it: the log writers, the
// information message, letting window events run and waiting. Run control's writers stand behind
// RunPackageHost, which shows the message in a message box when the program has a display; tests
// supply one that records.
#pragma once
#include <QString>
#include <cstdint>

namespace nv {

class PackageHost {
public:
    virtual ~PackageHost() = default;
    virtual void createlog(int16_t code, const QString& text) = 0; // "NVScore.log"
    virtual void PingLog(const QString& text) = 0;                 // "pinglog.log"
    virtual void RunTraceLog(const QString& text) = 0;             // "rubrixlog.dat"
    // An information message to the operator (a message box where there is a window).
    virtual void showInformation(const QString& text) = 0;
    // Lets pending window events run, so the report window stays responsive.
    virtual void processEvents() = 0;
    virtual void wait(int milliseconds) = 0;
};

// The run's log writers; the message goes to the dialogs given (a message box where there is a
// display), else to "pinglog.log"; window events run through the application's event loop, waits
// go through the clock.
class RunLogs;
class UserDialogs;

class RunPackageHost : public PackageHost {
public:
    explicit RunPackageHost(RunLogs& logs, UserDialogs* dialogs = nullptr)
        : logs_(logs), dialogs_(dialogs)
    {}
    void createlog(int16_t code, const QString& text) override;
    void PingLog(const QString& text) override;
    void RunTraceLog(const QString& text) override;
    void showInformation(const QString& text) override;
    void processEvents() override;
    void wait(int milliseconds) override;

private:
    RunLogs& logs_;
    UserDialogs* dialogs_;
};

} // namespace nv
