#include "operation_grading/grader_files.h"
#include "platform/carried_errors.h"
#include "platform/confined_folder.h"
#include "platform/file_system.h"
#include "platform/run_error.h"
#include "platform/student_file.h"
#include "run/convert.h"

#include <cmath>
#include <limits>

namespace nv {

namespace {

constexpr int InputPastEndOfFile = 62;

// Reads the file's lines and deletes it; the file goes even when it cannot be read whole. The
// student folder provides these files too, so they are read as outside input.
QStringList takeLines(const QString& path)
{
    QStringList lines;
    try {
        lines = readStudentFileLines(path);
    } catch (...) {
        try {
            deleteFile(path);
        } catch (const RunError& e) {
            noteCarriedOn(SourcePlace::current(), e);
        }
        throw;
    }
    deleteFile(path);
    return lines;
}

} // namespace

GraderFiles TakeGraderFiles(const QString& graderFolder, const QString& ksPath,
                            const QString& alternateFolder)
{
    GraderFiles files;
    QStringList scoreFiles{graderFolder + QStringLiteral("score.dat"),
                           ksPath + QStringLiteral("score.dat")};
    if (!alternateFolder.isEmpty())
        scoreFiles << alternateFolder + QStringLiteral("\\score.dat");
    for (const QString& path : scoreFiles) {
        if (!fileExists(path))
            continue;
        const QStringList lines = takeLines(path);
        if (lines.isEmpty())
            throw RunError(InputPastEndOfFile,
                           QStringLiteral("输入超出文件尾（") + path
                               + QStringLiteral(" 是空文件）"));
        // A value beyond single precision would become infinity: an overflow, as the original's
        // conversion to single raised.
        const double value = Val(lines.first().trimmed());
        if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
            throw RunError(err::Overflow);
        files.scoreFound = true;
        files.score = float(value);
        break;
    }
    for (const QString& folder : {graderFolder, ksPath}) {
        if (!fileExists(folder + QStringLiteral("Err.dat")))
            continue;
        files.errorLines = takeLines(folder + QStringLiteral("err.dat"));
        break;
    }
    return files;
}

void RemoveGraderFiles(const QString& graderFolder, const QString& ksPath,
                       const QString& alternateFolder)
{
    const ConfinedFolder student(ksPath);
    QStringList folders{graderFolder, ksPath};
    if (!alternateFolder.isEmpty())
        folders << alternateFolder + QLatin1Char('\\');
    for (const QString& folder : std::as_const(folders)) {
        for (const char* name : {"score.dat", "err.dat"}) {
            const QString path = folder + QLatin1String(name);
            if (!existsAsWritten(path, SearchClass::All))
                continue;
            try {
                student.setAttributes(path, attr::Normal);
            } catch (const RunError&) {
                // A link or an entry that takes no attributes: deleting it below says whether it
                // can go.
            }
            student.deleteFile(path);
        }
    }
}

} // namespace nv
