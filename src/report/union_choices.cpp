/*
 * Builds a choice question's option list in a target QTextDocument. Each option's label and
 * content are rendered into a scratch document by setQuestionText, restyled by AppendStyled and
 * appended at the end of the target. Progress is reported in five steps per option, after an
 * offset of the option count. A RunError ends the loop and is logged; options appended before it
 * stay in the target.
 */
#include "report/union_choices.h"
#include "platform/run_error.h"
#include "report/question_text.h"
#include "run/logs.h"
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace nv {

namespace {

// Styles the whole scratch text as an option and appends it to the target.
void AppendStyled(QTextDocument& scratch, QTextCursor& target, const QColor& colour)
{
    QTextCursor all(&scratch);
    // Selecting the whole document makes the merge reach every character; merging keeps the rest
    // of each character's format and replaces only family, size and colour.
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("宋体")});
    format.setFontPointSize(10.5);
    format.setForeground(colour);
    all.mergeCharFormat(format);
    // Moving to the end before each insert keeps the fragments in the order they are appended.
    target.movePosition(QTextCursor::End);
    target.insertFragment(QTextDocumentFragment(&scratch));
}

} // namespace

void UnionChoices(const QStringList& contents, const QStringList& labels,
                  const QString& standardLetters, QTextDocument& target, RunLogs& logs,
                  const std::function<void(int)>& progress)
{
    target.clear();
    QTextCursor cursor(&target);
    // Extra contents or labels beyond the shorter list are ignored.
    const int n = static_cast<int>(std::min(contents.size(), labels.size()));
    auto step = [&](int i, int k) {
        // Example: with three options, step 4 of option 2 reports 3 + 5 × 1 + 4 = 12.
        if (progress)
            progress(n + 5 * (i - 1) + k);
    };
    try {
        for (int i = 1; i <= n; ++i) {
            // Character 64 + i gives 'A' for option 1, 'B' for option 2 and so on; that letter is
            // matched against the standard answer.
            const QChar letter(64 + i);
            const QColor colour =
                standardLetters.contains(letter) ? StandardOptionColour : QColor(Qt::black);
            QTextDocument scratch;
            setQuestionText(scratch, labels.at(i - 1));
            AppendStyled(scratch, cursor, colour);
            step(i, 1);
            step(i, 2);
            setQuestionText(scratch, contents.at(i - 1));
            QTextCursor end(&scratch);
            end.movePosition(QTextCursor::End);
            // The two line breaks put the empty line after each option's content.
            end.insertText(QStringLiteral("\n\n"));
            step(i, 3);
            AppendStyled(scratch, cursor, colour);
            step(i, 4);
            step(i, 5);
        }
    } catch (const RunError& e) {
        logs.createlog(e.number(), "[UnionChoices]" + e.description());
    }
}

} // namespace nv
