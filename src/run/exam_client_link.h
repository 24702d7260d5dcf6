// The link to the exam client on X11: a text on the CLIPBOARD selection and a ClientMessage
// (type atom NVSCORE_MESSAGE, format 32, data.l[0] = 2025 hand in / 2026 return) to the top-level
// window titled exactly "NVScore". The selection is served until a client fetched it or the
// serving time passed. No display and no such window are not errors.
#pragma once
#include <QString>

namespace nv {

namespace clientmessage {
constexpr long HandIn = 2025;
constexpr long Return = 2026;
} // namespace clientmessage

inline const char* const ExamClientTitle = "NVScore";
inline const char* const ExamClientMessageAtom = "NVSCORE_MESSAGE";

struct ExamClientDelivery {
    bool displayOpened = false; // an X server was reached
    bool windowFound = false;   // the message went to a window titled "NVScore"
    bool textFetched = false;   // a client read the text from the CLIPBOARD
};

// Puts the text on the CLIPBOARD, sends the message and serves the text for up to serveMs.
ExamClientDelivery SendToExamClient(const QString& clipboardText, long message, int serveMs = 5000);

// Raises the calling thread's scheduling priority for its lifetime, best effort (without the
// right nothing changes), and restores the previous one.
class RaisedThreadPriority {
public:
    RaisedThreadPriority();
    ~RaisedThreadPriority();
    RaisedThreadPriority(const RaisedThreadPriority&) = delete;
    RaisedThreadPriority& operator=(const RaisedThreadPriority&) = delete;

private:
    int previous_ = 0;
    bool changed_ = false;
};

} // namespace nv
