#include "platform/strict_iconv.h"

#include <cerrno>

namespace nv {

StrictIconv::StrictIconv(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}

StrictIconv::~StrictIconv()
{
    if (cd_ != reinterpret_cast<iconv_t>(-1))
        ::iconv_close(cd_);
}

std::optional<QByteArray> StrictIconv::convert(QByteArrayView bytes)
{
    if (cd_ == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    QByteArray out(bytes.size() * 2 + 16, Qt::Uninitialized);
    qsizetype written = 0;
    char* from = const_cast<char*>(bytes.data());
    size_t fromLeft = size_t(bytes.size());
    // The text, then (no input) what a stateful code page still owes; a full buffer grows.
    for (bool flushing = false;;) {
        char* to = out.data() + written;
        size_t toLeft = size_t(out.size() - written);
        const size_t done = flushing ? ::iconv(cd_, nullptr, nullptr, &to, &toLeft)
                                     : ::iconv(cd_, &from, &fromLeft, &to, &toLeft);
        const int error = errno;
        written = out.size() - qsizetype(toLeft);
        if (done != size_t(-1)) {
            if (flushing)
                break;
            flushing = true;
            continue;
        }
        if (error != E2BIG)
            return std::nullopt; // EILSEQ: a sequence refused; EINVAL: one cut short at the end
        out.resize(out.size() * 2);
    }
    out.resize(written);
    return out;
}

} // namespace nv
