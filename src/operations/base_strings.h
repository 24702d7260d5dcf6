// The text helpers of the Windows-operation component: how a convention is cut into lines,
// items, commands and paths. Lists follow the component's own layout (entry 0 as stated per
// helper).
#pragma once
#include "run/text_helpers.h" // the shared implementations
#include <QString>
#include <QStringList>

namespace nv {

// ReplaceText (run/text_helpers.h) under the component's own name.
QString ReplaceAll(const QString& text, const QString& find, const QString& replacement,
                   bool caseInsensitive = false);
// 1-based position of the last occurrence; 1 - length of find when there is none.
int InStrLast(const QString& find, const QString& text);
// Drops CR LF pairs (and the blanks they uncover) from the end, then from the start.
QString TrimCrLf(const QString& text);
// Two entries: [0] the trimmed text up to and including the first blank, [1] the trimmed rest;
// both empty unless that blank is at position 2 or later.
QStringList SplitPair(const QString& text);
// SplitText under the component's own name: entry 0 empty, entries 1.. the trimmed pieces.
QStringList SplitBy(const QString& text, const QString& separator);
// Text before the last separator ("\" or "/"), empty when there is none. Unlike FolderOfPath it
// keeps doubled separators and gives no current folder: a bare name has no parent to create.
QString GetParentPath(const QString& path);
// FileNameOfPath under the component's own name.
QString GetFileName(const QString& path);

} // namespace nv
