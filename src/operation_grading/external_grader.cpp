/*
 * Runs the grader of one operation question part and brings its score and error text into the
 * shared GraderState. RunPartGrader shows progress, works out the part's full marks, picks an
 * alternate Outlook folder or closes Office apps around PowerPoint graders, and calls
 * RunExternalGrader, which turns any RunError into an error text with score 0. GraderRun::run
 * fills the hand-in date, prepares the alternate folder, starts the grader or grades in process
 * through the Access plug-in, waits with a timeout, restarts after a first hang and reads the
 * result files. Scores are kept within the part's full marks and added to the running ledger.
 */
#include "operation_grading/external_grader.h"
#include "grading/progress_sink.h"
#include "grading/question_list_model.h"
#include "operation_grading/access_grader.h"
#include "operation_grading/grader_files.h"
#include "operation_grading/grader_program.h"
#include "operation_grading/ping_info.h"
#include "operation_grading/run_inputs.h"
#include "platform/clock.h"
#include "platform/confined_folder.h"
#include "platform/file_system.h"
#include "platform/number_setting.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "platform/settings.h"
#include "platform/text_file.h"
#include "run/convert.h"
#include "run/logs.h"
#include "run/shell_helpers.h"

#include <algorithm>
#include <cmath>

namespace nv {

namespace {

// 240000 ms is four minutes; the GraderTimeoutMs setting overrides it.
constexpr int DefaultTimeoutMs = 240000;
constexpr int DefaultPauseAfterGraderMs = 100;

void letEventsRun(GradingContext& ctx)
{
    if (ctx.progress)
        ctx.progress->processEvents();
}

QString hangText(const QString& convention)
{
    return QStringLiteral("*严重错误：评分时出现死机！此题约定为") + convention
        + QStringLiteral("\r\n");
}

// Everything one run of RunExternalGrader works with.
struct GraderRun {
    GraderState& state;
    GradingContext& ctx;
    const GraderEnvironment& env;
    OperationRunInputs in;
    QString program;
    int16_t typeId;
    QString alternate;
    int16_t questionNo;
    QString graderFolder;

    QString sep() const { return QString(QChar(GraderFieldSeparator)); }
    QString fields(const QString& folder) const
    {
        // The convention sits between two separators and may itself contain separators.
        return folder + sep() + state.GraderAnsCont + sep() + Str(state.GraderFullMarks);
    }

    // Starts the grader with its argument text; a grader that cannot be started says so in the
    // log when its name is the reason.
    std::unique_ptr<GraderProcess> start(const QString& argumentText)
    {
        const GraderCommand command =
            GraderCommandFor(programFolder(), shippedProgramsFolder(), program, argumentText,
                             programSetting(setting::WindowsLauncher));
        if (!command.startable()) {
            ctx.log().createlog(0,
                                QStringLiteral("[RunExternalGrader] 无法调用评分程序“") + program
                                    + QStringLiteral("”：") + command.refusal);
            return nullptr;
        }
        // Result files left by an earlier grader are removed before the start, so a grader that
        // writes nothing is not credited with old files.
        RemoveGraderFiles(graderFolder, in.KsPath, alternate);
        GraderCommand handed = command;
        if (argumentTooLong(argumentText)) {
            // The system refuses a longer argument (E2BIG): the text goes in a file.
            const QString file = graderFolder + QStringLiteral("gradarg.dat");
            writeBytes(file, argumentText.toUtf8());
            // The last argument becomes "@" and the native path of the file, the form
            // WinpingArgumentFile reads.
            handed.arguments.last() = u'@' + nativePath(file);
            ctx.log().createlog(
                0,
                QStringLiteral("[RunExternalGrader] 评分参数长 %1 字节，超过系统对单个参数 %2 "
                               "字节的上限，经文件 %3 交给评分程序“%4”")
                    .arg(argumentText.toLocal8Bit().size())
                    .arg(MaxArgumentBytes)
                    .arg(nativePath(file), program));
        }
        auto process = env.newProcess();
        if (!process->start(handed)) {
            ctx.log().createlog(0,
                                QStringLiteral("[RunExternalGrader] 无法启动评分程序“") + program
                                    + QStringLiteral("”：") + process->startError());
            return nullptr;
        }
        return process;
    }

    // Steps 5 and 6: the form without dates. Null when the Access grader graded in process.
    std::unique_ptr<GraderProcess> startWithoutDates(bool& inProcess)
    {
        inProcess = false;
        // Only the form without dates uses the alternate folder in place of the student folder.
        const QString folder = alternate.isEmpty() ? in.KsPath : alternate;
        ctx.log().createlog(0, program + QStringLiteral("--->") + fields(folder));
        SwitchKeyboardLayout(QStringLiteral("04090409"), 0);
        // The Access plug-in is used only without an alternate folder; it grades synchronously,
        // its score is kept within full marks and added to the ledger, and returning null with
        // inProcess set tells run to stop without waiting.
        if (alternate.isEmpty() && program.toLower().contains(QStringLiteral("accessping"))) {
            inProcess = true;
            const AccessGrade grade =
                GradeWithAccessPlugin(in.KsPath, state.GraderAnsCont, state.GraderFullMarks);
            state.GraderScore = withinFullMarks(grade.score);
            state.GraderError += grade.showErr;
            ctx.ledger.RunningGotScore += state.GraderScore;
            return nullptr;
        }
        return start(fields(folder));
    }

    std::unique_ptr<GraderProcess> startWithDates()
    {
        // The form with dates always names the student folder, never the alternate one.
        const QString refDate = GraderDateText(state.RefDate).trimmed();
        const QString handIn = state.HandInDate.trimmed();
        ctx.log().createlog(0, fields(in.KsPath) + sep() + refDate + sep() + handIn);
        return start(fields(in.KsPath) + sep() + refDate + sep() + handIn);
    }

    // A score outside 0 ... the part's full marks is no score of this part: it is kept within
    // them, and the log names the grader, the question and the value received.
    float withinFullMarks(float score) const
    {
        // Negative full marks are treated as 0; for example with full marks 5 a received 7 is kept
        // as 5 and the log names the question and both values.
        const float full = std::max(0.0f, state.GraderFullMarks);
        const float kept = std::clamp(score, 0.0f, full);
        if (kept != score)
            ctx.log().createlog(
                0,
                QStringLiteral("[RunExternalGrader] 评分程序“%1”给第%2题的分数%3"
                               "超出0至满分%4，记为%5")
                    .arg(program, QString::number(questionNo), Str(score), Str(full), Str(kept)));
        return kept;
    }

    // Step 9.4: the second hang names the question in the ping log and settles the count.
    void giveUp()
    {
        Recordset* rows = state.QuestionRows.get();
        // The ping log gets a line only when a current question row, the analysis database and a
        // matching account row exist; the hang count is reset in every case.
        if (rows && !rows->eof() && ctx.analysisDb) {
            const QVariant number = rows->value(QStringLiteral("I_QuestionNo"));
            auto account = ctx.analysisDb->openRecordset(
                QStringLiteral("select * from tbl_Account where I_QuestionNo=?"), {number});
            if (!account->eof())
                ctx.log().PingLog(QStringLiteral("死机|") + account->text(QStringLiteral("I_recno"))
                                  + QStringLiteral("|") + QString::number(typeId).trimmed());
        }
        state.HangCount = 0;
    }

    void readResults()
    {
        letEventsRun(ctx);
        if (ctx.progress)
            ctx.progress->showWait();
        letEventsRun(ctx);
        // A missing score file gives score 0 and a fixed error; in both cases the grader's error
        // lines are appended, and when a score is found they follow whatever GraderError already
        // holds, such as the hang text of a restarted run.
        const GraderFiles files = TakeGraderFiles(graderFolder, in.KsPath, alternate);
        if (files.scoreFound) {
            state.GraderScore = withinFullMarks(files.score);
            ctx.ledger.RunningGotScore += state.GraderScore;
        } else {
            state.GraderScore = 0;
            state.GraderError = QStringLiteral("错误：没有生成评分文件！");
        }
        for (const QString& line : files.errorLines)
            state.GraderError += line + QStringLiteral("\r\n");
    }

    void run()
    {
        graderFolder = GraderFolder();
        if (state.HandInDate.trimmed().isEmpty())
            state.HandInDate = GraderDateText(clock().now().date());
        ctx.log().PingLog(QStringLiteral("GRADIX获得的考生交卷时间为") + state.HandInDate);
        if (!alternate.isEmpty()) {
            // The alternate folder lies in the student folder: a link there is refused.
            const ConfinedFolder student(in.KsPath);
            if (!isFolder(alternate))
                student.createFolder(alternate);
            // For example question 3 copies "outlook3.mdb" from the student folder into the
            // alternate folder as "outlook.mdb"; ConfinedFolder does the creating and copying.
            student.copyFile(in.KsPath + QStringLiteral("outlook") + QString::number(questionNo)
                                 + QStringLiteral(".mdb"),
                             alternate + QStringLiteral("\\outlook.mdb"));
        }
        std::unique_ptr<GraderProcess> process;
        // Only type 4 starts with dates; a restart after a hang always uses the form without
        // dates, whatever the type.
        if (typeId == 4) {
            process = startWithDates();
        } else {
            bool inProcess = false;
            process = startWithoutDates(inProcess);
            if (inProcess)
                return;
        }
        const int timeout = GraderTimeoutMs();
        for (;;) {
            if (!process) {
                state.GraderScore = 0;
                state.GraderError =
                    QStringLiteral("*错误：无法调用") + program + QStringLiteral("评分程序！");
                return;
            }
            const ProcessEnd end = process->wait(timeout, ctx.progress);
            // A crashed grader is treated like a finished one and its result files are read; any
            // other end that is not a hang gives score 0 and an empty error.
            if (end == ProcessEnd::Finished || end == ProcessEnd::Crashed)
                break;
            if (end != ProcessEnd::Hang) {
                state.GraderScore = 0;
                state.GraderError.clear();
                return;
            }
            state.GraderScore = 0;
            state.GraderError = hangText(state.GraderAnsCont);
            process->terminate();
            letEventsRun(ctx);
            if (ctx.progress)
                ctx.progress->hideWait();
            letEventsRun(ctx);
            // HangCount lives in the state, and this code resets it only in giveUp, so the first
            // hang restarts the grader and the second gives up.
            ++state.HangCount;
            if (state.HangCount >= 2) {
                giveUp();
                return;
            }
            bool inProcess = false;
            process = startWithoutDates(inProcess);
            if (inProcess)
                return;
        }
        readResults();
    }
};

} // namespace

int GraderTimeoutMs() { return intSetting(setting::GraderTimeoutMs, DefaultTimeoutMs); }

int PauseAfterGraderMs()
{
    return intSetting(setting::PauseAfterGraderMs, DefaultPauseAfterGraderMs, 0);
}

float RoundHalfUp(float score)
{
    const float whole = std::floor(score);
    // Halves round up: 2.5 gives 3 and 2.49 gives 2; for -1.5 the floor is -2 and the fraction
    // 0.5, giving -1.
    return score - whole >= 0.5f ? whole + 1 : whole;
}

void RunExternalGrader(GraderState& state, GradingContext& ctx, const GraderEnvironment& env,
                       const QString& program, int16_t typeId, const QString& alternateFolder,
                       int16_t questionNo)
{
    const GraderEnvironment platform = env.withDefaults();
    GraderRun run{state,           ctx,        platform, OperationInputs(ctx), program, typeId,
                  alternateFolder, questionNo, {}};
    try {
        run.run();
    } catch (const RunError& e) {
        // Any RunError thrown during the run, the Access plug-in's included, ends it with score 0
        // and the error number and text.
        state.GraderError = QStringLiteral("*错误：评分时出现错误！错误号为")
            + QString::number(e.number()) + QStringLiteral("错误内容：") + e.description();
        state.GraderScore = 0;
    }
}

PartResult RunPartGrader(GraderState& state, GradingContext& ctx, const GraderEnvironment& env,
                         const QString& convention, const QString& graderProgram, int16_t typeId,
                         const QString& typeName, int16_t questionNo, int16_t partTotal,
                         int16_t partSum, float fullMarks)
{
    const GraderEnvironment platform = env.withDefaults();
    const OperationRunInputs in = OperationInputs(ctx);
    letEventsRun(ctx);
    QString shownType = typeName;
    if (in.ExamGrade != 0 && ctx.analysisDb) {
        const QString kind = GetQuestionKindName(*ctx.analysisDb, in.ExamGrade, questionNo);
        if (!kind.isEmpty())
            shownType = kind;
    }
    if (ctx.progress) {
        ctx.progress->setMessage(
            QStringLiteral("正在处理") + shownType
            + (shownType.endsWith(u'题') ? QStringLiteral("……") : QStringLiteral("操作题……")));
    }
    letEventsRun(ctx);

    PartResult result;
    state.GraderAnsCont = convention;
    // A part sum of 0 throws out of this function before any grading, since it is outside
    // RunExternalGrader's catch.
    if (partSum == 0)
        throw RunError(err::DivisionByZero);
    // For example part total 2 of part sum 5 with full marks 10 gives 4.
    state.GraderFullMarks = float(partTotal) / float(partSum) * fullMarks;
    const bool outlook =
        state.GraderAnsCont.contains(QStringLiteral("outlook.mdb"), Qt::CaseInsensitive);
    if (!graderProgram.contains(QStringLiteral("powerpoint"), Qt::CaseInsensitive)) {
        // A convention naming outlook.mdb, in any case, is graded in the UseOutlook folder inside
        // the student folder.
        const QString alternate = outlook ? in.KsPath + QStringLiteral("UseOutlook") : QString();
        RunExternalGrader(state, ctx, platform, graderProgram, typeId, alternate, questionNo);
    } else {
        // PowerPoint graders run between two closings of the Office apps, with the wait indicator
        // hidden and a 500 ms pause before the start.
        CloseOfficeApps();
        if (ctx.progress)
            ctx.progress->hideWait();
        platform.sleep(500);
        letEventsRun(ctx);
        RunExternalGrader(state, ctx, platform, graderProgram, typeId, QString(), questionNo);
        CloseOfficeApps();
        if (ctx.progress)
            ctx.progress->showWait();
    }
    platform.sleep(PauseAfterGraderMs());
    // Rounding follows the pause, so the part's result is a whole number and the error text goes
    // out as its message.
    state.GraderScore = RoundHalfUp(state.GraderScore);
    result.score = state.GraderScore;
    result.message = state.GraderError;
    return result;
}

} // namespace nv
