// One conversion of the C library's iconv between two code pages, closed with the object. A text
// is converted whole or not at all (convertWhole: nothing substituted, no byte skipped, so the
// caller can hand a refused text to another converter), or with what iconv refuses replaced
// (convert). Each conversion starts from a fresh state.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <iconv.h>

namespace nv::core {

class IconvConversion {
public:
    // A conversion iconv does not know leaves the object invalid: convertWhole gives none and
    // convert the empty text.
    IconvConversion(const char* to, const char* from);
    ~IconvConversion();
    IconvConversion(const IconvConversion&) = delete;
    IconvConversion& operator=(const IconvConversion&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // The bytes converted; none when any byte sequence is refused or cut short at the end.
    std::optional<std::string> convertWhole(std::string_view in);

    // All of `in` converted: a sequence iconv refuses (or one cut short at the end) costs
    // `skip(rest)` input bytes, at least one, and adds `substitute` to the output.
    std::string convert(std::string_view in, std::string_view substitute,
                        const std::function<size_t(std::string_view rest)>& skip);

private:
    // Converts `in`; without `skip`, a refused sequence gives none.
    std::optional<std::string> run(std::string_view in, std::string_view substitute,
                                   const std::function<size_t(std::string_view rest)>* skip);

    iconv_t cd_;
};

} // namespace nv::core
