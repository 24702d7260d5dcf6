// Leaving the report: hand in ("交卷|" + summary, message 2025) or return to the exam ("返回",
// message 2026). Both release the databases, send at raised priority and end the program; a hand-in
// of a manually started run goes back to the manual-start window instead.
#pragma once
#include <QString>
#include <functional>

namespace nv {

class GradingPass;
class RunContext;
struct PassResult;
struct ResultTotals;

// Puts the text on the clipboard and sends the exam client the message.
using ExamClientSender = std::function<void(const QString& text, long message)>;
// The X11 link (served up to 5 seconds); does nothing without a display.
ExamClientSender X11ExamClientSender();

QString HandInText(const QString& handInSummary); // "交卷|" + summary
QString ReturnText();                             // "返回"

// What the result file and the summary report of a pass: its totals and the run's ticket.
ResultTotals HandInTotals(const RunContext& run, const PassResult& result);

// HandUp_Click without its window steps: hands in the pass's result. Writes the result file first
// when a path is given. Throws ProgramExit{Completed}; returns only for a manual start (the caller
// shows frmStart).
void HandUp(GradingPass& pass, const PassResult& result, const ExamClientSender& send,
            const QString& resultJsonPath = {});
// RetrunTest_Click without its window steps. Always throws ProgramExit{Completed}.
[[noreturn]] void ReturnToExam(GradingPass& pass, const ExamClientSender& send);

} // namespace nv
