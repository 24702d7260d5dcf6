/*
 * Decides whether a file name fits a search pattern by walking name and pattern side by side,
 * letters compared without case, and tells whether a text holds any pattern character at all.
 */
#include "platform/wildcard.h"

namespace nv {

namespace {

// Equal code units match at once; otherwise case folding lets "a" meet "A".
bool sameLetter(QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); }

} // namespace

bool hasWildcard(const QString& text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

bool matchesWildcard(const QString& name, const QString& pattern)
{
    if (pattern == QLatin1String("*.*"))
        return true;
    // Greedy matching with one back-tracking point: the last "*" seen.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern.at(p) == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size()
                   && (pattern.at(p) == QLatin1Char('?')
                       || sameLetter(pattern.at(p), name.at(n)))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            // The last star swallows one more name character and the pattern resumes after it: for
            // "ab.c" against "*.c", "." fails on "a" and on "b", then matches at index 2.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "abc" fits "abc*".
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace nv
