// A grading database (analysis.mdb made from the program's table definitions) beside the
// program and student folders of PackageFolders, a fake clock, and CreateAnswer run on them.
#pragma once
#include "answers/create_answer.h"
#include "package_fixture.h"

#include "data/schema.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/text_file.h"

#include <memory>

namespace nv::test {

class CreateAnswerFolders : public PackageFolders {
protected:
    void SetUp() override
    {
        PackageFolders::SetUp();
        pfDir = root.path() + QStringLiteral("/home/pf");
        ASSERT_TRUE(QDir().mkpath(pfDir));
        db = Database::create(pfDir + QStringLiteral("/analysis.mdb"));
        createSchema(*db, SchemaKind::Analysis);
        setClock(&fakeClock);
    }
    void TearDown() override
    {
        setClock(nullptr);
        db.reset();
        PackageFolders::TearDown();
    }

    void addRow(int questionNo, int typeId, const QVariant& topicAns,
                const QVariant& studentAnswer = {}, const QByteArray& package = {},
                const QVariant& currentDate = {})
    {
        db->execute(
            QStringLiteral(
                "insert into tbl_analysispaper (I_QuestionNo, I_TypeID, S_Score, M_TopicAns, "
                "M_StudentAnswer, O_Aimcont, d_currentdate) values (?, ?, 2, ?, ?, ?, ?)"),
            {questionNo, typeId, topicAns, studentAnswer,
             package.isNull() ? QVariant() : QVariant(package), currentDate});
    }
    // A paper whose answers are stored scrambled (tbl_encrypt lists "m_answer").
    void scrambleAnswers()
    {
        db->execute(QStringLiteral("insert into tbl_encrypt values ('m_answer', 1)"));
    }

    CreateAnswerInputs inputs(const QList<int16_t>& questionList = {}) const
    {
        return {db.get(), studentDir, pfDir, ticket, questionList, programDir};
    }
    void generate(const QList<int16_t>& questionList = {})
    {
        CreateAnswer(inputs(questionList), host);
    }

    // M_StudentAnswer of the question; "<null>" for Null.
    QString answerOf(int questionNo) const
    {
        const auto rows =
            db->openRecordset(QStringLiteral("select M_StudentAnswer from tbl_analysispaper "
                                             "where I_QuestionNo=?"),
                              {questionNo});
        return rows->isNull(QStringLiteral("M_StudentAnswer"))
            ? QStringLiteral("<null>")
            : rows->text(QStringLiteral("M_StudentAnswer"));
    }
    // A text file of the student folder decoded from the code page; "<missing>" when absent.
    QString studentText(const QString& name) const
    {
        const QByteArray bytes = readFile(student(name));
        return bytes == "<missing>" ? QStringLiteral("<missing>") : decodeText(bytes);
    }
    QStringList folderNames() const
    {
        return QDir(studentDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QString pfDir;
    QString ticket = QStringLiteral("4112999999010001");
    std::unique_ptr<Database> db;
    FakeClock fakeClock{QDateTime(QDate(2026, 1, 1), QTime(9, 30))};
};

} // namespace nv::test
