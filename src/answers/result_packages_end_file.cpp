// fCreateEndFile: unpacking one result package into the student folder, straight (when the exam
// system's total.mdb carries contract code '45') or through the scratch folder "qmzTemp".
#include "answers/result_packages.h"

#include "platform/database.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "platform/text_file.h"

#include <utility>

namespace nv {

namespace {

constexpr int Attempts = 5;

const QString ScratchName = QStringLiteral("qmzTemp");

QString withBackslash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('\\');
    return folder;
}

bool containsName(const QString& name, const QString& part)
{
    return name.contains(part, Qt::CaseInsensitive);
}

} // namespace

ResultPackages::ResultPackages(QString ksPath, QString programFolder, PackageHost& host,
                               PackageLimits limits)
    : ksPath_(withBackslash(std::move(ksPath))), student_(ksPath_),
      programFolder_(std::move(programFolder)), host_(host), limits_(limits)
{}

bool ResultPackages::fCreateEndFile(const QString& packageName, int16_t questionNo)
{
    for (int attempt = 1; attempt <= Attempts; ++attempt) {
        host_.processEvents();
        try {
            return attemptUnpack(packageName, questionNo) == Attempt::Unpacked;
        } catch (const RunError& e) {
            host_.createlog(static_cast<int16_t>(e.number()),
                            e.description() + QStringLiteral("错误来自fCreateEndFile"));
        }
    }
    removeTree(ksPath_ + ScratchName);
    host_.PingLog(QStringLiteral("无法解开程序包"));
    return false;
}

// One attempt: Unpacked, or Finished without the package (refused, or the package vanished).
// A package that cannot be read throws, so that the next attempt runs.
ResultPackages::Attempt ResultPackages::attemptUnpack(const QString& packageName,
                                                      int16_t questionNo)
{
    const QString package = ksPath_ + packageName;
    host_.createlog(1,
                    programFolder_ + QStringLiteral("\\..\\data\\total.mdb")
                        + QStringLiteral(" fCreateEndFile"));
    ExtractBudget budget(limits_);

    if (straightIntoStudentFolder()) {
        host_.createlog(1, QStringLiteral("False fCreateEndFile"));
        const ExtractResult result = extract(package, ksPath_, budget);
        if (result.status == ExtractStatus::Unreadable)
            throw RunError(err::PathFileAccess, result.error);
        if (result.status == ExtractStatus::OverLimit) {
            host_.PingLog(QStringLiteral("无法解开程序包"));
            return Attempt::Finished;
        }
        return Attempt::Unpacked;
    }

    const QString scratch = ksPath_ + ScratchName;
    // The scratch folder is the program's own and starts empty: what a broken earlier run left
    // there is no part of this package, and a link of that name would lead the package elsewhere
    // (removing a link never touches what it points to).
    removeTree(scratch);
    host_.createlog(1, QStringLiteral("False fCreateEndFile"));
    const ExtractResult result = extract(package, scratch, budget);
    host_.createlog(1, QStringLiteral("qmz1") + result.error);
    if (result.status == ExtractStatus::Unreadable)
        throw RunError(err::PathFileAccess, result.error);
    if (result.status == ExtractStatus::OverLimit) {
        removeTree(scratch);
        host_.PingLog(QStringLiteral("无法解开程序包"));
        return Attempt::Finished;
    }
    if (!fileExists(package)) {
        host_.showInformation(QStringLiteral("生成数据过程中出现错误，请按F2键继续生成结果文档！"));
        removeTree(scratch);
        return Attempt::Finished;
    }
    host_.createlog(1, QStringLiteral("qmz2"));
    takeFromScratch(scratch, questionNo, budget);
    removeTree(scratch);
    return Attempt::Unpacked;
}

// Whether the exam system's total.mdb has contract code '45'. Without total.mdb there is no such
// contract: the package goes through the scratch folder.
bool ResultPackages::straightIntoStudentFolder()
{
    const QString total = programFolder_ + QStringLiteral("\\..\\data\\total.mdb");
    if (!fileExists(total))
        return false;
    OpenOptions options;
    options.readOnly = true;
    const auto db = Database::open(total, options);
    const auto rows = db->openRecordset(
        QStringLiteral("select C_datacode from tbl_contract where C_datacode='45'"));
    return !rows->eof();
}

// The top-level files of the scratch folder go into the student folder by kind; packages nested
// in the package are unpacked into the scratch folder, whose "ufdata.mdb" databases are merged.
void ResultPackages::takeFromScratch(const QString& scratch, int16_t questionNo,
                                     ExtractBudget& budget)
{
    if (findEntries(scratch + QStringLiteral("\\*"), SearchClass::Normal).isEmpty())
        return;
    QStringList names;
    RETRUNFILE(scratch, QString(), QString(), names, host_);
    for (const QString& name : std::as_const(names)) {
        // A document that fails is logged and the others still go in: trying the whole package
        // again would append the ".spt" and "ie.dat" lines twice.
        try {
            takeDocument(scratch, name, questionNo, budget);
        } catch (const RunError& e) {
            host_.createlog(static_cast<int16_t>(e.number()),
                            e.description() + QStringLiteral("错误来自fCreateEndFile"));
        }
    }
}

void ResultPackages::takeDocument(const QString& scratch, const QString& name, int16_t questionNo,
                                  ExtractBudget& budget)
{
    const QString from = scratch + QLatin1Char('\\') + name;
    if (containsName(name, QStringLiteral("ie.dat"))
        || containsName(name, QStringLiteral(".spt"))) {
        for (const QString& line : readLines(from))
            student_.appendLine(ksPath_ + name, line);
    } else if (containsName(name, QStringLiteral("outlook.mdb"))) {
        student_.copyFile(from,
                          ksPath_ + QStringLiteral("outlook") + QString::number(questionNo)
                              + QStringLiteral(".mdb"));
    } else if (!containsName(name, QStringLiteral(".zip"))) {
        const QString to = ksPath_ + name;
        try {
            if (fileExists(to)) {
                student_.setAttributes(to, attr::Normal);
                student_.deleteFile(to);
            }
            student_.copyFile(from, to);
        } catch (const RunError& e) {
            // Logged; the check below reports the document that is missing.
            host_.createlog(static_cast<int16_t>(e.number()),
                            e.description() + QStringLiteral("错误来自fCreateEndFile"));
        }
        host_.wait(100);
        if (!fileExists(to))
            host_.PingLog(QStringLiteral("无法生成结果文档！") + name);
    } else {
        const ExtractResult nested = extract(from, scratch, budget);
        if (nested.ok())
            searchUfdata(scratch);
        else if (nested.status == ExtractStatus::Unreadable)
            host_.createlog(1, nested.error);
    }
}

// Extraction with every refused entry logged under the package's name.
ExtractResult ResultPackages::extract(const QString& package, const QString& folder,
                                      ExtractBudget& budget)
{
    ExtractResult result = extractPackage(package, folder, budget);
    for (const RefusedEntry& entry : std::as_const(result.refused))
        host_.createlog(1,
                        QStringLiteral("程序包%1的条目\"%2\"%3，已拒绝解开")
                            .arg(package, entry.name, entry.reason));
    if (result.status == ExtractStatus::OverLimit)
        host_.createlog(1, result.error);
    return result;
}

} // namespace nv
