/*
 * Gathers one run's result from the grading database and turns it into a readable summary.
 * ReadRunResult starts from the totals the grading pass computed. It looks up type names in
 * tbl_questiontype and each question's level in tbl_account, then walks tbl_analysispaper in
 * question order, deciphering the scores when s_score is marked enciphered and summing full marks
 * overall and per level. SummaryText prints the totals and lists each question that lost marks or
 * whose score was not stored.
 */
#include "grading/run_result.h"
#include "data/exam_databases.h"
#include "data/score_cipher.h"
#include "grading/result_json.h"
#include "grading/score_totals.h"
#include "platform/run_error.h"
#include "run/convert.h"
#include <QHash>

namespace nv {

namespace {

// Blank text or any RunError from deciphering or converting gives no value. Otherwise the text
// passes through CSng, Str and Val, so the result is the single-precision value as printed: "2.7"
// yields 2.7, not 2.7000000476.
std::optional<double> ScoreValue(const QString& stored, bool enciphered)
{
    try {
        const QString text = enciphered ? DecipherText(stored, cipher::ScoreMode) : stored;
        if (text.trimmed().isEmpty())
            return std::nullopt;
        return static_cast<double>(Val(Str(CSng(text.trimmed()))));
    } catch (const RunError&) {
        return std::nullopt;
    }
}

// A sum of single-precision scores as the program prints one: 2.6 + 0.1 stays 2.7.
double Rounded(double sum) { return static_cast<double>(Val(Str(float(sum)))); }

QString ErrorText(const QString& stored)
{
    QStringList kept; // CR LF or LF line ends; trimming takes the CR
    for (const QString& line : stored.split(u'\n'))
        if (!line.trimmed().isEmpty())
            kept << line.trimmed();
    return kept.join(u'\n');
}

QString Mark(const std::optional<double>& value)
{
    return value ? LabelNumber(float(*value)) : QStringLiteral("?");
}

} // namespace

RunResult ReadRunResult(Database& analysisDb, const ResultTotals& totals,
                        const QList<int16_t>& questionList, RunLogs& logs)
{
    RunResult out;
    out.ticket = totals.ticket;
    out.level1 = static_cast<double>(Val(Str(totals.level1)));
    out.level2 = static_cast<double>(Val(Str(totals.level2)));
    out.total = static_cast<double>(Val(Str(totals.total)));
    out.handInSummary = totals.handInSummary;
    out.unstoredQuestions = totals.unstoredQuestions;

    QHash<int, QString> styles;
    // A duplicate type id keeps the name from its first row.
    try {
        auto qt = analysisDb.openRecordset("select * from tbl_questiontype");
        for (; !qt->eof(); qt->moveNext())
            if (!qt->isNull("i_typeid") && !styles.contains(CLng(qt->value("i_typeid"))))
                styles.insert(CLng(qt->value("i_typeid")), qt->text("c_teststyle"));
    } catch (const RunError&) {
        // Questions of a paper without its type table show no type name.
    }
    QHash<int, int> levels;
    // A question listed twice keeps the level of its last row.
    try {
        auto account = analysisDb.openRecordset("select * from tbl_account");
        for (; !account->eof(); account->moveNext())
            if (!account->isNull("i_questionno") && !account->isNull("i_distin"))
                levels.insert(CLng(account->value("i_questionno")),
                              CLng(account->value("i_distin")));
    } catch (const RunError&) {
        // Without the score sheet the questions count towards no level.
    }
    // One cipher mode, read from s_score, is applied to both the full and the obtained score.
    const bool enciphered = GetJiaMiMode(analysisDb, "s_score", logs) != 0;
    double full1 = 0, full2 = 0, full = 0;
    auto rs = analysisDb.openRecordset("select * from tbl_analysispaper order by i_questionno");
    for (; !rs->eof(); rs->moveNext()) {
        if (rs->isNull("i_questionno"))
            continue;
        QuestionResult q;
        q.number = CInt(rs->value("i_questionno"));
        // An empty list keeps every question; otherwise unlisted questions are skipped and add
        // nothing to the full marks.
        if (!questionList.isEmpty() && !questionList.contains(q.number))
            continue;
        q.type = rs->isNull("i_typeid") ? 0 : CLng(rs->value("i_typeid"));
        q.typeName = styles.value(q.type);
        q.level = levels.value(q.number);
        q.fullMark = ScoreValue(rs->text("s_score"), enciphered);
        q.obtained = ScoreValue(rs->text("s_getscore"), enciphered);
        q.stored = !totals.unstoredQuestions.contains(q.number);
        q.error = ErrorText(rs->text("m_error"));
        // An unreadable full mark adds 0 to the sums but stays null in the question itself.
        const double mark = q.fullMark.value_or(0);
        full += mark;
        // A level other than 1 or 2, including 0 for a question missing from tbl_account, counts
        // only in the overall full mark.
        if (q.level == 1)
            full1 += mark;
        else if (q.level == 2)
            full2 += mark;
        out.questions.append(q);
    }
    // Each sum is rounded once at the end as a float would print it, so 2.6 + 0.1 gives 2.7.
    out.fullMark = Rounded(full);
    out.level1FullMark = Rounded(full1);
    out.level2FullMark = Rounded(full2);
    return out;
}

QString SummaryText(const RunResult& result)
{
    const auto label = [](double v) { return LabelNumber(float(v)); };
    QString text = QStringLiteral("准考证号 %1\n").arg(result.ticket);
    text += QStringLiteral("一级 %1/%2  二级 %3/%4  总分 %5/%6\n")
                .arg(label(result.level1), label(result.level1FullMark), label(result.level2),
                     label(result.level2FullMark), label(result.total), label(result.fullMark));
    text += QStringLiteral("交卷文本 交卷|%1\n").arg(result.handInSummary);
    QStringList lost;
    for (const QuestionResult& q : result.questions) {
        // A question is left out only when both scores are readable, the obtained score reaches
        // the full mark and the score was stored. A stored 5/5 is left out, while a 5/5 the paper
        // refused is listed.
        if (q.fullMark && q.obtained && *q.obtained >= *q.fullMark && q.stored)
            continue;
        // The error's lines are joined with " / " so each lost question stays on one summary line.
        QString reason = q.error.isEmpty() ? QStringLiteral("没有错误说明") : q.error;
        reason.replace(u'\n', QStringLiteral(" / "));
        if (!q.stored)
            reason = QStringLiteral("得分没能写入试卷；") + reason;
        // Mark shows "?" for an unreadable score, as in "第3题 选择题 ?/5: ...".
        lost << QStringLiteral("  第%1题 %2 %3/%4: %5")
                    .arg(q.number)
                    .arg(q.typeName, Mark(q.obtained), Mark(q.fullMark), reason);
    }
    // With no lost questions the summary says so instead of printing an empty list.
    if (lost.isEmpty())
        text += QStringLiteral("没有失分的题目\n");
    else
        text += QStringLiteral("失分的题目:\n") + lost.join(u'\n') + u'\n';
    return text;
}

} // namespace nv
