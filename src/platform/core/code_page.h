// Texts in an 8-bit code page (the setting CodePage, "GBK" by default) through the C library's
// iconv, with what it refuses replaced, for the Qt-free grader programs; the program itself uses
// text_file.h, which hands what iconv refuses to Qt's converters.
#pragma once
#include <string>
#include <string_view>

namespace nv::core {

class CodePage {
public:
    // A name iconv does not know gives GBK.
    explicit CodePage(std::string name = "GBK");
    const std::string& name() const { return name_; }
    // Bytes that do not decode become U+FFFD, one per byte.
    std::u16string decode(std::string_view bytes) const;
    // Characters the code page lacks become "?".
    std::string encode(std::u16string_view text) const;

private:
    std::string name_;
};

} // namespace nv::core
