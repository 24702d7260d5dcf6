// Numbers inside convention lines: read leniently and rounded half to even, clamped to the
// integer range instead of failing, so an absurd number never stops a run.
#pragma once
#include <QString>
#include <cstdint>

namespace nv {

int16_t conventionNumber16(const QString& text);
int32_t conventionNumber32(double value);

} // namespace nv
