#include "window_module.h"
#include "platform/paths.h"

#include <QLibrary>

namespace nv {

NvscoreWindowMain loadWindowModule(QString* problem)
{
    const QString path = shippedProgramsFolder() + QStringLiteral("/" NVSCORE_WINDOW_MODULE_FILE);
    // Loaded for the rest of the run, never unloaded: the windows' libraries stay until exit.
    QLibrary library(path);
    const auto entry =
        reinterpret_cast<NvscoreWindowMain>(library.resolve(NVSCORE_WINDOW_MAIN_SYMBOL));
    if (!entry)
        *problem = QStringLiteral("无法加载窗口模块 %1: %2").arg(path, library.errorString());
    return entry;
}

} // namespace nv
