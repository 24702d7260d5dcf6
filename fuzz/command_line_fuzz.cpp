// The run's command-line text: the field split and every field's conversion (switches, numbers,
// the question list), as the exam client passes it.
#include "fuzz_input.h"
#include "platform/run_error.h"
#include "run/command_line.h"
#include "run/text_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = nv::fuzz::textOf(data, size);
    const nv::CommandLine line = nv::parseCommandLine(text);
    if (line.error && line.error->description.isEmpty())
        __builtin_trap(); // an error must say what is wrong
    try {
        (void)nv::SplitFields(text, QStringLiteral(","));
        (void)nv::SplitFields(text, QStringLiteral("|"));
    } catch (const nv::RunError&) {
    }
    return 0;
}
