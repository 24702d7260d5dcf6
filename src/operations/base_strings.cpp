/*
 * Qt-string wrappers that give the component its own names for shared text helpers: replacing
 * text, trimming CR LF and cutting paths.
 */
#include "operations/base_strings.h"

#include "operations/core/text_u16.h"
#include "platform/u16_text.h"

namespace nv {

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement,
                   bool caseInsensitive)
{
    return ReplaceText(text, find, replacement, caseInsensitive ? 1 : 0);
}

QString TrimCrLf(const QString& text)
{
    const std::u16string_view trimmed = core::trimCrLf(u16View(text));
    // Trimming only cuts at the ends, so an unchanged size means nothing was cut, and the original
    // string is returned without conversion.
    return trimmed.size() == size_t(text.size()) ? text : fromU16(trimmed);
}

QString GetParentPath(const QString& path)
{
    const qsizetype at =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return at < 0 ? QString() : path.left(at);
}

QString GetFileName(const QString& path) { return FileNameOfPath(path); }

} // namespace nv
