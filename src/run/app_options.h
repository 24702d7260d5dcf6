// The program's own options, given before the command-line text ("--result-json=FILE",
// "--summary"). Parsed by
// main into a plain value; main hands them to the parts of the run that act on them.
#pragma once
#include <QString>
#include <QStringList>

namespace nv {

struct AppOptions {
    QString resultJsonPath; // where the grading engine writes the run's result as JSON; empty: none
    bool summary = false; // print the short summary of a silent run even when stdout is no terminal
};

// The outcome of reading the program's arguments: the options, and the rest, joined by single
// blanks, as the command-line text.
struct ParsedArguments {
    enum class Action { Run, Help, Version, Error } action = Action::Run;
    AppOptions options;
    QString commandLine;
    QString error; // for Action::Error: which option and what is wrong
};

// Options start with "--" and come before the command-line text; "--" ends them.
ParsedArguments parseArguments(const QStringList& arguments); // without the program name
QString usageText();

} // namespace nv
