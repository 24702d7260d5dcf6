// Number conversion and format patterns: the lenient reading (Val, the core scan), the strict
// conversions with their run-time errors, the plain text forms and Format with a pattern. The
// input is "value" or "pattern NUL value".
#include "fuzz_input.h"
#include "platform/run_error.h"
#include "platform/u16_text.h"
#include "run/convert.h"
#include "run/core/number_scan.h"

#include <QVariant>
#include <cmath>

namespace {

template <typename F>
void strict(F convert)
{
    try {
        convert();
    } catch (const nv::RunError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto [first, second] = nv::fuzz::twoTextsOf(data, size);
    const QString value = second.isNull() ? first : second;
    const QString pattern = second.isNull() ? QStringLiteral("##0.##") : first;

    int consumed = 0;
    bool anyDigit = false;
    const double scanned = nv::core::scanNumber(nv::u16View(value), consumed, anyDigit);
    if (consumed < 0 || consumed > value.size())
        __builtin_trap();
    const double val = nv::Val(value);
    if (!std::isfinite(val))
        __builtin_trap(); // Val gives 0 for what is not finite
    (void)scanned;

    const QVariant asText(value);
    (void)nv::IsNumeric(asText);
    strict([&] { (void)nv::CInt(asText); });
    strict([&] { (void)nv::CLng(asText); });
    strict([&] { (void)nv::CSng(asText); });
    strict([&] { (void)nv::CDbl(asText); });
    strict([&] { (void)nv::CBool(asText); });
    strict([&] { (void)nv::RoundToInt16(val); });
    strict([&] { (void)nv::RoundToInt32(val); });
    (void)nv::Int(val);
    (void)nv::Fix(val);
    (void)nv::Str(float(std::fmin(std::fmax(val, -3.4e38), 3.4e38)));
    (void)nv::StrDouble(val);
    (void)nv::TruncateToTenths(float(std::fmin(std::fmax(val, -3.4e38), 3.4e38)));
    strict([&] { (void)nv::Format(val, pattern); });
    strict([&] { (void)nv::Format(-val, pattern); });
    return 0;
}
