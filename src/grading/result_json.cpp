#include "grading/result_json.h"
#include "data/exam_databases.h"
#include "data/score_cipher.h"
#include "platform/run_error.h"
#include "run/convert.h"
#include "run/logs.h"
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace nv {

namespace {

QJsonValue ScoreJson(const QString& stored, bool enciphered)
{
    try {
        const QString text = enciphered ? DecipherText(stored, cipher::ScoreMode) : stored;
        if (text.trimmed().isEmpty())
            return QJsonValue::Null;
        return static_cast<double>(Val(Str(CSng(text.trimmed()))));
    } catch (const RunError&) {
        return QJsonValue::Null;
    }
}

} // namespace

QByteArray ResultJson(Database& analysisDb, const ResultTotals& totals,
                      const QList<int16_t>& questionList, RunLogs& logs)
{
    QJsonObject root;
    root["level1"] = static_cast<double>(Val(Str(totals.level1)));
    root["level2"] = static_cast<double>(Val(Str(totals.level2)));
    root["total"] = static_cast<double>(Val(Str(totals.total)));
    root["handInSummary"] = totals.handInSummary;

    QHash<int, QString> styles;
    try {
        auto qt = analysisDb.openRecordset("select * from tbl_questiontype");
        for (; !qt->eof(); qt->moveNext())
            if (!qt->isNull("i_typeid") && !styles.contains(CLng(qt->value("i_typeid"))))
                styles.insert(CLng(qt->value("i_typeid")), qt->text("c_teststyle"));
    } catch (const RunError&) {
    }
    const bool enciphered = GetJiaMiMode(analysisDb, "s_score", logs) != 0;
    QJsonArray questions;
    auto rs = analysisDb.openRecordset("select * from tbl_analysispaper order by i_questionno");
    for (; !rs->eof(); rs->moveNext()) {
        if (rs->isNull("i_questionno"))
            continue;
        const int16_t number = CInt(rs->value("i_questionno"));
        if (!questionList.isEmpty() && !questionList.contains(number))
            continue;
        QJsonObject q;
        q["number"] = number;
        const int type = rs->isNull("i_typeid") ? 0 : CLng(rs->value("i_typeid"));
        q["type"] = type;
        q["typeName"] = styles.value(type);
        q["fullMark"] = ScoreJson(rs->text("s_score"), enciphered);
        q["obtained"] = ScoreJson(rs->text("s_getscore"), enciphered);
        q["stored"] = !totals.unstoredQuestions.contains(number);
        questions.append(q);
    }
    root["questions"] = questions;
    QJsonArray unstored;
    for (const int16_t number : totals.unstoredQuestions)
        unstored.append(number);
    root["unstoredQuestions"] = unstored;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void WriteResultJson(const QString& path, Database* analysisDb, const ResultTotals& totals,
                     const QList<int16_t>& questionList, RunLogs& logs)
{
    QString problem;
    QByteArray json;
    try {
        if (!analysisDb)
            throw RunError(91, "the grading database is not open");
        json = ResultJson(*analysisDb, totals, questionList, logs);
    } catch (const RunError& e) {
        problem = e.description();
    }
    if (problem.isEmpty()) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
            problem = file.errorString();
    }
    if (!problem.isEmpty())
        logs.createlog(75, "[WriteResultJson] " + path + ": " + problem);
}

} // namespace nv
