/*
 * Qt bridge to the core 16-bit number reader, plus a 32-bit conversion of doubles that maps NaN to
 * 0 and clamps, so 3e9 gives 2147483647.
 */
#include "operations/convention_numbers.h"

#include "operations/core/convention.h"
#include "platform/u16_text.h"
#include "run/convert.h"

#include <cmath>
#include <limits>

namespace nv {

int16_t conventionNumber16(const QString& text) { return core::conventionNumber16(u16View(text)); }

int32_t conventionNumber32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return RoundToInt32(v);
}

} // namespace nv
