/*
 * Keeps, writes and reloads the room's score sheet. put keeps students sorted by ticket using a
 * binary search. sheetJson and sheetCsv render the same rows, passing every score through
 * sheetScore. readSheet parses the JSON back and sorts it again, so a later put still finds its
 * place. writeSheet writes the JSON first and then the CSV, each through QSaveFile, so each file
 * is either replaced whole or left as it was.
 */
#include "score_sheet.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <set>

namespace nv::batch {

const StudentScore* ScoreSheet::find(const QString& ticket) const
{
    // A linear scan, so it does not depend on the ticket order.
    for (const StudentScore& s : students)
        if (s.ticket == ticket)
            return &s;
    return nullptr;
}

void ScoreSheet::put(const StudentScore& row)
{
    // lower_bound needs students sorted by ticket, which put itself keeps. An existing ticket is
    // replaced in place, so put never adds a second row for the same ticket.
    auto at =
        std::lower_bound(students.begin(), students.end(), row.ticket,
                         [](const StudentScore& s, const QString& t) { return s.ticket < t; });
    if (at != students.end() && at->ticket == row.ticket)
        *at = row;
    else
        students.insert(at, row);
}

// Example: the float 2.6 read as 2.5999999046 prints as "2.6" with seven significant digits and
// parses back as 2.6.
double sheetScore(double value) { return QString::number(value, 'g', 7).toDouble(); }

namespace {

QString scoreText(double value) { return QString::number(sheetScore(value), 'g', 7); }

QJsonValue scoreValue(std::optional<double> value)
{
    // An unreadable score becomes JSON null; readSheet turns it back into an empty optional
    // because null is not a double.
    return value ? QJsonValue(sheetScore(*value)) : QJsonValue(QJsonValue::Null);
}

QString csvField(const QString& text)
{
    // Only fields containing a comma, quote, CR or LF are quoted, with inner quotes doubled: a"b
    // becomes "a""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))
        && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QByteArray sheetJson(const ScoreSheet& sheet)
{
    QJsonArray rows;
    for (const StudentScore& s : sheet.students) {
        QJsonObject row;
        row["ticket"] = s.ticket;
        row["status"] = s.graded ? QStringLiteral("graded") : QStringLiteral("failed");
        row["reason"] = s.reason;
        row["level1"] = sheetScore(s.level1);
        row["level2"] = sheetScore(s.level2);
        row["total"] = sheetScore(s.total);
        QJsonArray questions;
        for (const QuestionScore& q : s.questions) {
            QJsonObject o;
            o["number"] = q.number;
            o["typeName"] = q.typeName;
            o["fullMark"] = sheetScore(q.fullMark);
            o["obtained"] = scoreValue(q.obtained);
            questions.append(o);
        }
        row["questions"] = questions;
        rows.append(row);
    }
    QJsonObject root;
    root["students"] = rows;
    // The shard block is written only for a shared run; without it, readSheet reads count 0,
    // meaning the whole room.
    if (sheet.shard.count > 0) {
        QJsonObject shard;
        shard["index"] = sheet.shard.index;
        shard["count"] = sheet.shard.count;
        shard["tickets"] = QJsonArray::fromStringList(sheet.shard.tickets);
        root["shard"] = shard;
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray sheetCsv(const ScoreSheet& sheet)
{
    // The columns are the sorted union of question numbers over all students. Example: if A has
    // questions 1 and 2 and B has 2 and 3, the columns cover 1, 2 and 3, and A's q3 cells stay
    // blank.
    std::set<int> numbers;
    for (const StudentScore& s : sheet.students)
        for (const QuestionScore& q : s.questions)
            numbers.insert(q.number);
    QStringList header{"ticket", "status", "reason", "level1", "level2", "total"};
    for (int n : numbers)
        header << QStringLiteral("q%1_full").arg(n) << QStringLiteral("q%1_obtained").arg(n);
    // Rows end in CRLF.
    QString text = header.join(QLatin1Char(',')) + QLatin1String("\r\n");
    for (const StudentScore& s : sheet.students) {
        QStringList fields{csvField(s.ticket), s.graded ? "graded" : "failed", csvField(s.reason)};
        // A failed student with no question rows gets blank totals instead of zeros.
        if (s.graded || !s.questions.isEmpty())
            fields << scoreText(s.level1) << scoreText(s.level2) << scoreText(s.total);
        else
            fields << QString() << QString() << QString();
        for (int n : numbers) {
            auto q = std::find_if(s.questions.begin(), s.questions.end(),
                                  [n](const QuestionScore& q) { return q.number == n; });
            if (q == s.questions.end()) {
                fields << QString() << QString();
                continue;
            }
            // An unreadable obtained score leaves its cell blank while the full mark is still
            // shown.
            fields << scoreText(q->fullMark) << (q->obtained ? scoreText(*q->obtained) : QString());
        }
        text += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    // The byte order mark makes spreadsheet programs read the Chinese texts as UTF-8.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

std::optional<ScoreSheet> readSheet(const QString& jsonPath, QString* error)
{
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error =
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(jsonPath), file.errorString());
        return std::nullopt;
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    // A parse failure reports the parser's message; well-formed JSON of the wrong shape reports
    // the missing students list.
    if (doc.isNull() || !doc.isObject() || !doc.object().value("students").isArray()) {
        *error =
            QStringLiteral("%1: not a score sheet (%2)")
                .arg(QDir::toNativeSeparators(jsonPath),
                     parse.error ? parse.errorString() : QStringLiteral("no \"students\" list"));
        return std::nullopt;
    }
    ScoreSheet sheet;
    for (const QJsonValue& v : doc.object().value("students").toArray()) {
        const QJsonObject o = v.toObject();
        StudentScore s;
        s.ticket = o.value("ticket").toString();
        // A single row without a ticket rejects the whole file.
        if (s.ticket.isEmpty()) {
            *error = QStringLiteral("%1: a row without a ticket")
                         .arg(QDir::toNativeSeparators(jsonPath));
            return std::nullopt;
        }
        // Any status other than "graded" is read back as failed.
        s.graded = o.value("status").toString() == QLatin1String("graded");
        s.reason = o.value("reason").toString();
        s.level1 = o.value("level1").toDouble();
        s.level2 = o.value("level2").toDouble();
        s.total = o.value("total").toDouble();
        for (const QJsonValue& qv : o.value("questions").toArray()) {
            const QJsonObject qo = qv.toObject();
            QuestionScore q;
            q.number = qo.value("number").toInt();
            q.typeName = qo.value("typeName").toString();
            q.fullMark = qo.value("fullMark").toDouble();
            if (qo.value("obtained").isDouble())
                q.obtained = qo.value("obtained").toDouble();
            s.questions.append(q);
        }
        sheet.students.append(s);
    }
    // Sorting restores ticket order for put's binary search; duplicate tickets in the file are
    // kept as separate rows.
    std::sort(sheet.students.begin(), sheet.students.end(),
              [](const StudentScore& a, const StudentScore& b) { return a.ticket < b.ticket; });
    // A missing shard block reads as an empty object, which gives index 0 and count 0.
    const QJsonObject shard = doc.object().value("shard").toObject();
    sheet.shard.index = shard.value("index").toInt();
    sheet.shard.count = shard.value("count").toInt();
    for (const QJsonValue& t : shard.value("tickets").toArray())
        sheet.shard.tickets << t.toString();
    return sheet;
}

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile file(path);
    // Covers a failed open, a short write and a failed rename. When the file is not committed,
    // QSaveFile discards its temporary file and leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

bool writeSheet(const QString& folder, const ScoreSheet& sheet, QString* error)
{
    const QDir dir(folder);
    // The && stops before the CSV when the JSON failed. If only the CSV fails, the new JSON is
    // already in place.
    return writeFileAtomically(dir.filePath("scores.json"), sheetJson(sheet), error)
        && writeFileAtomically(dir.filePath("scores.csv"), sheetCsv(sheet), error);
}

} // namespace nv::batch
