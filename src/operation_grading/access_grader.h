// The in-process Access grader as the grader run uses it: the plug-in library named by the
// setting Grading/AccessGraderPlugin in the program folder, loaded on first use. Without the
// plug-in, grading through it is a run-time error naming the missing library.
#pragma once
#include <QString>

namespace nv {

struct AccessGrade {
    float score = 0;
    QString showErr;
};

// Grades the convention through the plug-in; throws RunError (429) when the plug-in is missing,
// cannot be loaded or cannot make a grader object.
AccessGrade GradeWithAccessPlugin(const QString& testPath, const QString& ansCont,
                                  float totalScore);

} // namespace nv
