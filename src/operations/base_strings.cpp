#include "operations/base_strings.h"

namespace nv {

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement,
                   bool caseInsensitive)
{
    return ReplaceText(text, find, replacement, caseInsensitive ? 1 : 0);
}

int InStrLast(const QString& find, const QString& text)
{
    int last = 1 - int(find.size());
    if (find.isEmpty())
        return last;
    qsizetype at = text.indexOf(find);
    while (at >= 0) {
        last = int(at) + 1;
        at = text.indexOf(find, at + 1);
    }
    return last;
}

QString TrimCrLf(const QString& text)
{
    QString t = text;
    while (t.endsWith(QLatin1String("\r\n")))
        t = TrimBlanks(t.chopped(2));
    while (t.startsWith(QLatin1String("\r\n")))
        t = TrimBlanks(t.mid(2));
    return t;
}

QStringList SplitPair(const QString& text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 1)
        return {QString(), QString()};
    return {TrimBlanks(text.left(blank + 1)), TrimBlanks(text.mid(blank + 1))};
}

QStringList SplitBy(const QString& text, const QString& separator)
{
    return SplitText(text, separator);
}

QString GetParentPath(const QString& path)
{
    const qsizetype at =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return at < 0 ? QString() : path.left(at);
}

QString GetFileName(const QString& path) { return FileNameOfPath(path); }

} // namespace nv
