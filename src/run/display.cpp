#include "run/display.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace nv {

bool hasDisplay()
{
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY"))
        return false;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != u"offscreen" && platform != u"minimal";
}

void showMessage(const QString& text, const QString& title)
{
    if (hasDisplay()) {
        QMessageBox::information(nullptr, title, text, QMessageBox::Ok);
        return;
    }
    std::fprintf(stderr, "nvscore: %s\n", text.toLocal8Bit().constData());
}

} // namespace nv
