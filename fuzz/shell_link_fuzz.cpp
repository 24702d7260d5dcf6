// Shell-link (.lnk) bytes from the student folder, read by both readers: the core one the grader
// programs use and the Qt one of the program.
#include "fuzz_input.h"
#include "platform/core/code_page.h"
#include "platform/core/shell_link_parse.h"
#include "platform/shell_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const nv::core::CodePage gbk("GBK");
    const auto text = nv::core::parseShellLinkBytes(
        nv::fuzz::bytesOf(data, size), [](std::string_view bytes) { return gbk.decode(bytes); });
    (void)text;
    (void)nv::parseShellLink(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
