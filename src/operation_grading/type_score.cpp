/*
 * Grades every question row of one type in tbl_analysispaper and writes each score back to its
 * row. PingTypeScore opens the rows and reads each answer convention and its full marks,
 * deciphered when the database flags them. It sets the reference and hand-in dates on the shared
 * GraderState and hands the convention to gradeQuestion, which splits a flagged convention into
 * parts weighted by their points. store then writes the formatted, optionally enciphered score and
 * the error text. Any RunError ends the whole type and is logged, and the application windows are
 * closed only when every row got through.
 */
#include "operation_grading/type_score.h"
#include "data/score_cipher.h"
#include "grading/flagged_convention.h"
#include "grading/grader_rows.h"
#include "grading/graders.h"
#include "grading/progress_sink.h"
#include "operation_grading/office_windows.h"
#include "operation_grading/run_inputs.h"
#include "platform/clock.h"
#include "platform/run_error.h"
#include "run/attempt.h"
#include "run/convert.h"
#include "run/logs.h"
#include "run/text_helpers.h"

#include <algorithm>

namespace nv {

namespace {

// A missing or null d_currentdate falls back to today's date from the program clock; a value Qt
// can read as a date-time is used directly; text is then tried against the listed formats in
// order.
QDate referenceDate(const Recordset& rows)
{
    const QVariant value = rows.value(QStringLiteral("d_currentdate"));
    if (!value.isValid() || value.isNull())
        return clock().now().date();
    if (value.canConvert<QDateTime>() && value.toDateTime().isValid())
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    for (const QString& format :
         {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
          QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/M/d H:mm:ss"),
          QStringLiteral("yyyy/M/d")}) {
        const QDateTime parsed = QDateTime::fromString(text, format);
        if (parsed.isValid())
            return parsed.date();
    }
    // Text that fits none of the formats throws; PingTypeScore catches it, so one bad date stops
    // grading of the whole type.
    throw RunError(err::TypeMismatch,
                   RunError::describe(err::TypeMismatch)
                       + QStringLiteral("（d_currentdate 不是日期：") + text
                       + QStringLiteral("）"));
}

struct QuestionGrade {
    float score = 0;
    QString error;
};

QuestionGrade gradeQuestion(GradingContext& ctx, const QString& convention,
                            const QString& graderProgram, int16_t typeId, const QString& typeName,
                            int16_t questionNo, float fullMarks)
{
    QuestionGrade grade;
    // A flagged convention is graded part by part, and the part scores and messages are summed and
    // joined with CRLF.
    if (FlaggedConvention::isFlagged(convention)) {
        const FlaggedConvention flagged = FlaggedConvention::readParts(convention);
        for (const FlaggedPart& part : flagged.parts) {
            // The check sits inside the loop, so a flagged convention with no parts yields score 0
            // even when the point sum is 0.
            if (flagged.pointSum == 0)
                throw RunError(err::DivisionByZero);
            // Each part gets its share of the full marks by points; for example, parts worth 2 and
            // 3 points of a 10-mark question get 4 and 6.
            const float partFullMarks = float(part.points) / float(flagged.pointSum) * fullMarks;
            const PartResult graded =
                GradePartConvention(ctx, part.ownConvention(), part.graderProgram(ctx.PingInfo),
                                    typeId, typeName, questionNo, partFullMarks);
            grade.score += graded.score;
            grade.error += QStringLiteral("\r\n") + graded.message;
        }
        return grade;
    }
    const PartResult whole = GradePartConvention(ctx, convention, graderProgram, typeId, typeName,
                                                 questionNo, fullMarks);
    grade.score = whole.score;
    grade.error = whole.message;
    return grade;
}

// Puts the row into edit mode, sets s_getscore and possibly m_error, then commits it; a failed
// commit is only noted, and the loop goes on to the next row.
void store(GraderState& state, GradingContext& ctx, Recordset& rows, bool scoresEnciphered,
           const QuestionGrade& grade)
{
    attempt([&] { rows.edit(); });
    attempt([&] {
        const QString text = FormatScore(ctx, grade.score);
        rows.setValue(QStringLiteral("s_getscore"),
                      scoresEnciphered ? EncipherText(text, cipher::ScoreMode) : text);
    });
    // m_error is written only when the state's error text is non-empty; it is reset to a single
    // space just after, which counts as non-empty for the next question.
    if (!state.GraderError.isEmpty())
        attempt([&] { rows.setValue(QStringLiteral("m_error"), grade.error); });
    state.GraderError = QStringLiteral(" ");
    // Only update() and the note of success are inside the try, so a failed edit or setValue
    // inside attempt does not reach noteScoreWriteFailed.
    try {
        rows.update();
        noteScoreStored(ctx, rows);
    } catch (const RunError&) {
        noteScoreWriteFailed(ctx);
    }
}

} // namespace

void PingTypeScore(GraderState& state, GradingContext& ctx, int16_t typeId,
                   const QString& graderProgram, const QString& typeName)
{
    try {
        Database& db = gradingDatabase(ctx);
        const OperationRunInputs in = OperationInputs(ctx);
        const CipherFlags ciphered = cipherFlagsOf(db, ctx.log());
        state.QuestionRows =
            db.openRecordset(QStringLiteral("select * from tbl_analysispaper where i_typeid=")
                             + QString::number(typeId));
        Recordset& rows = *state.QuestionRows;
        // Kept across rows, so a row with a null I_QuestionNo reuses the previous row's number, or
        // 0 for the first row.
        int32_t questionNo = 0;
        for (; !rows.eof(); rows.moveNext()) {
            QuestionGrade grade;
            // A row with no convention is stored with score 0 and a single-space error, without
            // being graded.
            if (rows.isNull(QStringLiteral("m_topicans"))) {
                state.GraderScore = 0;
                state.GraderError = QStringLiteral(" ");
                grade.error = state.GraderError;
                store(state, ctx, rows, ciphered.scores, grade);
                continue;
            }
            const QString convention =
                answerText(rows, QStringLiteral("m_topicans"), ciphered.answers);
            state.GraderAnsCont = convention;
            const float fullMarks = fullMarkOf(rows, ciphered.scores);
            if (!rows.isNull(QStringLiteral("I_QuestionNo")))
                questionNo = CLng(rows.value(QStringLiteral("I_QuestionNo")));
            // Thrown date errors surface here, after the convention and marks are already read for
            // this row.
            state.RefDate = referenceDate(rows);
            state.HandInDate = GraderDateText(clock().now().date());
            // Any convention mentioning "recycled", in any case, asks the run to empty the recycle
            // bin afterwards.
            if (convention.contains(QStringLiteral("recycled"), Qt::CaseInsensitive))
                ctx.ledger.ClearRecycleBin = true;

            // With an empty question list each question is graded once; otherwise as often as its
            // number appears, so for list {3,5,3} question 3 is graded twice and question 4 never.
            const qsizetype times = in.QuestionList.isEmpty()
                ? 1
                : std::count(in.QuestionList.begin(), in.QuestionList.end(), questionNo);
            // Repeated gradings overwrite each other and only the last result is stored; zero
            // repetitions leave the default grade of 0 with an empty error.
            for (qsizetype i = 0; i < times; ++i)
                grade = gradeQuestion(ctx, convention, graderProgram, typeId, typeName,
                                      int16_t(questionNo), fullMarks);
            store(state, ctx, rows, ciphered.scores, grade);
        }
        // Reached only when every row was processed; the catch path leaves the windows open.
        CloseOfficeWindows();
        if (ctx.progress)
            ctx.progress->setMessage(QString());
    } catch (const RunError& e) {
        ctx.log().createlog(int16_t(e.number()),
                            QStringLiteral("错误来自PingTypeScore") + QStringLiteral("  ")
                                + e.description() + QStringLiteral("   ")
                                + QStringLiteral("试题类型序号") + QString::number(typeId));
        if (ctx.progress) {
            ctx.progress->processEvents();
            ctx.progress->setMessage(QString());
            ctx.progress->processEvents();
        }
    }
}

} // namespace nv
