// The score sheet after grading: copying the obtained scores into tbl_account, the level totals,
// the base score, and the summary text handed to the exam client.
#pragma once
#include "platform/database.h"
#include "platform/run_error.h"
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <optional>

namespace nv {

class RunLogs;

// Copies each question's obtained score (as stored, enciphered or not) from tbl_analysispaper into
// its tbl_account row and sets c_studentid. False after logging "错误来自WriteTongJi" on an error.
bool WriteTongJi(Database& analysisDb, const QString& studentId, RunLogs& logs);

// The type numbers of tbl_QuestionType in table order, which every level total walks: read once
// for all the levels of a pass. A failed read keeps the numbers read before it and its error,
// which each level meets where the read stopped.
struct QuestionTypes {
    QVariantList ids;
    std::optional<RunError> failure;
};
QuestionTypes ReadQuestionTypes(Database& analysisDb);

// Obtained score of one level over all types of tbl_QuestionType; errors end the sum quietly.
float LevelTotal(Database& analysisDb, const QuestionTypes& types, int16_t level,
                 QString& emptyLevels, RunLogs& logs);
// Obtained score of one type within one level; a level without any question appends its number
// to emptyLevels. Errors log 9004 twice and return the sum reached.
float TypeLevelTotal(Database& analysisDb, int16_t typeId, int16_t level, QString& emptyLevels,
                     RunLogs& logs);

// Adds the base score to the obtained score of the first row of the table.
void AddBaseScore(Database& analysisDb, const QString& table, float baseScore, RunLogs& logs);

// Level 1, level 2 and the total, each as "##0.##", joined by "|" ("10.|20.|35.").
QString BuildHandInSummary(float level1, float level2, float total);

// A score as the summary labels show it: plain text when whole, else "##0.##".
QString LabelNumber(float value);

} // namespace nv
