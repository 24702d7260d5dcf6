// A place in the source (file, line, function), taken where a call is written: a parameter
// `SourcePlace where = SourcePlace::current()` receives the caller's place. It answers as
// std::source_location does; that one cannot be used because clang 14 with the system's C++
// library (the sanitizer and fuzz build) does not have it.
#pragma once
#include <cstdint>

namespace nv {

class SourcePlace {
public:
    static constexpr SourcePlace current(const char* file = __builtin_FILE(),
                                         std::uint_least32_t line = __builtin_LINE(),
                                         const char* function = __builtin_FUNCTION()) noexcept
    {
        return SourcePlace(file, line, function);
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr std::uint_least32_t line() const noexcept { return line_; }
    constexpr const char* function_name() const noexcept { return function_; }

private:
    constexpr SourcePlace(const char* file, std::uint_least32_t line, const char* function)
        : file_(file), line_(line), function_(function)
    {}
    const char* file_;
    std::uint_least32_t line_;
    const char* function_;
};

} // namespace nv
