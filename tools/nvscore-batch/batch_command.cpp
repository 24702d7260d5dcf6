/*
 * Implements nvscore-batch's two commands: grading one exam-system root, and merging the sheets of
 * shards. gradeRoomCommand checks its options, picks the students (narrowed by --shard, then by
 * --resume), and drives a BatchRunner inside a local event loop. Each finished row goes into the
 * sheet, and scores.json is rewritten at most once a second. After the loop it writes the sheet
 * and report and picks the exit code. mergeCommand reads each folder's scores.json, joins them
 * with mergeSheets against the root's tickets, and writes the outputs unless a ticket appears
 * twice.
 */
#include "batch_command.h"

#include "batch_runner.h"
#include "item_analysis.h"
#include "merge.h"
#include "progress.h"
#include "report_page.h"
#include "room.h"
#include "score_sheet.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace nv::batch {

namespace {

void complain(const QString& text)
{
    // Every complaint goes to stderr with the program's name in front, so it never mixes with the
    // plain per-student lines on stdout.
    std::fprintf(stderr, "nvscore-batch: %s\n", qUtf8Printable(text));
}

// The nvscore to start: the one named, else the one beside this program (installed together,
// or the build tree's app/ folder), else the one on PATH.
QString findNvscore(const QString& named)
{
    // A named program is returned as given; the caller checks that it is executable.
    if (!named.isEmpty())
        return named;
    const QDir here(QCoreApplication::applicationDirPath());
    // Beside this program first, then the build tree's app folder; the canonical path resolves the
    // "..".
    for (const QString& candidate : {here.filePath("nvscore"), here.filePath("../app/nvscore")})
        if (QFileInfo(candidate).isExecutable())
            return QFileInfo(candidate).canonicalFilePath();
    // Empty when nvscore is not on PATH, which the caller reports as a usage error.
    return QStandardPaths::findExecutable("nvscore");
}

// The program folder of the runs: the one named, else $NVSCORE_PROGRAM_DIR, else ROOT/bin when
// the root has one, else the folder of nvscore.
QString findProgramFolder(const QString& named, const QString& root, const QString& nvscore)
{
    if (!named.isEmpty())
        return QFileInfo(named).absoluteFilePath();
    const QString fromEnvironment = qEnvironmentVariable("NVSCORE_PROGRAM_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QFileInfo bin(QDir(root).filePath("bin"));
    // For a root /r that has /r/bin, the runs get /r/bin; otherwise they get the folder holding
    // nvscore.
    return bin.isDir() ? bin.absoluteFilePath() : QFileInfo(nvscore).absolutePath();
}

bool writeOutputs(const QString& out, const ScoreSheet& sheet, bool withReport)
{
    QString error;
    // The sheet is written first; if it fails, the report is not attempted, and every failure is
    // complained about before returning false.
    if (!writeSheet(out, sheet, &error)) {
        complain(error);
        return false;
    }
    // The report's item analysis is computed from the same sheet just written.
    if (withReport
        && !writeFileAtomically(
            QDir(out).filePath("report.html"),
            reportPage(sheet, analyseRoom(sheet), QStringLiteral("考场成绩报告")), &error)) {
        complain(error);
        return false;
    }
    return true;
}

void addCommonOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Grades every student of an exam-system root with nvscore and writes the room's score\n"
        "sheet (scores.csv, scores.json) and report page (report.html).\n"
        "nvscore-batch merge DIR... joins the sheets of shards graded apart into one."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(
        {"out", "Folder of the sheet and the report (default: the current folder).", "DIR"});
}

// Reads the arguments; answers --help, --version and a bad option with the exit code to end with.
std::optional<int> parseArguments(QCommandLineParser& parser, const QStringList& args)
{
    QStringList all = args;
    // QCommandLineParser treats the first element as the program's name, so the real arguments
    // have to follow it.
    all.prepend(QCoreApplication::applicationFilePath());
    if (!parser.parse(all)) {
        complain(parser.errorText());
        // A returned value ends the command with that code; nullopt means go on.
        return ExitUsage;
    }
    if (parser.isSet("help")) {
        std::printf("%s", qUtf8Printable(parser.helpText()));
        return ExitAllGraded;
    }
    if (parser.isSet("version")) {
        std::printf("nvscore-batch %s\n", qUtf8Printable(QCoreApplication::applicationVersion()));
        return ExitAllGraded;
    }
    return std::nullopt;
}

} // namespace

int gradeRoomCommand(const QStringList& args,
                     const std::function<void(std::function<void()>)>& interruptHook)
{
    QCommandLineParser parser;
    addCommonOptions(parser);
    parser.addPositionalArgument("ROOT",
                                 "The exam-system root: ticket folders with analysis.mdb "
                                 "beside the student folders TICKET.bak.");
    parser.addOption(
        {"jobs", "How many students are graded at once (default: the number of cores).", "N"});
    parser.addOption(
        {"resume", "Keep the students the sheet in the output folder already has graded."});
    parser.addOption(
        {"shard", "Grade only share I of N (0 <= I < N), chosen by a hash of the ticket.", "I/N"});
    parser.addOption({"nvscore",
                      "The nvscore program (default: the one beside this program, else on PATH).",
                      "PATH"});
    parser.addOption(
        {"program-dir",
         "The program folder of the runs (default: $NVSCORE_PROGRAM_DIR, else ROOT/bin).", "DIR"});
    parser.addOption(
        {"timeout", "Seconds one student's run may last before it is stopped (default 600).", "S"});
    if (const std::optional<int> answered = parseArguments(parser, args))
        return *answered;
    if (parser.positionalArguments().size() != 1) {
        complain(QStringLiteral("name one exam-system root (see --help)"));
        return ExitUsage;
    }
    // Made absolute so messages name the full path, as in "/nonexistent-room: not a folder".
    const QString root = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();
    if (!QFileInfo(root).isDir()) {
        complain(QStringLiteral("%1: not a folder").arg(root));
        return ExitFiles;
    }
    // Defaults to the number of cores; "abc", "0" or "300" are rejected.
    int jobs = QThread::idealThreadCount();
    if (parser.isSet("jobs")) {
        bool ok = false;
        jobs = parser.value("jobs").toInt(&ok);
        if (!ok || jobs < 1 || jobs > 256) {
            complain(
                QStringLiteral("--jobs %1: not a number from 1 to 256").arg(parser.value("jobs")));
            return ExitUsage;
        }
    }
    // The limit is given in seconds and kept in milliseconds for the runner: 600 s becomes 600000
    // ms.
    int timeoutSeconds = 600;
    if (parser.isSet("timeout")) {
        bool ok = false;
        timeoutSeconds = parser.value("timeout").toInt(&ok);
        if (!ok || timeoutSeconds < 1) {
            complain(QStringLiteral("--timeout %1: not a positive number of seconds")
                         .arg(parser.value("timeout")));
            return ExitUsage;
        }
    }
    // A count of 0 means no shard; parseShard fills index and count only for a valid I/N.
    ShardInfo shard;
    if (parser.isSet("shard") && !parseShard(parser.value("shard"), &shard.index, &shard.count)) {
        complain(QStringLiteral("--shard %1: not of the form I/N with 0 <= I < N")
                     .arg(parser.value("shard")));
        return ExitUsage;
    }
    const QString nvscore = findNvscore(parser.value("nvscore"));
    if (nvscore.isEmpty() || !QFileInfo(nvscore).isExecutable()) {
        complain(QStringLiteral("no nvscore program found (name it with --nvscore)"));
        return ExitUsage;
    }
    // The output folder defaults to the current folder and is created with its parents if needed.
    const QString out = QFileInfo(parser.isSet("out") ? parser.value("out") : QDir::currentPath())
                            .absoluteFilePath();
    if (!QDir().mkpath(out)) {
        complain(QStringLiteral("%1: the output folder could not be made").arg(out));
        return ExitFiles;
    }

    QList<Student> students = findStudents(root);
    // Only this share's students are kept, and their tickets are kept in the shard, so a merge can
    // name a ticket whose row is missing.
    if (shard.count > 0) {
        QList<Student> mine;
        for (const Student& s : students)
            if (shardOf(s.ticket, shard.count) == shard.index) {
                mine.append(s);
                shard.tickets << s.ticket;
            }
        students = mine;
    }
    ScoreSheet sheet;
    const QString sheetPath = QDir(out).filePath("scores.json");
    // With --resume, an existing but unreadable sheet stops the run. Students with no row, or with
    // a failed row, are graded again; graded rows are kept.
    if (parser.isSet("resume") && QFileInfo::exists(sheetPath)) {
        QString error;
        auto previous = readSheet(sheetPath, &error);
        if (!previous) {
            complain(error);
            return ExitFiles;
        }
        sheet = *previous;
        QList<Student> left;
        for (const Student& s : students) {
            const StudentScore* row = sheet.find(s.ticket);
            if (!row || !row->graded)
                left.append(s);
        }
        students = left;
    }
    // The shard is set after any earlier sheet is loaded, so the sheet carries this run's shard.
    sheet.shard = shard;

    // Inside the output folder; QTemporaryDir deletes it when this function returns.
    QTemporaryDir work(QDir(out).filePath(".nvscore-batch-XXXXXX"));
    if (!work.isValid()) {
        complain(
            QStringLiteral("%1: no work folder could be made (%2)").arg(out, work.errorString()));
        return ExitFiles;
    }
    RunnerSettings settings;
    settings.nvscore = nvscore;
    settings.programFolder = findProgramFolder(parser.value("program-dir"), root, nvscore);
    settings.workFolder = work.path();
    settings.jobs = jobs;
    settings.timeoutMs = timeoutSeconds * 1000;

    // On a terminal, progress goes to stderr; otherwise it goes to stdout as one plain line per
    // student.
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    Progress progress(int(students.size()), terminal, terminal ? stderr : stdout);
    bool writeFailed = false;
    QElapsedTimer sinceWrite;
    sinceWrite.start();
    int failed = 0;
    // The row callback keeps the sheet, the failure count and the progress, and rewrites
    // scores.json when a second has passed since the last write.
    BatchRunner runner(
        settings, students,
        [&](const StudentScore& row) {
            sheet.put(row);
            if (!row.graded)
                ++failed;
            progress.finished(row);
            // The sheet on disk follows the batch at most a second behind.
            if (sinceWrite.elapsed() >= 1000) {
                QString error;
                // Only the first failed periodic write is reported, but it still makes the command
                // end with the files error code.
                if (!writeSheet(out, sheet, &error) && !writeFailed) {
                    complain(error);
                    writeFailed = true;
                }
                sinceWrite.restart();
            }
        },
        [&](const QString& ticket) { progress.started(ticket); });
    // Ctrl-C reaches the runner through this hook, which is cleared after the loop ends.
    interruptHook([&runner] { runner.interrupt(); });
    QEventLoop loop;
    // The loop runs until the runner signals finished, whether the batch completed or was
    // interrupted.
    QObject::connect(&runner, &BatchRunner::finished, &loop, &QEventLoop::quit);
    runner.start();
    loop.exec();
    interruptHook({});
    progress.end(runner.interrupted());
    // The sheet is written even after an interrupt, so Ctrl-C leaves a whole sheet for --resume. A
    // write failure outranks an interrupt, which outranks failed students.
    if (!writeOutputs(out, sheet, true) || writeFailed)
        return ExitFiles;
    if (runner.interrupted())
        return ExitInterrupted;
    return failed > 0 ? ExitSomeFailed : ExitAllGraded;
}

int mergeCommand(const QStringList& args)
{
    QCommandLineParser parser;
    addCommonOptions(parser);
    // The word "merge" is the first positional argument, so mid(1) leaves only the folders.
    parser.addPositionalArgument("merge", "Join the sheets of shards.");
    parser.addPositionalArgument("DIR...", "The output folders of the shards.");
    parser.addOption(
        {"root", "The centre's exam-system root: its tickets missing from every sheet are named.",
         "ROOT"});
    if (const std::optional<int> answered = parseArguments(parser, args))
        return *answered;
    const QStringList folders = parser.positionalArguments().mid(1);
    if (folders.isEmpty()) {
        complain(QStringLiteral("merge: name the shards' output folders (see --help)"));
        return ExitUsage;
    }
    QList<NamedSheet> sheets;
    // The first folder whose sheet cannot be read stops the merge before anything is written.
    for (const QString& folder : folders) {
        QString error;
        auto sheet = readSheet(QDir(folder).filePath("scores.json"), &error);
        if (!sheet) {
            complain(error);
            return ExitFiles;
        }
        sheets.append({folder, *sheet});
    }
    QStringList roomTickets;
    // Without --root, missing items can only come from the sheets' own shard information.
    if (parser.isSet("root")) {
        if (!QFileInfo(parser.value("root")).isDir()) {
            complain(QStringLiteral("--root %1: not a folder").arg(parser.value("root")));
            return ExitUsage;
        }
        for (const Student& s : findStudents(parser.value("root")))
            roomTickets << s.ticket;
    }
    const MergeResult merged = mergeSheets(sheets, roomTickets);
    // Any ticket in two sheets refuses the whole merge, and nothing is written.
    if (!merged.duplicates.isEmpty()) {
        for (const QString& d : merged.duplicates)
            complain(QStringLiteral("ticket in two sheets, %1").arg(d));
        complain(QStringLiteral("merge refused: nothing written"));
        return ExitSomeFailed;
    }
    const QString out = QFileInfo(parser.isSet("out") ? parser.value("out") : QDir::currentPath())
                            .absoluteFilePath();
    if (!QDir().mkpath(out) || !writeOutputs(out, merged.sheet, true))
        return ExitFiles;
    int failed = 0;
    for (const StudentScore& s : merged.sheet.students)
        failed += s.graded ? 0 : 1;
    std::printf("merged %lld students of %lld sheets (%d failed) into %s\n",
                static_cast<long long>(merged.sheet.students.size()),
                static_cast<long long>(sheets.size()), failed, qUtf8Printable(out));
    // Missing tickets or shards are reported after the outputs are written, and the command ends
    // with a code of its own.
    if (!merged.missing.isEmpty()) {
        complain(QStringLiteral("missing: %1").arg(merged.missing.join(QStringLiteral(", "))));
        return ExitMissing;
    }
    return ExitAllGraded;
}

} // namespace nv::batch
