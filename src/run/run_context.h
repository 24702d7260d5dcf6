// One run of the program, in two parts kept apart:
//  - inputs(): the RunInputs start-up settled (command line, RunGradix.xml, info.mdb), read-only
//    for everything after start-up. setInputs() is the one way in, called by start-up (the
//    folders first, then the switches once a "create" run has made its answers) and by the
//    manual-start window for each student it starts.
//  - the live state of the run: the open grading database, the run parameters of RunGradix.xml
//    and the log writers, which write into the inputs' student folder.
// What a grading pass produced is not here: the pass keeps it in its ScoreLedger.
// Start-up fills the run; the grading pass, the windows and the hand-in get it handed down.
// Nothing of a run lives in process-wide state.
#pragma once
#include "run/logs.h"
#include "run/run_inputs.h"
#include <QString>
#include <memory>

namespace nv {

class ClsXParas;
class Database;

class RunContext {
public:
    RunContext();
    explicit RunContext(RunInputs inputs);
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    const RunInputs& inputs() const { return inputs_; }
    // Settles the run's inputs; the log writers write into the new student folder from now on.
    void setInputs(RunInputs inputs);

private:
    RunInputs inputs_;
    QString logFolder_; // the inputs' KsPath; the log writers give it its trailing backslash

public:
    // The grading database analysis.mdb, opened by start-up or the manual-start window and
    // released by the hand-in. Null while not open.
    std::unique_ptr<Database> AnalysisDb;

    // The log writers, writing into the student folder of the inputs.
    RunLogs logs{logFolder_};

    // The run parameters of RunGradix.xml, created empty on first use.
    ClsXParas& XParas();
    // Whether XParas exists yet (InitXParasObject leaves it unset when the file is absent).
    bool XParasExists() const { return xParas_ != nullptr; }

private:
    std::unique_ptr<ClsXParas> xParas_;
};

} // namespace nv
