// The switches of command-line fields 6 to 17 as one value; the run's inputs hold them as their
// own (RunInputs is a RunSwitches), start-up sets them from the command line at once.
#pragma once
#include <QList>
#include <QString>
#include <cstdint>

namespace nv {

struct RunSwitches {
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
};

} // namespace nv
