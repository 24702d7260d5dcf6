#include "grading/grader_rows.h"
#include "data/exam_databases.h"
#include "data/score_cipher.h"
#include "grading/graders.h"
#include "platform/run_error.h"
#include "run/convert.h"
#include "run/logs.h"
#include "run/run_state.h"

namespace nv {

CipherFlags cipherFlagsOf(Database& db)
{
    CipherFlags flags;
    flags.answers = GetJiaMiMode(db, QStringLiteral("m_answer")) != 0;
    flags.scores = GetJiaMiMode(db, QStringLiteral("s_score")) != 0;
    return flags;
}

QString answerText(const Recordset& rows, const QString& field, bool enciphered)
{
    const QString text = rows.text(field);
    if (!enciphered || text.isEmpty())
        return text;
    return DecipherText(text, cipher::TextMode);
}

float fullMarkOf(const Recordset& rows, bool enciphered)
{
    QString text = rows.text(QStringLiteral("S_Score"));
    if (enciphered && !text.isEmpty())
        text = DecipherText(text, cipher::ScoreMode);
    return float(Val(text));
}

QString storedScoreText(const GradingContext& ctx, float obtained)
{
    const QString shown = Format(Val(Str(obtained).trimmed()), QStringLiteral("00#.##"));
    return FormatScore(ctx, float(Val(shown)));
}

void writeObtainedScore(Recordset& rows, const QString& scoreText, bool enciphered)
{
    const QString stored = enciphered ? EncipherText(scoreText, cipher::ScoreMode) : scoreText;
    rows.edit();
    rows.setValue(QStringLiteral("s_getscore"), stored);
    rows.update();
}

GraderTransaction::GraderTransaction(Database& db)
{
    try {
        db.beginTransaction();
        db_ = &db;
    } catch (const RunError&) {
        // A transaction is already open (the caller's): the writes belong to it.
    }
}

GraderTransaction::~GraderTransaction()
{
    if (!db_)
        return;
    try {
        db_->commit();
    } catch (...) {
    }
}

void GraderTransaction::commit()
{
    if (!db_)
        return;
    Database* db = db_;
    db_ = nullptr;
    db->commit();
}

void logGraderError(const RunError& e, const QString& graderName, const QString& suffix)
{
    runState().LastErrText = QStringLiteral("错误来自") + graderName + e.description() + suffix;
    createlog(int16_t(e.number()), runState().LastErrText);
}

Database& gradingDatabase(GradingContext& ctx)
{
    if (!ctx.analysisDb)
        throw RunError(91, QStringLiteral("对象变量或 With 块变量未设置"));
    return *ctx.analysisDb;
}

} // namespace nv
