/*
 * Passes the stored question text on to setRichOrPlainText, which fills the document.
 */
#include "report/question_text.h"
#include "platform/rich_text/rtf_reader.h"
#include <QTextDocument>

namespace nv {

void setQuestionText(QTextDocument& document, const QString& text)
{
    setRichOrPlainText(document, text);
}

} // namespace nv
