#include "grading/typing_score.h"
#include "platform/run_error.h"
#include "run/convert.h"
#include "run/text_helpers.h"

#include <cstdlib>

namespace nv {

namespace {

// Whole-number division as the typing formulas write it ("\"): both operands are already whole
// numbers here; the quotient is truncated toward zero.
int32_t intDiv(int32_t x, int32_t y)
{
    if (y == 0)
        throw RunError(err::DivisionByZero);
    return x / y;
}

int16_t checked16(int32_t v)
{
    if (v < INT16_MIN || v > INT16_MAX)
        throw RunError(err::Overflow);
    return int16_t(v);
}

} // namespace

std::optional<TypingConvention> ParseTypingConvention(const QString& convention)
{
    const QStringList fields = SplitText(convention, QStringLiteral(",")).mid(1);
    if (fields.size() < 4)
        return std::nullopt;
    TypingConvention c;
    c.scale = CSng(fields.at(0));
    c.length = CInt(fields.at(1));
    c.step = CInt(fields.at(2));
    c.deduction = CSng(fields.at(3));
    c.passRatio = fields.size() > 4 ? CSng(fields.at(4)) : 0.0f;
    return c;
}

float TypingScore(int16_t typeId, const TypingConvention& conv, int16_t typed, float fullMark)
{
    if (typeId != 2 && typeId != 3 && typeId != 12)
        return 0;
    if (typed < 2)
        return 0;
    const double a = conv.scale, d = conv.deduction, f = fullMark;
    const int32_t b = conv.length, c = conv.step, m = typed;

    if (conv.passRatio > 0) {
        // Ratio: the share typed (held in single precision) must exceed the pass ratio; the score
        // is then the whole part of share x full mark plus one, at most the full mark.
        if (b == 0)
            throw RunError(err::DivisionByZero);
        const double share = double(m) / double(b);
        if (float(share) > conv.passRatio) {
            const double g = Int(share * f) + 1;
            return g > f ? fullMark : float(g);
        }
        return 0;
    }

    // Deduction: x characters missing; exact when x is a whole multiple of c.
    if (c == 0)
        throw RunError(err::DivisionByZero);
    const int32_t x = checked16(b - m);
    const bool exact = x % c == 0;
    if (a == 0)
        throw RunError(err::DivisionByZero);
    double g = 0;
    if (exact) {
        // Every type: g = (a - R(x*d) \ c) * f / a
        g = (a - intDiv(RoundToInt32(float(x) * conv.deduction), c)) * f / a;
    } else if (typeId == 2) {
        // English: g = (a - x \ R(c*d) - d) * f / a   (the step is scaled before dividing)
        g = (a - intDiv(x, RoundToInt32(float(c) * conv.deduction)) - d) * f / a;
    } else if (typeId == 3) {
        // Chinese: g = (a - R(x*d) \ c - d) * f / a   (the missing count is scaled first)
        g = (a - intDiv(RoundToInt32(float(x) * conv.deduction), c) - d) * f / a;
    } else {
        // Typing (12): g = (a - R(x*d) \ c) * f / a - d   (the extra step comes off the score)
        g = (a - intDiv(RoundToInt32(float(x) * conv.deduction), c)) * f / a - d;
    }
    // The score is held as a 16-bit whole number, halves to even; a negative one counts 0.
    const int16_t whole = RoundToInt16(g);
    return whole < 0 ? 0.0f : float(whole);
}

} // namespace nv
