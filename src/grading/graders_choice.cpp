// The choice and true/false grader: each question's option mask against the standard mask under
// the paper's multiple-choice rule, the obtained score stored in s_getscore.
#include "data/score_cipher.h"
#include "grading/choice_fill_ping.h"
#include "grading/grader_rows.h"
#include "grading/graders.h"
#include "platform/run_error.h"
#include "run/convert.h"
#include "run/logs.h"

namespace nv {

namespace {

constexpr int16_t kTrueFalseType = 27;

// A true/false answer that is not a number is still enciphered once more.
QString plainTrueFalse(const QString& text)
{
    if (text.isEmpty() || IsNumeric(text))
        return text;
    return DecipherText(text, cipher::TextMode);
}

} // namespace

int16_t CountChoices(GradingContext& ctx, int16_t questionNo)
{
    if (!ctx.bankDb)
        return 0;
    try {
        auto rows = ctx.bankDb->openRecordset(
            QStringLiteral("select count(*) as aa from tbl_ChoiceVice where I_QuestionNo=")
            + QString::number(questionNo));
        if (rows->eof())
            return 0;
        return RoundToInt16(Val(rows->text(QStringLiteral("aa"))));
    } catch (const RunError&) {
        return 0;
    }
}

int16_t GetMoreChoiceRule(GradingContext& ctx)
{
    if (!ctx.bankDb)
        return 1;
    try {
        auto rows =
            ctx.bankDb->openRecordset(QStringLiteral("select I_MoreChoiceScore from tbl_paper"));
        if (rows->eof())
            return 1;
        const int16_t rule = RoundToInt16(Val(rows->text(QStringLiteral("I_MoreChoiceScore"))));
        return rule == 0 ? 1 : rule;
    } catch (const RunError&) {
        return 1;
    }
}

void NVChoosePing(GradingContext& ctx, int16_t typeId)
{
    QString questionNo;
    try {
        TypeRows paper(ctx, typeId, TypeRows::answerFields());
        auto& rows = paper.rows;
        const CipherFlags& ciphered = paper.ciphered;
        const int16_t rule = typeId == kTrueFalseType ? 1 : GetMoreChoiceRule(ctx);
        ChoiceFillPing rules;
        for (; !rows->eof(); rows->moveNext()) {
            questionNo = rows->text(QStringLiteral("I_QuestionNo"));
            QString standard = answerText(*rows, QStringLiteral("M_TopicAns"), ciphered.answers);
            QString answer = answerText(*rows, QStringLiteral("M_StudentAnswer"), ciphered.answers);
            if (typeId == kTrueFalseType) {
                standard = plainTrueFalse(standard);
                answer = plainTrueFalse(answer);
            }
            // The rule is handed the option count but its result does not depend on it, so the
            // count (a grouped read of every option in the bank) is not read: 0, as for a question
            // without options.
            const int16_t options = 0;
            const float fullMark = fullMarkOf(*rows, ciphered.scores);
            // Each question starts from 0, so an answer the rule cannot read never inherits the
            // score of the question before it.
            float obtained = 0;
            rules.ChoicesPING(standard, answer, options, rule, fullMark, obtained);
            obtained = float(Val(Format(obtained, QStringLiteral("##0.##"))));
            ctx.ledger.RunningGotScore += obtained;
            storeObtainedScore(ctx, *rows, storedScoreText(ctx, obtained), ciphered.scores);
        }
        questionNo.clear();
        paper.transaction.commit();
    } catch (const RunError& e) {
        ctx.log().logRunError(QStringLiteral("NVChoosePing"), namingQuestion(e, questionNo),
                              QStringLiteral("   试题类型序号") + QString::number(typeId));
    }
}

} // namespace nv
