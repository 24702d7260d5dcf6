#include "run/startup.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "platform/settings.h"
#include "run/command_line.h"
#include "run/convert.h"
#include "run/display.h"
#include "run/program_exit.h"
#include "run/run_context.h"
#include "run/text_helpers.h"
#include "run/user_dialogs.h"
#include "run/x_paras.h"

#include <cstdio>

namespace nv {

namespace {

constexpr int CreateAnswerPauseMs = 2000;

void tellStandardError(const QString& text)
{
    std::fprintf(stderr, "nvscore: %s\n", text.toLocal8Bit().constData());
}

// info.mdb of the exam system: program folder's parent & "\sysdata\info.mdb".
QString infoDbPath()
{
    return ParentFolder(programFolder()) + QStringLiteral("\\sysdata\\info.mdb");
}

std::unique_ptr<Database> openInfoDb()
{
    const QString path = infoDbPath();
    if (!fileExists(path))
        return nullptr;
    OpenOptions options;
    options.readOnly = true;
    return Database::open(path, options);
}

// "basescore" and "showpingtime" of tbl_setup; keys in lower case, Null values skipped.
void readInfoSettings(RunInputs& in)
{
    in.BaseScore = 0;
    const auto db = openInfoDb();
    if (!db)
        return;
    const auto rows = db->openRecordset(QStringLiteral("select * from tbl_setup"));
    for (; !rows->eof(); rows->moveNext()) {
        if (rows->isNull(QStringLiteral("C_FLDVALUE")))
            continue;
        const QString key = rows->text(QStringLiteral("C_FLDNAME")).toLower();
        const QString value = rows->text(QStringLiteral("C_FLDVALUE"));
        if (key == u"basescore")
            in.BaseScore = float(Val(value));
        else if (key == u"showpingtime")
            in.ShowPingTime = RoundToInt16(Val(value));
    }
}

// A field of the command line that cannot be read ends start-up as a run-time error would.
void raise(const CommandLineError& error) { throw RunError(error.number, error.description); }

std::optional<QString> askPassword(const StartupHooks& hooks)
{
    if (hooks.AskPassword)
        return hooks.AskPassword();
    return userDialogs().askPassword(QStringLiteral("请输入使用密码:"));
}

// The operator's path: password, base score, then the manual-start window.
int manualStart(RunContext& run, RunInputs in, const StartupHooks& hooks)
{
    if (!hooks.AskPassword && !hasDisplay()) {
        tellStandardError(QStringLiteral(
            "the manual start needs a display to ask for the access password (DISPLAY is not set); "
            "pass at least five command-line fields for a normal run"));
        return exitcode::NoDisplay;
    }
    const std::optional<QString> answer = askPassword(hooks);
    const QString password = programSetting(QString::fromLatin1(setting::ManualPassword)).toUpper();
    if (!answer || answer->toUpper() != password)
        return exitcode::WrongPassword;

    in.ManualStart = true;
    in.BaseScore = 0;
    if (const auto db = openInfoDb()) {
        const auto rows = db->openRecordset(
            QStringLiteral("select * from tbl_setup where C_FLDNAME='basescore'"));
        if (!rows->eof() && !rows->isNull(QStringLiteral("C_FLDVALUE")))
            in.BaseScore = float(Val(rows->text(QStringLiteral("C_FLDVALUE"))));
    }
    // The start window settles the rest for each student it starts.
    run.setInputs(std::move(in));
    return hooks.ShowManualStart ? hooks.ShowManualStart() : exitcode::Completed;
}

int runStartup(const QString& commandLineText, RunContext& run, const StartupHooks& hooks)
{
    const CommandLine commandLine = parseCommandLine(commandLineText);
    const auto errorAt = [&](int lastField) {
        return commandLine.error && commandLine.error->field <= lastField;
    };
    try {
        // The inputs are settled here, before grading reads them.
        RunInputs in;
        InitXParasObject(run);
        const int32_t grade = run.XParas().Grade();
        in.ExamGrade = grade == -1 ? GetNCREGrade() : grade;

        RunLogs::ReturnLog(2, commandLineText);
        in.CommandLineText = commandLineText;
        if (errorAt(0))
            raise(*commandLine.error);
        RunLogs::RunTraceLog(commandLineText);
        if (commandLine.manualStart)
            return manualStart(run, std::move(in), hooks);
        if (errorAt(2))
            raise(*commandLine.error);

        if (commandLine.ShowReport)
            in.ShowReport = *commandLine.ShowReport;
        in.KsPath = commandLine.KsPath;
        in.PfPath = commandLine.PfPath;
        in.StudentID = commandLine.StudentID;
        // Field 5; a "create" run generates the answers and then grades without handing in.
        in.HandUpMode = commandLine.mode == CommandLine::Mode::HandUp;
        // The folders first: the logs and a "create" run's answer generation (for every question)
        // work on them. The switches and info.mdb's settings follow once the answers are there.
        run.setInputs(in);

        run.logs.PingLog(QStringLiteral("考生路径:") + commandLine.KsPath);
        run.logs.PingLog(QStringLiteral("评分库路径:") + commandLine.PfPath);
        run.logs.PingLog(QStringLiteral("准考证号:") + commandLine.StudentID);

        const QString analysisPath = run.inputs().PfPath + QStringLiteral("\\analysis.mdb");
        if (!fileExists(analysisPath)) {
            tellStandardError(
                QStringLiteral("没有用于评分的数据库: %1").arg(nativePath(analysisPath)));
            run.logs.createlog(9007, QStringLiteral("没有用于评分的数据库"));
            return exitcode::NoGradingDatabase;
        }
        run.AnalysisDb = Database::open(analysisPath);

        if (commandLine.mode == CommandLine::Mode::Create) {
            if (hooks.CreateAnswer)
                hooks.CreateAnswer();
            // Gives the answer generation's files time to settle before grading reads them.
            clock().sleep(CreateAnswerPauseMs);
        }

        if (commandLine.error)
            raise(*commandLine.error);
        static_cast<RunSwitches&>(in) = commandLine.switches;
        readInfoSettings(in);
        run.setInputs(std::move(in));
        return hooks.ShowReport ? hooks.ShowReport() : exitcode::Completed;
    } catch (const RunError& e) {
        run.logs.LastErrText = QStringLiteral("错误来自评分程序main()中") + e.description();
        tellStandardError(run.logs.LastErrText);
        run.logs.createlog(int16_t(e.number()), run.logs.LastErrText);
        return exitcode::StartupError;
    }
}

} // namespace

int Main(const QString& commandLine, RunContext& run, const StartupHooks& hooks)
{
    try {
        return runStartup(commandLine, run, hooks);
    } catch (const ProgramExit& e) {
        return e.code;
    }
}

int32_t GetNCREGrade() { return GetNCREGrade(QStringLiteral(NVSCORE_GRADE_STRING)); }

int32_t GetNCREGrade(const QString& gradeString)
{
    int32_t level = 0;
    try {
        if (IsNumeric(gradeString)) {
            level = CLng(gradeString);
            RunLogs::RunTraceLog(QStringLiteral("得到当前等级为") + QString::number(level)
                                 + QStringLiteral("级"));
            return level;
        }
        // The exam client beside the program folder: its folder up to the last backslash.
        QString folder = programFolder();
        folder.replace(u'/', u'\\');
        const QString client =
            folder.left(folder.lastIndexOf(u'\\') + 1) + QStringLiteral("KS.EXE");
        if (!fileExists(client)) {
            RunLogs::RunTraceLog(QStringLiteral("文件不存在") + client);
            return 0;
        }
        // A Windows program file cannot be loaded as a resource library here.
        RunLogs::RunTraceLog(QStringLiteral("无法加载") + client);
        return 0;
    } catch (const RunError& e) {
        RunLogs::RunTraceLog(QStringLiteral("GetNCREGrade:") + e.description());
        return level;
    }
}

} // namespace nv
