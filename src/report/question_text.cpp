#include "report/question_text.h"
#include <QTextDocument>

namespace nv {

// Until the rich-text reader is wired in, rich text is shown as its plain source.
void setQuestionText(QTextDocument& document, const QString& text)
{
    document.setPlainText(text);
}

} // namespace nv
