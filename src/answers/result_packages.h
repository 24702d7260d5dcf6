// The result packages of operation questions: writing a package stored in the grading database
// to a file and unpacking it into the student folder, straight or through the scratch folder
// "qmzTemp" (with nested packages and the merging of "ufdata.mdb" databases), and the deletion of
// table files that table-deletion questions name. Logs, messages and waits go through the host.
#pragma once
#include "answers/package_host.h"
#include "answers/package_limits.h"
#include "answers/zip_extract.h"
#include "platform/confined_folder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace nv {

// Writes the bytes to the path as a new file (an existing one is replaced), never through a link
// in the folder. On failure: createlog(1, description & "错误来自binarytofile").
void binarytofile(const QByteArray& bytes, const ConfinedFolder& folder, const QString& path,
                  PackageHost& host);

// The names of the ordinary files of the folder matching prefix & "*" & suffix (letter case
// ignored), in the order the folder lists them, from index 0. Errors are logged with
// " 来自RETRUNFILE()" and leave the names found so far.
void RETRUNFILE(const QString& folder, const QString& prefix, const QString& suffix,
                QStringList& names, PackageHost& host);

class ResultPackages {
public:
    // ksPath: the student folder (path text; a trailing backslash is added when missing).
    // programFolder: where "..\data\total.mdb" is found.
    ResultPackages(QString ksPath, QString programFolder, PackageHost& host,
                   PackageLimits limits = PackageLimits::fromSettings());

    // Unpacks KsPath & packageName, tried up to five times; after the fifth failure
    // PingLog("无法解开程序包"). True when the package was unpacked.
    bool fCreateEndFile(const QString& packageName, int16_t questionNo);

    // Merges the database at source into the one at target (copies it when target is missing).
    void createufdata(const QString& source, const QString& target);
    // Deletes the table files a table-deletion convention names, inside the student folder only.
    void checkdeltable(const QString& convention);

private:
    enum class Attempt { Finished, Unpacked };
    Attempt attemptUnpack(const QString& packageName, int16_t questionNo);
    bool straightIntoStudentFolder();
    void takeFromScratch(const QString& scratch, int16_t questionNo, ExtractBudget& budget);
    void takeDocument(const QString& scratch, const QString& name, int16_t questionNo,
                      ExtractBudget& budget);
    void searchUfdata(const QString& folder);
    ExtractResult extract(const QString& package, const QString& folder, ExtractBudget& budget);

    QString ksPath_;
    ConfinedFolder student_; // every write into the student folder
    QString programFolder_;
    PackageHost& host_;
    PackageLimits limits_;
};

} // namespace nv
