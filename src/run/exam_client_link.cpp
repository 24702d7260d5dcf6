#include "run/exam_client_link.h"
#include "platform/x11_clipboard.h"
#include "platform/x11_windows.h"

#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace nv {

ExamClientDelivery SendToExamClient(const QString& clipboardText, long message, int serveMs)
{
    ExamClientDelivery result;
    // The text is on the clipboard before the message goes out: the client fetches it on receipt.
    x11::ClipboardText clipboard(clipboardText);
    result.displayOpened = clipboard.displayOpened();
    if (!result.displayOpened)
        return result;
    // Windows come bottom to top; the topmost of several windows with the title gets the message.
    const QList<x11::WindowId> clients =
        x11::findWindowsByTitle(QString::fromLatin1(ExamClientTitle));
    if (!clients.isEmpty()) {
        x11::sendClientMessage(clients.last(), QString::fromLatin1(ExamClientMessageAtom), message);
        result.windowFound = true;
    }
    result.textFetched = clipboard.serve(serveMs);
    return result;
}

RaisedThreadPriority::RaisedThreadPriority()
{
    const id_t tid = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, tid);
    if (current == -1 && errno != 0)
        return;
    previous_ = current;
    changed_ = setpriority(PRIO_PROCESS, tid, -20) == 0;
}

RaisedThreadPriority::~RaisedThreadPriority()
{
    if (changed_)
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), previous_);
}

} // namespace nv
