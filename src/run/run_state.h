// The run state: set once at start-up from the command line (or the manual-start window) and read
// everywhere. One instance per process (runState()); tests reset it with resetRunState().
#pragma once
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace nv {

class Database;

struct RunState {
    bool ShowReport = false;
    QString KsPath;          // student exam folder; the log writers append a backslash
    QString PfPath;          // grading-database folder
    QString StudentID;
    bool HandUpMode = false;
    bool LockSystemKeys = false;
    bool ShowGradeLabels = true;
    QList<int16_t> QuestionList; // entries 1..n as a plain list (index 0 = entry 1); empty = all
    bool AllowCreateAnswer = true;
    int16_t ExamKind = 0;
    int16_t UploadKind = 0;
    QString CampaignID;
    bool DemoVariant = false;
    bool NoNetDemo = false;
    bool AllowRegrade = true;
    bool SubjectiveMode = false;
    bool SubjectiveOnly = true;
    bool ManualStart = false;
    int32_t ExamGrade = 0;
    float BaseScore = 0;
    int16_t ShowPingTime = 0;
    bool UseOrderTables = true;
    bool UseNewNumbers = false;
    QString LastErrText;
};

RunState& runState();
// The open grading database analysis.mdb (opened by start-up or the manual-start window; lives
// until the program ends). Null before it is opened.
std::unique_ptr<Database>& AnalysisDb();
void resetRunState();

} // namespace nv
