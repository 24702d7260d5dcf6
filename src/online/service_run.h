// What the score service is told about the run: the command line it logs, the campaign, subject
// and exam part fields, the student's two folders and the paper's total obtained score.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>

namespace nv {

struct ServiceRun {
    QString commandLine;     // the whole command line, logged before the service is contacted
    QString campaignId;      // field 12
    int16_t subjectCode = 0; // field 10
    int16_t examPart = 0;    // field 11: 1 is the written part, anything else the operation part
    QString ksPath;          // field 2: the student's exam folder
    QString pfPath;          // field 3: the grading-database folder
    float totalScore = 0;    // the paper's total obtained score
};

// One value of "config.xml" by path ("ws/LoadTime", "ws/Services").
using ConfigReader = std::function<QString(const QString& path)>;

} // namespace nv
