// Whether the program can talk to a person on a screen, and the one way it shows a plain message:
// a message box on a desktop (through the installed user dialogs), standard error without one
// (silent runs, scripts, servers).
#pragma once
#include <QString>

namespace nv {

// True when DISPLAY or WAYLAND_DISPLAY is set (usable before the Qt application exists).
bool displayVariablesSet();
// True when DISPLAY or WAYLAND_DISPLAY is set and Qt runs on a real windowing platform.
bool hasDisplay();
// A message box with an OK button when there is a display; otherwise a line on standard error.
void showMessage(const QString& text, const QString& title = {});

} // namespace nv
