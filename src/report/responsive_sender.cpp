#include "report/responsive_sender.h"
#include <QEventLoop>
#include <QThread>
#include <memory>

namespace nv {

ExamClientSender WithoutFreezing(ExamClientSender send)
{
    if (!send)
        return send;
    return [send = std::move(send)](const QString& text, long message) {
        std::unique_ptr<QThread> worker(QThread::create([&] { send(text, message); }));
        QEventLoop loop;
        QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        worker->start();
        // Only what is already queued and painting run; no new user input starts another action.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        worker->wait();
    };
}

} // namespace nv
