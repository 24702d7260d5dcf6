// The typing convention "a,b,c,d[,e]" and the score computed from it for each typing type.
#include "fuzz_input.h"
#include "grading/typing_score.h"
#include "platform/run_error.h"

#include <cmath>

// Reads the whole input as a typing convention and, only when one parses, scores it for typing
// types 2, 3 and 12 against typed counts from zero up to the int16 maximum.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const auto convention = nv::ParseTypingConvention(nv::fuzz::textOf(data, size));
        if (!convention)
            return 0;
        for (int16_t type : {int16_t(2), int16_t(3), int16_t(12)})
            for (int16_t typed : {int16_t(0), int16_t(2), int16_t(100), int16_t(32767)}) {
                // The inner catch lets a RunError for one type and count leave the other pairs to
                // run; the outer one catches errors from parsing.
                try {
                    const float score = nv::TypingScore(type, *convention, typed, 10.0f);
                    (void)score;
                } catch (const nv::RunError&) {
                }
            }
    } catch (const nv::RunError&) {
    }
    return 0;
}
