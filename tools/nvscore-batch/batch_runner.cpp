/*
 * Grades a list of students by running nvscore for each, with up to settings_.jobs runs at once;
 * each run lives in a Slot holding its process, its time-limit timer and its job number. start
 * hands out the job numbers and calls launchNext, which takes the next student, makes or reuses
 * that job's program folder copy and starts the process in its own group. The finished and
 * errorOccurred handlers lead to runEnded, which reports the student's row, frees the job and
 * launches the next. When nothing runs and no student is left (or an interrupt came), the copies'
 * logs are appended to the real program folder and finished is emitted.
 */
#include "batch_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace nv::batch {

namespace {

// These names are skipped when a program folder is copied (compared case-insensitively), so each
// copy holds only what its runs write; collectLogs later appends them back by these exact names.
const QStringList programLogs{"rubrixlog.dat", "sReturn.Log", "tping.log"};

// Copies the folder tree (files keep their permissions); links are copied as links. False on the
// first failure.
bool copyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    // Hidden and System keep dot-files and special entries in the copy; NoDotAndDotDot keeps the
    // walk from entering the folder itself or its parent.
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden
                                                           | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = QDir(to).filePath(entry.fileName());
        // Checked before isDir because QFileInfo follows links, so a link to a folder would
        // otherwise be copied as a whole tree.
        if (entry.isSymLink()) {
            if (!QFile::link(entry.symLinkTarget(), target))
                return false;
        } else if (entry.isDir()) {
            if (!copyTree(entry.filePath(), target))
                return false;
        } else if (!programLogs.contains(entry.fileName(), Qt::CaseInsensitive)
                   && !QFile::copy(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

} // namespace

// One running student: what is needed to read its result and log and to stop its process group.
struct BatchRunner::Slot {
    Student student;
    int job = 0;
    QString resultPath;
    QString logPath;
    // Size of the student's NVScore.log before the run (0 when it does not exist), so only what
    // this run appends is read.
    qint64 logOffset = 0;
    std::unique_ptr<QProcess> process;
    std::unique_ptr<QTimer> timer;
    pid_t group = 0; // the run's process group (its process id); 0 before it started
    bool timedOut = false;
    bool stopped = false; // ended by a second interrupt: no row

    // Ends the run's whole group. Never with 0: that would be the batch's own group.
    void killGroup() const
    {
        if (group > 0)
            ::kill(-group, SIGKILL);
    }
};

BatchRunner::BatchRunner(RunnerSettings settings, QList<Student> students, RowSink done,
                         StartSink started)
    : settings_(std::move(settings)), students_(std::move(students)), done_(std::move(done)),
      started_(std::move(started))
{}

// Logs are collected first; then each run still going is killed with its group and waited for up
// to five seconds.
BatchRunner::~BatchRunner()
{
    collectLogs();
    for (auto& slot : running_) {
        if (slot->process->state() != QProcess::NotRunning) {
            slot->killGroup();
            slot->process->waitForFinished(5000);
        }
    }
}

// Five comma-separated fields, e.g. "0,/room/s1,/room/paper,A01,1" with four commas; a comma
// inside any of the three values raises the count, which launchNext checks.
QString BatchRunner::fieldText(const Student& student)
{
    return QStringLiteral("0,%1,%2,%3,1")
        .arg(student.studentFolder, student.paperFolder, student.ticket);
}

QString BatchRunner::jobProgramFolder(int k)
{
    // Grows the list with empty entries up to k, e.g. k = 2 on an empty list gives three; an empty
    // entry means no copy is made yet.
    while (jobFolders_.size() <= k)
        jobFolders_.append(QString());
    if (!jobFolders_[k].isEmpty())
        return jobFolders_[k];
    const QFileInfo real(settings_.programFolder);
    // The copy goes to workFolder/jobK/<program folder name>, and the links are placed beside it
    // in jobK, so the copy's parent looks like the exam root.
    const QDir job(QDir(settings_.workFolder).filePath(QStringLiteral("job%1").arg(k)));
    const QString copy = job.filePath(real.fileName());
    if (!copyTree(real.absoluteFilePath(), copy))
        return {};
    // What the program finds in its folder's parent.
    const QDir root = real.absoluteDir();
    for (const QFileInfo& entry :
         root.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        // Lowered so that MediaFile, Data and so on match in any case.
        const QString name = entry.fileName().toLower();
        if ((name == "sysdata" || name == "data" || name == "mediafile")
            && !QFile::link(entry.absoluteFilePath(), job.filePath(entry.fileName())))
            return {};
    }
    // Cached only once the copy and every link succeeded; a failure leaves the entry empty.
    jobFolders_[k] = copy;
    return copy;
}

void BatchRunner::collectLogs()
{
    for (const QString& copy : jobFolders_) {
        if (copy.isEmpty())
            continue;
        for (const QString& name : programLogs) {
            QFile written(QDir(copy).filePath(name));
            if (!written.exists() || !written.open(QIODevice::ReadOnly))
                continue;
            QFile log(QDir(settings_.programFolder).filePath(name));
            if (log.open(QIODevice::WriteOnly | QIODevice::Append))
                log.write(written.readAll());
        }
    }
    // Cleared so that a later call, such as the destructor's after finished, appends nothing a
    // second time.
    jobFolders_.clear();
}

void BatchRunner::start()
{
    // Pushed in descending order so takeLast hands out job 0 first; e.g. jobs = 3 gives [2, 1, 0].
    // A jobs value below 1 counts as 1.
    for (int k = std::max(1, settings_.jobs) - 1; k >= 0; --k)
        freeJobs_.append(k);
    for (int i = 0; i < std::max(1, settings_.jobs); ++i)
        launchNext();
    // No student could be started (none given, or all rejected): finished is emitted from the
    // event loop, after start has returned.
    if (running_.empty())
        QTimer::singleShot(0, this, &BatchRunner::finished);
}

void BatchRunner::interrupt()
{
    ++interrupts_;
    if (interrupts_ < 2)
        return;
    // Second and later calls: stopped slots give no row in runEnded.
    for (auto& slot : running_) {
        slot->stopped = true;
        slot->killGroup();
    }
}

void BatchRunner::launchNext()
{
    // nvscore takes its fields as one comma-separated text: a folder whose path holds a comma
    // cannot be named in it.
    while (!interrupted() && next_ < students_.size()
           && fieldText(students_[next_]).count(QLatin1Char(',')) != 4) {
        // A rejected student gets a row with only the ticket and reason, and uses no job.
        StudentScore row;
        row.ticket = students_[next_++].ticket;
        row.reason = QStringLiteral(
            "the folder path holds a comma, which nvscore's field text cannot carry");
        done_(row);
    }
    if (interrupted() || next_ >= students_.size())
        return;
    auto slot = std::make_unique<Slot>();
    slot->student = students_[next_++];
    // A free job exists here: start calls this once per job, runEnded frees a job before calling,
    // and a failed copy returns its job before retrying.
    slot->job = freeJobs_.takeLast();
    const QString programFolder = jobProgramFolder(slot->job);
    if (programFolder.isEmpty()) {
        StudentScore row;
        row.ticket = slot->student.ticket;
        row.reason = QStringLiteral("the program folder %1 could not be copied into %2")
                         .arg(QDir::toNativeSeparators(settings_.programFolder),
                              QDir::toNativeSeparators(settings_.workFolder));
        freeJobs_.append(slot->job);
        done_(row);
        // The next student is tried with the same job; if copying keeps failing, each remaining
        // student gets a failure row.
        return launchNext();
    }
    slot->resultPath = QDir(settings_.workFolder).filePath(slot->student.ticket + ".json");
    // A result file left from an earlier run must not be read as this run's.
    QFile::remove(slot->resultPath);
    slot->logPath = QDir(slot->student.studentFolder).filePath("NVScore.log");
    slot->logOffset = QFileInfo(slot->logPath).size();

    slot->process = std::make_unique<QProcess>();
    QProcess* process = slot->process.get();
    QProcessEnvironment env = settings_.environment;
    env.insert("NVSCORE_PROGRAM_DIR", programFolder);
    process->setProcessEnvironment(env);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setStandardInputFile(QProcess::nullDevice());
    // Its own process group: a Ctrl-C on the terminal reaches the batch only, and a stop ends
    // the run together with the grader programs it started.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    process->setProgram(settings_.nvscore);
    process->setArguments({"--result-json=" + slot->resultPath, fieldText(slot->student)});

    slot->timer = std::make_unique<QTimer>();
    slot->timer->setSingleShot(true);
    // The slot stays owned by running_ until runEnded, so the handlers can use the raw pointer.
    Slot* raw = slot.get();
    connect(slot->timer.get(), &QTimer::timeout, this, [raw] {
        raw->timedOut = true;
        raw->killGroup();
    });
    connect(process, &QProcess::finished, this, [this, raw](int code, QProcess::ExitStatus status) {
        // Stopped first so that a late timeout does not act on a slot being removed.
        raw->timer->stop();
        // Whatever the run left behind in its group goes with it.
        raw->killGroup();
        runEnded(raw, {true, status == QProcess::CrashExit, raw->timedOut, code, {}});
    });
    connect(process, &QProcess::errorOccurred, this, [this, raw](QProcess::ProcessError error) {
        // Only a failed start ends the slot here; after a crash, QProcess still emits finished,
        // which ends it.
        if (error == QProcess::FailedToStart)
            runEnded(raw, {false, false, false, -1, raw->process->errorString()});
    });
    // Stored before start, so runEnded can find the slot whenever errorOccurred or finished
    // arrives.
    running_.push_back(std::move(slot));
    if (started_)
        started_(raw->student.ticket);
    process->start();
    // The group and the time limit are set only for a process that really started; a failed start
    // leaves group 0.
    if (process->state() != QProcess::NotRunning) {
        raw->group = pid_t(process->processId());
        raw->timer->start(settings_.timeoutMs);
    }
}

void BatchRunner::runEnded(Slot* slot, RunEnd end)
{
    auto it = std::find_if(running_.begin(), running_.end(),
                           [slot](const auto& s) { return s.get() == slot; });
    // Not found: the slot has already ended, so nothing is reported twice.
    if (it == running_.end())
        return;
    std::unique_ptr<Slot> owned = std::move(*it);
    running_.erase(it);
    freeJobs_.append(owned->job);
    if (!owned->stopped) {
        QByteArray json;
        QFile result(owned->resultPath);
        // At most 64 MiB is read; a missing result file leaves json empty for studentResult to
        // judge.
        if (result.open(QIODevice::ReadOnly))
            json = result.read(64 * 1024 * 1024);
        result.close();
        QFile::remove(owned->resultPath);
        done_(studentResult(owned->student.ticket, end, json,
                            logAddition(owned->logPath, owned->logOffset)));
    }
    // The process object is in the middle of its own signal: delete it later.
    owned->process.release()->deleteLater();
    // The freed job is used before checking for the end, so finished comes only when no new run
    // was started.
    launchNext();
    if (running_.empty() && (interrupted() || next_ >= students_.size())) {
        collectLogs();
        emit finished();
    }
}

} // namespace nv::batch
