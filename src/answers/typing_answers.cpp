// Steps 4 to 6 of CreateAnswer: the result files the typing module would leave for a student who
// typed the whole length the typing questions ask for.
#include "answers/answer_generation.h"

#include "platform/database.h"
#include "platform/file_system.h"
#include "platform/student_file.h"
#include "platform/text_file.h"
#include "run/convert.h"

#include <algorithm>

namespace nv {

namespace {

const QString DefaultLength = QStringLiteral("10");

// The typing source text: its lines joined without separators. The student folder provides it,
// so a link, FIFO or oversized file is refused (RunError) rather than read.
QString sourceText(const QString& path) { return readStudentFileLines(path).join(QString()); }

QString firstCharacters(const QString& text, const QString& length)
{
    return text.left(std::max<qsizetype>(0, qsizetype(Val(length))));
}

} // namespace

QString AnswerGeneration::typingLength(const Recordset& row)
{
    if (const std::optional<QString> text = convention(row, QStringLiteral("M_TopicAns")))
        typingFields_ = text->split(u',');
    return typingFields_.size() > 1 ? typingFields_[1] : DefaultLength;
}

// Step 4, with its three progress markers in the log.
void AnswerGeneration::chineseTyping()
{
    if (!fileExists(student(QStringLiteral("testcn.dat"))))
        return;
    const QString source = sourceText(student(QStringLiteral("testcn.dat")));
    host_.createlog(1, QStringLiteral("qmz1032"));
    if (!admitsType(3))
        return;
    const auto rows =
        db_.openRecordset(QStringLiteral("select * from tbl_analysispaper where i_typeid=3"));
    if (rows->eof())
        return;
    const QString length = typingLength(*rows);
    host_.createlog(1, QStringLiteral("qmz1033"));
    writeLinesNoFollow(student(QStringLiteral("chin000.log")), {length});
    host_.createlog(1, QStringLiteral("qmz1034"));
    writeLinesNoFollow(student(QStringLiteral("CResult.dat")), {firstCharacters(source, length)});
}

// Step 5.
void AnswerGeneration::englishTyping()
{
    if (!fileExists(student(QStringLiteral("testen.dat"))))
        return;
    const QString source = sourceText(student(QStringLiteral("testen.dat")));
    if (!admitsType(2))
        return;
    const auto rows =
        db_.openRecordset(QStringLiteral("select * from tbl_analysispaper where i_typeid=2"));
    if (rows->eof())
        return;
    const QString length = typingLength(*rows);
    writeLinesNoFollow(student(QStringLiteral("Engl000.log")), {length});
    writeLinesNoFollow(student(QStringLiteral("EResult.dat")), {firstCharacters(source, length)});
}

// Step 6: only where the typing module already left a "type000.log".
void AnswerGeneration::typeTwelve()
{
    const QString result = student(QStringLiteral("type000.log"));
    if (!fileExists(result))
        return;
    deleteFile(result);
    if (!admitsType(12))
        return;
    const auto rows =
        db_.openRecordset(QStringLiteral("select * from tbl_analysispaper where i_typeid=12"));
    if (rows->eof())
        return;
    writeLinesNoFollow(result, {typingLength(*rows)});
}

} // namespace nv
