// The switches of command-line fields 6 to 17 as one value; start-up copies them into the run.
#pragma once
#include <QList>
#include <QString>
#include <cstdint>

namespace nv {

struct RunSwitches {
    bool LockSystemKeys = false;
    bool ShowGradeLabels = true;
    QList<int16_t> QuestionList;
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
