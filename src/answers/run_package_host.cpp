// The one place answer generation reaches the run's log writers.
#include "answers/package_host.h"

#include "run/logs.h"

#include <QCoreApplication>
#include <QThread>

namespace nv {

void RunPackageHost::createlog(int16_t code, const QString& text)
{
    nv::createlog(code, text);
}

void RunPackageHost::PingLog(const QString& text)
{
    nv::PingLog(text);
}

void RunPackageHost::RunTraceLog(const QString& text)
{
    nv::RunTraceLog(text);
}

void RunPackageHost::showInformation(const QString& text)
{
    nv::PingLog(text);
}

void RunPackageHost::processEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void RunPackageHost::wait(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

} // namespace nv
