// The one place answer generation reaches the run's log writers.
#include "answers/package_host.h"

#include "platform/clock.h"
#include "run/logs.h"
#include "run/user_dialogs.h"

#include <QCoreApplication>

namespace nv {

// Forwards to the logs_ member.
void RunPackageHost::createlog(int16_t code, const QString& text) { logs_.createlog(code, text); }

void RunPackageHost::PingLog(const QString& text) { logs_.PingLog(text); }

// Goes to RunLogs's static trace log, not to the logs_ member the other log calls use.
void RunPackageHost::RunTraceLog(const QString& text) { RunLogs::RunTraceLog(text); }

void RunPackageHost::showInformation(const QString& text)
{
    // Without a dialogs object the text goes to the ping log instead of a message box.
    if (dialogs_)
        dialogs_->showMessage(text, QString());
    else
        logs_.PingLog(text);
}

void RunPackageHost::processEvents()
{
    // Skipped when no QCoreApplication exists.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void RunPackageHost::wait(int milliseconds) { clock().sleep(milliseconds); }

} // namespace nv
