// Start-up on a command line: the run it leaves, the logs it writes, and how it ends.
#include "platform/carried_errors.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "run/attempt.h"
#include "run/program_exit.h"
#include "run/startup.h"
#include "run_folders.h"
#include "support/run_inputs_change.h"

namespace nv {
namespace {

// Each test gets a grading-database folder whose analysis.mdb holds tbl_account, so start-up finds
// a grading database unless the test removes it.
class Startup : public test::RunFolders {
protected:
    void SetUp() override
    {
        RunFolders::SetUp();
        pfDir = root.path() + QStringLiteral("/pf");
        QDir().mkpath(pfDir);
        Database::create(pfDir + "/analysis.mdb")
            ->execute(QStringLiteral("create table tbl_account(a text)"));
        // Counts report calls; it stays 0 whenever start-up ends before the report.
        hooks.ShowReport = [this] {
            ++reports;
            return 0;
        };
    }
    void TearDown() override
    {
        // The run's database handle is released before the temporary folders are removed.
        run.AnalysisDb.reset();
        RunFolders::TearDown();
    }
    // "1,<ks>,<pf>,4112999999010001" followed by the given fields (field 5 onwards).
    QString line(const QString& rest) const
    {
        return QStringLiteral("1,%1,%2,4112999999010001,").arg(studentDir, pfDir) + rest;
    }
    void writeInfo(const QList<QPair<QString, QVariant>>& rows)
    {
        // info.mdb lives in ncre/sysdata, beside the program folder ncre/prog.
        QDir().mkpath(root.path() + "/ncre/sysdata");
        auto db = Database::create(root.path() + "/ncre/sysdata/info.mdb");
        db->execute(QStringLiteral("create table tbl_setup(C_FLDNAME text, C_FLDVALUE text)"));
        // Each pair becomes one tbl_setup row; a null QVariant stores NULL.
        for (const auto& [key, value] : rows)
            db->execute(QStringLiteral("insert into tbl_setup values(?, ?)"), {key, value});
    }
    QString errorLog() const { return readGbk(studentDir + "/NVScore.log"); }

    QString pfDir;
    StartupHooks hooks;
    int reports = 0;
};

TEST_F(Startup, FiveFieldsTakeTheDefaultsAndShowTheReport)
{
    // Report switch 1 and hand-up mode 1 in field 5; every later field takes its default.
    EXPECT_EQ(Main(line("1"), run, hooks), 0);
    EXPECT_EQ(reports, 1);
    const RunContext& rs = run;
    EXPECT_TRUE(rs.inputs().ShowReport);
    EXPECT_TRUE(rs.inputs().HandUpMode);
    EXPECT_EQ(rs.inputs().StudentID, QStringLiteral("4112999999010001"));
    EXPECT_FALSE(rs.inputs().LockSystemKeys);
    EXPECT_TRUE(rs.inputs().ShowGradeLabels);
    EXPECT_TRUE(rs.inputs().QuestionList.isEmpty());
    EXPECT_TRUE(rs.inputs().AllowCreateAnswer);
    EXPECT_EQ(rs.inputs().ExamKind, 0);
    EXPECT_EQ(rs.inputs().UploadKind, 0);
    EXPECT_TRUE(rs.inputs().CampaignID.isEmpty());
    EXPECT_FALSE(rs.inputs().DemoVariant);
    EXPECT_FALSE(rs.inputs().NoNetDemo);
    EXPECT_TRUE(rs.inputs().AllowRegrade);
    EXPECT_FALSE(rs.inputs().SubjectiveMode);
    EXPECT_TRUE(rs.inputs().SubjectiveOnly);
    EXPECT_FALSE(rs.inputs().ManualStart);
    EXPECT_TRUE(rs.inputs().UseOrderTables);
    EXPECT_FALSE(rs.inputs().UseNewNumbers);
    EXPECT_EQ(rs.inputs().ExamGrade,
              0); // no run parameters file: the built-in grade is not consulted
    ASSERT_TRUE(run.AnalysisDb);
    EXPECT_TRUE(run.AnalysisDb->tableExists(QStringLiteral("tbl_account")));
    // Nothing went wrong, so the student folder has no error log at all.
    EXPECT_EQ(errorLog(), QStringLiteral("<missing>"));
    // The ping log gets three lines: the student folder, the grading-database folder and the id.
    EXPECT_EQ(readGbk(studentDir + "/pinglog.log"),
              QStringLiteral("考生路径:%1\r\n评分库路径:%2\r\n准考证号:4112999999010001\r\n")
                  .arg(studentDir, pfDir));
    // The trace log gets the command line as given, and sReturn.Log gets the stamp, then kind 2
    // and the command line.
    EXPECT_EQ(readGbk(programDir + "/rubrixlog.dat"), line("1") + "\r\n");
    EXPECT_EQ(readGbk(programDir + "/sReturn.Log"),
              "[2026/3/7 9:05:03]\r\n2 " + line("1") + "\r\n");
}

TEST_F(Startup, AllFieldsConverted)
{
    // Fields 5 to 18: " -1 " is read as true despite its blanks, 2.5 and 3.5 become 2 and 4,
    // "True", "false" and "FALSE" are read without regard to case, and the eighteenth field is
    // ignored.
    EXPECT_EQ(
        Main(line("0, -1 ,0,3|5|12,0,2.5,3.5,camp 1,True,false,0,1,FALSE,ignored"), run, hooks), 0);
    const RunContext& rs = run;
    EXPECT_FALSE(rs.inputs().HandUpMode);
    EXPECT_TRUE(rs.inputs().LockSystemKeys);
    EXPECT_FALSE(rs.inputs().ShowGradeLabels);
    EXPECT_EQ(rs.inputs().QuestionList, (QList<int16_t>{3, 5, 12}));
    EXPECT_FALSE(rs.inputs().AllowCreateAnswer);
    EXPECT_EQ(rs.inputs().ExamKind, 2); // half to even
    EXPECT_EQ(rs.inputs().UploadKind, 4);
    EXPECT_EQ(rs.inputs().CampaignID, QStringLiteral("camp 1"));
    EXPECT_TRUE(rs.inputs().DemoVariant);
    EXPECT_FALSE(rs.inputs().NoNetDemo);
    EXPECT_FALSE(rs.inputs().AllowRegrade);
    EXPECT_TRUE(rs.inputs().SubjectiveMode);
    EXPECT_FALSE(rs.inputs().SubjectiveOnly);
}

struct FieldCase {
    const char* name;
    const char* commandLine; // %1 student folder, %2 grading-database folder
    bool showReport;
    bool handUpMode;
    const char* questionList; // entries joined by "|"
};

class FieldTable : public Startup, public testing::WithParamInterface<FieldCase> {};

TEST_P(FieldTable, SetsRunState)
{
    const FieldCase& c = GetParam();
    // %1 and %2 become the student and grading-database folders.
    EXPECT_EQ(Main(QString::fromUtf8(c.commandLine).arg(studentDir, pfDir), run, hooks), 0);
    EXPECT_EQ(run.inputs().ShowReport, c.showReport);
    EXPECT_EQ(run.inputs().HandUpMode, c.handUpMode);
    QStringList list;
    for (int16_t n : run.inputs().QuestionList)
        list << QString::number(n);
    EXPECT_EQ(list.join(u'|'), QString::fromUtf8(c.questionList));
    // The report hook runs even when the ShowReport input is off.
    EXPECT_EQ(reports, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldTable,
    testing::Values(
        FieldCase{"report_two_stays_off", "2,%1,%2,id,1", false, true, ""},
        FieldCase{"blank_one_blank_sets_report", " 1 ,%1,%2,id,0", true, false, ""},
        FieldCase{"mode_other_text_stays_off", "1,%1,%2,id,x", true, false, ""},
        FieldCase{"list_zero_is_no_list", "1,%1,%2,id,1,0,1,0", true, true, ""},
        FieldCase{"list_zero_point_zero_is_no_list", "1,%1,%2,id,1,0,1,0.0", true, true, ""},
        FieldCase{"list_empty_is_one_zero", "1,%1,%2,id,1,0,1,", true, true, "0"},
        FieldCase{"list_pieces_read_leniently", "1,%1,%2,id,1,0,1,7a|x|2.5", true, true, "7|0|2"},
        FieldCase{"trailing_backslash_on_student_folder", "1,%1\\,%2,id,1", true, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    const char* rest; // fields from 5 on
    const char* logLine;
};

class ErrorTable : public Startup, public testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorTable, LogsAndEnds)
{
    // Each of these bad fields ends start-up with StartupError, no report and one line in the
    // student folder's error log.
    EXPECT_EQ(Main(line(QString::fromUtf8(GetParam().rest)), run, hooks), exitcode::StartupError);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(errorLog(), QString::fromUtf8(GetParam().logLine));
    // LastErrText holds the logged text without the code and the quotes, so it equals what follows
    // the first quote, minus the closing quote and CR LF.
    EXPECT_EQ(run.logs.LastErrText + "\"\r\n", errorLog().mid(errorLog().indexOf(u'"') + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorTable,
    testing::Values(
        ErrorCase{"switch_yes", "1,yes", "13,\"错误来自评分程序main()中类型不匹配\"\r\n"},
        ErrorCase{"switch_empty", "1,", "13,\"错误来自评分程序main()中类型不匹配\"\r\n"},
        ErrorCase{"list_overflow", "1,0,1,40000", "6,\"错误来自评分程序main()中溢出\"\r\n"},
        ErrorCase{"list_piece_overflow", "1,0,1,3|40000", "6,\"错误来自评分程序main()中溢出\"\r\n"},
        ErrorCase{"code_not_number", "1,0,1,0,1,x",
                  "13,\"错误来自评分程序main()中类型不匹配\"\r\n"},
        ErrorCase{"code_overflow", "1,0,1,0,1,0,32768", "6,\"错误来自评分程序main()中溢出\"\r\n"},
        ErrorCase{"last_switch_bad", "1,0,1,0,1,0,0,c,0,0,0,0,maybe",
                  "13,\"错误来自评分程序main()中类型不匹配\"\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Errors before the student folder is known: "\NVScore.log" would name the root of the file
// system, so the error log is the program folder's until field 2 is read.
struct EarlyErrorCase {
    const char* name;
    const char* runParameters; // RunGradix.xml in the program folder; nullptr: none
    QString commandLine;       // %1 student folder, %2 grading-database folder
    int exitCode;
    int reports;
    QString programLogLine; // the program folder's NVScore.log
};

class EarlyErrorTable : public Startup, public testing::WithParamInterface<EarlyErrorCase> {};

TEST_P(EarlyErrorTable, LogsInTheProgramFolder)
{
    const EarlyErrorCase& c = GetParam();
    if (c.runParameters)
        writeFile(programDir + "/RunGradix.xml", c.runParameters);
    // Unlike the later errors, these are logged in the program folder's NVScore.log.
    EXPECT_EQ(Main(c.commandLine.arg(studentDir, pfDir), run, hooks), c.exitCode);
    EXPECT_EQ(reports, c.reports);
    // %1 in the expected line becomes programDir, which the message joins to RunGradix.xml with a
    // backslash.
    EXPECT_EQ(readGbk(programDir + "/NVScore.log"), c.programLogLine.arg(programDir));
    // No tping.log: the program folder's error log could be written.
    EXPECT_EQ(readGbk(programDir + "/tping.log"), QStringLiteral("<missing>"));
    EXPECT_EQ(errorLog(), QStringLiteral("<missing>"));
}

INSTANTIATE_TEST_SUITE_P(
    Early, EarlyErrorTable,
    testing::Values(
        EarlyErrorCase{"malformed_run_parameters_go_on", "<Paras><Grade>2</Grade>", "1,%1,%2,id,1",
                       0, 1,
                       QStringLiteral("4,\"[InitXParasObject]附加参数文件[%1\\RunGradix.xml]"
                                      "不是标准的Xml格式文件！\"\r\n")},
        EarlyErrorCase{"thirty_three_fields", nullptr, "1,%1,%2,id,1" + QString(",0").repeated(28),
                       exitcode::StartupError, 0,
                       QStringLiteral("9,\"错误来自评分程序main()中下标越界\"\r\n")},
        EarlyErrorCase{
            "empty_student_folder", nullptr, "1,,%2,id,1", exitcode::StartupError, 0,
            QStringLiteral("5,\"错误来自评分程序main()中命令行第2个字段(考生文件夹)为空\"\r\n")},
        EarlyErrorCase{
            "blank_student_folder", nullptr, "1,  ,%2,id,1", exitcode::StartupError, 0,
            QStringLiteral("5,\"错误来自评分程序main()中命令行第2个字段(考生文件夹)为空\"\r\n")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Startup, EmptyStudentFolderGradesNothing)
{
    // With the student folder empty, no grading database is opened and KsPath stays empty.
    EXPECT_EQ(Main(QStringLiteral("1,,%1,id,1").arg(pfDir), run, hooks), exitcode::StartupError);
    EXPECT_TRUE(run.inputs().KsPath.isEmpty());
    EXPECT_FALSE(run.AnalysisDb);
    // The ping log is not redirected to the program folder.
    EXPECT_EQ(readGbk(programDir + "/pinglog.log"), QStringLiteral("<missing>"));
}

TEST_F(Startup, MissingGradingDatabaseLogs9007)
{
    QFile::remove(pfDir + "/analysis.mdb");
    // A missing analysis.mdb ends with NoGradingDatabase and logs code 9007 in the student folder.
    EXPECT_EQ(Main(line("1"), run, hooks), exitcode::NoGradingDatabase);
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(run.AnalysisDb);
    EXPECT_EQ(errorLog(), QStringLiteral("9007,\"没有用于评分的数据库\"\r\n"));
    // The student folder holds only the two logs; nothing else is created.
    EXPECT_EQ(QDir(studentDir).entryList(QDir::Files), (QStringList{"NVScore.log", "pinglog.log"}));
}

TEST_F(Startup, FileThatIsNotADatabaseEndsThroughTheErrorPath)
{
    // A file that cannot be opened as a database fails inside main, so it ends through the general
    // error path, and the logged text names the file.
    writeFile(pfDir + "/analysis.mdb", "not a database at all");
    EXPECT_EQ(Main(line("1"), run, hooks), exitcode::StartupError);
    const QString log = errorLog();
    EXPECT_TRUE(log.contains(QStringLiteral(",\"错误来自评分程序main()中"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("analysis.mdb"))) << log.toStdString();
    EXPECT_EQ(QDir(studentDir).entryList(QDir::Files), (QStringList{"NVScore.log", "pinglog.log"}));
}

TEST_F(Startup, UnwritableErrorLogEndsAfterTping)
{
    QFile::remove(pfDir + "/analysis.mdb");
    // A folder named NVScore.log makes the error log unopenable, so createlog writes tping.log and
    // ends with LogUnwritable.
    ASSERT_TRUE(QDir().mkpath(studentDir + "/NVScore.log"));
    EXPECT_EQ(Main(line("1"), run, hooks), exitcode::LogUnwritable);
    EXPECT_TRUE(
        readGbk(programDir + "/tping.log").endsWith(QStringLiteral("错误来自createlog()\r\n")));
}

struct MissingStudentCase {
    const char* name;
    bool gradingDatabase;
};

class MissingStudentFolder : public Startup,
                             public testing::WithParamInterface<MissingStudentCase> {};

// A run whose student folder is not there grades nothing and logs nothing: it would store a zero
// for every question.
TEST_P(MissingStudentFolder, EndsWithCode2WithoutLogs)
{
    if (!GetParam().gradingDatabase)
        QFile::remove(pfDir + "/analysis.mdb");
    const QString missing = root.path() + "/gone";
    // A missing student folder ends with NoGradingDatabase whether or not the grading database
    // exists; no tping.log is written and no folder is created.
    EXPECT_EQ(Main(QStringLiteral("1,%1,%2,id,1").arg(missing, pfDir), run, hooks),
              exitcode::NoGradingDatabase);
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(run.AnalysisDb);
    EXPECT_FALSE(QFile::exists(programDir + "/tping.log"));
    EXPECT_FALSE(QFile::exists(missing));
}

INSTANTIATE_TEST_SUITE_P(Startup, MissingStudentFolder,
                         testing::Values(MissingStudentCase{"without_grading_database", false},
                                         MissingStudentCase{"with_grading_database", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Startup, CreateRunsAnswerGenerationBeforeTheListIsRead)
{
    const QDateTime start(QDate(2026, 1, 1), QTime(9, 30));
    FakeClock fakeClock(start);
    // This test's own clock replaces the fixture's, so the pause can be measured from a known
    // start.
    setClock(&fakeClock);
    QList<int16_t> seenByGeneration{-1};
    QDateTime generatedAt;
    // Records the list that generation saw and the time it ran.
    hooks.CreateAnswer = [&] {
        seenByGeneration = run.inputs().QuestionList;
        generatedAt = fakeClock.now();
    };
    hooks.ShowReport = [&] {
        ++reports;
        // The pause of 2000 ms lies between the generation and the grading.
        EXPECT_EQ(generatedAt.msecsTo(fakeClock.now()), 2000);
        return 0;
    };
    // Field 5 "CREATE" runs answer generation, sets hand-up mode off, and the list 3|5 is read
    // only after generation.
    EXPECT_EQ(Main(line("CREATE,0,1,3|5"), run, hooks), 0);
    setClock(nullptr);
    // Generation runs at the start time, before any pause.
    EXPECT_EQ(generatedAt, start);
    EXPECT_TRUE(seenByGeneration.isEmpty());
    EXPECT_FALSE(run.inputs().HandUpMode);
    EXPECT_EQ(run.inputs().QuestionList, (QList<int16_t>{3, 5}));
    EXPECT_EQ(reports, 1);
}

TEST_F(Startup, InfoSettingsReadWithKeysInLowerCaseAndNullsSkipped)
{
    // Keys are matched without regard to case; the NULL row for basescore is skipped, so 2.5
    // stands, "showpingtime" 30.5 is stored as 30, and the unknown key is ignored.
    writeInfo({{"BaseScore", "2.5"},
               {"showpingtime", "30.5"},
               {"basescore", QVariant()},
               {"other", "9"}});
    EXPECT_EQ(Main(line("1"), run, hooks), 0);
    EXPECT_FLOAT_EQ(run.inputs().BaseScore, 2.5f);
    EXPECT_EQ(run.inputs().ShowPingTime, 30);
}

TEST_F(Startup, RunParametersWithoutGradeUseTheBuiltInLevel)
{
    // Run parameters without a Grade take the built-in level 3, which is traced.
    writeFile(programDir + "/RunGradix.xml", "<Paras><SubjectCode>2</SubjectCode></Paras>");
    EXPECT_EQ(Main(line("1"), run, hooks), 0);
    EXPECT_EQ(run.inputs().ExamGrade, 3);
    EXPECT_TRUE(
        readGbk(programDir + "/rubrixlog.dat").startsWith(QStringLiteral("得到当前等级为3级\r\n")));
}

TEST_F(Startup, RunParametersGradeIsTaken)
{
    writeFile(programDir + "/RunGradix.xml", "<Paras><Grade>2</Grade></Paras>");
    EXPECT_EQ(Main(line("1"), run, hooks), 0);
    EXPECT_EQ(run.inputs().ExamGrade, 2);
}

TEST_F(Startup, GradeFromTheExamClientIsNotReadableHere)
{
    // The client's path as the trace log writes it: backslashes and an upper-case KS.EXE.
    const QString client = QString(root.path() + "/ncre/").replace(u'/', u'\\') + "KS.EXE";
    // With "x" and no client file, it traces that the file does not exist and gives 0.
    EXPECT_EQ(GetNCREGrade(QStringLiteral("x")), 0);
    writeFile(root.path() + "/ncre/ks.exe", "MZ");
    // A client file that is present but cannot be loaded is traced as such and still gives 0.
    EXPECT_EQ(GetNCREGrade(QStringLiteral("x")), 0);
    // Given "2", it returns 2 and traces that level without naming the client.
    EXPECT_EQ(GetNCREGrade(QStringLiteral("2")), 2);
    EXPECT_EQ(readGbk(programDir + "/rubrixlog.dat"),
              QStringLiteral("文件不存在") + client + "\r\n" + QStringLiteral("无法加载") + client
                  + "\r\n" + QStringLiteral("得到当前等级为2级\r\n"));
}

struct ManualCase {
    const char* name;
    const char* answer; // nullptr: cancelled
    int exitCode;
    bool windowShown;
};

class ManualTable : public Startup, public testing::WithParamInterface<ManualCase> {};

TEST_P(ManualTable, PasswordGuardsTheManualStart)
{
    const ManualCase& c = GetParam();
    writeInfo({{"basescore", "4"}});
    int windows = 0;
    // nullopt stands for a cancelled prompt.
    hooks.AskPassword = [&]() -> std::optional<QString> {
        if (!c.answer)
            return std::nullopt;
        return QString::fromUtf8(c.answer);
    };
    hooks.ShowManualStart = [&] {
        ++windows;
        return 0;
    };
    // Four fields only, with no field 5: a manual start, guarded by the password.
    EXPECT_EQ(Main(QStringLiteral("1,%1,%2,id").arg(studentDir, pfDir), run, hooks), c.exitCode);
    EXPECT_EQ(windows, c.windowShown ? 1 : 0);
    EXPECT_EQ(run.inputs().ManualStart, c.windowShown);
    // The info settings are read only once the password is accepted.
    EXPECT_FLOAT_EQ(run.inputs().BaseScore, c.windowShown ? 4.0f : 0.0f);
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(run.AnalysisDb);
    // A manual start shows its own window instead of the report, opens no database and writes no
    // student logs.
    EXPECT_EQ(QDir(studentDir).entryList(QDir::Files), QStringList());
}

// The password is compared without regard to case; a wrong one and a cancel both end with
// WrongPassword.
INSTANTIATE_TEST_SUITE_P(
    Manual, ManualTable,
    testing::Values(ManualCase{"right", "KS4471", 0, true},
                    ManualCase{"lower_case_accepted", "ks4471", 0, true},
                    ManualCase{"wrong", "KS4470", exitcode::WrongPassword, false},
                    ManualCase{"cancelled", nullptr, exitcode::WrongPassword, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Startup, ManualPasswordComesFromTheSettings)
{
    // ManualPassword in nvscore.ini replaces the default, still compared without regard to case.
    writeFile(programDir + "/nvscore.ini", "[Security]\nManualPassword=OTHER1\n");
    hooks.AskPassword = [] { return std::optional<QString>(QStringLiteral("other1")); };
    hooks.ShowManualStart = [] { return 0; };
    // A one-field command line also leads to the password.
    EXPECT_EQ(Main(QStringLiteral("1"), run, hooks), 0);
    hooks.AskPassword = [] { return std::optional<QString>(QStringLiteral("KS4471")); };
    // Once the settings name another password, the default one is refused.
    EXPECT_EQ(Main(QStringLiteral("1"), run, hooks), exitcode::WrongPassword);
}

TEST_F(Startup, ManualStartWithoutDisplayEndsInsteadOfWaiting)
{
    // With no AskPassword or ShowManualStart hook set, the manual start cannot ask, so it ends
    // with NoDisplay instead of waiting.
    EXPECT_EQ(Main(QStringLiteral("1,2,3,4"), run, hooks), exitcode::NoDisplay);
}

// A ProgramExit thrown from deep inside the report, through the places that carry errors on,
// still ends the program with its code.
TEST_F(Startup, ProgramExitThroughCarriedErrorsEndsTheRunWithItsCode)
{
    // attempt and carryOn each carry other errors on, yet the ProgramExit thrown inside them must
    // still reach Main.
    const std::function<void()> throughs[] = {
        [] { attempt([] { throw ProgramExit{exitcode::ScoreCopyFailed}; }); },
        [] { carryOn([] { throw ProgramExit{exitcode::ScoreCopyFailed}; }); },
    };
    for (const auto& through : throughs) {
        // The hook is replaced for each wrapper, and the same run serves both Main calls.
        hooks.ShowReport = [&] {
            through();
            return 0;
        };
        EXPECT_EQ(Main(line("1"), run, hooks), exitcode::ScoreCopyFailed);
    }
}

} // namespace
} // namespace nv
