// The real nvscore started the way the exam client and scripts start it, without a display:
// the start-up logs it leaves (GBK, CR LF), its exit codes, and that a failed start changes
// nothing in the student folder but the documented logs.
#include "run/program_exit.h"
#include "support/program_run.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace nv {
namespace {

// Exit code and both output streams of one run, decoded with the local 8-bit encoding.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Each test gets a fresh temporary root: ncre/prog is the program folder named by
// NVSCORE_PROGRAM_DIR, ks the student folder, and pf the paper folder with a minimal grading
// database.
class StartupE2e : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir r(root.path());
        r.mkpath("ncre/prog");
        r.mkpath("ks");
        r.mkpath("pf");
        prog = root.path() + "/ncre/prog";
        ks = root.path() + "/ks";
        pf = root.path() + "/pf";
        makeAnalysisDb(pf + "/analysis.mdb");
    }

    // A SQLite file with only an empty tbl_account(C_ID) table, so that start-up finds a grading
    // database it can open and the tests reach the failures that come after it.
    static void makeAnalysisDb(const QString& path)
    {
        sqlite3* db = nullptr;
        // An ASSERT in this void helper ends only the helper; the failure is still recorded and
        // SetUp goes on.
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(db, "create table tbl_account(C_ID text)", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }

    // Every run has no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM, runs in the root folder and
    // may take up to 120 seconds.
    Outcome run(const QStringList& arguments)
    {
        // Without a display the program chooses the offscreen platform itself.
        const test::ProgramRun p =
            test::runProgram(QStringLiteral(NVSCORE_BIN), arguments,
                             {.set = {{"NVSCORE_PROGRAM_DIR", prog}},
                              .unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                              .workingDirectory = root.path(),
                              .timeoutMs = 120000});
        // A run that does not finish is recorded as a failure, but its outcome is still returned
        // so that the later checks report as well.
        EXPECT_TRUE(p.finished);
        Outcome r;
        r.exitCode = p.exitCode;
        r.out = QString::fromLocal8Bit(p.out);
        r.err = QString::fromLocal8Bit(p.err);
        return r;
    }

    // "<missing>" stands in for an unreadable file, so a comparison with an expected log prints
    // that marker instead of matching an empty expectation.
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The logs are written in GBK, so expected text is encoded and compared byte for byte.
    static QByteArray gbk(const QString& text)
    {
        QStringEncoder enc("GBK");
        return enc(text);
    }
    static QString fromGbk(const QByteArray& b)
    {
        QStringDecoder dec("GBK");
        return dec(b);
    }
    QStringList studentFiles() const
    {
        // Hidden entries are counted too, and the default name order fixes the expected order,
        // such as "NVScore.log" before "pinglog.log".
        return QDir(ks).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // The start-up record: a time stamp line, then kind 2 and the command line.
    void expectReturnRecord(const QString& commandLine)
    {
        const QString text = fromGbk(bytes(prog + "/sReturn.Log"));
        // The month, day and hour may have one or two digits; the command line is escaped so that
        // its slashes and commas match literally, and nothing may follow its CR LF.
        const QRegularExpression layout(
            QStringLiteral("^\\[\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}:\\d{2}\\]\r\n2 ")
            + QRegularExpression::escape(commandLine) + QStringLiteral("\r\n$"));
        EXPECT_TRUE(layout.match(text).hasMatch()) << text.toStdString();
    }
    // The start-up lines; a run that went on to grading may have added lines after them.
    void expectStartLogs(const QString& commandLine, const QString& ticket, bool onlyStartUp = true)
    {
        const QByteArray trace = gbk(commandLine + "\r\n");
        // Three labelled lines: student path, grading-database path and ticket, each ending in CR
        // LF.
        const QByteArray progress = gbk(
            QStringLiteral("考生路径:%1\r\n评分库路径:%2\r\n准考证号:%3\r\n").arg(ks, pf, ticket));
        // A start that fails ends after these lines, so the files must equal them; a run that goes
        // on may append more, so only the prefix is checked.
        if (onlyStartUp) {
            EXPECT_EQ(bytes(prog + "/rubrixlog.dat"), trace);
            EXPECT_EQ(bytes(ks + "/pinglog.log"), progress);
        } else {
            EXPECT_TRUE(bytes(prog + "/rubrixlog.dat").startsWith(trace))
                << bytes(prog + "/rubrixlog.dat").toStdString();
            EXPECT_TRUE(bytes(ks + "/pinglog.log").startsWith(progress))
                << bytes(ks + "/pinglog.log").toStdString();
        }
    }

    QTemporaryDir root;
    QString prog, ks, pf;
};

TEST_F(StartupE2e, NormalStartWritesTheStartLogs)
{
    // Five fields with field 5 "1"; the minimal database lets the run go past start-up, so only
    // the two start-up failure codes are ruled out.
    const QString line = QStringLiteral("1,%1,%2,4112999999010001,1").arg(ks, pf);
    const Outcome r = run({line});
    EXPECT_NE(r.exitCode, exitcode::NoGradingDatabase);
    EXPECT_NE(r.exitCode, exitcode::LogUnwritable);
    expectStartLogs(line, "4112999999010001", false);
    const QString errors = fromGbk(bytes(ks + "/NVScore.log"));
    // 9007 is the code the missing-database case below writes; it must not appear when the
    // database is there.
    EXPECT_FALSE(errors.contains(QStringLiteral("9007,"))) << errors.toStdString();
    // tping.log appears only when the student's error log cannot be written, as the
    // StudentFolderTable case shows.
    EXPECT_FALSE(QFile::exists(prog + "/tping.log"));
}

struct FailedStart {
    const char* name;
    // Passed as a second argument after the first four fields and their trailing comma.
    const char* rest; // fields from 5 on
    bool withDatabase;
    int exitCode;
    const char* logLine; // NVScore.log, without CR LF
};

class FailedStartTable : public StartupE2e, public testing::WithParamInterface<FailedStart> {};

TEST_P(FailedStartTable, LogsTheDocumentedLineAndEnds)
{
    const FailedStart& c = GetParam();
    if (!c.withDatabase)
        QFile::remove(pf + "/analysis.mdb");
    // The trailing comma makes the second argument start field 5.
    const QString fields = QStringLiteral("1,%1,%2,4112999999010001,").arg(ks, pf);
    // Arguments are joined by single blanks into the one command-line text.
    const Outcome r = run({fields, QString::fromUtf8(c.rest)});
    // For switch_yes the program sees "1,<ks>,<pf>,4112999999010001, 1,yes".
    const QString line = fields + " " + QString::fromUtf8(c.rest);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
    EXPECT_EQ(bytes(ks + "/NVScore.log"), gbk(QString::fromUtf8(c.logLine) + "\r\n"));
    expectStartLogs(line, "4112999999010001");
    expectReturnRecord(line);
    // A failed start leaves only its error log and the progress log in the student folder.
    EXPECT_EQ(studentFiles(), (QStringList{"NVScore.log", "pinglog.log"}));
    EXPECT_FALSE(QFile::exists(prog + "/tping.log"));
    EXPECT_FALSE(r.err.isEmpty());
}

// Field 8, where the grading tests put a question list, gets 40000 in list_overflow;
// code_not_a_number puts "kind" in field 10.
INSTANTIATE_TEST_SUITE_P(
    Start, FailedStartTable,
    testing::Values(FailedStart{"missing_grading_database", "1", false, exitcode::NoGradingDatabase,
                                "9007,\"没有用于评分的数据库\""},
                    FailedStart{"switch_yes", "1,yes", true, exitcode::StartupError,
                                "13,\"错误来自评分程序main()中类型不匹配\""},
                    FailedStart{"list_overflow", "1,0,1,40000", true, exitcode::StartupError,
                                "6,\"错误来自评分程序main()中溢出\""},
                    FailedStart{"code_not_a_number", "1,0,1,0,1,kind", true, exitcode::StartupError,
                                "13,\"错误来自评分程序main()中类型不匹配\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupE2e, FileThatIsNotADatabaseIsNamedInTheLog)
{
    QFile::remove(pf + "/analysis.mdb");
    QFile f(pf + "/analysis.mdb");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Bytes that are not a database in the grading database's place.
    f.write("this is not a database");
    f.close();
    const Outcome r = run({QStringLiteral("1,%1,%2,4112999999010001,1").arg(ks, pf)});
    EXPECT_EQ(r.exitCode, exitcode::StartupError);
    const QString log = fromGbk(bytes(ks + "/NVScore.log"));
    EXPECT_TRUE(log.contains(QStringLiteral(",\"错误来自评分程序main()中"))) << log.toStdString();
    EXPECT_TRUE(log.contains(pf + "/analysis.mdb")) << log.toStdString();
    EXPECT_EQ(studentFiles(), (QStringList{"NVScore.log", "pinglog.log"}));
    // The file is left as it was.
    EXPECT_EQ(bytes(pf + "/analysis.mdb"), QByteArray("this is not a database"));
}

TEST_F(StartupE2e, AccessFileAsGradingDatabaseIsImportedAtStart)
{
    QFile::remove(pf + "/analysis.mdb");
    ASSERT_TRUE(QFile::copy(QStringLiteral(NVSCORE_FIXTURES_DIR "/jet/DateTestDatabase.mdb"),
                            pf + "/analysis.mdb"));
    // QFile::copy keeps the fixture's permissions; owner read and write let the program replace
    // the file.
    QFile::setPermissions(pf + "/analysis.mdb", QFile::ReadOwner | QFile::WriteOwner);
    // Field 6 is not a switch: the run ends right after the database was opened.
    const Outcome r = run({QStringLiteral("1,%1,%2,4112999999010001,1,yes").arg(ks, pf)});
    EXPECT_EQ(r.exitCode, exitcode::StartupError) << r.err.toStdString();
    EXPECT_EQ(bytes(ks + "/NVScore.log"),
              gbk(QStringLiteral("13,\"错误来自评分程序main()中类型不匹配\"\r\n")));
    // The import leaves a SQLite file at the database's name and keeps the Access original as
    // analysis.mdb.jet.
    EXPECT_TRUE(bytes(pf + "/analysis.mdb").startsWith("SQLite format 3"));
    EXPECT_TRUE(QFile::exists(pf + "/analysis.mdb.jet"));
}

TEST_F(StartupE2e, LockedGradingDatabaseIsNamedInTheLog)
{
    sqlite3* holder = nullptr;
    // The exclusive transaction stays open for the whole run, so nvscore cannot use the database;
    // the rollback afterwards leaves the table empty.
    ASSERT_EQ(sqlite3_open((pf + "/analysis.mdb").toUtf8().constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "begin exclusive; insert into tbl_account values('x');", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    const Outcome r = run({QStringLiteral("1,%1,%2,4112999999010001,1").arg(ks, pf)});
    sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(r.exitCode, exitcode::StartupError);
    const QString log = fromGbk(bytes(ks + "/NVScore.log"));
    // The line starts with an error number and the main() source text, and names the locked file.
    EXPECT_TRUE(log.startsWith(QStringLiteral("3045,\"错误来自评分程序main()中")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(pf + "/analysis.mdb")) << log.toStdString();
    EXPECT_EQ(studentFiles(), (QStringList{"NVScore.log", "pinglog.log"}));
}

struct StudentFolderCase {
    const char* name;
    const char* setUp; // "missing", "file" (a file in the folder's place), "log_is_a_folder"
    int exitCode;
    // Whether a tping.log line is expected in the program folder.
    bool tping;
};

class StudentFolderTable : public StartupE2e,
                           public testing::WithParamInterface<StudentFolderCase> {};

// Without its grading database the run ends with code 2 and says so on the terminal. A student
// folder that is not there gets no log and no tping.log; one whose error log cannot be written
// leaves the tping.log line in the program folder and ends with code 5.
TEST_P(StudentFolderTable, NoGradingDatabase)
{
    // Every case removes the grading database, so each run ends at that check; what differs is
    // what it can log on the way.
    QFile::remove(pf + "/analysis.mdb");
    // A path of its own under the root, absent unless the setup creates it.
    const QString student = root.path() + "/student";
    const QString setUp = QString::fromLatin1(GetParam().setUp);
    if (setUp == u"file") {
        QFile f(student);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    } else if (setUp == u"log_is_a_folder") {
        ASSERT_TRUE(QDir().mkpath(student + "/NVScore.log"));
    }
    const Outcome r = run({QStringLiteral("1,%1,%2,4112999999010001,1").arg(student, pf)});
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("没有用于评分的数据库: ") + pf + "/analysis.mdb"))
        << r.err.toStdString();
    // With log_is_a_folder the student folder exists, so no missing-folder message is expected.
    if (setUp != u"log_is_a_folder") {
        EXPECT_TRUE(r.err.contains(QStringLiteral("考生文件夹不存在: ") + student))
            << r.err.toStdString();
    }
    EXPECT_EQ(QFile::exists(prog + "/tping.log"), GetParam().tping);
    if (GetParam().tping) {
        const QString tping = fromGbk(bytes(prog + "/tping.log"));
        // One line: an error number, the error text and the createlog() source, ending in CR LF.
        const QRegularExpression layout(
            QStringLiteral("^错误号\\d+错误内容.+错误来自createlog\\(\\)\r\n$"));
        EXPECT_TRUE(layout.match(tping).hasMatch()) << tping.toStdString();
        EXPECT_TRUE(tping.contains(QStringLiteral("NVScore.log"))) << tping.toStdString();
    }
    // The file in the folder's place is not replaced, and a missing folder is not created.
    if (setUp == u"file") {
        EXPECT_EQ(bytes(student), QByteArray("x"));
    }
    if (setUp == u"missing") {
        EXPECT_FALSE(QFileInfo::exists(student));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Student, StudentFolderTable,
    testing::Values(StudentFolderCase{"missing_folder", "missing", exitcode::NoGradingDatabase,
                                      false},
                    StudentFolderCase{"path_is_a_file", "file", exitcode::NoGradingDatabase, false},
                    StudentFolderCase{"error_log_unwritable", "log_is_a_folder",
                                      exitcode::LogUnwritable, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupE2e, ManualStartWithoutDisplaySaysSoAndEnds)
{
    // Only four fields make this a manual start, which needs a display this run lacks.
    const Outcome r = run({QStringLiteral("1,%1,%2,4112999999010001").arg(ks, pf)});
    EXPECT_EQ(r.exitCode, exitcode::NoDisplay);
    EXPECT_TRUE(r.err.contains(QStringLiteral("手动启动需要显示器"))) << r.err.toStdString();
    // Nothing in the student folder; the program folder holds only the start-up trace and the
    // start record.
    EXPECT_EQ(studentFiles(), QStringList());
    EXPECT_EQ(QDir(prog).entryList(QDir::Files), (QStringList{"rubrixlog.dat", "sReturn.Log"}));
}

struct OptionCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* stdoutHas;
    const char* stderrHas;
};

class OptionTable : public StartupE2e, public testing::WithParamInterface<OptionCase> {};

TEST_P(OptionTable, ProgramOptions)
{
    const OptionCase& c = GetParam();
    const Outcome r = run(c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.stdoutHas))) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.stderrHas))) << r.err.toStdString();
    // Help, version and a rejected option all end before the start-up logs are written.
    EXPECT_EQ(QDir(prog).entryList(QDir::Files), QStringList()); // no run took place
}

// The unknown option is refused even with a valid command line after it, and stderr names the
// option.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionTable,
    testing::Values(
        OptionCase{"help", {"--help"}, 0, "用法: nvscore", ""},
        OptionCase{"version", {"--version"}, 0, "nvscore " NVSCORE_VERSION, ""},
        OptionCase{"unknown", {"--verbose", "1,a,b,c,1"}, exitcode::UsageError, "", "--verbose"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv
