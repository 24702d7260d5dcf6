/*
 * Wraps one iconv descriptor that lives as long as the object; run converts with it in rounds of
 * one output buffer each. convertWhole calls run without a skip, so the first refused sequence
 * yields none. convert passes a skip, so run substitutes and moves on, and any failure that
 * remains becomes the empty text.
 */
#include "platform/core/iconv_conversion.h"

#include <algorithm>
#include <cerrno>

namespace nv::core {

IconvConversion::IconvConversion(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}

IconvConversion::~IconvConversion()
{
    if (valid())
        ::iconv_close(cd_);
}

std::optional<std::string>
IconvConversion::run(std::string_view in, std::string_view substitute,
                     const std::function<size_t(std::string_view rest)>* skip)
{
    if (!valid())
        return std::nullopt;
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    // Allows four output bytes per input byte plus slack; a longer output simply takes more rounds
    // through E2BIG.
    std::string buffer(in.size() * 4 + 16, '\0');
    char* from = const_cast<char*>(in.data());
    size_t fromLeft = in.size();
    // The text, then (no input) what a stateful code page still owes; a full buffer is emptied
    // into the output and the call repeated.
    for (bool flushing = false;;) {
        char* to = buffer.data();
        size_t toLeft = buffer.size();
        const size_t done = flushing ? ::iconv(cd_, nullptr, nullptr, &to, &toLeft)
                                     : ::iconv(cd_, &from, &fromLeft, &to, &toLeft);
        // errno is saved at once, before out.append could change it.
        const int error = errno;
        // The bytes converted before the call stopped are kept whatever the outcome.
        out.append(buffer.data(), buffer.size() - toLeft);
        if (done != size_t(-1)) {
            if (flushing)
                return out;
            flushing = true;
            continue;
        }
        // Buffer full: the converted part is already appended and from/fromLeft have moved on, so
        // the loop repeats with an empty buffer.
        if (error == E2BIG)
            continue;
        if (flushing)
            return std::nullopt;
        // EILSEQ: a sequence refused; EINVAL: one cut short at the end.
        if (!skip)
            return std::nullopt;
        out += substitute;
        // The skip is at least 1, so the loop always advances, and at most fromLeft, so it stays
        // within the input; a skip returning 0 still consumes one byte.
        const size_t n =
            std::min(fromLeft, std::max<size_t>((*skip)(std::string_view(from, fromLeft)), 1));
        from += n;
        fromLeft -= n;
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
}

std::optional<std::string> IconvConversion::convertWhole(std::string_view in)
{
    return run(in, {}, nullptr);
}

std::string IconvConversion::convert(std::string_view in, std::string_view substitute,
                                     const std::function<size_t(std::string_view rest)>& skip)
{
    return run(in, substitute, &skip).value_or(std::string());
}

} // namespace nv::core
