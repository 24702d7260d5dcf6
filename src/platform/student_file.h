// Files the student folder provides (typing results, grader score files) are outside input: they
// are read only when the name is a regular file itself (a link is never followed, a FIFO never
// opened for long) and no larger than nvscore.ini Grading/MaxAnswerFileBytes, as no real answer is.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nv {

// The byte bound of one student-provided file (setting, default 4 MiB; a bad value gives the
// default).
qint64 MaxAnswerFileBytes();

// Throw RunError 53 when missing, 75 naming the file and the reason when refused.
QByteArray readStudentFileBytes(const QString& path);
QString readStudentFileText(const QString& path); // decoded in the code page
QStringList readStudentFileLines(const QString& path);

} // namespace nv
