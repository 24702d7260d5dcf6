// Steps 7 to 9 of CreateAnswer: the Windows-operation conventions carried out in the student
// folder, the stored result packages unpacked, and the Internet, mail and table-deletion states.
#include "answers/answer_generation.h"

#include "answers/internet_answer.h"
#include "answers/result_packages.h"
#include "operations/win_cls.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/file_system.h"
#include "platform/run_error.h"
#include "run/convert.h"
#include "run/system_formats.h"

namespace nv {

namespace {

int16_t questionNumber(const Recordset& row)
{
    return CInt(row.value(QStringLiteral("I_QuestionNo")));
}

int16_t typeOf(const Recordset& row) { return CInt(row.value(QStringLiteral("I_TypeID"))); }

// The exam's reference date of the question, as the Windows-operation grading keeps it: its
// d_currentdate, today when Null or missing.
QDateTime referenceDate(const Recordset& row)
{
    if (row.hasField(QStringLiteral("d_currentdate"))
        && !row.isNull(QStringLiteral("d_currentdate"))) {
        const QDateTime date = row.value(QStringLiteral("d_currentdate")).toDateTime();
        if (date.isValid())
            return date;
    }
    return clock().now();
}

// A date as the original stored a date value in a text column: the short date, with the time
// only when it is not midnight.
QString storedDate(const QDateTime& value)
{
    const QString date = ShortDateText(value.date());
    return value.time() == QTime(0, 0) ? date : date + u' ' + LongTimeText(value.time());
}

bool containsAny(const QString& text, const QStringList& words)
{
    for (const QString& word : words)
        if (text.contains(word, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

// Step 7, with its progress in the run trace.
void AnswerGeneration::windowsOperations()
{
    WinCls winCls(base_);
    const auto rows =
        db_.openRecordset(QStringLiteral("select * from tbl_analysispaper where i_typeid=4"));
    host_.RunTraceLog(QString());
    if (!rows->eof())
        host_.RunTraceLog(QStringLiteral("0"));
    for (; !rows->eof(); rows->moveNext()) {
        host_.RunTraceLog(QStringLiteral("1"));
        if (!admitsType(4, questionNumber(*rows)))
            continue;
        host_.RunTraceLog(QStringLiteral("2"));
        const QString ans = convention(*rows, QStringLiteral("m_topicans")).value_or(QString());
        host_.RunTraceLog(QStringLiteral("3"));
        winCls.fPing(ksPath_, ans, 100, referenceDate(*rows));
        host_.RunTraceLog(QStringLiteral("4"));
        if (ans.contains(QStringLiteral("day"), Qt::CaseInsensitive)) {
            rows->edit();
            rows->setValue(QStringLiteral("m_studentanswer"), storedDate(winCls.gettime()));
            rows->update();
        }
        host_.RunTraceLog(QStringLiteral("5"));
    }
    host_.RunTraceLog(QStringLiteral("100"));
}

// Step 8: every stored package is written as "nvxydoc" n ".zip" (n counts every package row)
// and unpacked; the package files are removed at the end.
void AnswerGeneration::resultPackages()
{
    ResultPackages packages(ksPath_, programFolder_, host_);
    const auto rows = db_.openRecordset(QStringLiteral(
        "select * from tbl_analysispaper where isnull(o_aimcont)=false order by I_QuestionNo"));
    int counter = 0;
    for (; !rows->eof(); rows->moveNext(), ++counter) {
        const int16_t questionNo = questionNumber(*rows);
        if (!selection_.IsInQuestionList(questionNo, typeOf(*rows), questionNo))
            continue;
        const QString name =
            QStringLiteral("nvxydoc") + QString::number(counter) + QStringLiteral(".zip");
        host_.processEvents();
        binarytofile(rows->value(QStringLiteral("O_Aimcont")).toByteArray(),
                     ConfinedFolder(ksPath_), student(name), host_);
        host_.processEvents();
        if (!fileExists(student(name)))
            host_.PingLog(QStringLiteral("未生成压缩文件！"));
        packages.fCreateEndFile(name, questionNo);
    }
    for (const QString& name :
         findEntries(student(QStringLiteral("nvxydoc*.zip")), SearchClass::HiddenSystem)) {
        try {
            deleteFile(student(name));
        } catch (const RunError& e) {
            host_.createlog(int16_t(e.number()),
                            e.description() + QStringLiteral("错误来自CreateAnswer"));
        }
    }
}

// Step 9: Internet and mail checks for the admitted questions, table deletions for every one.
void AnswerGeneration::conventionChecks()
{
    ResultPackages tables(ksPath_, programFolder_, host_);
    const auto rows = db_.openRecordset(QStringLiteral("select * from tbl_analysispaper"));
    for (; !rows->eof(); rows->moveNext()) {
        const std::optional<QString> ans = convention(*rows, QStringLiteral("m_topicans"));
        if (!ans)
            continue;
        if (containsAny(*ans,
                        {QStringLiteral("checkiedir"), QStringLiteral("checkiefile"),
                         QStringLiteral("checkoefile")})
            && admitsType(typeOf(*rows), questionNumber(*rows)))
            PrepareInternetAnswer(ksPath_, *ans);
        else if (ans->contains(QStringLiteral("CheckDeltable"), Qt::CaseInsensitive))
            tables.checkdeltable(*ans);
    }
}

} // namespace nv
