// How the grading pass tells the screen about progress: the wait window's message label and the
// hourglass. The windows implement it; silent runs and tests use a null or recording sink.
#pragma once
#include <QString>

namespace nv {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void showWait() {}                      // frmWait shown without blocking
    virtual void setMessage(const QString& text) {} // frmWait.Label2 caption
    virtual void hideWait() {}                      // frmWait unloaded
    virtual void setBusy(bool busy) {}              // hourglass (11) or normal pointer (0)
    virtual void processEvents() {}                 // let pending window events run
};

} // namespace nv
