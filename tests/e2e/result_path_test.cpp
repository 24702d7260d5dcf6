// --result-json naming something that is not a result file: the run refuses it with exit 64 and a
// message naming the path, before anything is graded, and the paper's databases stay as they were.
#include "grading_sample.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace nv::test {
namespace {

// Ticket of the copy the sample build creates; its paper folder exam.pf(kTicket) holds the
// analysis.mdb and pbase.mdb whose digests the test compares.
const QString kTicket = QStringLiteral("4112999999010001");

// SHA-256 of the whole file, or an empty array when the path cannot be opened for reading, so
// before and after compare equal for such a path only while it stays unopenable.
QByteArray digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The kinds of path handed to --result-json: the grading database itself, a symbolic link to the
// bank database, a device node, a folder, or a file below the exam root.
enum class Target { GradingDatabase, LinkToBank, Device, Folder, ExamFile };
struct RefusedCase {
    const char* name;
    Target target;
    // Text the refusal on stderr must contain besides the path itself.
    const char* said;          // in the message
    // For "<ks>/NVScore.log" the path becomes exam.root + "/4112999999010001.bak/NVScore.log",
    // since ks() appends ".bak" to the ticket.
    const char* relative = ""; // ExamFile: below the exam root ("<ks>" the student folder)
};
// Lets googletest show a failing parameter by its name instead of the struct's raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// The ExamFile rows pick files the exam or the grader keep below the root; any the build did not
// create are made before the run.
const RefusedCase kRefused[] = {
    {"GradingDatabase", Target::GradingDatabase, "数据库"},
    {"LinkToTheBank", Target::LinkToBank, "数据库"},
    {"DeviceNode", Target::Device, "设备"},
    {"Folder", Target::Folder, "文件夹"},
    {"ExamInfo", Target::ExamFile, "数据库", "sysdata/info.mdb"},
    {"ClientDatabase", Target::ExamFile, "数据库", "sysdata/client.mdb"},
    {"ExamTotals", Target::ExamFile, "数据库", "data/total.mdb"},
    {"GraderTable", Target::ExamFile, "数据库", "bin/gradix.mdb"},
    {"Settings", Target::ExamFile, "本次评分的文件", "bin/nvscore.ini"},
    {"StudentLog", Target::ExamFile, "本次评分的文件", "<ks>/NVScore.log"},
    {"OtherFile", Target::ExamFile, "不是本程序写的结果文件", "notes.txt"},
};

class RefusedResultPath : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedResultPath, EndsWith64BeforeGrading)
{
    const RefusedCase& c = GetParam();
    SampleExam exam;
    const QString analysis = exam.pf(kTicket) + "/analysis.mdb";
    const QString bank = exam.pf(kTicket) + "/pbase.mdb";
    QString path;
    switch (c.target) {
    case Target::GradingDatabase:
        path = analysis;
        break;
    case Target::LinkToBank:
        path = exam.dir.path() + "/result.json";
        // A name that looks like a result file but leads to pbase.mdb; the expected "数据库" message
        // shows the refusal goes by the file reached through the link, not by the name.
        ASSERT_TRUE(QFile::link(bank, path));
        break;
    case Target::Device:
        path = QStringLiteral("/dev/null");
        break;
    case Target::Folder:
        path = exam.dir.path();
        break;
    case Target::ExamFile:
        // The exam root is the "exam" folder inside exam.dir.
        path = exam.root + u'/' + QString::fromUtf8(c.relative);
        path.replace(QStringLiteral("<ks>"), QFileInfo(exam.ks(kTicket)).fileName());
        // One CR LF line gives the new file content, so it exists and its digest can be compared
        // after the run; files the build made are left untouched.
        if (!QFile::exists(path)) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
            f.write("a line of the exam system\r\n");
        }
        break;
    }
    const QByteArray targetBefore = digest(path);
    const QByteArray analysisBefore = digest(analysis), bankBefore = digest(bank);
    // An empty digest here would mean no grading database was built, and the unchanged-database
    // checks below would then pass on two empty arrays.
    ASSERT_FALSE(analysisBefore.isEmpty());

    // Same environment as SampleExam::run without a display, built here because NvscoreRun does
    // not carry stderr.
    ProgramOptions options;
    options.set.insert(QStringLiteral("NVSCORE_PROGRAM_DIR"), exam.root + "/bin");
    options.unset << QStringLiteral("QT_QPA_PLATFORM") << QStringLiteral("DISPLAY");
    options.timeoutMs = 120000;
    const ProgramRun r =
        runProgram(QStringLiteral(NVSCORE_BIN),
                   {"--result-json=" + path, exam.commandLine(kTicket, "0")}, options);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 64);
    EXPECT_TRUE(r.errText().contains(path)) << r.errText().toStdString();
    EXPECT_TRUE(r.errText().contains(QString::fromUtf8(c.said))) << r.errText().toStdString();
    EXPECT_EQ(digest(analysis), analysisBefore);
    EXPECT_EQ(digest(bank), bankBefore);
    // For the link case this reads through the link, so it checks pbase.mdb a second time.
    EXPECT_EQ(digest(path), targetBefore);
}

INSTANTIATE_TEST_SUITE_P(Paths, RefusedResultPath, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv::test
