// What every grader does with a row of tbl_analysispaper: read the answers and the full mark
// through the score cipher when the paper enciphers them, and store the obtained score text
// (enciphered the same way). Also the one transaction each grader runs in.
#pragma once
#include "data/write_transaction.h"
#include "grading/grading_context.h"
#include "platform/database.h"
#include "platform/run_error.h"
#include "run/logs.h"
#include <QString>
#include <QStringList>
#include <memory>

namespace nv {

// Which fields of the paper are enciphered (tbl_encrypt), read once per grader run.
struct CipherFlags {
    bool answers = false; // m_answer: M_TopicAns, M_StudentAnswer
    bool scores = false;  // s_score: S_Score, S_GetScore
};
CipherFlags cipherFlagsOf(Database& db, RunLogs& logs);

// An answer text of the current row; Null gives the empty text. Deciphered (text mode) when
// answers are enciphered.
QString answerText(const Recordset& rows, const QString& field, bool enciphered);
// The full mark S_Score of the current row as a number (Null reads as 0); deciphered (score
// mode) first when scores are enciphered.
float fullMarkOf(const Recordset& rows, bool enciphered);
// The error of a question's row with the question named after its text ("第 6 题"); the number
// as the row holds it, nothing added when it has none.
RunError namingQuestion(const RunError& error, const QString& questionNo);
// The stored form of an obtained score as the choice and fill-in graders pass it on: rounded to
// two decimals by the "00#.##" pattern, then cut by FormatScore.
QString storedScoreText(const GradingContext& ctx, float obtained);
// Writes the text into s_getscore of the current row (enciphered in score mode when scores are).
void writeObtainedScore(Recordset& rows, const QString& scoreText, bool enciphered);
// writeObtainedScore for a grader of the pass: the outcome is noted in the context (see
// StoredQuestions, ScoreWriteFailed); a failure still throws.
void storeObtainedScore(GradingContext& ctx, Recordset& rows, const QString& scoreText,
                        bool enciphered);
// For graders that write the row themselves: note a stored score or a refused write.
void noteScoreStored(GradingContext& ctx, const Recordset& rows);
void noteScoreWriteFailed(GradingContext& ctx);

// The grading database of the pass; a RunError (91) when the pass has none open.
Database& gradingDatabase(GradingContext& ctx);

// How the graders of one question type open their work: the grading database, the transaction
// they write in, the paper rows of the type (read forward, one at a time) and which fields of
// them are enciphered. The rows hold the fields the grader names when the paper has them all, so
// stored files and other columns the grader never reads are not read; a paper lacking one of them
// gives every field, and fails where the grader asks for the missing one, as it always did.
struct TypeRows {
    TypeRows(GradingContext& ctx, int16_t typeId, const QStringList& fields);
    // The fields a grader that compares answers reads and writes: the question number, the full
    // mark, the obtained score, the standard answer and the student's answer.
    static QStringList answerFields();
    Database& db;
    WriteTransaction transaction;
    std::unique_ptr<Recordset> rows;
    CipherFlags ciphered;
};

} // namespace nv
