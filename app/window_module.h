// The window module: the part of nvscore that shows windows (the report, the manual start, the
// demonstrations, the score upload), a shared library beside the executable that only a run
// which shows a window loads. A silent run never loads it, nor Qt Widgets, the web engine, Qt
// Multimedia, Qt Network or the keychain it links.
//
// Its one entry point takes the program's arguments as main() got them and runs the whole
// program in the module: the widget application, start-up and the windows. Nothing else crosses
// between the executable and the module, so neither relies on the other's copy of the libraries
// both are built from.
#pragma once
#include <QString>

// The file name of the module in the folder of the executable.
#define NVSCORE_WINDOW_MODULE_FILE "nvscore-windows.so"
// The entry point's name; the number changes with its signature.
#define NVSCORE_WINDOW_MAIN_SYMBOL "nvscore_window_main_v1"

extern "C" {
// Runs the program with windows and returns its exit code; argc and argv as main() got them (the
// widget application keeps both for its life).
using NvscoreWindowMain = int (*)(int* argc, char** argv);
}

namespace nv {

// Loads the window module beside the executable and returns its entry point; null, with the
// reason (naming the module's file) in *problem, when it is missing or cannot be loaded.
NvscoreWindowMain loadWindowModule(QString* problem);

} // namespace nv
