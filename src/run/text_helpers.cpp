/*
 * Splits, trims and rewrites text for lists where entry i sits at index i behind an empty index 0.
 * The escaped splits share one scanner that gives piece offsets and the number of separators
 * actually split at. SplitEscaped copies those pieces, SplitUnescaped also collapses doubled
 * escapes, and CountEscapedPieces uses only the count. SplitFields and SplitLines cap their
 * entries through addLimited, which throws RunError SubscriptOutOfRange; SplitText has no cap. The
 * path helpers treat "/" like "\" when searching, while FolderOfPath keeps the caller's separators
 * in its result.
 */
#include "run/text_helpers.h"
#include "platform/run_error.h"

#include <QDir>

namespace nv {

namespace {

// 32 entries plus the empty index 0 make lists of at most 33 items.
constexpr int MaxFields = 32;

// CR LF is the only line end SplitLines splits at, and it is what "^p" stands for in ReplaceText.
const QString CrLf = QStringLiteral("\r\n");

// Appends an entry; the lists have room for 32 entries, so the 33rd is a subscript error.
void addLimited(QStringList& list, const QString& entry)
{
    if (list.size() > MaxFields) // index 0 plus 32 entries
        throw RunError(err::SubscriptOutOfRange);
    list << entry;
}

// Number of escape texts standing immediately before index `at` (0-based).
int escapesBefore(const QString& text, int at, const QString& escape)
{
    // An empty escape means nothing is escaped, so every separator splits.
    if (escape.isEmpty())
        return 0;
    int count = 0;
    // Walks backwards one escape length at a time while the text there equals the escape. With
    // escape "\", the comma in "a\\,b" has two escapes before it, an even count, so it splits; in
    // "a\,b" it has one, an odd count, so it does not.
    int j = at - int(escape.size());
    while (j >= 0 && QStringView(text).mid(j, escape.size()) == escape) {
        ++count;
        j -= int(escape.size());
    }
    return count;
}

// The split shared by SplitEscaped, SplitUnescaped and CountEscapedPieces: the 0-based start
// and length of each piece, and how many separators were split at.
struct EscapedSplit {
    // Pairs of (start, length) into the original text, in order.
    QList<QPair<int, int>> pieces;
    // Counts only the separators that split; escaped ones are left out.
    int separatorsSplit = 0;
};

EscapedSplit splitEscapedPieces(const QString& text, const QString& separator,
                                const QString& escape)
{
    EscapedSplit out;
    // With an empty separator the whole text is one piece; an empty text gives no piece at all.
    if (text.isEmpty() || separator.isEmpty()) {
        if (!text.isEmpty())
            out.pieces.append({0, int(text.size())});
        return out;
    }
    const int sepLen = int(separator.size());
    int start = 0;
    int search = 0;
    for (;;) {
        const int q = int(text.indexOf(separator, search));
        if (q < 0) {
            // A text that ends in a separator gets no trailing empty piece: "a,b," gives the
            // pieces "a" and "b" with two splits.
            if (start < text.size())
                out.pieces.append({start, int(text.size()) - start});
            return out;
        }
        // A separator at index 0 has nothing before it to escape it, so it always yields an empty
        // first piece.
        if (q == 0) {
            out.pieces.append({0, 0});
            start = sepLen;
            ++out.separatorsSplit;
        } else if (escapesBefore(text, q, escape) % 2 == 0) {
            // An escaped separator adds no piece and leaves start where it was, so the current
            // piece grows over it and keeps the escape text.
            out.pieces.append({start, q - start});
            start = q + sepLen;
            ++out.separatorsSplit;
        }
        // The search always moves past the separator just found, escaped or not, so overlapping
        // matches are not tried.
        search = q + sepLen;
    }
}

} // namespace

QStringList SplitFields(const QString& text, const QString& delimiter)
{
    // Index 0 is the empty entry; the first real entry lands at 1.
    QStringList list{QString()};
    int p = 0;
    for (;;) {
        // An empty delimiter never matches, so the whole trimmed text becomes entry 1.
        const int q = delimiter.isEmpty() ? -1 : int(text.indexOf(delimiter, p));
        if (q < 0) {
            addLimited(list, TrimBlanks(text.mid(p)));
            return list;
        }
        addLimited(list, TrimBlanks(text.mid(p, q - p)));
        // For example, with delimiter "||" the text "a||b" gives "a" and then "|b".
        p = q + 1; // one character after the start: a two-character delimiter heads the next entry
    }
}

QString ParentFolder(const QString& path)
{
    // A text with no separator of either kind gives the current folder as Qt spells it, with "/"
    // and no conversion to backslashes.
    if (!path.contains(u'\\') && !path.contains(u'/'))
        return QDir::currentPath();
    QString folder = FolderOfPath(path);
    folder.replace(u'/', u'\\');
    return folder;
}

QString FolderOfPath(const QString& path)
{
    QString p = path;
    p.replace(u'/', u'\\');
    const qsizetype last = p.lastIndexOf(u'\\');
    if (last < 0)
        return QDir::currentPath();
    // When the only separator is the last character, as in "C:\", the text before it comes back
    // ("C:"); a bare "/" gives an empty text.
    if (last == p.size() - 1 && p.indexOf(u'\\') == last)
        return path.left(last);
    // Repeated separators before the name are dropped: "C:\a\\b" gives "C:\a".
    QString folder = p.left(last);
    while (folder.endsWith(u'\\'))
        folder.chop(1);
    // The caller's own separators stay: a Linux folder stays readable as written.
    return path.left(folder.size());
}

QStringList SplitText(const QString& text, const QString& delimiter)
{
    QStringList list{QString()};
    int p = 0;
    for (;;) {
        const int q = delimiter.isEmpty() ? -1 : int(text.indexOf(delimiter, p));
        if (q < 0) {
            list << TrimBlanks(text.mid(p));
            return list;
        }
        list << TrimBlanks(text.mid(p, q - p));
        // Unlike SplitFields, the search resumes after the whole delimiter, so "a||b" split on
        // "||" gives "a" and "b".
        p = q + int(delimiter.size());
    }
}

QStringList SplitLines(const QString& text)
{
    QStringList list{QString()};
    int p = 0;
    for (;;) {
        const int q = int(text.indexOf(CrLf, p));
        // Text after the last CR LF, or all of a text that has none, is never added: "x" gives
        // only the empty index 0.
        if (q < 0)
            return list;
        addLimited(list, TrimBlanks(text.mid(p, q - p)));
        // Skips both characters of CR LF.
        p = q + 2;
    }
}

QString ReplaceText(const QString& text, const QString& find, const QString& replacement,
                    int compareMode)
{
    const QString f = find == u"^p" ? CrLf : find;
    const QString r = replacement == u"^p" ? CrLf : replacement;
    // An empty find would match at every position without moving forward, so the text comes back
    // unchanged.
    if (f.isEmpty())
        return text;
    const Qt::CaseSensitivity cs = compareMode == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString out = text;
    int from = 0;
    for (;;) {
        const int q = int(out.indexOf(f, from, cs));
        if (q < 0)
            return out;
        out.replace(q, f.size(), r);
        // Resuming after the inserted text keeps a replacement that contains the find from being
        // matched again: replacing "a" with "aa" in "aa" gives "aaaa" and stops.
        from = q + int(r.size());
    }
}

QString TrimConvention(const QString& text, bool alsoMarks)
{
    // Only space, CR and LF count here; tabs are not trimmed.
    auto isSpace = [](QChar c) { return c == u' ' || c == u'\r' || c == u'\n'; };
    QString s = text;
    while (!s.isEmpty() && isSpace(s.back()))
        s.chop(1);
    while (!s.isEmpty() && isSpace(s.front()))
        s.remove(0, 1);
    // The marks are removed after the blank trim, and blanks are not trimmed again afterwards: "x
    // #E" becomes "x ".
    if (alsoMarks) {
        while (s.endsWith(u"#E", Qt::CaseInsensitive))
            s.chop(2);
        while (s.startsWith(u"#E", Qt::CaseInsensitive))
            s.remove(0, 2);
    }
    return s;
}

QString RepeatText(const QString& text, int count)
{
    // A count of zero or less gives an empty text.
    return count > 0 ? text.repeated(count) : QString();
}

QString CollapseDoubled(const QString& text, QChar ch)
{
    QString out;
    out.reserve(text.size());
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        if (text[i] != ch) {
            out += text[i++];
            continue;
        }
        int k = 0;
        while (i < n && text[i] == ch) {
            ++k;
            ++i;
        }
        // Integer halving: a run of 3 becomes 1 and a single copy vanishes, so with ch "#" the
        // text "a###b" gives "a#b" and "a#b" gives "ab".
        out += QString(k / 2, ch);
    }
    // The result is also trimmed of blanks, CR, LF and "#E" marks.
    return TrimConvention(out, true);
}

QStringList SplitEscaped(const QString& text, const QString& separator, const QString& escape)
{
    QStringList list{QString()};
    // An empty text gives only the empty index 0, with no entries.
    if (text.isEmpty())
        return list;
    for (const auto& [start, length] : splitEscapedPieces(text, separator, escape).pieces)
        list << text.mid(start, length);
    // This rule looks at "@" whatever the separator is.
    if (text.endsWith(u'@') && !text.endsWith(u"\\@"))
        list << QString();
    return list;
}

QStringList SplitUnescaped(const QString& text, const QString& separator, const QString& escape)
{
    QStringList list{QString()};
    if (text.isEmpty())
        return list;
    // Only the first character of the escape is collapsed; an empty escape gives a null QChar,
    // which collapses only null characters.
    const QChar esc = escape.isEmpty() ? QChar() : escape[0];
    for (const auto& [start, length] : splitEscapedPieces(text, separator, escape).pieces)
        list << CollapseDoubled(text.mid(start, length), esc);
    return list;
}

QString FileNameOfPath(const QString& path)
{
    // lastIndexOf gives -1 when a separator is absent, so with neither one mid starts at 0 and the
    // whole text comes back; "a/b\c" gives "c".
    return path.mid(std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1);
}

int16_t CountEscapedPieces(const QString& text, const QString& separator, const QString& escape)
{
    if (text.isEmpty())
        return 0;
    // With escape "\", "a,b" gives 2 and "a\,b" gives 1.
    return int16_t(1 + splitEscapedPieces(text, separator, escape).separatorsSplit);
}

} // namespace nv
