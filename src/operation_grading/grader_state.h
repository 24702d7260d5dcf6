// The report window's state that the operation graders read and leave behind: what was handed to
// the last grader program and what it returned, the dates of the exam, the hang count and the
// record set of the type being graded. One object lives as long as the report window does, so the
// hang count carries over from one grading pass to the next.
#pragma once
#include "platform/database.h"
#include <QDate>
#include <QString>
#include <cstdint>
#include <memory>

namespace nv {

struct GraderState {
    QString GraderAnsCont;                   // the convention handed to the grader
    float GraderFullMarks = 0;               // the full marks handed to the grader
    float GraderScore = 0;                   // the score the grader returned
    QString GraderError;                     // the error text collected for the question
    QDate RefDate;                           // the exam's reference date (d_currentdate)
    QString HandInDate;                      // the date of the grading run as text
    int16_t HangCount = 0;                   // grader hangs not yet settled
    std::unique_ptr<Recordset> QuestionRows; // the type being graded; names the question on a hang
};

// Dates as the graders receive them: the short date of a Chinese system ("2026/3/5").
QString GraderDateText(const QDate& date);

} // namespace nv
