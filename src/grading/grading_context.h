// What the graders of one grading pass share: what they read (the open databases, the grader
// table, the operation grader, the run's inputs they need) and the ScoreLedger they add to. Owned
// by the grading pass; graders get it by reference and never talk to a window.
#pragma once
#include "platform/database.h"
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace nv {

class OperationGrader;
class RunLogs;
class WriteTransaction;
class ProgressSink;

// One entry of the grader table (tbl_pinginfo of gradix.mdb): flag -> grader program.
struct PingInfoEntry {
    QString PingFlag;
    QString PingExe;
};

// What one grading pass produced, apart from what its graders read: the obtained scores added
// up, which score writes the paper took or refused, and what an operation grader asks of the end
// of the pass. The graders add to it; the pass turns it into its PassResult.
struct ScoreLedger {
    float RunningGotScore = 0;    // every grader adds each obtained score it writes
    bool ClearRecycleBin = false; // set by the Office operation grader
    // Score writes: the graders go on after a write the paper refuses, but the run must not
    // report such scores as stored. The type dispatch turns the failures of the grader it runs
    // into UnstoredQuestions (the question that failed and those of its type left unwritten).
    QList<int16_t> StoredQuestions;   // stored by the grader now running
    bool ScoreWriteFailed = false;    // a score write of the grader now running failed
    QList<int16_t> UnstoredQuestions; // every question of the pass whose score is not stored
};

// What the graders of one pass read (databases, grader table, the run's student folder, question
// list and grade level, the log writers) and the ledger they add to.
struct GradingContext {
    GradingContext();
    ~GradingContext(); // commits passWrites when still open
    GradingContext(const GradingContext&) = delete;
    GradingContext& operator=(const GradingContext&) = delete;

    Database* analysisDb = nullptr; // AnalysisDb
    Database* bankDb = nullptr;     // BankDb (question bank), may be null when missing
    bool OddFullMarks = false;      // set by the type dispatch from the paper, read by FormatScore
    QList<PingInfoEntry> PingInfo;  // the grader table of this pass
    // Whether the pass has read PingInfo: it reads it before the first operation type, so a paper
    // without one never opens the grader table's database.
    bool PingInfoRead = false;
    OperationGrader* operationGrader = nullptr;
    ProgressSink* progress = nullptr;
    QString edition;             // edition comment ("广东版" or empty)
    RunLogs* logs = nullptr;     // the run's log writers (NVScore.log of the student)
    QString KsPath;              // the student folder
    QList<int16_t> QuestionList; // the questions to grade; empty: every question
    int32_t ExamGrade = 0;       // the exam grade level the operation graders are told
    ScoreLedger ledger;          // what the graders produced
    // The pass's transaction on analysisDb, open from the order tables on, and the types graded
    // inside it: their scores reach the file when it commits. The pass commits it before a
    // grader program reads the file (CommitPassWrites) and after the score copy.
    std::unique_ptr<WriteTransaction> passWrites;
    QList<int16_t> passWriteTypes;

    // The run's log writers; a RunError (91) when the pass was given none.
    RunLogs& log() const;
};

} // namespace nv
