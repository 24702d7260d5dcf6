// Crossing between QString and the Qt-free core's UTF-16 texts: both hold the same code units,
// so a view or copy keeps every position the same.
#pragma once
#include <QString>
#include <string_view>

namespace nv {

inline std::u16string_view u16View(const QString& text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                               size_t(text.size()));
}

inline QString fromU16(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

} // namespace nv
