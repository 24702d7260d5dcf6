/*
 * Wraps window control, settings, the trash and process start-up in small helpers. The Office
 * checks read each application's window class from the program settings by key, then ask the
 * shared window control for top-level windows of that class. Closing ends the owner of the first
 * match and then pauses so that the files come free. FieldExists and GetFileTimes catch RunError
 * and turn it into false or empty times, so their callers see no RunError from those calls.
 */
#include "run/shell_helpers.h"
#include "platform/carried_errors.h"
#include "platform/database.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/run_error.h"
#include "platform/settings.h"
#include "run/convert.h"
#include "run/text_helpers.h"
#include "run/window_control.h"

#include <QDir>
#include <QStandardPaths>

namespace nv {

namespace {

// Bounds CloseAppWindows: a window that stays open cannot keep the loop going, and after ten
// passes it returns with whatever remains.
constexpr int CloseRounds = 10;
constexpr int OfficeReleasePauseMs = 5000;

QString standardFolder(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

// The key names a program setting whose text is the window class to look for.
QString officeClass(const char* key) { return programSetting(QString::fromLatin1(key)); }

bool classRunning(const char* key)
{
    // True when at least one top-level window of that class is found.
    return !windowControl().findByClass(officeClass(key)).isEmpty();
}

void closeByClass(const char* key)
{
    WindowControl& wc = windowControl();
    const auto windows = wc.findByClass(officeClass(key));
    // The pause only runs when a window was found, so closing an application that is not open
    // costs no time.
    if (windows.isEmpty())
        return;
    // Only the owner of the first window found is ended; a second window of the same class, if
    // owned by another program, stays.
    wc.terminateOwner(windows.first());
    wc.pause(OfficeReleasePauseMs);
}

} // namespace

QString SystemFolder() { return programFolder() + QStringLiteral("/system"); }

QString SpecialFolderPath(const QString& folderId)
{
    // Shell special-folder ids (CSIDL values) and their freedesktop counterparts.
    switch (int(Val(folderId))) {
    // Several ids share one folder: 0 and 16 both give the desktop, and 2 and 11 both give the
    // applications folder.
    case 0:  // desktop
    case 16: // desktop folder
        return standardFolder(QStandardPaths::DesktopLocation);
    case 2:  // start menu programs
    case 11: // start menu
        return standardFolder(QStandardPaths::ApplicationsLocation);
    case 5: // documents
        return standardFolder(QStandardPaths::DocumentsLocation);
    case 7: // start-up programs
        // Start-up programs map to the autostart folder under the generic configuration location.
        return standardFolder(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    case 13: // music
        return standardFolder(QStandardPaths::MusicLocation);
    case 14: // video
        return standardFolder(QStandardPaths::MoviesLocation);
    case 20: // fonts
        return standardFolder(QStandardPaths::FontsLocation);
    case 26: // application data
        return standardFolder(QStandardPaths::GenericConfigLocation);
    case 28: // local application data
        return standardFolder(QStandardPaths::GenericDataLocation);
    case 32: // internet cache
        return standardFolder(QStandardPaths::GenericCacheLocation);
    case 39: // pictures
        return standardFolder(QStandardPaths::PicturesLocation);
    case 40: // the user's profile
        return QDir::homePath();
    // Any other id gives an empty text, which callers must treat as no folder.
    default:
        return {};
    }
}

void EmptyRecycledFolder(const QString& ksPath)
{
    // Never the whole trash: a student folder that resolves to the root (KsPath still empty or a
    // single backslash) empties nothing.
    const QString& ks = ksPath;
    // The root test runs on the cleaned native form as well, so spellings that clean to "/" are
    // refused along with the bare root.
    const QString native = QDir::cleanPath(nativePath(ks));
    if (TrimBlanks(ks).isEmpty() || native == u"/" || native.isEmpty())
        return;
    // emptyTrashFrom receives the text as passed, not the cleaned form.
    carryOn([&] { emptyTrashFrom(ks); });
}

bool FieldExists(Database& db, const QString& table, const QString& name)
{
    try {
        // Both sides are upper-cased, so "Score" matches a field named "SCORE".
        const QString wanted = name.toUpper();
        for (const QString& field : db.fieldNames(table))
            if (field.toUpper() == wanted)
                return true;
    } catch (const RunError& e) {
        // A failing field listing is noted and reported as the field being absent.
        noteCarriedOn(SourcePlace::current(), e);
    }
    return false;
}

FileTimes GetFileTimes(const QString& path)
{
    try {
        FileTimes t = getFileTimes(path);
        // The creation time is optional and converted only when present; the access and write
        // times are always converted.
        if (t.created)
            t.created = t.created->toLocalTime();
        t.lastAccess = t.lastAccess.toLocalTime();
        t.lastWrite = t.lastWrite.toLocalTime();
        return t;
    } catch (const RunError&) {
        // Any RunError gives default FileTimes rather than partly filled ones.
        return {};
    }
}

void SetScreenSaver(const QString& name, int seconds)
{
    QString file = name;
    // The suffix test ignores case: "Saver" becomes "Saver.scr" and "SAVER.SCR" is kept as it is.
    if (!file.endsWith(u".scr", Qt::CaseInsensitive))
        file += QStringLiteral(".scr");
    const QString group = QStringLiteral("Control Panel/Desktop");
    // The short (8.3) form of the path is the path itself here.
    setUserSetting(group, QStringLiteral("SCRNSAVE.EXE"), SystemFolder() + u'\\' + file);
    // 0 is stored as a timeout of 0; only negative values, such as the default -1, leave the
    // timeout untouched.
    if (seconds >= 0)
        setUserSetting(group, QStringLiteral("ScreenSaveTimeOut"), seconds);
}

std::unique_ptr<Process> RunProcess(const QString& commandLine, bool hidden)
{
    const QStringList parts = splitCommandLine(commandLine);
    // When splitting yields no parts, nothing is started.
    if (parts.isEmpty())
        return nullptr;
    auto process = std::make_unique<Process>();
    // The first part is the program and the rest are its arguments; on a failed start the Process
    // is destroyed here and null comes back.
    if (!process->start(parts.first(), parts.mid(1), hidden))
        return nullptr;
    return process;
}

void SwitchKeyboardLayout(const QString&, int) {}

void CloseAppWindows(const QString& name, bool byClass, bool kill)
{
    SwitchKeyboardLayout(QStringLiteral("04090409"), 0);
    WindowControl& wc = windowControl();
    // Each pass acts only on the first window found and then searches again, so at most ten
    // windows are handled, and windows left after the tenth pass are not reported.
    for (int round = 0; round < CloseRounds; ++round) {
        const auto windows = byClass ? wc.findByClass(name) : wc.findByTitle(name);
        if (windows.isEmpty())
            return;
        // postClose only asks; the next pass may find the same window still open and ask again.
        if (kill)
            wc.terminateOwner(windows.first());
        else
            wc.postClose(windows.first());
    }
}

bool KillByTitle()
{
    WindowControl& wc = windowControl();
    const auto windows = wc.findByTitle(QStringLiteral("NCRE"));
    // The result says whether a window was found, not whether its owner actually ended.
    if (windows.isEmpty())
        return false;
    wc.terminateOwner(windows.first());
    return true;
}

bool IsWordRunning() { return classRunning(setting::WordClass); }
bool IsExcelRunning() { return classRunning(setting::ExcelClass); }
bool IsPowerPointRunning() { return classRunning(setting::PowerPointClass); }

void CloseWord() { closeByClass(setting::WordClass); }
void CloseExcel() { closeByClass(setting::ExcelClass); }
void ClosePowerPoint() { closeByClass(setting::PowerPointClass); }

// They are closed in the order Word, Excel, PowerPoint, and each running one adds the 5000 ms
// pause, so with all three open this takes about 15 seconds.
void CloseOfficeApps()
{
    if (IsWordRunning())
        CloseWord();
    if (IsExcelRunning())
        CloseExcel();
    if (IsPowerPointRunning())
        ClosePowerPoint();
}

} // namespace nv
