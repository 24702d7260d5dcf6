// The Office applications a student may have left open, closed after an operation type is
// graded: Word, Excel and PowerPoint in that order, found by the X11 window classes that the
// settings table gives for them, and ended (not asked to close).
#pragma once
#include <QString>

namespace nv {

// The window class the settings give for a Windows Office class ("OpusApp", "XLMAIN",
// "PP97FrameClass"); other names are taken as they are.
QString OfficeWindowClass(const QString& windowsClass);

// CloseAppWindows by class, with the kill flag, for the three Office classes in order.
void CloseOfficeWindows();

} // namespace nv
