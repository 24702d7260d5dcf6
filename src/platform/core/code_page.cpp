#include "platform/core/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace nv::core {

namespace {

// One iconv conversion, closed when it goes out of scope.
class Conversion {
public:
    Conversion(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Conversion()
    {
        if (valid())
            ::iconv_close(cd_);
    }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`; a sequence iconv refuses (or cut short at the end) costs `skip(in)`
    // input bytes and adds `substitute` to the output.
    template <typename Skip>
    std::string run(std::string_view in, std::string_view substitute, Skip skip)
    {
        std::string out;
        std::vector<char> buffer(in.size() * 4 + 16);
        char* from = const_cast<char*>(in.data());
        size_t fromLeft = in.size();
        bool flushed = false;
        while (!flushed) {
            char* to = buffer.data();
            size_t toLeft = buffer.size();
            // Once the input is used up, a last call writes what a stateful code page still owes.
            flushed = fromLeft == 0;
            const size_t done = flushed ? ::iconv(cd_, nullptr, nullptr, &to, &toLeft)
                                        : ::iconv(cd_, &from, &fromLeft, &to, &toLeft);
            const int error = errno;
            out.append(buffer.data(), buffer.size() - toLeft);
            if (done != size_t(-1) || flushed)
                continue;
            if (error == E2BIG)
                continue;
            // EILSEQ or EINVAL: the bytes at `from` do not convert.
            const size_t skipped = std::min(fromLeft, skip(std::string_view(from, fromLeft)));
            from += skipped;
            fromLeft -= skipped;
            out += substitute;
            ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

bool known(const std::string& name) { return Conversion("UTF-16LE", name.c_str()).valid(); }

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace

CodePage::CodePage(std::string name) : name_(!name.empty() && known(name) ? name : "GBK") {}

std::u16string CodePage::decode(std::string_view bytes) const
{
    Conversion conversion("UTF-16LE", name_.c_str());
    const std::string utf16 = conversion.run(bytes, std::string_view("\xFD\xFF", 2),
                                             [](std::string_view) { return size_t(1); });
    std::u16string text(utf16.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(static_cast<uint8_t>(utf16[2 * i])
                           | (static_cast<uint8_t>(utf16[2 * i + 1]) << 8));
    return text;
}

std::string CodePage::encode(std::u16string_view text) const
{
    std::string utf16;
    utf16.reserve(text.size() * 2);
    for (const char16_t u : text) {
        utf16 += char(u & 0xFF);
        utf16 += char(u >> 8);
    }
    Conversion conversion(name_.c_str(), "UTF-16LE");
    // A refused character is one code unit, or two for a surrogate pair.
    return conversion.run(utf16, "?", [](std::string_view rest) {
        if (rest.size() >= 4) {
            const char16_t first = char16_t(uint8_t(rest[0]) | (uint8_t(rest[1]) << 8));
            const char16_t second = char16_t(uint8_t(rest[2]) | (uint8_t(rest[3]) << 8));
            if (isHighSurrogate(first) && isLowSurrogate(second))
                return size_t(4);
        }
        return size_t(2);
    });
}

} // namespace nv::core
