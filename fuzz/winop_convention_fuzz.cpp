// The Windows-operation convention (lenient and strict reading, the student-folder expansion) and
// the flag texts of flagged and subjective parts of operation conventions.
#include "fuzz_input.h"
#include "grading/flag_text.h"
#include "operations/core/convention.h"
#include "platform/run_error.h"
#include "platform/u16_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = nv::fuzz::textOf(data, size);
    const std::u16string_view view = nv::u16View(text);
    const nv::core::Convention convention = nv::core::readConvention(view);
    for (const auto& item : convention.items) {
        (void)nv::core::expandStudentFolder(item.body, u"/tmp/ks\\");
        (void)nv::core::isStudentRelative(item.operand(0));
    }
    const nv::core::ConventionParse strict = nv::core::parseConvention(view);
    if (!strict.value && strict.error.empty())
        __builtin_trap(); // a refused convention names its bad line
    (void)nv::core::conventionNumber16(view);
    try {
        (void)nv::GetTotalFromFlag(text);
    } catch (const nv::RunError&) {
    }
    try {
        (void)nv::GetAnsFromFlag(text);
        (void)nv::GetCurrentAns(text);
    } catch (const nv::RunError&) {
    }
    try {
        (void)nv::GetCurrentTotal(text);
    } catch (const nv::RunError&) {
    }
    return 0;
}
