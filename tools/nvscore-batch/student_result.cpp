/*
 * Turns what one nvscore run left into a score-sheet row. studentResult takes scores from the
 * result JSON whenever it has a questions array, but marks the row graded only when the run also
 * exited cleanly with code 0. For a failed row it picks the last non-blank line of the new log
 * text as the reason. If there is none, it says the result file was missing when the exit was
 * clean, and otherwise describes the exit through endText. logAddition supplies that log text by
 * reading the error log from the offset taken before the run.
 */
#include "student_result.h"

#include "platform/core/code_page.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

namespace nv::batch {

namespace {

QString lastLine(const QString& text)
{
    const QStringList lines =
        text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (!it->trimmed().isEmpty())
            return it->trimmed();
    return {};
}

QString endText(const RunEnd& end)
{
    // Checks run in a fixed order: a failed start comes first, then a timeout, then a crash, then
    // the exit code. So a run stopped for taking too long reports the timeout, not a crash.
    if (!end.started)
        return end.startError.isEmpty()
            ? QStringLiteral("nvscore could not be started")
            : QStringLiteral("nvscore could not be started: %1").arg(end.startError);
    if (end.timedOut)
        return QStringLiteral("nvscore did not end in time and was stopped");
    if (end.crashed)
        return QStringLiteral("nvscore crashed");
    return QStringLiteral("nvscore ended with exit code %1").arg(end.exitCode);
}

} // namespace

StudentScore studentResult(const QString& ticket, const RunEnd& end, const QByteArray& resultJson,
                           const QString& newLogText)
{
    StudentScore row;
    row.ticket = ticket;
    const QJsonDocument doc = QJsonDocument::fromJson(resultJson);
    // Only a questions array counts as a result; totals without it are ignored and the row fails.
    const bool haveResult = doc.isObject() && doc.object().value("questions").isArray();
    if (haveResult) {
        const QJsonObject o = doc.object();
        row.level1 = sheetScore(o.value("level1").toDouble());
        row.level2 = sheetScore(o.value("level2").toDouble());
        row.total = sheetScore(o.value("total").toDouble());
        for (const QJsonValue& v : o.value("questions").toArray()) {
            const QJsonObject qo = v.toObject();
            QuestionScore q;
            q.number = qo.value("number").toInt();
            q.typeName = qo.value("typeName").toString();
            q.fullMark = sheetScore(qo.value("fullMark").toDouble());
            if (qo.value("obtained").isDouble())
                q.obtained = sheetScore(qo.value("obtained").toDouble());
            row.questions.append(q);
        }
    }
    const bool exitedWell = end.started && !end.crashed && !end.timedOut && end.exitCode == 0;
    row.graded = exitedWell && haveResult;
    if (!row.graded) {
        const QString logged = lastLine(newLogText);
        // A logged line takes precedence over the exit description, even when the process crashed
        // or timed out.
        if (!logged.isEmpty())
            row.reason = logged;
        else if (exitedWell)
            row.reason = QStringLiteral("nvscore left no readable result file");
        else
            row.reason = endText(end);
    }
    return row;
}

QString logAddition(const QString& logPath, qint64 offset)
{
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    constexpr qint64 limit = 64 * 1024;
    const qint64 size = file.size();
    // An offset beyond the file's size means the log was replaced, so reading starts at 0. Then
    // the start is raised to the last 64 KiB. Example: size 200 KiB and offset 10 KiB read from
    // 136 KiB.
    qint64 from = size < offset ? 0 : offset;
    from = std::max(from, size - limit);
    file.seek(from);
    const QByteArray bytes = file.read(size - from);
    const std::u16string text = nv::core::CodePage("GBK").decode(bytes.toStdString());
    return QString::fromStdU16String(text);
}

} // namespace nv::batch
