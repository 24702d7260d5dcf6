/*
 * Decides whether a person can see a message: the display variables first, then the running Qt
 * application's kind and platform; showMessage picks the dialog or standard error from that.
 */
#include "run/display.h"
#include "run/user_dialogs.h"

#include <QCoreApplication>
#include <QVariant>
#include <cstdio>
#include <cstdlib>

namespace nv {

bool displayVariablesSet()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v)
            return true;
    }
    return false;
}

bool hasDisplay()
{
    if (!displayVariablesSet())
        return false;
    // Asked by name, so that a silent run's program need not load the Qt Gui library.
    const QCoreApplication* app = QCoreApplication::instance();
    // No application yet, or a console-only one, means no window can open even when a display is
    // set.
    if (!app || !app->inherits("QGuiApplication"))
        return false;
    const QString platform = app->property("platformName").toString();
    return platform != u"offscreen" && platform != u"minimal";
}

void showMessage(const QString& text, const QString& title)
{
    if (hasDisplay()) {
        userDialogs().showMessage(text, title);
        return;
    }
    std::fprintf(stderr, "nvscore: %s\n", text.toLocal8Bit().constData());
}

} // namespace nv
