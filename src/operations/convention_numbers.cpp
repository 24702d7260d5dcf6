#include "operations/convention_numbers.h"

#include "run/convert.h"

#include <cmath>
#include <limits>

namespace nv {

int16_t conventionNumber16(const QString& text)
{
    const double v = Val(text);
    if (std::isnan(v))
        return 0;
    if (v >= 32767.0)
        return std::numeric_limits<int16_t>::max();
    if (v <= -32768.0)
        return std::numeric_limits<int16_t>::min();
    return RoundToInt16(v);
}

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
