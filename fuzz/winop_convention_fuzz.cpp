// The Windows-operation convention (lenient and strict reading, the student-folder expansion) and
// the flag texts of flagged and subjective parts of operation conventions.
#include "fuzz_input.h"
#include "grading/flagged_convention.h"
#include "operations/core/convention.h"
#include "platform/run_error.h"
#include "platform/u16_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = nv::fuzz::textOf(data, size);
    const std::u16string_view view = nv::u16View(text);
    // Each leniently read item has its body expanded against a fixed student folder ending in a
    // backslash, and its first operand tested for being relative to it.
    const nv::core::Convention convention = nv::core::readConvention(view);
    for (const auto& item : convention.items) {
        (void)nv::core::expandStudentFolder(item.body, u"/tmp/ks\\");
        (void)nv::core::isStudentRelative(item.operand(0));
    }
    // A strict parse must give either a value or an error text; both empty traps, so the fuzzer
    // reports it as a crash.
    const nv::core::ConventionParse strict = nv::core::parseConvention(view);
    if (!strict.value && strict.error.empty())
        __builtin_trap(); // a refused convention names its bad line
    (void)nv::core::conventionNumber16(view);
    // Both closings are read separately, each in its own try, so a RunError under one still lets
    // the other run.
    for (const auto closing :
         {nv::FlaggedPart::Closing::Part, nv::FlaggedPart::Closing::SubjectiveItem}) {
        try {
            const nv::FlaggedPart part = nv::FlaggedPart::read(text, closing);
            if (part.convention)
                (void)part.ownConvention();
        } catch (const nv::RunError&) {
        }
    }
    // Both tests can hold for one text, so parts and subjective items may both be read from the
    // same input.
    try {
        if (nv::FlaggedConvention::isFlagged(text))
            (void)nv::FlaggedConvention::readParts(text);
        if (nv::FlaggedConvention::isSubjective(text))
            (void)nv::FlaggedConvention::readSubjectiveItems(text);
    } catch (const nv::RunError&) {
    }
    return 0;
}
