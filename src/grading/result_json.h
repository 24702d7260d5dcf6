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
};

// The JSON text:
// {"level1":..,"level2":..,"total":..,"handInSummary":"..","questions":[{"number":..,
// "type":..,"typeName":"..","fullMark":..,"obtained":..,"stored":..},
// ...],"unstoredQuestions":[..]}, questions in number order; with a question list only the listed
// ones. Scores are deciphered; an unreadable score is null. "stored" is false for a question whose
// obtained score the paper refused (its "obtained" is what the paper still holds).
QByteArray ResultJson(Database& analysisDb, const ResultTotals& totals,
                      const QList<int16_t>& questionList, RunLogs& logs);

// Writes the file (replacing it). A failure is logged in the student's log, naming the file.
void WriteResultJson(const QString& path, Database* analysisDb, const ResultTotals& totals,
                     const QList<int16_t>& questionList, RunLogs& logs);

} // namespace nv
