// One run of the program: what the command line asked for, the switches and settings start-up
// read, the open grading database and the run's log writers. Start-up fills it; the grading pass,
// the windows and the hand-in get it handed down. Nothing of a run lives in process-wide state.
#pragma once
#include "run/logs.h"
#include "run/run_switches.h"
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace nv {

class Base;
class ClsXParas;
class Database;

class RunContext : public RunSwitches {
public:
    RunContext();
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    QString CommandLineText; // the whole command line as start-up received it
    bool ShowReport = false;
    QString KsPath; // student exam folder; the log writers append a backslash
    QString PfPath; // grading-database folder
    QString StudentID;
    bool HandUpMode = false;
    bool ManualStart = false;
    int32_t ExamGrade = 0;
    float BaseScore = 0;
    int16_t ShowPingTime = 0;
    bool UseOrderTables = true;
    bool UseNewNumbers = false;

    // The grading database analysis.mdb, opened by start-up or the manual-start window and
    // released by the hand-in. Null while not open.
    std::unique_ptr<Database> AnalysisDb;

    // The Windows-operation component of the run (the one Base), created by start-up; answer
    // generation runs its conventions on it, so the date of the last day line lasts the run.
    std::shared_ptr<Base> WindowsOperations;

    // The log writers, writing into KsPath.
    RunLogs logs{KsPath};

    // The run parameters of RunGradix.xml, created empty on first use.
    ClsXParas& XParas();
    // Whether XParas exists yet (InitXParasObject leaves it unset when the file is absent).
    bool XParasExists() const { return xParas_ != nullptr; }

private:
    std::unique_ptr<ClsXParas> xParas_;
};

} // namespace nv
