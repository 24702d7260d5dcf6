// What the demonstration look-up is told by its caller: the run parameters and command-line fields
// it reads, the folders it works in and the run's logs. It reads no globals.
#pragma once
#include <QString>
#include <cstdint>

namespace nv {

class RunLogs;

struct DemoRun {
    QString gradeDesc;      // run parameter GradeDesc ("1A", "1B", ...); empty: no demonstrations
    bool isNet = false;     // run parameter IsNet: the movies come from the exam server
    QString svrName;        // run parameter SvrName
    int16_t examKind = 0;   // command-line field 10: subject code
    bool variant = false;   // field 13: the "1AJH" level folder
    bool noNetDemo = false; // field 14: no copy from the server
    QString pfPath;         // field 3: the grading-database folder
    QString ksPath;         // field 2: the student's exam folder ("%user%" in question texts)
    QString programFolder;  // native, without a trailing separator
    RunLogs* logs = nullptr;
};

} // namespace nv
