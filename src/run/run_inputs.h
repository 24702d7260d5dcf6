// The inputs of one run: what the command line, RunGradix.xml and info.mdb asked for, settled by
// start-up (or, in a manual start, by the start window for the student it starts) before anything
// is graded. A RunContext holds them read-only: the grading pass, the windows and the hand-in read
// them and change none. What a run changes as it goes is in RunContext; what a grading pass
// produced is in its ScoreLedger (grading/grading_context.h).
#pragma once
#include "run/run_switches.h"
#include <QString>
#include <cstdint>

namespace nv {

struct RunInputs : RunSwitches {
    QString CommandLineText;    // the whole command line as start-up received it
    bool ShowReport = false;    // field 1: show the score report
    QString KsPath;             // field 2: the student's exam folder, as given
    QString PfPath;             // field 3: the grading-database folder
    QString StudentID;          // field 4: admission-ticket number
    bool HandUpMode = false;    // field 5 "1": the report hands in (else returns to the exam)
    bool ManualStart = false;   // started by hand: the hand-in goes back to the start window
    int32_t ExamGrade = 0;      // RunGradix.xml's grade, else the one built into the program
    float BaseScore = 0;        // info.mdb "basescore", added to the total
    int16_t ShowPingTime = 0;   // info.mdb "showpingtime": seconds the report stays, 0 = no limit
    bool UseOrderTables = true; // the ls_* copies of the question tables are in use
    bool UseNewNumbers = false;
};

} // namespace nv
