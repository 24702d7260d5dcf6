// The run parameters: "RunGradix.xml" in the program folder, loaded once at start-up into the run's
// ClsXParas object (grade level, subject code, demonstration settings), and single values of the
// score-service file "config.xml", read on demand.
#pragma once
#include <QString>
#include <cstdint>

namespace nv {

class RunContext;
class RunLogs;

class ClsXParas {
public:
    QString XmlFile() const { return xmlFile_; }
    void setXmlFile(const QString& path) { xmlFile_ = path; }

    bool IsNet() const { return isNet_; }
    QString GradeDesc() const { return gradeDesc_; }
    bool IsDemo() const { return isDemo_; }
    // Loads XmlFile; false with errMsg set when the file is missing or not well-formed. Other
    // read errors are logged to the run's logs.
    bool GetParasValue(QString& errMsg, RunLogs& logs);
    QString SvrName() const { return svrName_; }
    int32_t Grade() const { return grade_; }
    int32_t SubjectCode() const { return subjectCode_; }
    bool IsOperation() const { return isOperation_; }

private:
    void ResetParas();

    // A fresh object holds zero, false and empty; the defaults come only from ResetParas.
    QString xmlFile_;
    bool isNet_ = false;
    QString gradeDesc_;
    bool isDemo_ = false;
    QString svrName_;
    int32_t grade_ = 0;
    int32_t subjectCode_ = 0;
    bool isOperation_ = false;
};

// Loads program folder & "\RunGradix.xml" into the run's XParas when the file exists; problems
// are logged with code 4 and start-up continues.
void InitXParasObject(RunContext& run);
// One value of program folder & "\config.xml" by path ("ws/Services"); "CRLF" in any letter case
// becomes a line break. Empty text when the file, its form or the element is missing.
QString GetConfigValue(const QString& path);

} // namespace nv
