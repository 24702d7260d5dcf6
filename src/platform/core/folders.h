// The folders a Qt-free program of the system needs: its program folder and the user's desktop.
#pragma once
#include <string>

namespace nv::core {

// $NVSCORE_PROGRAM_DIR when set, else the folder of the executable (/proc/self/exe); absolute,
// cleaned, without a trailing "/".
std::string programFolderPath();
// The folder of the executable itself (/proc/self/exe), whatever $NVSCORE_PROGRAM_DIR says: the
// programs that ship with the system (the grader winping) are installed beside it.
std::string executableFolderPath();
// The desktop folder as the freedesktop user folders name it: XDG_DESKTOP_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), "$HOME" expanded, else $HOME/Desktop.
std::string desktopFolderPath();

} // namespace nv::core
