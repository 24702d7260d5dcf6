// The desktop folder and the screen-saver setting as a Linux desktop offers them: the user's XDG
// desktop folder, and the screen saver kept in the per-user settings store under the registry
// key a Windows reader expects ("Control Panel\Desktop", value "SCRNSAVE.EXE", time-out beside it).
#pragma once
#include <QString>
#include <cstdint>

namespace nv {

// The desktop folder (shell special folder 0): the user's XDG desktop.
QString desktopFolderPath();
// Stores name (".scr" appended when missing) under the system folder, and the time-out seconds.
void storeScreenSaver(const QString& name, int32_t seconds);

} // namespace nv
