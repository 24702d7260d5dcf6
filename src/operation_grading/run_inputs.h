// The run state the operation graders read (student folder, question list, exam grade), taken in
// this one place so that where it comes from can change without touching the graders.
#pragma once
#include "grading/grading_context.h"
#include <QList>
#include <QString>
#include <cstdint>

namespace nv {

struct OperationRunInputs {
    QString KsPath;              // the student folder, always with its trailing backslash
    QList<int16_t> QuestionList; // empty: grade every question
    int32_t ExamGrade = 0;
};

OperationRunInputs OperationInputs(const GradingContext& ctx);

} // namespace nv
