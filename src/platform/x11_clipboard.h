// A text offered on the X11 CLIPBOARD selection by this program itself. An X11 selection lives
// only while its owner answers for it, so the owner serves requests until a client fetched the
// text, another program took the clipboard over, or the serving time passed.
#pragma once
#include <QString>

namespace nv::x11 {

class ClipboardText {
public:
    // Opens the display named by DISPLAY and takes the CLIPBOARD with the text; without a display
    // nothing happens.
    explicit ClipboardText(const QString& text);
    ~ClipboardText();
    ClipboardText(const ClipboardText&) = delete;
    ClipboardText& operator=(const ClipboardText&) = delete;

    bool displayOpened() const;
    bool owning() const; // the X server made this program the CLIPBOARD's owner
    // Answers requests for up to `milliseconds`; true when a client read the text.
    bool serve(int milliseconds);

private:
    struct State;
    State* state_ = nullptr;
};

} // namespace nv::x11
