// The command-line text of a run, read once into a plain value before anything is written or
// opened: report switch, student and grading-database folders, ticket number, mode and the
// optional switches of fields 6 to 17. A field that cannot be read is an error value naming it;
// start-up reports it where the run meets that field.
#pragma once
#include "run/run_switches.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace nv {

struct CommandLineError {
    int field = 0;       // 1-based field number; 0: the text as a whole
    int number = 0;      // the run-time error number it is logged with
    QString description; // what is wrong, naming the field
};

struct CommandLine {
    QString text;
    int fieldCount = 0;             // fields found (0 when the text could not be split)
    bool manualStart = false;       // fewer than five fields: the operator starts by hand
    std::optional<bool> ShowReport; // field 1: "1" on, "0" off, other text leaves it off
    QString KsPath;                 // field 2
    QString PfPath;                 // field 3
    QString StudentID;              // field 4
    enum class Mode { HandUp, Stay, Create, Other } mode = Mode::Other; // field 5
    RunSwitches switches; // fields 6 to 17, defaults where absent
    // The first field that could not be read. Fields 0 to 2 end the run before the student
    // folder is used; a bad switch (6 to 17) where the switches are taken over.
    std::optional<CommandLineError> error;
};

CommandLine parseCommandLine(const QString& text);

} // namespace nv
