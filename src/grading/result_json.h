// The result file for exam clients and scripts that do not speak X11 (option --result-json=FILE):
// the level totals, the hand-in summary and, per graded question, number, type, full mark and
// obtained score, as JSON.
#pragma once
#include "platform/database.h"
#include <QList>
#include <QString>
#include <cstdint>

namespace nv {

class RunLogs;

struct ResultTotals {
    float level1 = 0;
    float level2 = 0;
    float total = 0;
    QString handInSummary;
    QList<int16_t> unstoredQuestions; // numbers of the questions whose score the paper refused
    QString ticket;                   // the admission-ticket number of the run
};

// The JSON text of the run's result (ReadRunResult):
// {"ticket":"..","level1":..,"level2":..,"total":..,"fullMark":..,"handInSummary":"..",
// "questions":[{"number":..,"type":..,"typeName":"..","fullMark":..,"obtained":..,"stored":..,
// "error":".."},...],"unstoredQuestions":[..]}, questions in number order; with a question list
// only the listed ones, and "fullMark" is theirs. Scores are deciphered; an unreadable score is
// null. "stored" is false for a question whose obtained score the paper refused (its "obtained" is
// what the paper still holds); "error" is its m_error text, lines joined by "\n".
QByteArray ResultJson(Database& analysisDb, const ResultTotals& totals,
                      const QList<int16_t>& questionList, RunLogs& logs);

// Writes the file (replacing it). A failure is logged in the student's log, naming the file.
void WriteResultJson(const QString& path, Database* analysisDb, const ResultTotals& totals,
                     const QList<int16_t>& questionList, RunLogs& logs);

} // namespace nv
