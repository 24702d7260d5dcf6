// A small paper for grader tests: analysis.mdb and pbase.mdb built with plain SQL in a temporary
// folder, a run whose student folder is a temporary one (its NVScore.log read back), and the
// grading context over both databases. Answers and scores can be stored enciphered, as a paper
// that lists them in tbl_encrypt stores them, so each case can run on a plain and a ciphered twin.
#pragma once
#include "data/schema.h"
#include "data/score_cipher.h"
#include "grading/grading_context.h"
#include "platform/database.h"
#include "platform/text_file.h"
#include "run/run_context.h"
#include "support/run_inputs_change.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace nv::test {

struct PaperFixture {
    QTemporaryDir dir;
    QString pfPath, ksPath;
    std::unique_ptr<Database> analysis, bank;
    RunContext run;
    GradingContext ctx;
    bool enciphered = false;

    explicit PaperFixture(bool cipher = false) : enciphered(cipher)
    {
        pfPath = dir.path() + QStringLiteral("/pf");
        ksPath = dir.path() + QStringLiteral("/ks");
        QDir().mkpath(pfPath);
        QDir().mkpath(ksPath);
        changeInputs(run, [&](RunInputs& in) { in.KsPath = ksPath; });
        analysis = Database::create(pfPath + QStringLiteral("/analysis.mdb"));
        createSchema(*analysis, SchemaKind::Analysis);
        bank = Database::create(pfPath + QStringLiteral("/pbase.mdb"));
        createSchema(*bank, SchemaKind::Bank);
        if (enciphered) {
            analysis->execute(QStringLiteral("insert into tbl_encrypt values ('m_answer', 1)"));
            analysis->execute(QStringLiteral("insert into tbl_encrypt values ('s_score', 1)"));
        }
        ctx.analysisDb = analysis.get();
        ctx.bankDb = bank.get();
        ctx.logs = &run.logs;
        ctx.KsPath = ksPath;
    }

    QVariant answer(const std::optional<QString>& text) const
    {
        if (!text)
            return QVariant();
        return enciphered ? QVariant(EncipherText(*text, cipher::TextMode)) : QVariant(*text);
    }
    QVariant score(const QString& text) const
    {
        return enciphered ? QVariant(EncipherText(text, cipher::ScoreMode)) : QVariant(text);
    }

    void addQuestion(int questionNo, int typeId, const QString& fullMark,
                     const std::optional<QString>& standard, const std::optional<QString>& student,
                     const QString& storedScore = QStringLiteral("7"))
    {
        analysis->execute(QStringLiteral("insert into tbl_AnalysisPaper (I_QuestionNo, I_TypeID, "
                                         "S_Score, S_GetScore, M_TopicAns, M_StudentAnswer) "
                                         "values (?, ?, ?, ?, ?, ?)"),
                          {questionNo, typeId, score(fullMark), score(storedScore),
                           answer(standard), answer(student)});
    }

    // The stored obtained score as the user reads it (deciphered when the paper ciphers scores).
    QString storedScore(int questionNo) const
    {
        auto rows = analysis->openRecordset(
            QStringLiteral("select S_GetScore from tbl_AnalysisPaper where I_QuestionNo=?"),
            {questionNo});
        const QString text = rows->text(QStringLiteral("S_GetScore"));
        return enciphered ? DecipherText(text, cipher::ScoreMode) : text;
    }

    QStringList logLines() const
    {
        const QString path = ksPath + QStringLiteral("/NVScore.log");
        return QFile::exists(path) ? readLines(path) : QStringList();
    }

    void writeStudentFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(ksPath + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

inline std::string cipherName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "Enciphered" : "Plain";
}

} // namespace nv::test
