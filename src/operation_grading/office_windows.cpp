/*
 * Maps the three Windows application window classes to the class names the program settings give
 * for them, and closes every window of those classes by passing each mapped class to
 * CloseAppWindows with both flags true.
 */
#include "operation_grading/office_windows.h"
#include "platform/settings.h"
#include "run/shell_helpers.h"

namespace nv {

QString OfficeWindowClass(const QString& windowsClass)
{
    if (windowsClass.compare(QStringLiteral("OpusApp"), Qt::CaseInsensitive) == 0)
        return programSetting(setting::WordClass);
    if (windowsClass.compare(QStringLiteral("XLMAIN"), Qt::CaseInsensitive) == 0)
        return programSetting(setting::ExcelClass);
    if (windowsClass.compare(QStringLiteral("PP97FrameClass"), Qt::CaseInsensitive) == 0)
        return programSetting(setting::PowerPointClass);
    return windowsClass;
}

void CloseOfficeWindows()
{
    for (const char* windowsClass : {"OpusApp", "XLMAIN", "PP97FrameClass"})
        CloseAppWindows(OfficeWindowClass(QString::fromLatin1(windowsClass)), true, true);
}

} // namespace nv
