// What a run's result reports to people and scripts, read from the grading database after the
// totals are summed: the ticket, the level totals and full marks, and per graded question its
// number, type, level, full mark, obtained score and error text (m_error). The --result-json file
// and the summary on standard output are two views of it.
#pragma once
#include "platform/database.h"
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace nv {

class RunLogs;
struct ResultTotals;

struct QuestionResult {
    int16_t number = 0;
    int type = 0;
    QString typeName;               // C_TestStyle of the type
    int level = 0;                  // i_distin of its tbl_account row, 0 when it has none
    std::optional<double> fullMark; // deciphered; empty when unreadable
    std::optional<double> obtained;
    bool stored = true; // false: the paper refused the obtained score
    QString error;      // m_error, trimmed, lines joined by "\n"
};

struct RunResult {
    QString ticket;
    double level1 = 0, level2 = 0, total = 0;
    double level1FullMark = 0, level2FullMark = 0, fullMark = 0; // sums of the questions' marks
    QString handInSummary;
    QList<QuestionResult> questions; // number order; with a question list only the listed ones
    QList<int16_t> unstoredQuestions;
};

// Reads the questions of the paper (tbl_analysispaper, tbl_account, tbl_questiontype); scores are
// deciphered when the paper stores them enciphered. Database errors propagate as RunError.
RunResult ReadRunResult(Database& analysisDb, const ResultTotals& totals,
                        const QList<int16_t>& questionList, RunLogs& logs);

// The short summary printed after a silent run, in the program's language:
//   准考证号 4112999999010001
//   一级 30.6/52  二级 42/60  总分 72.6/112
//   交卷文本 交卷|30.6|42.|72.6
//   失分的题目:
//     第2题 单选题 0/2: <error text or 答案不对>
QString SummaryText(const RunResult& result);

} // namespace nv
