// The typing grader: the count of correctly typed characters the typing module left in the
// student folder, turned into the obtained score of the type's typing question.
#include "data/score_cipher.h"
#include "data/write_transaction.h"
#include "grading/grader_rows.h"
#include "grading/graders.h"
#include "grading/typing_score.h"
#include "platform/file_system.h"
#include "platform/run_error.h"
#include "platform/student_file.h"
#include "run/convert.h"
#include "run/logs.h"

namespace nv {

namespace {

QString resultFileName(int16_t typeId)
{
    switch (typeId) {
    case 2:
        return QStringLiteral("engl000.log");
    case 3:
        return QStringLiteral("chin000.log");
    case 12:
        return QStringLiteral("type000.log");
    default:
        return QString();
    }
}

// The first value of the result file: leading blanks and line breaks skipped, then the text up
// to the next comma, blank or line end. An empty file has no value to read; a link, a FIFO or a
// file beyond the answer bound is an unreadable one.
int16_t typedCharacters(const QString& path)
{
    const QString text = readStudentFileText(path);
    auto separates = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    qsizetype b = 0;
    while (b < text.size() && separates(text.at(b)))
        ++b;
    if (b >= text.size())
        throw RunError(62, QStringLiteral("输入超出文件尾"));
    qsizetype e = b;
    while (e < text.size() && text.at(e) != u',' && !separates(text.at(e)))
        ++e;
    return CInt(text.mid(b, e - b));
}

QString studentFile(const QString& ksPath, const QString& name)
{
    QString folder = ksPath;
    if (!folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += u'\\';
    return folder + name;
}

} // namespace

void pingEtype(GradingContext& ctx, int16_t typeId)
{
    QString questionNo;
    try {
        Database& db = gradingDatabase(ctx);
        WriteTransaction transaction(db);
        auto rows =
            db.openRecordset(QStringLiteral("select * from tbl_analysispaper where i_typeid=")
                             + QString::number(typeId));
        if (rows->eof())
            return;
        questionNo = rows->text(QStringLiteral("I_QuestionNo"));
        const CipherFlags ciphered = cipherFlagsOf(db, ctx.log());
        const float fullMark = fullMarkOf(*rows, ciphered.scores);
        const QString convention =
            answerText(*rows, QStringLiteral("M_TopicAns"), ciphered.answers);

        float obtained = 0;
        if (!convention.isEmpty()) {
            const std::optional<TypingConvention> rule =
                convertingField(QStringLiteral("M_TopicAns"), {},
                                [&] { return ParseTypingConvention(convention); });
            if (!rule) {
                ctx.log().createlog(9000, QStringLiteral("打字题评分约定不对!"));
                return;
            }
            const QString name = resultFileName(typeId);
            if (!name.isEmpty() && fileExists(studentFile(ctx.KsPath, name))) {
                int16_t typed = 0;
                try {
                    typed = typedCharacters(studentFile(ctx.KsPath, name));
                } catch (const RunError& e) {
                    throw e.naming(QStringLiteral("文件 ") + name);
                }
                obtained = convertingField(QStringLiteral("M_TopicAns, S_Score"), {}, [&] {
                    return TypingScore(typeId, *rule, typed, fullMark);
                });
            }
        }

        ctx.ledger.RunningGotScore += obtained;
        storeObtainedScore(ctx, *rows, FormatScore(ctx, obtained), ciphered.scores);
        transaction.commit();
    } catch (const RunError& e) {
        ctx.log().logRunError(QStringLiteral("pingEtype"), namingQuestion(e, questionNo));
    }
}

} // namespace nv
