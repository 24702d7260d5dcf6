// nvscore-batch: grades an exam room with nvscore, one process per student, and writes the room's
// score sheet and report page (batch_command.h). Ctrl-C (SIGINT) or SIGTERM once: no more students
// are started, the running ones finish, and the sheet is written; twice: the running ones are
// stopped too.
#include "batch_command.h"

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// Qt's remark on a missing XDG_RUNTIME_DIR (the charts need no runtime folder) is not shown;
// every other message goes to standard error as usual.
void quietRuntimeRemark(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, text)));
}

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char** argv)
{
    // The charts are drawn without a window: the offscreen platform works with or without a
    // display. The children get the environment as it was.
    qInstallMessageHandler(quietRuntimeRemark);
    QList<QByteArray> qtArgs;
    for (int i = 0; i < argc; ++i)
        qtArgs << argv[i];
    qtArgs << "-platform"
           << "offscreen";
    QList<char*> qtArgv;
    for (QByteArray& a : qtArgs)
        qtArgv << a.data();
    int qtArgc = int(qtArgv.size());
    QApplication app(qtArgc, qtArgv.data());
    QApplication::setApplicationName("nvscore-batch");
    QApplication::setApplicationVersion(NVSCORE_VERSION);

    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (!args.isEmpty() && args.first() == QLatin1String("merge"))
        return nv::batch::mergeCommand(args);

    if (::pipe(signalPipe) != 0)
        return nv::batch::ExitFiles;
    std::function<void()> interrupt;
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&interrupt] {
        char byte;
        [[maybe_unused]] ssize_t n = ::read(signalPipe[0], &byte, 1);
        if (interrupt)
            interrupt();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    return nv::batch::gradeRoomCommand(
        args, [&interrupt](std::function<void()> f) { interrupt = std::move(f); });
}
