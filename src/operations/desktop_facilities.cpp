#include "operations/desktop_facilities.h"

#include "platform/settings.h"

#include <QStandardPaths>

namespace nv {

namespace {
// Where a Windows system keeps its screen savers; on Linux the 8.3 form of a path is the path.
const QString SystemFolderText = QStringLiteral("C:\\WINDOWS\\system32");
} // namespace

QString desktopFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

void storeScreenSaver(const QString& name, int32_t seconds)
{
    QString file = name;
    if (!file.endsWith(QLatin1String(".scr"), Qt::CaseInsensitive))
        file += QStringLiteral(".scr");
    const QString group = QStringLiteral("Control Panel\\Desktop");
    setUserSetting(group, QStringLiteral("SCRNSAVE.EXE"), SystemFolderText + QLatin1Char('\\') + file);
    setUserSetting(group, QStringLiteral("ScreenSaveTimeOut"), QString::number(seconds));
}

} // namespace nv
