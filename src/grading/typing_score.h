// The score of a typing question from the number of correctly typed characters and the question's
// convention "a,b,c,d[,e]": by pass ratio when e > 0, else by deduction steps. Pure arithmetic,
// kept apart from the grader so the formulas can be checked case by case.
#pragma once
#include <QString>
#include <cstdint>
#include <optional>

namespace nv {

struct TypingConvention {
    float scale = 0;     // a: points the deductions are made on
    int16_t length = 0;  // b: characters of the text to type
    int16_t step = 0;    // c: missing characters per deduction step
    float deduction = 0; // d: points deducted per step
    float passRatio = 0; // e: when > 0, graded by ratio instead
};

// Reads the convention; nullopt when it has fewer than four fields. A field that is not a number
// throws RunError 13, one out of range 6.
std::optional<TypingConvention> ParseTypingConvention(const QString& convention);

// Obtained score of a typing question of the type (2, 3 or 12) with `typed` correct characters
// and full mark `fullMark`. Fewer than 2 characters give 0. Throws RunError 11 on a zero divisor
// (b, c, a, or c x d rounding to 0) and 6 on overflow.
float TypingScore(int16_t typeId, const TypingConvention& convention, int16_t typed,
                  float fullMark);

} // namespace nv
