#include "run/startup.h"
#include "platform/database.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "platform/settings.h"
#include "run/convert.h"
#include "run/display.h"
#include "run/logs.h"
#include "run/program_exit.h"
#include "run/run_state.h"
#include "run/text_helpers.h"
#include "run/user_dialogs.h"
#include "run/x_paras.h"

#include <QThread>
#include <cstdio>

namespace nv {

namespace {

constexpr int MinimumFields = 5;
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
void readInfoSettings(RunState& rs)
{
    rs.BaseScore = 0;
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
            rs.BaseScore = float(Val(value));
        else if (key == u"showpingtime")
            rs.ShowPingTime = RoundToInt16(Val(value));
    }
}

// Field 8: "0" (or any number whose value is 0) for no list, else numbers separated by "|".
QList<int16_t> questionListOf(const QString& field)
{
    QList<int16_t> list;
    if (IsNumeric(field) && Val(field) == 0)
        return list;
    const QStringList pieces = SplitFields(field, QStringLiteral("|"));
    for (int i = 1; i < pieces.size(); ++i)
        list << RoundToInt16(Val(pieces[i]));
    return list;
}

// Fields 6 to 17: a present field is converted strictly, an absent one takes its default.
void readSwitches(RunState& rs, const QStringList& fields)
{
    const int count = int(fields.size()) - 1;
    auto has = [&](int i) { return i <= count; };
    auto flag = [&](int i, bool def) { return has(i) ? CBool(fields[i]) : def; };
    auto code = [&](int i) { return has(i) ? CInt(fields[i]) : int16_t(0); };

    rs.LockSystemKeys = flag(6, false);
    rs.ShowGradeLabels = flag(7, true);
    rs.QuestionList = has(8) ? questionListOf(fields[8]) : QList<int16_t>{};
    rs.AllowCreateAnswer = flag(9, true);
    rs.ExamKind = code(10);
    rs.UploadKind = code(11);
    rs.CampaignID = has(12) ? fields[12] : QString();
    rs.DemoVariant = flag(13, false);
    rs.NoNetDemo = flag(14, false);
    rs.AllowRegrade = flag(15, true);
    rs.SubjectiveMode = flag(16, false);
    rs.SubjectiveOnly = flag(17, true);
}

std::optional<QString> askPassword(const StartupHooks& hooks)
{
    if (hooks.AskPassword)
        return hooks.AskPassword();
    return userDialogs().askPassword(QStringLiteral("请输入使用密码:"));
}

// The operator's path: password, base score, then the manual-start window.
int manualStart(RunState& rs, const StartupHooks& hooks)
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

    rs.ManualStart = true;
    rs.BaseScore = 0;
    if (const auto db = openInfoDb()) {
        const auto rows =
            db->openRecordset(QStringLiteral("select * from tbl_setup where C_FLDNAME='basescore'"));
        if (!rows->eof() && !rows->isNull(QStringLiteral("C_FLDVALUE")))
            rs.BaseScore = float(Val(rows->text(QStringLiteral("C_FLDVALUE"))));
    }
    return hooks.ShowManualStart ? hooks.ShowManualStart() : exitcode::Completed;
}

int runStartup(const QString& commandLine, const StartupHooks& hooks)
{
    RunState& rs = runState();
    try {
        rs.QuestionList.clear();
        InitXParasObject();
        const int32_t grade = XParas().Grade();
        rs.ExamGrade = grade == -1 ? GetNCREGrade() : grade;
        rs.UseOrderTables = true;
        rs.UseNewNumbers = false;

        ReturnLog(2, commandLine);
        const QStringList fields = SplitFields(commandLine, QStringLiteral(","));
        RunTraceLog(commandLine);
        if (fields.size() - 1 < MinimumFields)
            return manualStart(rs, hooks);

        if (fields[1] == u"1")
            rs.ShowReport = true;
        else if (fields[1] == u"0")
            rs.ShowReport = false;
        rs.KsPath = fields[2];
        rs.PfPath = fields[3];
        rs.StudentID = fields[4];
        PingLog(QStringLiteral("考生路径:") + fields[2]);
        PingLog(QStringLiteral("评分库路径:") + fields[3]);
        PingLog(QStringLiteral("准考证号:") + fields[4]);

        const QString analysisPath = rs.PfPath + QStringLiteral("\\analysis.mdb");
        if (!fileExists(analysisPath)) {
            tellStandardError(QStringLiteral("没有用于评分的数据库: %1").arg(nativePath(analysisPath)));
            createlog(9007, QStringLiteral("没有用于评分的数据库"));
            return exitcode::NoGradingDatabase;
        }
        AnalysisDb() = Database::open(analysisPath);

        if (fields[5] == u"1") {
            rs.HandUpMode = true;
        } else if (fields[5] == u"0") {
            rs.HandUpMode = false;
        } else if (fields[5].toLower() == u"create") {
            rs.HandUpMode = false;
            if (hooks.CreateAnswer)
                hooks.CreateAnswer();
            if (hooks.Pause)
                hooks.Pause(CreateAnswerPauseMs);
            else
                QThread::msleep(CreateAnswerPauseMs);
        }

        readSwitches(rs, fields);
        readInfoSettings(rs);

        rs.ManualStart = false;
        return hooks.ShowReport ? hooks.ShowReport() : exitcode::Completed;
    } catch (const RunError& e) {
        rs.LastErrText = QStringLiteral("错误来自评分程序main()中") + e.description();
        tellStandardError(rs.LastErrText);
        createlog(int16_t(e.number()), rs.LastErrText);
        return exitcode::StartupError;
    }
}

} // namespace

int Main(const QString& commandLine, const StartupHooks& hooks)
{
    try {
        return runStartup(commandLine, hooks);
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
            RunTraceLog(QStringLiteral("得到当前等级为") + QString::number(level) + QStringLiteral("级"));
            return level;
        }
        // The exam client beside the program folder: its folder up to the last backslash.
        QString folder = programFolder();
        folder.replace(u'/', u'\\');
        const QString client = folder.left(folder.lastIndexOf(u'\\') + 1) + QStringLiteral("KS.EXE");
        if (!fileExists(client)) {
            RunTraceLog(QStringLiteral("文件不存在") + client);
            return 0;
        }
        // A Windows program file cannot be loaded as a resource library here.
        RunTraceLog(QStringLiteral("无法加载") + client);
        return 0;
    } catch (const RunError& e) {
        RunTraceLog(QStringLiteral("GetNCREGrade:") + e.description());
        return level;
    }
}

} // namespace nv
