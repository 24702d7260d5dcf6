/*
 * Builds the exam client texts and the result totals, and carries out both exits from the report.
 * HandUp writes the result file while the analysis database is still open, then Leave releases the
 * databases and sends. A manual start returns; any other run ends by ProgramExit. Both exits
 * choose the exit code by whether any question stayed unstored.
 */
#include "grading/hand_in.h"
#include "grading/grading_pass.h"
#include "grading/result_json.h"
#include "run/exam_client_link.h"
#include "run/program_exit.h"
#include "run/run_context.h"

namespace nv {

ExamClientSender X11ExamClientSender()
{
    return [](const QString& text, long message) { SendToExamClient(text, message); };
}

QString HandInText(const QString& handInSummary) { return "交卷|" + handInSummary; }
QString ReturnText() { return "返回"; }

namespace {

// Steps shared by both exits: release the databases, then send at raised priority.
void Leave(GradingPass& pass, const ExamClientSender& send, const QString& text, long message)
{
    pass.runContext().AnalysisDb.reset();
    pass.context().analysisDb = nullptr;
    pass.releaseConnections();
    // The raised priority lasts until Leave returns, so it covers only the send.
    RaisedThreadPriority raised;
    // Without a sender the databases are still released and nothing is sent.
    if (send)
        send(text, message);
}

} // namespace

ResultTotals HandInTotals(const RunContext& run, const PassResult& result)
{
    return {result.Level1Score,   result.Level2Score,       result.TotalScore,
            result.HandInSummary, result.UnstoredQuestions, run.inputs().StudentID};
}

void HandUp(GradingPass& pass, const PassResult& result, const ExamClientSender& send,
            const QString& resultJsonPath)
{
    RunContext& run = pass.runContext();
    // Written before Leave, which resets the database the file is read from.
    if (!resultJsonPath.isEmpty())
        WriteResultJson(resultJsonPath, run.AnalysisDb.get(), HandInTotals(run, result),
                        run.inputs().QuestionList, run.logs);
    Leave(pass, send, HandInText(result.HandInSummary), clientmessage::HandIn);
    if (run.inputs().ManualStart)
        return;
    throw ProgramExit{result.UnstoredQuestions.isEmpty() ? exitcode::Completed
                                                         : exitcode::ScoresNotStored};
}

void ReturnToExam(GradingPass& pass, const ExamClientSender& send)
{
    const bool allStored = pass.context().ledger.UnstoredQuestions.isEmpty();
    Leave(pass, send, ReturnText(), clientmessage::Return);
    throw ProgramExit{allStored ? exitcode::Completed : exitcode::ScoresNotStored};
}

} // namespace nv
