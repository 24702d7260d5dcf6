#include "run/display.h"
#include "run/user_dialogs.h"

#include <QGuiApplication>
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
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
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
