/*
 * Shared row handling for the graders. cipherFlagsOf reads the cipher modes once; answerText and
 * fullMarkOf decipher field values, and storedScoreText formats a score before storeObtainedScore
 * writes it and records the outcome in ctx.ledger. TypeRows bundles the database, a write
 * transaction, the type's rows and the cipher flags. Errors are RunErrors thrown back to the
 * grader, except where a step is noted and carried on.
 */
#include "grading/grader_rows.h"
#include "data/exam_databases.h"
#include "data/score_cipher.h"
#include "grading/graders.h"
#include "platform/carried_errors.h"
#include "platform/run_error.h"
#include "run/convert.h"
#include "run/logs.h"

namespace nv {

CipherFlags cipherFlagsOf(Database& db, RunLogs& logs)
{
    CipherFlags flags;
    // Any nonzero mode counts as enciphered.
    flags.answers = GetJiaMiMode(db, QStringLiteral("m_answer"), logs) != 0;
    flags.scores = GetJiaMiMode(db, QStringLiteral("s_score"), logs) != 0;
    return flags;
}

QString answerText(const Recordset& rows, const QString& field, bool enciphered)
{
    const QString text = rows.text(field);
    // An empty text is returned as is and never deciphered.
    if (!enciphered || text.isEmpty())
        return text;
    return DecipherText(text, cipher::TextMode);
}

float fullMarkOf(const Recordset& rows, bool enciphered)
{
    return convertingField(QStringLiteral("S_Score"), {}, [&] {
        QString text = rows.text(QStringLiteral("S_Score"));
        // The text is deciphered before Val reads it, so the number comes from the plain text.
        if (enciphered && !text.isEmpty())
            text = DecipherText(text, cipher::ScoreMode);
        return float(Val(text));
    });
}

RunError namingQuestion(const RunError& error, const QString& questionNo)
{
    // The number is trimmed, so " 6 " gives "第 6 题"; a blank number leaves the error unchanged.
    const QString no = questionNo.trimmed();
    return no.isEmpty() ? error : error.naming(QStringLiteral("第 ") + no + QStringLiteral(" 题"));
}

QString storedScoreText(const GradingContext& ctx, float obtained)
{
    // Str, trim and Val give a clean number; the "00#.##" pattern pads it and rounds it to two
    // decimals, and Val reads the padded text back as a number for FormatScore.
    const QString shown = Format(Val(Str(obtained).trimmed()), QStringLiteral("00#.##"));
    return FormatScore(ctx, float(Val(shown)));
}

void writeObtainedScore(Recordset& rows, const QString& scoreText, bool enciphered)
{
    const QString stored = enciphered ? EncipherText(scoreText, cipher::ScoreMode) : scoreText;
    // The row has to be put in edit mode before setValue, and update stores the change.
    rows.edit();
    rows.setValue(QStringLiteral("s_getscore"), stored);
    rows.update();
}

void storeObtainedScore(GradingContext& ctx, Recordset& rows, const QString& scoreText,
                        bool enciphered)
{
    try {
        writeObtainedScore(rows, scoreText, enciphered);
    } catch (const RunError&) {
        // The failure is noted and then rethrown, so the grader's catch still logs it and skips
        // its commit.
        noteScoreWriteFailed(ctx);
        throw;
    }
    // It is reached only when the write returned without an error.
    noteScoreStored(ctx, rows);
}

void noteScoreStored(GradingContext& ctx, const Recordset& rows)
{
    try {
        // A Null question number records nothing; a conversion error is carried on, because the
        // score is already stored.
        if (!rows.isNull(QStringLiteral("i_questionno")))
            ctx.ledger.StoredQuestions << CInt(rows.value(QStringLiteral("i_questionno")));
    } catch (const RunError& e) {
        noteCarriedOn(SourcePlace::current(), e);
    }
}

void noteScoreWriteFailed(GradingContext& ctx) { ctx.ledger.ScoreWriteFailed = true; }

RunLogs& GradingContext::log() const
{
    if (!logs)
        throw RunError(
            91, QStringLiteral("对象变量或 With 块变量未设置: the grading pass has no logs"));
    return *logs;
}

Database& gradingDatabase(GradingContext& ctx)
{
    if (!ctx.analysisDb)
        throw RunError(91, QStringLiteral("对象变量或 With 块变量未设置"));
    return *ctx.analysisDb;
}

namespace {

// A type's paper rows with the fields named, or with every field when the paper lacks one of them
// (a paper without the table fails at that last query, as it always did).
std::unique_ptr<Recordset> openTypeRows(Database& db, int16_t typeId, const QStringList& fields)
{
    const QString rows =
        QStringLiteral(" from tbl_analysispaper where i_typeid=") + QString::number(typeId);
    // A failing narrow select is noted and carried on, and the code falls through to "select *".
    if (!fields.isEmpty()) {
        try {
            return db.openForwardOnly(QStringLiteral("select ") + fields.join(QStringLiteral(", "))
                                      + rows);
        } catch (const RunError& e) {
            noteCarriedOn(SourcePlace::current(), e);
        }
    }
    return db.openForwardOnly(QStringLiteral("select *") + rows);
}

} // namespace

// Members start in declaration order: db, then the transaction, then the rows and the cipher
// flags, so the transaction is open before the rows are queried.
TypeRows::TypeRows(GradingContext& ctx, int16_t typeId, const QStringList& fields)
    : db(gradingDatabase(ctx)), transaction(db), rows(openTypeRows(db, typeId, fields)),
      ciphered(cipherFlagsOf(db, ctx.log()))
{}

QStringList TypeRows::answerFields()
{
    return {QStringLiteral("I_QuestionNo"), QStringLiteral("S_Score"), QStringLiteral("S_GetScore"),
            QStringLiteral("M_TopicAns"), QStringLiteral("M_StudentAnswer")};
}

} // namespace nv
