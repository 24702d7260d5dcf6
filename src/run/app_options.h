// The program's own options, given before the command-line text ("--result-json=FILE"). Parsed by
// main; read by the parts of the run that act on them.
#pragma once
#include <QString>
#include <QStringList>

namespace nv {

struct AppOptions {
    QString resultJsonPath; // where the grading engine writes the run's result as JSON; empty: none
};

AppOptions& appOptions();

// The outcome of reading the program's arguments: the options go to appOptions(), the rest,
// joined by single blanks, is the command-line text.
struct ParsedArguments {
    enum class Action { Run, Help, Version, Error } action = Action::Run;
    QString commandLine;
    QString error; // for Action::Error: which option and what is wrong
};

// Options start with "--" and come before the command-line text; "--" ends them.
ParsedArguments parseArguments(const QStringList& arguments); // without the program name
QString usageText();

} // namespace nv
