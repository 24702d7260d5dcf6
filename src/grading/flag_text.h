// Readers of the flag texts in operation conventions: a flagged part reads
//   flag "$" points "*]" <line break> part convention
// and a subjective item the same with "*/" in place of "*]". They give the part's points, its
// own convention and the grader program the grader table registers for its flag.
#pragma once
#include "grading/grading_context.h"
#include <QList>
#include <QString>
#include <cstdint>

namespace nv {

// Points of a flagged part (the number after "$" before "*]").
int16_t GetTotalFromFlag(const QString& strAnsFlag);
// Grader program of the first grader-table entry whose flag (text before "$") matches, case
// ignored; empty when none does.
QString GetExeFromFlag(const QList<PingInfoEntry>& pingInfo, const QString& strAnsFlag);
// The part's own convention: the text after "*]" without its first character, trimmed.
QString GetAnsFromFlag(const QString& strAnsFlag);
// The same two readings for a subjective item, closed by "*/"; empty input gives 0 points.
int16_t GetCurrentTotal(const QString& strAnsFlag);
QString GetCurrentAns(const QString& strAnsFlag);

} // namespace nv
