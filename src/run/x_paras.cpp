/*
 * Reads the run's parameters from XML. GetParasValue first resets ClsXParas to its defaults and
 * then fills each field from the first matching node under //Paras. InitXParasObject points the
 * run's object at RunGradix.xml in the program folder and logs any failure with code 4.
 * GetConfigValue opens and reads config.xml again on every call and keeps nothing between calls.
 * Each function catches RunError itself, so a caller sees a false or empty result instead of the
 * exception.
 */
#include "run/x_paras.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "platform/xml_document.h"
#include "run/convert.h"
#include "run/display.h"
#include "run/logs.h"
#include "run/run_context.h"
#include "run/text_helpers.h"

#include <memory>

namespace nv {

namespace {

// The text of the first node the path selects; empty when none does or the selection fails.
QString GetNodeText(const XmlDocument& doc, const QString& path)
{
    // Both a missing element and a failed selection come back as empty text, so the "== 1" checks
    // below treat a missing element as false.
    return doc.firstNodeText(path).value_or(QString());
}

} // namespace

// These are the values a caller sees when loading fails or an element is absent. IsOperation is
// the exception, because a successful load always recomputes it.
void ClsXParas::ResetParas()
{
    isNet_ = false;
    gradeDesc_.clear();
    isDemo_ = false;
    svrName_.clear();
    grade_ = -1;
    subjectCode_ = 4;
    isOperation_ = true;
}

bool ClsXParas::GetParasValue(QString& errMsg, RunLogs& logs)
{
    // Resetting first means values from an earlier load never survive a failed or partial load.
    ResetParas();
    try {
        if (!fileExists(xmlFile_)) {
            errMsg = QStringLiteral("附加参数文件[") + xmlFile_ + QStringLiteral("]不存在！");
            return false;
        }
        XmlDocument doc;
        if (!doc.load(xmlFile_)) {
            errMsg = QStringLiteral("附加参数文件[") + xmlFile_
                + QStringLiteral("]不是标准的Xml格式文件！");
            return false;
        }
        // Only the exact text "1" counts. "true" or " 1" leave the flag false.
        if (GetNodeText(doc, QStringLiteral("//Paras/IsNet")) == u"1")
            isNet_ = true;
        gradeDesc_ = GetNodeText(doc, QStringLiteral("//Paras/GradeDesc"));
        if (GetNodeText(doc, QStringLiteral("//Paras/Demo")) == u"1")
            isDemo_ = true;
        svrName_ = GetNodeText(doc, QStringLiteral("//Paras/SvrName"));
        const QString grade = GetNodeText(doc, QStringLiteral("//Paras/Grade"));
        // Empty or non-numeric text keeps the -1 set by the reset. For example, "3" gives 3 and ""
        // leaves -1.
        if (IsNumeric(grade))
            grade_ = CLng(grade);
        const QString subject = GetNodeText(doc, QStringLiteral("//Paras/SubjectCode"));
        if (IsNumeric(subject))
            subjectCode_ = CLng(subject);
        const QString operation = GetNodeText(doc, QStringLiteral("//Paras/IsOperation"));
        // "true", "True" and "1" all give true. A missing element gives empty text and so false,
        // which replaces the true set by the reset.
        isOperation_ = operation.toUpper() == u"TRUE" || operation == u"1";
        return true;
    } catch (const RunError& e) {
        logs.createlog(4, QStringLiteral("[GetParasValue]") + e.description());
        return false;
    }
}

void InitXParasObject(RunContext& run)
{
    RunLogs& logs = run.logs;
    try {
        // The file name is joined to the folder with a backslash.
        const QString path = programFolder() + QStringLiteral("\\RunGradix.xml");
        // A missing file is not an error here: nothing is logged and the run's XParas object is
        // not touched.
        if (!fileExists(path))
            return;
        ClsXParas& paras = run.XParas();
        paras.setXmlFile(path);
        QString errMsg;
        if (!paras.GetParasValue(errMsg, logs))
            logs.createlog(4, QStringLiteral("[InitXParasObject]") + errMsg);
    } catch (const RunError& e) {
        logs.createlog(4, QStringLiteral("[InitXParasObject]") + e.description());
    }
}

QString GetConfigValue(const QString& path)
{
    try {
        // These two log lines bracket the creation of the document object.
        RunLogs::ReturnLog(4, QStringLiteral("DOMDocument"));
        XmlDocument doc;
        RunLogs::ReturnLog(4, QStringLiteral("DOMDocument finish"));
        const QString file = programFolder() + QStringLiteral("\\config.xml");
        if (!fileExists(file))
            return {};
        // Unlike GetParasValue, a missing or malformed file gives an empty result and nothing is
        // reported.
        if (!doc.load(file))
            return {};
        const std::optional<QString> text = doc.firstNodeText(path);
        if (!text)
            return {};
        // The "CRLF" markers in the stored text are replaced with "^p" through ReplaceText.
        return ReplaceText(*text, QStringLiteral("CRLF"), QStringLiteral("^p"), 1);
    } catch (const RunError& e) {
        showMessage(e.description());
        return {};
    }
}

} // namespace nv
