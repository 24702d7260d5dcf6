// One conversion of the C library's iconv that takes a text whole or not at all: no character is
// substituted and no byte skipped, so a caller can hand a refused text to another converter.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <optional>

#include <iconv.h>

namespace nv {

class StrictIconv {
public:
    // A conversion iconv does not know leaves the object unusable: every convert() gives none.
    StrictIconv(const char* to, const char* from);
    ~StrictIconv();
    StrictIconv(const StrictIconv&) = delete;
    StrictIconv& operator=(const StrictIconv&) = delete;

    // The bytes converted, from a fresh state; none when any byte sequence is refused, cut short
    // or the conversion is unusable.
    std::optional<QByteArray> convert(QByteArrayView bytes);

private:
    iconv_t cd_;
};

} // namespace nv
