// What the graders of one grading pass share: the open databases, the window state they read
// or add to, the grader table and the operation grader. Owned by the grading pass; graders get
// it by reference and never talk to a window.
#pragma once
#include "platform/database.h"
#include <QList>
#include <QString>
#include <cstdint>

namespace nv {

class OperationGrader;
class RunLogs;
class ProgressSink;

// One entry of the grader table (tbl_pinginfo of gradix.mdb): flag -> grader program.
struct PingInfoEntry {
    QString PingFlag;
    QString PingExe;
};

struct GradingContext {
    Database* analysisDb = nullptr; // AnalysisDb
    Database* bankDb = nullptr;     // BankDb (question bank), may be null when missing
    bool OddFullMarks = false;      // set by the type dispatch, read by FormatScore
    float RunningGotScore = 0;      // every grader adds each obtained score it writes
    bool ClearRecycleBin = false;   // set by the Office operation grader
    QList<PingInfoEntry> PingInfo;  // the grader table of this pass
    OperationGrader* operationGrader = nullptr;
    ProgressSink* progress = nullptr;
    QString edition;             // edition comment ("广东版" or empty)
    RunLogs* logs = nullptr;     // the run's log writers (NVScore.log of the student)
    QString KsPath;              // the student folder, with its backslash once logged to
    QList<int16_t> QuestionList; // the questions to grade; empty: every question
    int32_t ExamGrade = 0;       // the exam grade level the operation graders are told
    // Score writes: the graders go on after a write the paper refuses, but the run must not
    // report such scores as stored. The type dispatch turns the failures of the grader it runs
    // into UnstoredQuestions (the question that failed and those of its type left unwritten).
    QList<int16_t> StoredQuestions;   // stored by the grader now running
    bool ScoreWriteFailed = false;    // a score write of the grader now running failed
    QList<int16_t> UnstoredQuestions; // every question of the pass whose score is not stored

    // The run's log writers; a RunError (91) when the pass was given none.
    RunLogs& log() const;
};

} // namespace nv
