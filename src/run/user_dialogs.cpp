#include "run/user_dialogs.h"

#include <cstdio>

namespace nv {

namespace {

// Without windows: messages become lines on standard error and nobody answers a prompt.
class NoWindowDialogs : public UserDialogs {
public:
    void showMessage(const QString& text, const QString&) override
    {
        std::fprintf(stderr, "nvscore: %s\n", text.toLocal8Bit().constData());
    }
    std::optional<QString> askPassword(const QString&) override { return std::nullopt; }
};

NoWindowDialogs noWindows;
UserDialogs* current = &noWindows;

} // namespace

UserDialogs& userDialogs() { return *current; }

void setUserDialogs(UserDialogs* dialogs) { current = dialogs ? dialogs : &noWindows; }

} // namespace nv
