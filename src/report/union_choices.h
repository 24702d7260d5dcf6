// The option list of a choice question as the question viewer shows it: per option its label
// ("A、") and its content, each followed by an empty line, in "宋体" 10.5, the options of the
// standard answer in blue and the others in black.
#pragma once
#include <QColor>
#include <QStringList>
#include <functional>

class QTextDocument;

namespace nv {

class RunLogs;

inline const QColor StandardOptionColour{0, 0, 255}; // 0xFF0000 as the system stores colours (BGR)

// Replaces the target's text with the merged options. progress, when given, receives the steps
// (option count + 5 × (i − 1)) + 1 ... + 5 of option i. A failing option ends the rendering and
// is logged ("[UnionChoices]" + description).
void UnionChoices(const QStringList& contents, const QStringList& labels,
                  const QString& standardLetters, QTextDocument& target, RunLogs& logs,
                  const std::function<void(int)>& progress = {});

} // namespace nv
