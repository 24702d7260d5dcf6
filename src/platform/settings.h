// The settings file nvscore.ini in the program folder (QSettings INI) and the per-user settings
// store (an INI file in the user's configuration folder; registry keys map to groups).
// Every setting defaults to the value the original had built in, so a missing file changes nothing.
// Secrets read here are never written to logs.
#pragma once
#include <QString>
#include <QVariant>

namespace nv {

namespace setting {
// keys of nvscore.ini                           default
inline const char* ManualPassword = "Security/ManualPassword"; // "KS4471"
inline const char* BankPassword = "Security/BankPassword";     // "mgfqz944380"
inline const char* ClientPassword = "Security/ClientPassword"; // "hhrxsk950567"
inline const char* EncipherKey = "Cipher/EncipherKey";         // "PelMarTuka"
inline const char* DecipherKey = "Cipher/DecipherKey";         // "PelMarTuko"
inline const char* CodePage = "CodePage";                      // "GBK"
inline const char* Edition = "Edition";                        // build setting, "" by default
inline const char* WordClass = "Office/WordClass";             // "libreoffice-writer"
inline const char* ExcelClass = "Office/ExcelClass";           // "libreoffice-calc"
inline const char* PowerPointClass = "Office/PowerPointClass"; // "libreoffice-impress"
inline const char* DemoPlayer = "Demo/Player";
inline const char* MultimediaRunner = "Demo/MultimediaRunner";        // "runa5w32.exe"
inline const char* GraderTimeoutMs = "Grading/GraderTimeoutMs";       // "240000"
inline const char* MaxAnswerFileBytes = "Grading/MaxAnswerFileBytes"; // "4194304"
inline const char* PauseAfterGraderMs = "Grading/PauseAfterGraderMs"; // "100"
inline const char* WindowsLauncher = "Grading/WindowsLauncher";       // "wine"
inline const char* AccessGraderPlugin = "Grading/AccessGraderPlugin"; // "libaccessping.so"
// The score service: the two-letter scrambling constant, "上传成绩" shown, its time-outs.
inline const char* ServiceKey = "Service/ScrambleKey";              // "NV"
inline const char* ShowUpload = "Service/ShowUpload";               // "false"
inline const char* ServiceConnectMs = "Service/ConnectTimeoutMs";   // "15000"
inline const char* ServiceTransferMs = "Service/TransferTimeoutMs"; // "30000"
inline const char* Locale = "Display/Locale"; // "zh_CN": the language of Qt's own buttons
// Drive table: "Drives/C" ... "Drives/Z", default "/" for every drive.
} // namespace setting

// Value of a program setting (nvscore.ini, re-read when the file changes), or its built-in default.
QString programSetting(const QString& key);
QString drivePath(QChar driveLetter);

// The per-user settings store (original: registry / per-user settings).
QVariant userSetting(const QString& group, const QString& name, const QVariant& def = {});
void setUserSetting(const QString& group, const QString& name, const QVariant& value);

} // namespace nv
