#include "grading/score_totals.h"
#include "data/exam_databases.h"
#include "data/score_cipher.h"
#include "data/write_transaction.h"
#include "platform/carried_errors.h"
#include "platform/run_error.h"
#include "run/convert.h"
#include "run/logs.h"
#include <QHash>
#include <QSet>
#include <optional>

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

namespace {

// Whether every question number of both tables is stored as a whole number (or is empty), so the
// engine can match them itself exactly as CLng would.
bool NumbersStoredWhole(Database& analysisDb)
{
    for (const char* table : {"tbl_account", "tbl_analysispaper"})
        if (analysisDb.hasRows(
                QStringLiteral("select 1 from %1 where typeof(i_questionno)<>'integer' and "
                               "i_questionno is not null")
                    .arg(QLatin1String(table))))
            return false;
    return true;
}

// The copy as set statements: the obtained score of the first paper row of each question number
// is gathered by number (a temporary table keyed by it, so each account row finds its score by
// one look-up; it lives with the connection, and a later copy makes it again), each account row
// with a paper row gets it, then every row without a ticket gets the ticket.
void CopyScoresAsSets(Database& analysisDb, const QString& studentId)
{
    analysisDb.execute("drop table if exists temp.nv_obtained");
    analysisDb.execute("create temp table nv_obtained (n integer primary key, s)");
    analysisDb.execute("insert or ignore into temp.nv_obtained select i_questionno, s_getscore "
                       "from tbl_analysispaper where i_questionno is not null order by rowid");
    if (studentId.isEmpty()) {
        analysisDb.execute("update tbl_account set s_getscore=p.s from temp.nv_obtained as p "
                           "where tbl_account.i_questionno=p.n");
    } else {
        analysisDb.execute("update tbl_account set c_studentid=?, s_getscore=p.s from "
                           "temp.nv_obtained as p where tbl_account.i_questionno=p.n",
                           {studentId});
        analysisDb.execute("update tbl_account set c_studentid=? where c_studentid is null",
                           {studentId});
    }
}

// The copy row by row, each question number converted as the program reads it.
void CopyScoresByRow(Database& analysisDb, const QString& studentId)
{
    auto account = analysisDb.openRecordset("select * from tbl_account");
    // One read of the paper instead of a query per account row; the first paper row of a
    // question number is the one copied, as a per-row query would return it.
    QHash<int, QVariant> obtained;
    {
        auto paper =
            analysisDb.openRecordset("select i_questionno, s_getscore from tbl_analysispaper");
        for (; !paper->eof(); paper->moveNext()) {
            const QVariant no = paper->value(0);
            if (!no.isValid())
                continue;
            const int key = CLng(no);
            if (!obtained.contains(key))
                obtained.insert(key, paper->value(1));
        }
    }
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
    if (studentId.isEmpty())
        return;
    if (account->recordCount() > 0)
        account->moveFirst();
    for (; !account->eof(); account->moveNext()) {
        if (!account->isNull("c_studentid"))
            continue;
        account->edit();
        account->setValue("c_studentid", studentId);
        account->update();
    }
}

} // namespace

bool WriteTongJi(Database& analysisDb, const QString& studentId, RunLogs& logs)
{
    // The copy reaches the file in one write (with the pass's other writes while the pass's own
    // transaction is open); what was copied stays when the walk fails. A commit the file refuses
    // (a full disk) stores nothing: the copy has failed.
    WriteTransaction batch(analysisDb);
    try {
        if (NumbersStoredWhole(analysisDb))
            CopyScoresAsSets(analysisDb, studentId);
        else
            CopyScoresByRow(analysisDb, studentId);
        batch.commit();
        return true;
    } catch (const RunError& e) {
        logs.logRunError("WriteTongJi", e);
        return false;
    }
}

namespace {

// What one read tells of a level's account rows: whether there are any and, when every type number
// among them is stored as a whole number, which types have rows. A type without rows adds 0, so
// its own query (a scan of the whole table) can be left out.
struct LevelRows {
    bool empty = true;
    std::optional<QSet<qint64>> types; // none: some type number is stored otherwise
};

LevelRows ReadLevelRows(Database& analysisDb, int16_t level)
{
    LevelRows rows;
    rows.types.emplace();
    auto rs = analysisDb.openForwardOnly(
        "select distinct i_typeid, typeof(i_typeid) as kind from tbl_account where i_distin="
        + QString::number(level));
    for (; !rs->eof(); rs->moveNext()) {
        rows.empty = false;
        const QString kind = rs->text("kind");
        if (kind == QLatin1String("integer"))
            rows.types->insert(rs->value("i_typeid").toLongLong());
        else if (kind != QLatin1String("null")) // a null type number matches no type
            rows.types.reset();
        if (!rows.types)
            break;
    }
    return rows;
}

// The scores of a type's rows of a level added by the engine, where every one is stored as a whole
// number and their magnitudes add up to less than 2^24: single precision then holds each of them
// and every partial sum exactly, so the row-by-row additions give the same total. None otherwise,
// or when the question cannot be asked; the rows are then added one by one.
std::optional<float> WholeScoresTotal(Database& analysisDb, int16_t typeId, int16_t level)
{
    try {
        auto rs = analysisDb.openForwardOnly(
            "select count(*) = sum(typeof(s_getscore) = 'integer') and "
            "total(abs(s_getscore)) < 16777216 as whole, total(s_getscore) as total "
            "from tbl_account where i_typeid="
            + QString::number(typeId) + " and i_distin=" + QString::number(level));
        if (rs->eof() || rs->value("whole").toInt() != 1)
            return std::nullopt;
        return static_cast<float>(rs->value("total").toDouble());
    } catch (const RunError& e) {
        noteCarriedOn(SourcePlace::current(), e);
        return std::nullopt;
    }
}

// TypeLevelTotal with what the level's rows are kept in `levelRows` once a query found it, so the
// types of one level ask it once. A failed query leaves it unknown and is asked again.
float TypeLevelTotalOf(Database& analysisDb, int16_t typeId, int16_t level,
                       std::optional<LevelRows>& levelRows, QString& emptyLevels, RunLogs& logs)
{
    float sum = 0;
    try {
        if (!levelRows)
            levelRows = ReadLevelRows(analysisDb, level);
        if (levelRows->empty) {
            emptyLevels += Str(level);
            return 0;
        }
        if (levelRows->types && !levelRows->types->contains(typeId))
            return 0;
        // Enciphered scores are cipher numbers: only plain ones are added by the engine.
        if (const std::optional<float> whole = WholeScoresTotal(analysisDb, typeId, level))
            if (GetJiaMiMode(analysisDb, "s_score", logs) == 0)
                return *whole;
        auto rs = analysisDb.openForwardOnly("select s_getscore from tbl_account where i_typeid="
                                             + QString::number(typeId)
                                             + " and i_distin=" + QString::number(level));
        const bool enciphered = !rs->eof() && GetJiaMiMode(analysisDb, "s_score", logs) != 0;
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

} // namespace

float TypeLevelTotal(Database& analysisDb, int16_t typeId, int16_t level, QString& emptyLevels,
                     RunLogs& logs)
{
    std::optional<LevelRows> levelRows;
    return TypeLevelTotalOf(analysisDb, typeId, level, levelRows, emptyLevels, logs);
}

QuestionTypes ReadQuestionTypes(Database& analysisDb)
{
    QuestionTypes types;
    try {
        auto rs = analysisDb.openForwardOnly("tbl_QuestionType");
        for (; !rs->eof(); rs->moveNext())
            types.ids.append(rs->value("I_TypeID"));
    } catch (const RunError& e) {
        types.failure = e;
    }
    return types;
}

float LevelTotal(Database& analysisDb, const QuestionTypes& types, int16_t level,
                 QString& emptyLevels, RunLogs& logs)
{
    float sum = 0;
    std::optional<LevelRows> levelRows;
    try {
        for (const QVariant& type : types.ids) {
            if (!type.isValid())
                continue;
            const float addend = static_cast<float>(Val(Str(
                TypeLevelTotalOf(analysisDb, CInt(type), level, levelRows, emptyLevels, logs))));
            sum = static_cast<float>(Val(Str(sum + addend)));
        }
        if (types.failure)
            throw *types.failure;
    } catch (const RunError& e) {
        noteCarriedOn(SourcePlace::current(), e);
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
