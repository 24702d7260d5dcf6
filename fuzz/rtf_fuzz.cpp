// Rich text stored as RTF (question texts, choice contents, error information) read into a
// document the windows show.
#include "fuzz_input.h"
#include "gui_app.h"
#include "platform/rich_text/rtf_reader.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    nv::fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = nv::fuzz::textOf(data, size);
    QTextDocument document;
    nv::setRichOrPlainText(document, text);
    (void)document.toPlainText();
    return 0;
}
