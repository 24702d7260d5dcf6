// nvscore on the sample exam when the machine fails it: a full disk under the grading folder or
// the student folder (a preloaded library makes writes there fail with ENOSPC after a number of
// bytes), a read-only student folder, and a paper database another program keeps locked past
// the busy time-out. Each run ends with the exit code the README gives for it, says why in its
// logs, and leaves the student's own files as they were.
#include "grading_sample.h"
#include "platform/text_file.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv::test {
namespace {

const QString kTicket = QStringLiteral("4112999999010001");

// The student's files (not the logs the program keeps there) with a digest of each.
QStringList studentWork(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        const QString lower = relative.toLower();
        if (lower == u"nvscore.log" || lower == u"pinglog.log")
            continue;
        QFile f(path);
        const QByteArray digest = f.open(QIODevice::ReadOnly)
            ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()
            : QByteArray("/");
        entries << relative + " " + QString::fromLatin1(digest);
    }
    entries.sort();
    return entries;
}

// The logs of the run as one text: the student's error log (GBK), and the program folder's
// record of what could not be written there.
QString logsOf(const SampleExam& exam)
{
    QFile log(exam.ks(kTicket) + "/NVScore.log");
    QString text;
    if (log.open(QIODevice::ReadOnly))
        text += decodeText(log.readAll());
    QFile tping(exam.root + "/bin/tping.log");
    if (tping.open(QIODevice::ReadOnly))
        text += decodeText(tping.readAll());
    return text;
}

enum class Fault { FullGradingFolder, FullStudentFolder, ReadOnlyStudentFolder, LockedPaper };

struct FaultCase {
    const char* name;
    Fault fault;
    qint64 fullAfterBytes; // full disks: bytes written there before the disk is full
    int exitCode;          // the README's code for it
    QStringList logged;    // what the logs say, each part somewhere in them
};
// A refused write is never told as something else: a statement at fault, a missing table.
const QStringList kMisreports = {QStringLiteral("语法错误"), QStringLiteral("找不到输入表"),
                                 QStringLiteral("no transaction is active")};
// The file system's own words for a full disk, as the program's messages quote them.
QString diskFullText() { return QString::fromLocal8Bit(std::strerror(ENOSPC)); }
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

const FaultCase kFaults[] = {
    // The grading folder is full before anything is written: the first working copy of the
    // paper cannot be made, a start-up error naming the file and the disk.
    {"GradingFolderFullFromTheStart",
     Fault::FullGradingFolder,
     0,
     1,
     {"database or disk is full", diskFullText(), "pbase.mdb", "错误来自评分程序main()中"}},
    // The grading folder fills while the graders store their scores (about 40 KB of the
    // sample's databases and journals fit before): the scores cannot be copied for the hand-in
    // either, and nothing is handed in.
    {"GradingFolderFillsUp",
     Fault::FullGradingFolder,
     41000,
     7,
     {"database or disk is full", diskFullText(), "没有保存", "9006"}},
    // The grading folder fills as the score copy is committed (about 80 KB fit before): the
    // copy is not stored, so nothing is handed in.
    {"GradingFolderFillsAtTheScoreCopy",
     Fault::FullGradingFolder,
     82000,
     7,
     {"database or disk is full", diskFullText(), "WriteTongJi", "COMMIT", "9006"}},
    // The student folder is full from the start, or read-only: the error log cannot be
    // written there, which the program folder's tping.log records.
    {"StudentFolderFull", Fault::FullStudentFolder, 0, 5, {"NVScore.log", "createlog"}},
    {"StudentFolderReadOnly", Fault::ReadOnlyStudentFolder, 0, 5, {"NVScore.log", "createlog"}},
    // Another program holds the paper's write lock past the busy time-out.
    {"PaperLockedByAnotherProgram",
     Fault::LockedPaper,
     0,
     1,
     {"database is locked", "analysis.mdb"}},
};

class FaultInjection : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultInjection, EndsWithItsExitCodeAndKeepsTheStudentsWork)
{
    const FaultCase& c = GetParam();
    SampleExam exam;
    const QString ks = exam.ks(kTicket);
    const QStringList before = studentWork(ks);
    const QString json = exam.dir.path() + "/result.json";

    ProgramOptions options;
    options.set.insert("NVSCORE_PROGRAM_DIR", exam.root + "/bin");
    options.unset << "QT_QPA_PLATFORM"
                  << "DISPLAY";
    QString program = NVSCORE_BIN;
    QStringList arguments{"--result-json=" + json, exam.commandLine(kTicket, "0")};
    sqlite3* locker = nullptr;
    switch (c.fault) {
    case Fault::FullGradingFolder:
    case Fault::FullStudentFolder:
        options.set.insert("LD_PRELOAD", NV_FULL_DISK_SHIM);
        options.set.insert(
            "NV_FULL_DISK_PREFIX",
            QDir(c.fault == Fault::FullStudentFolder ? ks : exam.pf(kTicket)).canonicalPath()
                + "/");
        options.set.insert("NV_FULL_DISK_BYTES", QString::number(c.fullAfterBytes));
        break;
    case Fault::ReadOnlyStudentFolder:
        if (geteuid() == 0) {
            // The superuser writes anywhere: the program runs as nobody, owner of the exam
            // tree but for the student folder's write permission.
            QFile::setPermissions(exam.dir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                      | QFile::ReadOther | QFile::ExeOther);
            ASSERT_EQ(runProgram("chown", {"-R", "65534:65534", exam.dir.path()}).exitCode, 0);
            arguments.prepend(program);
            arguments = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + arguments;
            program = "setpriv";
            options.set.insert("HOME", exam.dir.path());
        }
        ASSERT_EQ(::chmod(QFile::encodeName(ks).constData(), 0555), 0);
        break;
    case Fault::LockedPaper:
        ASSERT_EQ(sqlite3_open(QFile::encodeName(exam.pf(kTicket) + "/analysis.mdb").constData(),
                               &locker),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(locker, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
        break;
    }
    const ProgramRun r = runProgram(program, arguments, options);
    if (locker) {
        sqlite3_exec(locker, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(locker);
    }
    ::chmod(QFile::encodeName(ks).constData(), 0755);

    ASSERT_TRUE(r.finished);
    const QString logs = logsOf(exam);
    EXPECT_EQ(r.exitCode, c.exitCode) << logs.toStdString() << r.errText().toStdString();
    for (const QString& part : c.logged)
        EXPECT_TRUE(logs.contains(part)) << part.toStdString() << " not in\n" << logs.toStdString();
    for (const QString& part : kMisreports)
        EXPECT_FALSE(logs.contains(part)) << part.toStdString() << " in\n" << logs.toStdString();
    // None of these runs hands anything in.
    EXPECT_FALSE(QFile::exists(json));
    EXPECT_EQ(studentWork(ks), before);
    // The paper is whole, whatever the run could not write.
    sqlite3* paper = nullptr;
    ASSERT_EQ(
        sqlite3_open(QFile::encodeName(exam.pf(kTicket) + "/analysis.mdb").constData(), &paper),
        SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(paper, "pragma integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(paper);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultInjection, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv::test
