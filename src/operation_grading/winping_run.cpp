/*
 * Runs the winping grader end to end: splits the argument text on grave accents, checks the
 * convention against the student folder, and writes the scaled score and any error lines as files
 * into the result folder.
 */
#include "operation_grading/winping_run.h"

#include "operation_grading/winop_check.h"
#include "platform/file_system.h"
#include "platform/text_file.h"

#include <QStringList>

namespace nv {

namespace {

constexpr QChar Separator = u'`';

void writeResults(const QString& folder, float score, const QStringList& errorLines)
{
    // Either separator is accepted as the folder's ending; otherwise a backslash is appended
    // before the file names.
    const QString base = folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))
        ? folder
        : folder + QLatin1Char('\\');
    const QString err = base + QStringLiteral("err.dat");
    // The old err.dat is removed first, so a run with nothing to report leaves none behind.
    if (fileExists(err))
        deleteFile(err);
    if (!errorLines.isEmpty())
        writeLines(err, errorLines);
    writeLines(base + QStringLiteral("score.dat"), {WinpingScoreText(score)});
}

} // namespace

WinpingArguments ParseWinpingArguments(const QString& text)
{
    WinpingArguments a;
    const QStringList fields = text.split(Separator);
    // folder`convention`marks, or folder`convention`marks`reference date`grading date
    const int tail = fields.size() >= 5 ? 3 : 1;
    if (fields.size() < 3) {
        a.error =
            QStringLiteral("评分参数应为 考生文件夹`约定`满分`基准日期`评分日期，收到的是“%1”")
                .arg(text);
        return a;
    }
    a.studentFolder = fields.first().trimmed();
    a.convention = fields.mid(1, fields.size() - 1 - tail).join(Separator);
    const QString marks = fields.at(fields.size() - tail).trimmed();
    if (tail == 3) {
        a.referenceDate = fields.at(fields.size() - 2).trimmed();
        a.gradingDate = fields.last().trimmed();
    }
    bool ok = false;
    a.fullMarks = marks.toFloat(&ok);
    // A bad or negative marks value is reported before an empty folder; the dates stay empty in
    // the three- and four-field forms.
    if (!ok || a.fullMarks < 0)
        a.error = QStringLiteral("评分参数中的满分“%1”不是数").arg(marks);
    else if (a.studentFolder.isEmpty())
        a.error = QStringLiteral("评分参数中没有考生文件夹");
    return a;
}

QString WinpingScoreText(float score)
{
    QString s = QString::number(double(score), 'f', 2);
    // The zero-chopping loop stops at the decimal point: "10.00" becomes "10.", then "10"; "7.50"
    // becomes "7.5"; 3.333 is first rounded to "3.33".
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

int RunWinping(const QString& argumentText, const QString& resultFolder,
               const QString& desktopFolder)
{
    const WinpingArguments args = ParseWinpingArguments(argumentText);
    if (!args.error.isEmpty()) {
        writeResults(resultFolder, 0, {args.error});
        return 2;
    }
    const WinopCheck check =
        CheckWinopConvention(args.convention, args.studentFolder, desktopFolder);
    // Any convention that parses is written with exit code 0, even when it scores 0.
    writeResults(resultFolder, check.scaledScore(args.fullMarks), check.errorLines());
    return 0;
}

} // namespace nv
