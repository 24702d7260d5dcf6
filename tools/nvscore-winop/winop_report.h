// What nvscore-winop tells an exam author about one run of a convention: per item, the line, what
// it does to which file (native paths), the interpreter's complaints about it, and whether the
// state it describes holds afterwards (the check winping grades with); then a summary.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace nv {

struct WinopItemReport {
    int lineNumber = 0;  // line of the convention (the header is line 0)
    QString line;        // the convention line as written (trimmed)
    QString action;      // e.g. "建立文件夹 /srv/ks/资料"
    QStringList errors;  // what the interpreter refused or could not do
    bool checked = true; // false: day lines and the like, which files cannot show
    bool holds = false;
    QString failure; // why it does not hold
    int score = 0;
};

struct WinopReport {
    QString folder;          // native path of the student folder
    QString conventionError; // the strict reading's complaint, empty when the convention is sound
    QList<WinopItemReport> items;
};

// The items of `convention` (CR LF lines) with their actions on the student folder `folder` (a
// native path).
WinopReport describeConvention(const QString& convention, const QString& folder);
// Fills in the interpreter's trace lines of the run: "*操作错误" lines go to the item being run.
void attachTrace(WinopReport& report, const QStringList& traceLines);
// Fills in whether each item holds now, as winping would check it.
void checkAfterRun(WinopReport& report, const QString& convention, const QString& desktopFolder);
// The text printed: one block per item, then the summary.
QString reportText(const WinopReport& report);

} // namespace nv
