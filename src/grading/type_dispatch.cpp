#include "grading/type_dispatch.h"
#include "data/exam_databases.h"
#include "data/score_cipher.h"
#include "data/write_transaction.h"
#include "grading/graders.h"
#include "grading/progress_sink.h"
#include "grading/question_filter.h"
#include "platform/carried_errors.h"
#include "platform/run_error.h"
#include "run/convert.h"
#include "run/logs.h"
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>

namespace nv {

TypeRoute RouteForType(int16_t typeId, const QString& testStyle, const QString& edition)
{
    if (typeId == 1 || typeId == 11)
        return {GraderKind::Choice, "正在处理选择题部分……"};
    if (typeId == 2 || typeId == 3)
        return {GraderKind::Typing, "正在处理打字题部分……"};
    if (typeId == 12)
        return {GraderKind::TypingChinese12, "正在处理打字题部分……"};
    static const QStringList subjective = {"填空题", "有序题", "改错题",
                                           "论述题", "简答题", "问答题"};
    if (subjective.contains(testStyle)) {
        const QString shown =
            (edition == "广东版" && testStyle == "填空题") ? QString("有序题") : testStyle;
        return {GraderKind::Subjective, "正在处理" + shown + "部分……"};
    }
    if (testStyle == "是非题")
        return {GraderKind::TrueFalse, "正在处理是非题部分……"};
    return {GraderKind::Operation, {}};
}

bool IsOddFullMark(const QVariant& fullMark)
{
    if (!fullMark.isValid())
        return false;
    // Tenths of a single-precision score as a whole number; the small allowance keeps 2.3 from
    // reading as 22.99, and the digit is taken from the integer itself, never from an exponent
    // form.
    const double tenths = std::floor(static_cast<double>(CSng(fullMark)) * 10.0 + 1e-4);
    const long long digit = std::llabs(static_cast<long long>(tenths)) % 10;
    return digit != 0 && digit != 5;
}

namespace {

void ScanOddFullMarks(GradingContext& ctx)
{
    // An enciphered full mark is a cipher number whose digits say nothing about the mark: it is
    // deciphered first, so an enciphered paper grades as its plain twin does.
    const bool enciphered = GetJiaMiMode(*ctx.analysisDb, "s_score", ctx.log()) != 0;
    // Read forward: the scan stops at the first odd mark and holds one row at a time.
    auto rs = ctx.analysisDb->openForwardOnly("select S_Score from tbl_AnalysisPaper");
    for (; !rs->eof(); rs->moveNext()) {
        // A full mark that cannot be read says nothing about the others: the scan goes on, and
        // the grader that reads the bad value logs it as any other error of its question.
        try {
            QVariant fullMark = rs->value("S_Score");
            if (enciphered && fullMark.isValid())
                fullMark = DecipherText(rs->text("S_Score"), cipher::ScoreMode);
            if (IsOddFullMark(fullMark)) {
                ctx.OddFullMarks = true;
                return;
            }
        } catch (const RunError& e) {
            noteCarriedOn(SourcePlace::current(), e);
        }
    }
}

// After a refused score write the grader stops with its type: the question that failed and the
// ones of its types it did not store are the pass's unstored questions.
void NoteUnstoredQuestions(GradingContext& ctx, const QList<int16_t>& typeIds)
{
    for (const int16_t typeId : typeIds) {
        try {
            auto rs = ctx.analysisDb->openRecordset(
                QStringLiteral("select i_questionno from tbl_analysispaper where i_typeid=?"),
                {typeId});
            for (; !rs->eof(); rs->moveNext()) {
                if (rs->isNull(QStringLiteral("i_questionno")))
                    continue;
                const int16_t no = CInt(rs->value(QStringLiteral("i_questionno")));
                if (!ctx.ledger.StoredQuestions.contains(no)
                    && !ctx.ledger.UnstoredQuestions.contains(no))
                    ctx.ledger.UnstoredQuestions << no;
            }
        } catch (const RunError& e) {
            noteCarriedOn(SourcePlace::current(), e);
        }
    }
}

// Runs one grader of the given types and notes which of their scores did not reach the paper.
void Tracked(GradingContext& ctx, const QList<int16_t>& typeIds, const std::function<void()>& grade)
{
    ctx.ledger.StoredQuestions.clear();
    ctx.ledger.ScoreWriteFailed = false;
    grade();
    if (ctx.ledger.ScoreWriteFailed)
        NoteUnstoredQuestions(ctx, typeIds);
}

// Runs one grader inside one transaction, so its many row updates reach the file once. A commit
// the file refuses loses every score of the transaction: it is logged, and they are unstored.
// Inside the pass's open transaction the grader's scores reach the file with it.
void InTransaction(GradingContext& ctx, const QList<int16_t>& typeIds,
                   const std::function<void()>& grade)
{
    Tracked(ctx, typeIds, [&] {
        WriteTransaction transaction(*ctx.analysisDb);
        grade();
        try {
            transaction.commit();
            if (ctx.passWrites)
                ctx.passWriteTypes += typeIds;
        } catch (const RunError& e) {
            ctx.log().logRunError(QStringLiteral("GradeAllTypes"), e);
            ctx.ledger.StoredQuestions.clear();
            ctx.ledger.ScoreWriteFailed = true;
        }
    });
}

// The question-list filter of one type; a type whose questions cannot be listed is not graded.
bool SelectedByList(GradingContext& ctx, int16_t typeId, const QList<int16_t>& questionList,
                    QString& typeQuestionList)
{
    try {
        const int16_t n = ListTypeQuestions(*ctx.analysisDb, typeId, typeQuestionList);
        return TypeSelected(n, questionList, typeQuestionList);
    } catch (const RunError&) {
        typeQuestionList.clear();
        return false;
    }
}

void Announce(GradingContext& ctx, const QString& text)
{
    if (!ctx.progress)
        return;
    if (!text.isEmpty())
        ctx.progress->setMessage(text);
    ctx.progress->processEvents();
}

} // namespace

bool CommitPassWrites(GradingContext& ctx, const QString& place)
{
    if (!ctx.passWrites)
        return true;
    const QList<int16_t> types = std::exchange(ctx.passWriteTypes, {});
    const std::unique_ptr<WriteTransaction> writes = std::move(ctx.passWrites);
    try {
        writes->commit();
        return true;
    } catch (const RunError& e) {
        ctx.log().logRunError(place, e);
        ctx.ledger.StoredQuestions.clear();
        NoteUnstoredQuestions(ctx, types);
        return false;
    }
}

void GradeAllTypes(GradingContext& ctx, const QList<int16_t>& questionList)
{
    if (!ctx.OddFullMarks)
        ScanOddFullMarks(ctx);

    // The types the paper holds; the engine gathers a distinct list faster than a grouped one,
    // and a membership test does not depend on which of the two it looks in.
    auto types =
        ctx.analysisDb->openRecordset(QString("Select * From Tbl_QuestionType Where I_TypeID In ")
                                      + "(SELECT distinct I_TypeID From Tbl_AnalysisPaper)");
    int16_t typeId = 0;
    QString pingExe, testStyle;
    QString typeQuestionList;
    for (; !types->eof(); types->moveNext()) {
        // A Null column keeps the value of the previous row.
        if (!types->isNull("I_TypeID"))
            typeId = convertingField("I_TypeID", "Tbl_QuestionType",
                                     [&] { return CInt(types->value("I_TypeID")); });
        if (!types->isNull("C_PingExe"))
            pingExe = types->text("C_PingExe");
        if (!types->isNull("C_TestStyle"))
            testStyle = types->text("C_TestStyle");

        if (!questionList.isEmpty() && !SelectedByList(ctx, typeId, questionList, typeQuestionList))
            continue;

        const TypeRoute route = RouteForType(typeId, testStyle, ctx.edition);
        Announce(ctx, route.waitText);
        const int16_t type = typeId;
        switch (route.kind) {
        case GraderKind::Choice:
        case GraderKind::TrueFalse:
            InTransaction(ctx, {type}, [&] { NVChoosePing(ctx, type); });
            break;
        case GraderKind::Typing:
            InTransaction(ctx, {type, 3}, [&] {
                pingEtype(ctx, type);
                pingEtype(ctx, 3);
            });
            break;
        case GraderKind::TypingChinese12:
            InTransaction(ctx, {12, 3}, [&] {
                pingEtype(ctx, 12);
                pingEtype(ctx, 3);
            });
            break;
        case GraderKind::Subjective:
            InTransaction(ctx, {type}, [&] { SubjectivePing(ctx, type); });
            break;
        case GraderKind::Operation:
            // The grader programs run inside the transaction: it holds the write lock only, and
            // the type's scores reach the file in one commit instead of one per question.
            if (ctx.operationGrader) {
                CommitPassWrites(ctx, QStringLiteral("GradeAllTypes"));
                if (!ctx.PingInfoRead) {
                    ctx.operationGrader->loadPingInfo(ctx);
                    ctx.PingInfoRead = true;
                }
                InTransaction(ctx, {type}, [&] {
                    ctx.operationGrader->gradeType(ctx, type, pingExe, testStyle);
                });
            }
            break;
        }
    }
}

} // namespace nv
