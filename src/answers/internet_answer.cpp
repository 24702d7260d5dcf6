#include "answers/internet_answer.h"

#include "platform/confined_folder.h"
#include "platform/file_system.h"
#include "platform/run_error.h"
#include "platform/settings.h"
#include "platform/text_file.h"
#include "run/logs.h"
#include "run/shell_helpers.h"
#include "run/text_helpers.h"

namespace nv {

namespace {

// The per-user settings group of the browser's main settings.
const QString BrowserMain = QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main");

bool has(const QString& text, const char* word)
{
    return text.contains(QLatin1String(word), Qt::CaseInsensitive);
}

QString field(const QStringList& fields, int i)
{
    return i < fields.size() ? fields[i] : QString();
}

bool climbsOut(const QString& path)
{
    QString text = path;
    text.replace(u'/', u'\\');
    for (const QString& part : text.split(u'\\'))
        if (part == QLatin1String(".."))
            return true;
    return false;
}

// Field 2 of a favourites item with its placeholders replaced; empty when it names no place in
// the student folder or on the desktop.
QString favouritePath(const QString& written, const QString& folder)
{
    const QString desktop = SpecialFolderPath(QStringLiteral("0"));
    QString path = ReplaceText(written, QStringLiteral("EXAM\\"), folder, 1);
    path = ReplaceText(path, QStringLiteral("FAVR\\"), folder + QStringLiteral("Favorites\\"), 1);
    path = ReplaceText(path, QStringLiteral("DESK\\"), desktop + u'\\', 1);
    const bool inFolder = path.startsWith(folder, Qt::CaseInsensitive);
    const bool onDesktop =
        !desktop.isEmpty() && path.startsWith(desktop + u'\\', Qt::CaseInsensitive);
    if ((!inFolder && !onDesktop) || climbsOut(path)) {
        RunLogs::RunTraceLog(
            QStringLiteral("\"%1\"不在考生文件夹或桌面上，已忽略 PrepareInternetAnswer")
                .arg(written));
        return {};
    }
    return path;
}

void makeFavouritesFolder(const ConfinedFolder& student, const QString& folder)
{
    if (!isFolder(folder + QStringLiteral("Favorites")))
        student.createFolder(folder + QStringLiteral("Favorites"));
}

// A favourite file or folder: a "*" in the written name removes it, otherwise it is made when
// missing (a file with the placeholder line "sfdsf").
void favouriteEntry(const ConfinedFolder& student, const QString& item, const QString& folder,
                    bool folderEntry)
{
    QString path = favouritePath(field(SplitFields(item, QStringLiteral("|")), 2), folder);
    makeFavouritesFolder(student, folder);
    if (path.isEmpty())
        return;
    const SearchClass cls = folderEntry ? SearchClass::FolderHidden : SearchClass::HiddenSystem;
    if (path.contains(u'*')) {
        path.remove(u'*');
        if (!exists(path, cls))
            return;
        if (folderEntry)
            student.removeFolder(path);
        else
            student.deleteFile(path);
    } else if (!exists(path, cls)) {
        if (folderEntry)
            student.createFolder(path);
        else
            student.writeLines(path, {QStringLiteral("sfdsf")});
    }
}

// The item's lines after its first are added to the mail file, each still led by the line feed
// that followed its carriage return.
void mailFile(const ConfinedFolder& student, const QString& item, const QString& folder)
{
    const QString written = field(SplitFields(item, QStringLiteral("|")), 2);
    if (climbsOut(written) || written.startsWith(u'\\') || written.startsWith(u'/')
        || written.contains(u':')) {
        RunLogs::RunTraceLog(
            QStringLiteral("\"%1\"不在考生文件夹中，已忽略 PrepareInternetAnswer").arg(written));
        return;
    }
    const QString path = folder + written;
    if (!fileExists(path))
        student.makePath(ParentFolder(path));
    const QStringList lines = SplitFields(item, QStringLiteral("\r\n"));
    for (qsizetype i = 2; i < lines.size(); ++i)
        student.appendLine(path, lines[i]);
}

void startPage(const QString& item)
{
    setUserSetting(BrowserMain, QStringLiteral("Start Page"),
                   field(SplitFields(item, QStringLiteral("|")), 2));
}

} // namespace

void PrepareInternetAnswer(const QString& folder, const QString& convention)
{
    QString f = folder;
    if (!f.endsWith(u'\\') && !f.endsWith(u'/'))
        f += u'\\';
    QStringList items;
    try {
        const qsizetype first = convention.indexOf(QStringLiteral("#B"), 0, Qt::CaseInsensitive);
        items = SplitFields(convention.mid(first + 1), QStringLiteral("#B"));
    } catch (const RunError&) {
        return;
    }
    // Every entry made in the student folder is made without following a link there.
    const ConfinedFolder student(f);
    for (qsizetype i = 1; i < items.size(); ++i) {
        const QString& item = items[i];
        try {
            if (has(item, "checkiefile"))
                favouriteEntry(student, item, f, false);
            else if (has(item, "checkoefile"))
                mailFile(student, item, f);
            else if (has(item, "checkiedir"))
                favouriteEntry(student, item, f, true);
            else if (has(item, "startpage"))
                startPage(item);
        } catch (const RunError& e) {
            // A step that fails leaves the machine as it was and is logged; the next item still
            // runs.
            RunLogs::RunTraceLog(e.description() + QStringLiteral(" PrepareInternetAnswer"));
        }
    }
}

} // namespace nv
