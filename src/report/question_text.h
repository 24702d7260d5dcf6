// Loading a stored question text (title, error information, option) into a rich-text document:
// text that starts with "{\rtf" is rich text, anything else is shown as plain text.
#pragma once
#include <QString>

class QTextDocument;

namespace nv {

void setQuestionText(QTextDocument& document, const QString& text);

} // namespace nv
