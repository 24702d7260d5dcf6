#include "grading/score_totals.h"
#include "data/exam_databases.h"
#include "data/score_cipher.h"
#include "data/write_transaction.h"
#include "platform/run_error.h"
#include "run/convert.h"
#include "run/logs.h"
#include <QHash>

namespace nv {

namespace {

// A stored score text as a number, deciphered when the paper enciphers scores. Like the
// original's arithmetic on texts, an empty (Null) score is a type mismatch.
float ScoreValue(const QString& stored, bool enciphered)
{
    const QString text = enciphered ? DecipherText(stored, cipher::ScoreMode) : stored;
    return CSng(text.trimmed());
}

} // namespace

bool WriteTongJi(Database& analysisDb, const QString& studentId, RunLogs& logs)
{
    // The copy reaches the file in one write; what was copied stays when the walk fails.
    WriteTransaction batch(analysisDb);
    try {
        auto account = analysisDb.openRecordset("select * from tbl_account");
        // One read of the paper instead of a query per account row; the first paper row of a
        // question number is the one copied, as a per-row query would return it.
        QHash<int, QVariant> obtained;
        {
            auto paper = analysisDb.openRecordset("select * from tbl_analysispaper");
            for (; !paper->eof(); paper->moveNext()) {
                const QVariant no = paper->value("i_questionno");
                if (!no.isValid())
                    continue;
                const int key = CLng(no);
                if (!obtained.contains(key))
                    obtained.insert(key, paper->value("s_getscore"));
            }
        }
        if (account->recordCount() > 0)
            account->moveFirst();
        for (; !account->eof(); account->moveNext()) {
            const QVariant no = account->value("i_questionno");
            if (!no.isValid())
                continue;
            auto it = obtained.constFind(CLng(no));
            if (it == obtained.constEnd())
                continue;
            account->edit();
            if (!studentId.isEmpty())
                account->setValue("c_studentid", studentId);
            account->setValue("s_getscore", *it);
            account->update();
        }
        if (account->recordCount() > 0)
            account->moveFirst();
        for (; !account->eof(); account->moveNext()) {
            if (!account->isNull("c_studentid"))
                continue;
            account->edit();
            if (!studentId.isEmpty())
                account->setValue("c_studentid", studentId);
            account->update();
        }
        account->close();
        return true;
    } catch (const RunError& e) {
        logs.logRunError("WriteTongJi", e);
        return false;
    }
}

float TypeLevelTotal(Database& analysisDb, int16_t typeId, int16_t level, QString& emptyLevels,
                     RunLogs& logs)
{
    float sum = 0;
    try {
        {
            auto any = analysisDb.openRecordset("select * from tbl_account where i_distin="
                                                + QString::number(level));
            if (any->recordCount() == 0) {
                emptyLevels += Str(level);
                return 0;
            }
        }
        auto rs = analysisDb.openRecordset("select * from tbl_account where i_typeid="
                                           + QString::number(typeId)
                                           + " and i_distin=" + QString::number(level));
        const bool enciphered =
            rs->recordCount() > 0 && GetJiaMiMode(analysisDb, "s_score", logs) != 0;
        for (; !rs->eof(); rs->moveNext()) {
            const float value = ScoreValue(rs->text("s_getscore"), enciphered);
            sum += static_cast<float>(Val(Format(value, "##0.##")));
        }
        return sum;
    } catch (const RunError& e) {
        logs.createlog(9004, QString::number(typeId) + "出现" + "评分统计错误");
        logs.createlog(9004, e.description());
        return sum;
    }
}

float LevelTotal(Database& analysisDb, int16_t level, QString& emptyLevels, RunLogs& logs)
{
    float sum = 0;
    try {
        auto types = analysisDb.openRecordset("tbl_QuestionType");
        for (; !types->eof(); types->moveNext()) {
            const QVariant type = types->value("I_TypeID");
            if (!type.isValid())
                continue;
            const float addend = static_cast<float>(
                Val(Str(TypeLevelTotal(analysisDb, CInt(type), level, emptyLevels, logs))));
            sum = static_cast<float>(Val(Str(sum + addend)));
        }
    } catch (const RunError&) {
    }
    return sum;
}

void AddBaseScore(Database& analysisDb, const QString& table, float baseScore, RunLogs& logs)
{
    auto rs = analysisDb.openRecordset("select * from " + table);
    if (rs->recordCount() == 0 || rs->isNull("S_GetScore"))
        return;
    const bool enciphered = GetJiaMiMode(analysisDb, "s_score", logs) != 0;
    float value = ScoreValue(rs->text("S_GetScore"), enciphered);
    QString text = Str(value + baseScore).trimmed();
    if (enciphered)
        text = EncipherText(text, cipher::ScoreMode);
    rs->edit();
    rs->setValue("s_getscore", static_cast<double>(Val(text)));
    rs->update();
}

QString BuildHandInSummary(float level1, float level2, float total)
{
    return Format(level1, "##0.##") + "|" + Format(level2, "##0.##") + "|"
        + Format(total, "##0.##");
}

QString LabelNumber(float value)
{
    const QString plain = Str(value);
    return plain.contains('.') ? Format(value, "##0.##") : plain;
}

} // namespace nv
