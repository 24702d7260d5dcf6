// The text helpers of the Windows-operation component: how a convention text and its paths are
// cut.
#pragma once
#include "run/text_helpers.h" // the shared implementations
#include <QString>
#include <QStringList>

namespace nv {

// ReplaceText (run/text_helpers.h) under the component's own name.
QString ReplaceAll(const QString& text, const QString& find, const QString& replacement,
                   bool caseInsensitive = false);
// Drops CR LF pairs (and the blanks they uncover) from the end, then from the start (the
// convention core's rule: operations/core/text_u16.h cuts the lines and items).
QString TrimCrLf(const QString& text);
// Text before the last separator ("\" or "/"), empty when there is none. Unlike FolderOfPath it
// keeps doubled separators and gives no current folder: a bare name has no parent to create.
QString GetParentPath(const QString& path);
// FileNameOfPath under the component's own name.
QString GetFileName(const QString& path);

} // namespace nv
