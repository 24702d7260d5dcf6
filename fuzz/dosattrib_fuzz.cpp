// The user.DOSATTRIB value of a file (text or Samba's binary record): whatever is read back is
// written again the same.
#include "fuzz_input.h"
#include "platform/core/entry_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto attributes = nv::core::parseDosAttrib(nv::fuzz::bytesOf(data, size));
    if (attributes
        && nv::core::parseDosAttrib(nv::core::formatDosAttrib(*attributes)) != attributes)
        __builtin_trap();
    return 0;
}
