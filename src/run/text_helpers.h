// The text and path helpers every subsystem shares: splitting command lines, conventions and
// escaped lists, replacing and trimming convention texts, and deriving folders from path texts.
// Lists hold their entries at 1..n; index 0 is an empty entry, so entry i sits at index i.
#pragma once
#include "platform/core/utf.h"
#include "platform/u16_text.h"
#include <QString>
#include <QStringList>
#include <cstdint>

namespace nv {

// Split on a one- (or two-) character delimiter, pieces trimmed of blanks; the search resumes
// one character after the start of each delimiter. A 33rd entry throws RunError 9.
QStringList SplitFields(const QString& text, const QString& delimiter);
// The folder above a path text, with backslashes, without a trailing backslash; a root gives the
// bare drive ("C:"); a path without any backslash gives the current folder.
QString ParentFolder(const QString& path);
// The same folder keeping the text's own separators ("/" counts as "\"): "C:\a\b.txt" gives
// "C:\a", "/home/u/ks\A\f" gives "/home/u/ks\A", "C:\" gives "C:", "name" the current folder.
QString FolderOfPath(const QString& path);

// Like SplitFields with a delimiter of any length and no entry limit.
QStringList SplitText(const QString& text, const QString& delimiter);
// Lines ended by CR LF, trimmed; text after the last CR LF is dropped; a 33rd line throws 9.
QStringList SplitLines(const QString& text);
// Replaces every occurrence left to right, resuming after the inserted replacement. compareMode 1
// ignores letter case. A find or replacement of exactly "^p" stands for CR LF.
QString ReplaceText(const QString& text, const QString& find, const QString& replacement,
                    int compareMode = 0);
// Trims blanks, CR and LF (trailing, then leading); with alsoMarks also "#E" pairs.
QString TrimConvention(const QString& text, bool alsoMarks);
QString RepeatText(const QString& text, int count);
// Every run of k copies of ch becomes k/2 copies; the result is trimmed with the marks.
QString CollapseDoubled(const QString& text, QChar ch);
// Split on separator where it is not escaped (an odd number of escapes before it); pieces keep
// their escapes. A text ending in an unescaped "@" gets a last empty piece.
QStringList SplitEscaped(const QString& text, const QString& separator, const QString& escape);
// The same split; each piece goes through CollapseDoubled, and there is no trailing "@" rule.
QStringList SplitUnescaped(const QString& text, const QString& separator, const QString& escape);
// The part after the last backslash (or "/"), or the whole text.
QString FileNameOfPath(const QString& path);
// 0 for an empty text, else 1 + the number of separators SplitEscaped splits at.
int16_t CountEscapedPieces(const QString& text, const QString& separator, const QString& escape);

// Trims blanks (spaces only; tabs and line ends stay) from both ends.
inline QString TrimBlanks(const QString& text) { return fromU16(core::trimBlanks(u16View(text))); }

} // namespace nv
