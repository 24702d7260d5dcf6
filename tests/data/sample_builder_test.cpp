// The sample exam built from its text form: the tool makes an exam root whose databases open and
// hold the paper, and whose enciphered twin deciphers to the plain paper.
#include "data/sample_builder.h"
#include "data/score_cipher.h"
#include "platform/database.h"
#include "platform/run_error.h"
#include "support/program_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv {
namespace {

// Runs the sample tool on the text-form sample exam and checks the exam root it builds. The checks
// cover the databases it reports, the student files it copies byte for byte, the rows in the plain
// paper's databases, and the twin student's analysis.mdb, whose enciphered scores and answers must
// decipher to the plain student's values. SetUpTestSuite builds into a temporary folder that the
// BuiltSample and BuiltSampleFiles tests read and never change. SampleToolErrors runs the tool
// with bad arguments or a failing script and checks the exit code and stderr text.
// BrokenScriptNamesTheScript calls buildSample in-process.
const QString Sample = QStringLiteral(NVSCORE_SAMPLES_DIR "/exam");
const QString Tool = QStringLiteral(NVSCORE_TOOLS_DIR "/nvscore-sample");
const QString Plain = QStringLiteral("4112999999010001");
// Plain and Twin name two student folders built from the same paper; only Twin's analysis.mdb is
// expected to hold enciphered values.
const QString Twin = QStringLiteral("4112999999010002");

struct ToolRun {
    int exitCode;
    QString out, err;
};

// Runs the tool as a child process with the limit 60000 passed to ProgramOptions::within, and
// returns the exit code and both output streams as text.
ToolRun runTool(const QStringList& args)
{
    const test::ProgramRun r = test::runProgram(Tool, args, test::ProgramOptions::within(60000));
    return {r.exitCode, r.outText(), r.errText()};
}

class BuiltSample : public ::testing::Test {
protected:
    // Nothing is asserted here, so a failed build is reported by each test that reads result.
    // BuiltSampleFiles inherits this method and gtest runs it once per suite, so each suite gets
    // its own build. Its pointers replace the ones the previous suite's TearDownTestSuite deleted.
    static void SetUpTestSuite()
    {
        root = new QTemporaryDir;
        // The destination is root/exam, which is why path() prefixes "exam/" to every relative
        // path.
        result = new ToolRun(
            runTool({QStringLiteral("build"), Sample, root->filePath(QStringLiteral("exam"))}));
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the whole built tree with it.
        delete root;
        delete result;
    }
    static QString path(const QString& relative)
    {
        return root->filePath(QStringLiteral("exam/") + relative);
    }

    std::unique_ptr<Database> open(const QString& relative)
    {
        return Database::open(path(relative));
    }

    // Gathers the first field of each row as text, in the order the recordset returns the rows. It
    // gives an empty list when there are no rows. With "select *" it takes whichever field comes
    // first.
    QStringList column(Database& db, const QString& sql)
    {
        QStringList out;
        auto rows = db.openRecordset(sql);
        for (; !rows->eof(); rows->moveNext())
            out << rows->text(rows->fieldNames().first());
        return out;
    }

    static QTemporaryDir* root;
    static ToolRun* result;
};

QTemporaryDir* BuiltSample::root = nullptr;
ToolRun* BuiltSample::result = nullptr;

TEST_F(BuiltSample, ToolReportsEveryDatabaseItMade)
{
    // Stops this test when the build failed, printing the tool's stderr, rather than reporting
    // every database as missing.
    ASSERT_EQ(result->exitCode, 0) << result->err.toStdString();
    for (const char* made :
         {"bin/gradix.mdb", "sysdata/info.mdb", "sysdata/client.mdb", "data/total.mdb",
          "4112999999010001/analysis.mdb", "4112999999010001/pbase.mdb",
          "4112999999010002/analysis.mdb", "4112999999010002/pbase.mdb"}) {
        // Each database must be announced on stdout as "made <path>" and must also exist on disk
        // at that path.
        EXPECT_TRUE(result->out.contains(QStringLiteral("made ") + QString::fromLatin1(made)))
            << made;
        EXPECT_TRUE(QFile::exists(path(QString::fromLatin1(made)))) << made;
    }
    EXPECT_TRUE(result->out.contains(QStringLiteral("enciphered")));
    // The .sql scripts are only the source form, so none may be left beside the built databases.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("4112999999010001/analysis.sql"))));
}

struct FileCase {
    const char* name;
    QString relative;
    QByteArray content;
};

// Inherits the BuiltSample fixture, so these parameterized cases read files from the same kind of
// build through path().
class BuiltSampleFiles : public BuiltSample, public ::testing::WithParamInterface<FileCase> {};

TEST_P(BuiltSampleFiles, AreCopiedAsTheyAre)
{
    QFile f(path(GetParam().relative));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << GetParam().relative.toStdString();
    // The bytes must match exactly, so the CRLF ending of each log has to survive the copy.
    EXPECT_EQ(f.readAll(), GetParam().content);
}

// The name field becomes each case's test-name suffix. The twin_typing case checks that the twin's
// .bak folder gets its own copy of the log.
INSTANTIATE_TEST_SUITE_P(
    StudentFolders, BuiltSampleFiles,
    ::testing::Values(FileCase{"english_typing", "4112999999010001.bak/engl000.log", "480\r\n"},
                      FileCase{"chinese_typing", "4112999999010001.bak/chin000.log", "475\r\n"},
                      FileCase{"typing", "4112999999010001.bak/type000.log", "285\r\n"},
                      FileCase{"twin_typing", "4112999999010002.bak/chin000.log", "475\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuiltSample, PlainPaperHoldsItsQuestions)
{
    auto paper = open(Plain + QStringLiteral("/analysis.mdb"));
    // Both the question table and the account table must hold 24 rows for the plain paper.
    EXPECT_EQ(
        paper->openRecordset(QStringLiteral("select * from tbl_analysispaper"))->recordCount(), 24);
    EXPECT_EQ(paper->openRecordset(QStringLiteral("select * from tbl_account"))->recordCount(), 24);
    // The C++ literal is the stored text x\@y@z\#w\\v. The backslashes, @ and # must be kept as
    // written, not read as escapes.
    EXPECT_EQ(
        column(*paper,
               QStringLiteral("select m_topicans from tbl_analysispaper where i_questionno=17")),
        QStringList{QStringLiteral("x\\@y@z\\#w\\\\v")});
    // Question 23's answer spans several lines joined by CRLF; only the first two lines are
    // compared.
    EXPECT_EQ(
        column(*paper,
               QStringLiteral("select m_topicans from tbl_analysispaper where i_questionno=23"))
            .first()
            .split(QStringLiteral("\r\n"))
            .mid(0, 2),
        (QStringList{QStringLiteral("#10"), QStringLiteral("md #\\A\\B 2")}));
    // An empty list means tbl_encrypt has no rows in the plain paper, unlike the twin's.
    EXPECT_EQ(column(*paper, QStringLiteral("select * from tbl_encrypt")), QStringList());
    auto bank = open(Plain + QStringLiteral("/pbase.mdb"));
    EXPECT_EQ(column(*bank, QStringLiteral("select I_MoreChoiceScore from tbl_paper")),
              QStringList{"2"});
    EXPECT_EQ(
        column(*bank,
               QStringLiteral("select C_ChoiceAnswer from tbl_choicevice where i_questionno=7")),
        QStringList({"C", "A", "B"}));
    auto graders = open(QStringLiteral("bin/gradix.mdb"));
    EXPECT_EQ(column(*graders,
                     QStringLiteral("select c_pingexe from tbl_pinginfo where c_pingflag='WORD'")),
              QStringList{"wordping"});
    auto client = open(QStringLiteral("sysdata/client.mdb"));
    // QStringList equality compares items in order, and the query has no "order by", so
    // tbl_restore must return Plain before Twin.
    EXPECT_EQ(column(*client, QStringLiteral("select c_studentid from tbl_restore")),
              QStringList({Plain, Twin}));
}

TEST_F(BuiltSample, EncipheredTwinDeciphersToThePlainPaper)
{
    auto plain = open(Plain + QStringLiteral("/analysis.mdb"));
    auto twin = open(Twin + QStringLiteral("/analysis.mdb"));
    // Both sides use the same "order by" query, so rows pair up by question number while the loop
    // steps both recordsets together. The equal counts asserted below keep t from running past its
    // end.
    const QString sql = QStringLiteral("select * from tbl_analysispaper order by i_questionno");
    auto p = plain->openRecordset(sql);
    auto t = twin->openRecordset(sql);
    ASSERT_EQ(p->recordCount(), t->recordCount());
    for (; !p->eof(); p->moveNext(), t->moveNext()) {
        const std::string q = p->text(QStringLiteral("i_questionno")).toStdString();
        for (const char* score : {"s_score", "s_getscore"}) {
            const QString stored = t->text(QString::fromLatin1(score));
            // Each score column must differ from the plain value and decipher back to it under
            // ScoreMode. Answer columns must agree on null-ness and decipher under TextMode.
            EXPECT_NE(stored, p->text(QString::fromLatin1(score))) << q << score;
            EXPECT_EQ(DecipherText(stored, cipher::ScoreMode), p->text(QString::fromLatin1(score)))
                << q << score;
        }
        for (const char* answer : {"m_topicans", "m_studentanswer"}) {
            EXPECT_EQ(t->isNull(QString::fromLatin1(answer)),
                      p->isNull(QString::fromLatin1(answer)))
                << q << answer;
            EXPECT_EQ(DecipherText(t->text(QString::fromLatin1(answer)), cipher::TextMode),
                      p->text(QString::fromLatin1(answer)))
                << q << answer;
        }
    }
    // The twin lists exactly these two field names in tbl_encrypt, in sorted order.
    EXPECT_EQ(
        column(*twin, QStringLiteral("select c_fieldname from tbl_encrypt order by c_fieldname")),
        QStringList({"m_answer", "s_score"}));
}

struct ToolError {
    const char* name;
    QStringList args;
    int exitCode;
    QString message;
};

class SampleToolErrors : public ::testing::TestWithParam<ToolError> {};

TEST_P(SampleToolErrors, ExitWithAClearMessage)
{
    QTemporaryDir dir;
    QStringList args = GetParam().args;
    // Each case gets its own temporary folder, and "$TMP" in the arguments is replaced with that
    // folder's path.
    for (QString& a : args)
        a.replace(QStringLiteral("$TMP"), dir.path());
    // The failing script is written for every case. So "broken" is a real sample root whose
    // sub/analysis.sql inserts into a missing table.
    QDir().mkpath(dir.filePath(QStringLiteral("broken/sub")));
    QFile f(dir.filePath(QStringLiteral("broken/sub/analysis.sql")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("insert into tbl_nosuch values (1);\n");
    f.close();
    const ToolRun r = runTool(args);
    EXPECT_EQ(r.exitCode, GetParam().exitCode);
    // The expected message only has to appear somewhere in stderr.
    EXPECT_TRUE(r.err.contains(GetParam().message)) << r.err.toStdString();
}

// Usage errors exit with 2 and input errors with 1. In destination_inside the sample root is the
// broken folder, and the destination lies inside it.
INSTANTIATE_TEST_SUITE_P(
    Input, SampleToolErrors,
    ::testing::Values(
        ToolError{"no_arguments", {}, 2, "用法: nvscore-sample build SAMPLE-ROOT DEST-ROOT"},
        ToolError{"unknown_command", {"make", "$TMP/a", "$TMP/b"}, 2, "用法:"},
        ToolError{
            "missing_root", {"build", "$TMP/none", "$TMP/out"}, 1, "sample root is not a folder"},
        ToolError{"broken_script", {"build", "$TMP/broken", "$TMP/out"}, 1, "tbl_nosuch"},
        ToolError{"destination_inside",
                  {"build", "$TMP/broken", "$TMP/broken/out"},
                  1,
                  "inside the sample root"}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls buildSample in-process with a callback that ignores progress text. The RunError's
// description must name the failing script by its path below the source root.
TEST(SampleBuilder, BrokenScriptNamesTheScript)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("src/t")));
    QFile f(dir.filePath(QStringLiteral("src/t/pbase.sql")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("insert into tbl_title (nosuchcolumn) values (1);");
    f.close();
    try {
        buildSample(dir.filePath(QStringLiteral("src")), dir.filePath(QStringLiteral("out")),
                    [](const QString&) {});
        // Reached only when buildSample returns without throwing.
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("t/pbase.sql"))) << e.what();
    }
}

} // namespace
} // namespace nv
