// nvscore grading copies of the sample exam from its command line: the scores it stores, the
// summary it hands in, the result file, and what a question list or subjective mode change.
#include "data/score_cipher.h"
#include "grading_sample.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

namespace nv::test {
namespace {

const QString kPlain = QStringLiteral("4112999999010001");
const QString kCiphered = QStringLiteral("4112999999010002");

QJsonObject ReadJson(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Question number -> obtained score of the result file.
QMap<int, double> Obtained(const QJsonObject& result)
{
    QMap<int, double> scores;
    for (const QJsonValue& q : result["questions"].toArray())
        scores[q.toObject()["number"].toInt()] = q.toObject()["obtained"].toDouble();
    return scores;
}

struct RunCase {
    const char* name;
    QString ticket;
    QString report;  // field 1
    QString rest;    // fields 6 and on
    QString summary; // printed / written hand-in summary
    bool printed;    // a run that asks for the report prints "交卷|" + summary
    QList<int> listed;
};

const RunCase kRuns[] = {
    {"SilentPlain", kPlain, "0", {}, "30.6|42.|72.6", false, {}},
    {"SilentEnciphered", kCiphered, "0", {}, "30.6|42.|72.6", false, {}},
    {"ReportPlain", kPlain, "1", {}, "30.6|42.|72.6", true, {}},
    {"FieldOneTwoIsSilent", kPlain, "2", {}, "30.6|42.|72.6", false, {}},
    {"ReportEnciphered", kCiphered, "1", {}, "30.6|42.|72.6", true, {}},
};

class SampleRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(SampleRun, GradesHandsInAndEndsWithZero)
{
    const RunCase& c = GetParam();
    SampleExam exam;
    const QString json = exam.dir.path() + "/result.json";
    const NvscoreRun r =
        exam.run({"--result-json=" + json, exam.commandLine(c.ticket, c.report, c.rest)});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.contains("交卷|" + c.summary), c.printed) << r.out.toStdString();

    const QJsonObject result = ReadJson(json);
    EXPECT_EQ(result["handInSummary"].toString(), c.summary);
    EXPECT_DOUBLE_EQ(result["total"].toDouble(), 72.6);
    const QMap<int, double> obtained = Obtained(result);
    EXPECT_EQ(obtained.size(), 24);
    EXPECT_DOUBLE_EQ(obtained.value(6), 2.6);
    EXPECT_EQ(obtained.value(21), 19);
    // The Windows-operation question goes through winping in two flagged parts: half of its
    // items hold, and the error text names what the student left undone.
    EXPECT_EQ(obtained.value(23), 5);
    const QString error =
        exam.analysis(c.ticket)
            ->openRecordset("select m_error from tbl_analysispaper where i_questionno=23")
            ->text("m_error");
    EXPECT_TRUE(error.contains(QStringLiteral("文件夹 KS 没有建立"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("文件 DOC1.TXT 没有复制为 A\\DOC1.TXT")))
        << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("A\\B"))) << error.toStdString();

    // The score sheet holds the copied scores and the ticket number.
    auto db = exam.analysis(c.ticket);
    auto sheet = db->openRecordset("select * from tbl_account where i_questionno=21");
    QString stored = sheet->text("s_getscore");
    if (c.ticket == kCiphered)
        stored = DecipherText(stored, cipher::ScoreMode);
    EXPECT_EQ(stored, "19");
    EXPECT_EQ(sheet->text("c_studentid"), c.ticket);
}

INSTANTIATE_TEST_SUITE_P(Sample, SampleRun, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SampleGrading, QuestionListGradesOnlyTheTypesOfItsQuestions)
{
    SampleExam exam;
    {
        auto db = exam.analysis(kPlain);
        db->execute("update tbl_analysispaper set s_getscore=9");
    }
    const QString json = exam.dir.path() + "/result.json";
    // Field 8 lists question 5 (a multiple choice of type 11).
    const NvscoreRun r =
        exam.run({"--result-json=" + json, exam.commandLine(kPlain, "1", "False,True,5")});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    const QMap<int, double> obtained = Obtained(ReadJson(json));
    EXPECT_EQ(obtained.keys(), QList<int>{5});
    EXPECT_EQ(obtained.value(5), 2);

    auto db = exam.analysis(kPlain);
    auto rows =
        db->openRecordset("select i_questionno, i_typeid, s_getscore from tbl_analysispaper "
                          "order by i_questionno");
    for (; !rows->eof(); rows->moveNext()) {
        const int type = rows->value("i_typeid").toInt();
        if (type != 11)
            EXPECT_EQ(rows->text("s_getscore"), "9")
                << "question " << rows->text("i_questionno").toStdString();
        else
            EXPECT_NE(rows->text("s_getscore"), "9");
    }
}

TEST(SampleGrading, SubjectiveModeMarksQuestionsAndGradesNothing)
{
    SampleExam exam;
    {
        auto db = exam.analysis(kPlain);
        db->execute("update tbl_analysispaper set s_getscore=1");
    }
    // Field 16 switches subjective mode on (fields 6 to 15 at their defaults).
    const NvscoreRun r =
        exam.run({exam.commandLine(kPlain, "0", "False,True,0,True,0,0,,False,False,True,True")});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("交卷|19.|5.|24.")) << r.out.toStdString();
    auto db = exam.analysis(kPlain);
    auto rows = db->openRecordset("select i_questionno, s_getscore, S_SubjectiveGetScore from "
                                  "tbl_analysispaper order by i_questionno");
    for (; !rows->eof(); rows->moveNext()) {
        EXPECT_EQ(rows->text("s_getscore"), "1");
        EXPECT_EQ(rows->text("S_SubjectiveGetScore"),
                  rows->text("i_questionno") == "18" ? "0" : "-1");
    }
}

} // namespace
} // namespace nv::test
