/*
 * Turns the run's result into indented JSON and saves it as a file. ResultJson gets the result
 * from ReadRunResult and copies the totals, each question's fields and the unstored question
 * numbers into one object. WriteResultJson builds that text and writes it through QSaveFile, so a
 * failed write does not leave a partly written file in place. A RunError while reading, or a
 * failed write, becomes one log entry naming the file rather than an error for the caller.
 */
#include "grading/result_json.h"
#include "grading/run_result.h"
#include "platform/run_error.h"
#include "run/logs.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace nv {

namespace {

QJsonValue ScoreJson(const std::optional<double>& value)
{
    // An unreadable score becomes JSON null instead of 0, so a reader can tell a missing score
    // from a zero.
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

QByteArray ResultJson(Database& analysisDb, const ResultTotals& totals,
                      const QList<int16_t>& questionList, RunLogs& logs)
{
    const RunResult result = ReadRunResult(analysisDb, totals, questionList, logs);
    QJsonObject root;
    root["ticket"] = result.ticket;
    root["level1"] = result.level1;
    root["level2"] = result.level2;
    root["total"] = result.total;
    root["fullMark"] = result.fullMark;
    root["handInSummary"] = result.handInSummary;
    QJsonArray questions;
    for (const QuestionResult& question : result.questions) {
        QJsonObject q;
        q["number"] = question.number;
        q["type"] = question.type;
        q["typeName"] = question.typeName;
        q["fullMark"] = ScoreJson(question.fullMark);
        q["obtained"] = ScoreJson(question.obtained);
        q["stored"] = question.stored;
        q["error"] = question.error;
        questions.append(q);
    }
    root["questions"] = questions;
    QJsonArray unstored;
    for (const int16_t number : result.unstoredQuestions)
        unstored.append(number);
    root["unstoredQuestions"] = unstored;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void WriteResultJson(const QString& path, Database* analysisDb, const ResultTotals& totals,
                     const QList<int16_t>& questionList, RunLogs& logs)
{
    QString problem;
    QByteArray json;
    // Only RunError is caught here; a missing database is raised as one so it takes the same
    // logging path as a failed read.
    try {
        if (!analysisDb)
            throw RunError(91, "the grading database is not open");
        json = ResultJson(*analysisDb, totals, questionList, logs);
    } catch (const RunError& e) {
        problem = e.description();
    }
    // The file is opened only when the text was built, so a failed read leaves any earlier file
    // untouched.
    if (problem.isEmpty()) {
        QSaveFile file(path);
        // Without a successful commit the file is not replaced; a short write counts as a failure.
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
            problem = file.errorString();
    }
    if (!problem.isEmpty())
        logs.createlog(75, "[WriteResultJson] " + path + ": " + problem);
}

} // namespace nv
