// The fill-in and subjective grader: each question's blanks against the accepted alternatives of
// the standard answer, subjective blanks counting toward the mark but earning nothing here; and
// the marking of subjective questions for the separate subjective grading mode.
#include "data/score_cipher.h"
#include "data/write_transaction.h"
#include "grading/choice_fill_ping.h"
#include "grading/grader_rows.h"
#include "grading/graders.h"
#include "platform/run_error.h"
#include "run/logs.h"

namespace nv {

namespace {
// One table name and two column names, shared by the selects, by fieldExists and by addField.
const QString kPaperTable = QStringLiteral("tbl_AnalysisPaper");
const QString kRuleColumn = QStringLiteral("C_IsSubjective");
const QString kMarkColumn = QStringLiteral("S_SubjectiveGetScore");
} // namespace

void SubjectivePing(GradingContext& ctx, int16_t typeId)
{
    QString questionNo;
    try {
        // If the paper lacks C_IsSubjective, openTypeRows falls back to every field, so the rows
        // still open.
        TypeRows paper(ctx, typeId, TypeRows::answerFields() << kRuleColumn);
        auto& rows = paper.rows;
        const CipherFlags& ciphered = paper.ciphered;
        // The column check runs once per type. Without the column, each row's rule string is built
        // from its own standard answer by TranFill2To3.
        const bool storedRules = paper.db.fieldExists(kPaperTable, kRuleColumn);
        ChoiceFillPing rules;
        for (; !rows->eof(); rows->moveNext()) {
            questionNo = rows->text(QStringLiteral("I_QuestionNo"));
            QString standard = answerText(*rows, QStringLiteral("M_TopicAns"), ciphered.answers);
            QString answer = answerText(*rows, QStringLiteral("M_StudentAnswer"), ciphered.answers);
            const float fullMark = fullMarkOf(*rows, ciphered.scores);
            QString rule;
            if (storedRules)
                rule = rows->text(kRuleColumn);
            else
                rules.TranFill2To3(standard, rule);
            // A question whose rule string names no blank is stored with 0, never with the score
            // of the question before it.
            float obtained = 0;
            bool someBlankWrong = false;
            // FillPING1 normalises both texts in place. Its result and someBlankWrong are not read
            // here: a rule that fails leaves obtained at 0, and that is what is stored.
            rules.FillPING1(standard, answer, rule, fullMark, obtained, someBlankWrong);
            ctx.ledger.RunningGotScore += obtained;
            storeObtainedScore(ctx, *rows, storedScoreText(ctx, obtained), ciphered.scores);
        }
        // The number is cleared, so an error at commit is logged without naming the last question.
        questionNo.clear();
        paper.transaction.commit();
    } catch (const RunError& e) {
        ctx.log().logRunError(QStringLiteral("SubjectivePing"), namingQuestion(e, questionNo),
                              QStringLiteral("   试题类型序号") + QString::number(typeId));
    }
}

bool DealSubjectiveTk(GradingContext& ctx)
{
    try {
        Database& db = gradingDatabase(ctx);
        const bool enciphered = cipherFlagsOf(db, ctx.log()).answers;
        // The column is added before the transaction opens and before the select runs, so "select
        // *" already holds it and setValue can write it.
        if (!db.fieldExists(kPaperTable, kMarkColumn))
            db.addField(kPaperTable, kMarkColumn, FieldType::Long, 200);
        WriteTransaction transaction(db);
        auto rows = db.openForwardOnly(QStringLiteral("select * from tbl_AnalysisPaper"));
        for (; !rows->eof(); rows->moveNext()) {
            // A row with a Null standard answer keeps whatever mark it had.
            if (rows->isNull(QStringLiteral("M_TopicAns")))
                continue;
            const QString standard = answerText(*rows, QStringLiteral("M_TopicAns"), enciphered);
            const bool subjective =
                standard.contains(QStringLiteral("/*Subjective"), Qt::CaseInsensitive);
            rows->edit();
            rows->setValue(kMarkColumn, subjective ? 0 : -1);
            rows->update();
        }
        transaction.commit();
        // True comes only after the commit; any RunError before it is logged and gives false.
        return true;
    } catch (const RunError& e) {
        ctx.log().logRunError(QStringLiteral("DealSubjectiveTk"), e);
        return false;
    }
}

} // namespace nv
