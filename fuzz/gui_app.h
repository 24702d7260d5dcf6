// The Qt application the targets that lay out text need (fonts, images), on the offscreen platform.
#pragma once
#include <QGuiApplication>
#include <cstdlib>

namespace nv::fuzz {

inline void startGuiApplication()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "nv_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

} // namespace nv::fuzz
