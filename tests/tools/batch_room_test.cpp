// nvscore-batch on rooms made from the sample exam by scripts/make-room.py: the sheet against
// single nvscore runs, a broken grading database, Ctrl-C and --resume, shards and their merge.
#include "e2e/grading_sample.h"
#include "score_sheet.h"
#include "student_result.h"
#include "support/program_run.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace nv::batch {
namespace {

using nv::test::ProgramRun;
using nv::test::runProgram;

// The batch program built beside the tests; NVSCORE_TOOLS_DIR is a build-time path.
const QString batchProgram = QStringLiteral(NVSCORE_TOOLS_DIR "/nvscore-batch");

// Each test gets its own temporary folder in dir_ for rooms and output folders, removed when the
// test's fixture is destroyed; the sample exam is shared by the whole suite.
class BatchRoom : public ::testing::Test {
protected:
    // One SampleExam serves every test of the suite and is deleted after the last; its root is the
    // source that make-room.py copies from.
    static void SetUpTestSuite() { sample_ = new nv::test::SampleExam; }
    static void TearDownTestSuite()
    {
        delete sample_;
        sample_ = nullptr;
    }

    // A room of count students under the test's folder (the same seed gives the same room).
    QString makeRoom(const QString& name, int count)
    {
        const QString root = dir_.filePath(name);
        // The room script is run with no shell and with a two-minute time-out, taking the sample
        // root, the new room's folder and the student count.
        const ProgramRun made = runProgram("/usr/bin/python3",
                                           {NVSCORE_SOURCE_DIR "/scripts/make-room.py",
                                            sample_->root, root, QString::number(count)},
                                           test::ProgramOptions::within(120000));
        EXPECT_EQ(made.exitCode, 0) << made.errText().toStdString();
        // The script is expected to print one line per student it made, so 200 students give 200
        // newlines.
        EXPECT_EQ(made.outText().count('\n'), count);
        return root;
    }

    // The --nvscore option is appended to every call so the batch grades with the nvscore under
    // test rather than one found on PATH.
    ProgramRun batch(QStringList args, int timeoutMs = 300000)
    {
        args << "--nvscore" << NVSCORE_BIN;
        return runProgram(batchProgram, args, test::ProgramOptions::within(timeoutMs));
    }

    static ScoreSheet sheetIn(const QString& folder)
    {
        QString error;
        // On an unreadable sheet the failure is recorded and an empty sheet is returned, so the
        // caller's next size check fails instead of the test crashing.
        auto sheet = readSheet(QDir(folder).filePath("scores.json"), &error);
        EXPECT_TRUE(sheet) << error.toStdString();
        return sheet.value_or(ScoreSheet{});
    }

    static QString ticket(int i)
    {
        // The index is padded to four digits: ticket(57) gives "4112999999030057" and ticket(2)
        // gives "4112999999030002".
        return QStringLiteral("411299999903%1").arg(i, 4, 10, QLatin1Char('0'));
    }

    static nv::test::SampleExam* sample_;
    QTemporaryDir dir_;
};

nv::test::SampleExam* BatchRoom::sample_ = nullptr;

void breakDatabase(const QString& root, const QString& ticket)
{
    // The student's database file is cut to zero length and filled with plain text, so nvscore
    // fails on it. The ASSERT returns only from this helper.
    QFile db(root + "/" + ticket + "/analysis.mdb");
    ASSERT_TRUE(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
    db.write("this is not a database\n");
}

// Rows are compared through a one-row sheet's JSON, so every field sheetJson writes takes part in
// the comparison.
QByteArray rowJson(const StudentScore& row)
{
    ScoreSheet one;
    one.put(row);
    return sheetJson(one);
}

// Each student graded alone, as the exam client runs nvscore. A run spends much of its time
// waiting, so one run per copy of the room goes at a time: runs sharing an exam root (its program
// folder) at once would mix up their grader programs' results. A reason naming a copy's folders is
// given with the first copy's.
QMap<QString, StudentScore> gradeAlone(const QStringList& roots, const QStringList& tickets)
{
    QMap<QString, StudentScore> rows;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // One run per copy at a time: with four copies, 200 tickets are graded in 50 rounds of up to
    // four processes.
    const qsizetype lanes = roots.size();
    for (qsizetype from = 0; from < tickets.size(); from += lanes) {
        struct Run {
            QString ticket, ks, json;
            qint64 logSize = 0;
            std::unique_ptr<QProcess> process{};
        };
        std::vector<Run> runs;
        for (const QString& t : tickets.mid(from, lanes)) {
            const QString root = roots[qsizetype(runs.size())];
            // The student folder is ROOT/TICKET.bak, and the single run's result JSON is written
            // beside it in the same copy.
            Run run{t, root + "/" + t + ".bak", root + "/" + t + ".single.json"};
            // The environment is set again before each process, so each run gets its own copy's
            // bin folder as NVSCORE_PROGRAM_DIR.
            env.insert("NVSCORE_PROGRAM_DIR", root + "/bin");
            // Taken before the run starts; this size and the log's path are handed to logAddition
            // when the row is built.
            run.logSize = QFileInfo(run.ks + "/NVScore.log").size();
            run.process = std::make_unique<QProcess>();
            run.process->setProcessEnvironment(env);
            run.process->setStandardOutputFile(QProcess::nullDevice());
            run.process->setStandardErrorFile(QProcess::nullDevice());
            run.process->start(NVSCORE_BIN,
                               {"--result-json=" + run.json,
                                QStringLiteral("0,%1,%2/%3,%3,1").arg(run.ks, root, t)});
            runs.push_back(std::move(run));
        }
        for (Run& run : runs) {
            // Waits at most 120 s. A run not ended by then is reported with the crash flag set,
            // while the flag studentResult reads as a time-out stays false.
            const bool ended = run.process->waitForFinished(120000);
            QFile file(run.json);
            // A missing result file gives empty bytes, which studentResult turns into a failed
            // row.
            const QByteArray result =
                file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            rows.insert(run.ticket,
                        studentResult(run.ticket,
                                      {true,
                                       !ended || run.process->exitStatus() == QProcess::CrashExit,
                                       false,
                                       run.process->exitCode(),
                                       {}},
                                      result, logAddition(run.ks + "/NVScore.log", run.logSize)));
        }
    }
    // Rows are keyed by ticket, so the caller can look each student up in ticket order.
    return rows;
}

TEST_F(BatchRoom, EveryRowEqualsASingleRunAndABrokenDatabaseFailsWithItsReason)
{
    // The room is graded by the batch with two jobs; the four twins are graded one student per run
    // for comparison.
    const int count = 200;
    const QString room = makeRoom("room", count);
    QStringList twins; // the same room again, for grading the students one by one
    for (int k = 0; k < 4; ++k)
        twins << makeRoom(QStringLiteral("twin%1").arg(k), count);
    const QString broken = ticket(57);
    // The same ticket is broken in the room and in every twin, so the batch and the single runs
    // both see the same failure.
    breakDatabase(room, broken);
    for (const QString& twin : twins)
        breakDatabase(twin, broken);

    const QString out = dir_.filePath("out");
    const ProgramRun run = batch({room, "--jobs", "2", "--out", out});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1) << run.errText().toStdString(); // one student failed
    // Not a terminal: one plain line per student, then the summary.
    EXPECT_EQ(run.outText().count('\n'), count + 1);
    EXPECT_TRUE(run.outText().endsWith("done: 199 of 200 graded, 1 failed\n"))
        << run.outText().right(200).toStdString();

    const ScoreSheet sheet = sheetIn(out);
    ASSERT_EQ(sheet.students.size(), count);
    QStringList tickets;
    for (int i = 1; i <= count; ++i)
        tickets << ticket(i);
    // Tickets are dealt to the twins in turn: ticket(57) sits at index 56, and 56 mod 4 is 0, so
    // it is graded in twins[0].
    const QMap<QString, StudentScore> alone = gradeAlone(twins, tickets);
    QStringList distinctTotals;
    for (const QString& t : tickets) {
        SCOPED_TRACE(t.toStdString());
        const StudentScore* row = sheet.find(t);
        ASSERT_TRUE(row);
        StudentScore single = alone.value(t);
        single.reason.replace(twins[0], room); // a reason may name the student's folders
        // The whole row must match, including the failure reason and per-question scores, not just
        // the total.
        EXPECT_EQ(rowJson(*row).toStdString(), rowJson(single).toStdString());
        if (t == broken) {
            EXPECT_FALSE(row->graded);
            EXPECT_FALSE(row->reason.isEmpty());
        } else {
            EXPECT_TRUE(row->graded) << row->reason.toStdString();
            // The sample exam's graded rows are expected to carry 24 questions each.
            EXPECT_EQ(row->questions.size(), 24);
            distinctTotals << QString::number(row->total);
        }
    }
    distinctTotals.removeDuplicates();
    // More than 20 different totals among 199 graded students shows the rows are not all copies of
    // one result.
    EXPECT_GT(distinctTotals.size(), 20); // the answers vary across the room

    // The spreadsheet holds the same rows; the report names the failed student with the reason.
    QFile csv(out + "/scores.csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString csvText = QString::fromUtf8(csv.readAll());
    // One header line plus 200 rows, each ending in CRLF, gives 201.
    EXPECT_EQ(csvText.count("\r\n"), count + 1);
    EXPECT_TRUE(csvText.contains("\r\n" + broken + ",failed,")) << csvText.left(500).toStdString();
    QFile report(out + "/report.html");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(page.contains("考生 200 人，评分成功 199 人，评分失败 1 人"));
    EXPECT_TRUE(page.contains(broken));
    EXPECT_TRUE(page.contains(sheet.find(broken)->reason.toHtmlEscaped()));
    // The batch's work folder is made inside the output folder with the .nvscore-batch- prefix; it
    // must have been removed by the end of the run.
    EXPECT_FALSE(QDir(out)
                     .entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot)
                     .join(" ")
                     .contains(".nvscore-batch-")); // the work folder is gone
}

TEST_F(BatchRoom, CtrlCLeavesAWholeSheetAndResumeGradesTheRest)
{
    // With one job and a broken database at ticket(2), some rows are finished when the interrupt
    // arrives.
    const int count = 16;
    const QString room = makeRoom("room", count);
    breakDatabase(room, ticket(2));
    const QString out = dir_.filePath("out");

    QProcess process;
    process.setProgram(batchProgram);
    process.setArguments({room, "--jobs", "1", "--out", out, "--nvscore", NVSCORE_BIN});
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    QByteArray seen;
    // Stdout is read until three student lines have arrived, or until nothing arrives for 60 s.
    while (seen.count('\n') < 3 && process.waitForReadyRead(60000))
        seen += process.readAllStandardOutput();
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    seen += process.readAllStandardOutput();
    EXPECT_EQ(process.exitCode(), 130) << seen.toStdString();
    EXPECT_TRUE(seen.contains("interrupted: ")) << seen.toStdString();

    const ScoreSheet partial = sheetIn(out);
    const int done = int(partial.students.size());
    // At least the three students already reported are in the sheet, and fewer than all of them.
    EXPECT_GE(done, 3);
    EXPECT_LT(done, count);
    EXPECT_FALSE(partial.find(ticket(2))->graded);

    // The broken student is mended: --resume grades it and the students not yet done, only those.
    QFile::remove(room + "/" + ticket(2) + "/analysis.mdb");
    ASSERT_TRUE(QFile::copy(sample_->root + "/4112999999010001/analysis.mdb",
                            room + "/" + ticket(2) + "/analysis.mdb"));
    const ProgramRun resumed = batch({room, "--jobs", "2", "--out", out, "--resume"});
    EXPECT_EQ(resumed.exitCode, 0) << resumed.errText().toStdString();
    // Lines expected: the count - done students never graded, plus the one failed student graded
    // again, plus the summary line.
    EXPECT_EQ(resumed.outText().count('\n'), count - done + 1 + 1)
        << resumed.outText().toStdString();
    EXPECT_TRUE(resumed.outText().contains(ticket(2) + " graded"));
    const ScoreSheet whole = sheetIn(out);
    ASSERT_EQ(whole.students.size(), count);
    for (const StudentScore& row : whole.students)
        EXPECT_TRUE(row.graded) << row.ticket.toStdString();
    for (const StudentScore& row : partial.students)
        if (row.graded) {
            // A row graded before the interrupt is kept by --resume exactly as it was.
            EXPECT_EQ(rowJson(row), rowJson(*whole.find(row.ticket)));
        }
}

TEST_F(BatchRoom, ShardsMergeIntoTheOneMachineSheet)
{
    const QString room = makeRoom("room", 12);
    // The whole room is graded on one machine first, as the reference for the merged shards.
    const ProgramRun whole = batch({room, "--jobs", "2", "--out", dir_.filePath("whole")});
    ASSERT_EQ(whole.exitCode, 0) << whole.errText().toStdString();
    QStringList shards;
    int graded = 0;
    for (int i = 0; i < 3; ++i) {
        shards << dir_.filePath(QStringLiteral("shard%1").arg(i));
        const ProgramRun part =
            batch({room, "--shard", QStringLiteral("%1/3").arg(i), "--out", shards.last()});
        ASSERT_EQ(part.exitCode, 0) << part.errText().toStdString();
        // The three shards together must hold all 12 students, with none graded twice.
        graded += int(sheetIn(shards.last()).students.size());
    }
    EXPECT_EQ(graded, 12);

    const QString merged = dir_.filePath("merged");
    const ProgramRun merge = runProgram(
        batchProgram, QStringList{"merge"} + shards + QStringList{"--out", merged, "--root", room});
    EXPECT_EQ(merge.exitCode, 0) << merge.errText().toStdString();
    EXPECT_EQ(sheetJson(sheetIn(merged)), sheetJson(sheetIn(dir_.filePath("whole"))));
    QFile page(merged + "/report.html");
    EXPECT_TRUE(page.open(QIODevice::ReadOnly));
    QFile wholePage(dir_.filePath("whole") + "/report.html");
    EXPECT_TRUE(wholePage.open(QIODevice::ReadOnly));
    // The report's item analysis covers every student, so the merged page must match the whole
    // room's byte for byte.
    EXPECT_EQ(page.readAll(), wholePage.readAll()); // the item analysis over the whole centre

    // A shard given twice is refused; a shard left out is named, with its tickets.
    const QString again = dir_.filePath("again");
    const ProgramRun twice =
        runProgram(batchProgram, {"merge", shards[0], shards[1], shards[0], "--out", again});
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_TRUE(twice.errText().contains("ticket in two sheets")) << twice.errText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(again + "/scores.json"));
    const ProgramRun partial =
        runProgram(batchProgram, {"merge", shards[0], shards[1], "--out", again, "--root", room});
    EXPECT_EQ(partial.exitCode, 2);
    EXPECT_TRUE(partial.errText().contains("shard 2/3")) << partial.errText().toStdString();
    for (const StudentScore& row : sheetIn(shards[2]).students)
        EXPECT_TRUE(partial.errText().contains(row.ticket));
}

TEST_F(BatchRoom, BadCommandLinesNameWhatIsWrong)
{
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    // The codes these cases expect are 64 for a bad command line and 3 for a missing folder or
    // sheet.
    const Case cases[] = {
        {{}, 64, "name one exam-system root"},
        {{"/nonexistent-room"}, 3, "/nonexistent-room: not a folder"},
        {{"/tmp", "--jobs", "0"}, 64, "--jobs 0: not a number from 1 to 256"},
        {{"/tmp", "--shard", "3/3"}, 64, "--shard 3/3: not of the form I/N"},
        {{"merge"}, 64, "merge: name the shards' output folders"},
        {{"merge", "/nonexistent-shard"}, 3, "/nonexistent-shard/scores.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Each case runs with no output folder or nvscore, so it must fail during argument checks.
        const ProgramRun run = runProgram(batchProgram, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.errText().contains(c.message)) << run.errText().toStdString();
    }
    // --help ends with code 0 and prints the option list on stdout.
    const ProgramRun help = runProgram(batchProgram, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.outText().contains("--resume"));
    EXPECT_TRUE(help.outText().contains("--shard"));
}

} // namespace
} // namespace nv::batch
