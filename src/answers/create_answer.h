// Answer generation (CreateAnswer): turns the student's paper into a fully answered one. The
// standard answers of the objective questions become the student's answers (in analysis.mdb and
// in the exam client's client.mdb), the typing result files are written, the Windows-operation
// conventions are carried out, the stored result packages are unpacked into the student folder,
// and the Internet, mail and table-deletion states are brought about.
#pragma once
#include "answers/package_host.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace nv {

class Base;
class Database;

// What one generation works on; start-up and the report window fill it from their run.
struct CreateAnswerInputs {
    Database* analysisDb = nullptr; // AnalysisDb, open and writable
    QString KsPath;                 // student folder (a backslash is added when missing)
    QString PfPath;              // grading-database folder (where client.mdb is looked for first)
    QString StudentID;           // admission-ticket number (bound, never spliced)
    QList<int16_t> QuestionList; // empty: the whole paper
    QString programFolder;       // empty: the program's own folder
    Base* windowsBase = nullptr; // the run's Base; null: one of this generation only
};

// Runs the nine steps in order. The first run-time error stops it and is thrown to the caller
// (RunError), as start-up and the report window each handle it in their own way. Logs, the
// information message, window events and waits go through the host.
void CreateAnswer(const CreateAnswerInputs& inputs, PackageHost& host);

} // namespace nv
