#include "operations/base_strings.h"

namespace nv {

namespace {

QString expandLineMark(const QString& text)
{
    return text == QLatin1String("^p") ? QStringLiteral("\r\n") : text;
}

int lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

} // namespace

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement,
                   bool caseInsensitive)
{
    const QString f = expandLineMark(find);
    const QString r = expandLineMark(replacement);
    if (f.isEmpty())
        return text;
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString out = text;
    qsizetype at = out.indexOf(f, 0, cs);
    while (at >= 0) {
        out.replace(at, f.size(), r);
        at = out.indexOf(f, at + r.size(), cs);
    }
    return out;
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
    QStringList out{QString()};
    if (separator.isEmpty()) {
        out << TrimBlanks(text);
        return out;
    }
    for (const QString& piece : text.split(separator))
        out << TrimBlanks(piece);
    return out;
}

QString GetParentPath(const QString& path)
{
    const int at = lastSeparator(path);
    return at < 0 ? QString() : path.left(at);
}

QString GetFileName(const QString& path)
{
    return path.mid(lastSeparator(path) + 1);
}

} // namespace nv
