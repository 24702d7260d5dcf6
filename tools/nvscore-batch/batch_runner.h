// Grades students with nvscore, each as its own process (in its own process group), a number of
// them at once. Each run is silent and in hand-in mode, writes its result file into the work
// folder, and is stopped with its whole group when it outlasts the time limit. One student's
// failure is that student's row; the batch goes on.
//
// The grader programs leave their results (score.dat, err.dat) in the program folder, so two runs
// at once must not share one: each job gets its own copy of the program folder in the work folder,
// beside links to the exam root's sysdata, data and MediaFile (which the runs only read). The run
// logs written into the copies (rubrixlog.dat, sReturn.Log, tping.log) are appended to the real
// program folder's when the batch ends.
#pragma once
#include "room.h"
#include "score_sheet.h"
#include "student_result.h"

#include <QObject>
#include <QProcessEnvironment>
#include <functional>
#include <memory>
#include <vector>

class QProcess;
class QTimer;

namespace nv::batch {

struct RunnerSettings {
    QString nvscore;       // the program
    QString programFolder; // the exam system's program folder (its parent is the exam root)
    QString workFolder;    // where the result files go while a run lasts
    int jobs = 1;
    int timeoutMs = 10 * 60 * 1000;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

class BatchRunner : public QObject {
    Q_OBJECT
public:
    using RowSink = std::function<void(const StudentScore&)>;
    using StartSink = std::function<void(const QString& ticket)>;

    BatchRunner(RunnerSettings settings, QList<Student> students, RowSink done,
                StartSink started = {});
    ~BatchRunner() override;

    // Starts the first runs; finished() follows when every student is done or, after
    // interrupt(), when the running ones have ended.
    void start();
    // First call: start no more students and let the running ones finish. Second call: stop the
    // running ones too (their students get no row, so a resume grades them again).
    void interrupt();
    bool interrupted() const { return interrupts_ > 0; }

    // The field text nvscore is started with for a silent hand-in run of the student.
    static QString fieldText(const Student& student);

signals:
    void finished();

private:
    struct Slot;
    void launchNext();
    void runEnded(Slot* slot, RunEnd end);
    // The program folder of job k, made on first use; empty when it could not be made.
    QString jobProgramFolder(int k);
    void collectLogs();

    RunnerSettings settings_;
    QList<Student> students_;
    qsizetype next_ = 0;
    RowSink done_;
    StartSink started_;
    std::vector<std::unique_ptr<Slot>> running_;
    int interrupts_ = 0;
    QList<int> freeJobs_;    // job numbers not running a student
    QStringList jobFolders_; // program folder copy of each job made so far
};

} // namespace nv::batch
