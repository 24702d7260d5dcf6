// nvscore killed with SIGKILL at random points of a grading pass and of a "create" run: every
// database stays whole, and a rerun gives exactly what an uninterrupted run gives, with nothing
// half-written left in the student folder or beside the databases. The kill points are random
// but seeded; the seed is printed, and NVSCORE_CRASH_SEED sets it to run a failure again.
#include "e2e/grading_sample.h"
#include "package_fixture.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <iostream>
#include <random>

namespace nv::test {
namespace {

const QString kTicket = QStringLiteral("4112999999010001");
constexpr int kKills = 20;

// The logs grow with every run, the interrupted one included; everything else must match.
bool isLog(const QString& relative)
{
    const QString name = QFileInfo(relative).fileName().toLower();
    return name == u"nvscore.log" || name == u"pinglog.log" || name == u"tping.log"
        || name == u"rubrixlog.dat" || name == u"sreturn.log";
}

// Every entry under the folder (links not followed) with its kind and, for files, a digest.
QStringList treeOf(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            entries << relative + " -> link";
        else if (info.isDir())
            entries << relative + "/";
        else if (isLog(relative))
            entries << relative + " (log)";
        else if (info.isFile() && !relative.endsWith(u".mdb", Qt::CaseInsensitive)) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            entries << relative + " "
                    + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
        } else
            entries << relative; // databases: compared by their rows below
    }
    entries.sort();
    return entries;
}

// What a run leaves that a user sees: the result file, the paper's scores and error texts, and
// the files of the student folder and of the grading-database folder.
struct Outcome {
    QString result;
    QStringList paper;
    QStringList studentFolder;
    QStringList gradingFolder;
};

Outcome outcomeOf(const SampleExam& exam, const QString& json)
{
    Outcome o;
    QFile f(json);
    if (f.open(QIODevice::ReadOnly)) {
        QJsonObject result = QJsonDocument::fromJson(f.readAll()).object();
        o.result = QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact));
    }
    const auto rows = exam.analysis(kTicket)->openRecordset(
        "select i_questionno, s_getscore, m_error, m_studentanswer from tbl_analysispaper "
        "order by i_questionno");
    for (; !rows->eof(); rows->moveNext())
        o.paper << rows->text("i_questionno") + "|" + rows->text("s_getscore") + "|"
                + rows->text("m_error") + "|" + rows->text("m_studentanswer");
    o.studentFolder = treeOf(exam.ks(kTicket));
    o.gradingFolder = treeOf(exam.pf(kTicket));
    return o;
}

void expectSameOutcome(const Outcome& got, const Outcome& want, const std::string& what)
{
    EXPECT_EQ(got.result, want.result) << what;
    EXPECT_EQ(got.paper, want.paper) << what;
    EXPECT_EQ(got.studentFolder, want.studentFolder) << what;
    EXPECT_EQ(got.gradingFolder, want.gradingFolder) << what;
}

// "ok" from every SQLite database of the exam root.
void expectDatabasesWhole(const QString& root, const std::string& what)
{
    QDirIterator it(root, {"*.mdb"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || !f.read(16).startsWith("SQLite format 3"))
            continue;
        f.close();
        const auto check = Database::open(path)->openRecordset("pragma integrity_check");
        EXPECT_EQ(check->value(0).toString(), "ok") << what << ": " << path.toStdString();
    }
}

uint32_t crashSeed()
{
    const QByteArray given = qgetenv("NVSCORE_CRASH_SEED");
    const uint32_t seed = given.isEmpty() ? std::random_device{}() : given.toUInt();
    std::cout << "NVSCORE_CRASH_SEED=" << seed << std::endl;
    ::testing::Test::RecordProperty("NVSCORE_CRASH_SEED", std::to_string(seed));
    return seed;
}

struct RunKind {
    const char* name;
    const char* mode; // field 5
    bool withPackage; // a result package to unpack and the exam client's database to fill
};
void PrintTo(const RunKind& k, std::ostream* os) { *os << k.name; }

class InterruptedRun : public ::testing::TestWithParam<RunKind> {
protected:
    // A fresh copy of the sample exam set up for the kind of run.
    std::unique_ptr<SampleExam> freshExam() const
    {
        auto exam = std::make_unique<SampleExam>();
        if (GetParam().withPackage) {
            const QByteArray package =
                zipBytes(exam->dir.path() + "/made.zip",
                         {{"WD1.DOC", "word document"}, {"EX1.XLS", "excel sheet"}});
            exam->analysis(kTicket)->execute(
                "update tbl_analysispaper set o_aimcont=? where i_questionno=24", {package});
            QFile::remove(exam->dir.path() + "/made.zip");
            EXPECT_TRUE(
                QFile::copy(exam->root + "/sysdata/client.mdb", exam->pf(kTicket) + "/client.mdb"));
        }
        return exam;
    }

    QStringList arguments(const SampleExam& exam, const QString& json) const
    {
        return {"--result-json=" + json,
                "0," + exam.ks(kTicket) + "," + exam.pf(kTicket) + "," + kTicket + ","
                    + GetParam().mode};
    }

    // Starts nvscore and kills it after `delayMs` unless it ended before; true when killed.
    bool runAndKill(const SampleExam& exam, const QString& json, int delayMs) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NVSCORE_PROGRAM_DIR", exam.root + "/bin");
        env.remove("DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(NVSCORE_BIN, arguments(exam, json));
        if (!p.waitForStarted(10000))
            return false;
        if (p.waitForFinished(delayMs))
            return false;
        p.kill(); // SIGKILL
        p.waitForFinished(10000);
        return true;
    }
};

TEST_P(InterruptedRun, RerunGivesTheUninterruptedResult)
{
    std::mt19937 random(crashSeed());

    auto reference = freshExam();
    const QString referenceJson = reference->dir.path() + "/result.json";
    QElapsedTimer timer;
    timer.start();
    const NvscoreRun whole = reference->run(arguments(*reference, referenceJson));
    const int wholeMs = int(timer.elapsed());
    ASSERT_TRUE(whole.finished);
    ASSERT_EQ(whole.exitCode, 0) << whole.out.toStdString();
    const Outcome want = outcomeOf(*reference, referenceJson);
    ASSERT_FALSE(want.result.isEmpty());

    std::uniform_int_distribution<int> delay(0, wholeMs);
    int killed = 0;
    for (int i = 0; i < kKills; ++i) {
        const int delayMs = delay(random);
        const std::string what = std::string(GetParam().name) + " killed after "
            + std::to_string(delayMs) + " ms of " + std::to_string(wholeMs);
        auto exam = freshExam();
        const QString json = exam->dir.path() + "/result.json";
        killed += runAndKill(*exam, json, delayMs);
        expectDatabasesWhole(exam->root, what);

        const NvscoreRun rerun = exam->run(arguments(*exam, json));
        ASSERT_TRUE(rerun.finished) << what;
        EXPECT_EQ(rerun.exitCode, 0) << what << "\n" << rerun.out.toStdString();
        expectDatabasesWhole(exam->root, what);
        expectSameOutcome(outcomeOf(*exam, json), want, what);
        if (HasFailure())
            break;
    }
    // The delays are spread over the whole run: most kills land inside it.
    EXPECT_GE(killed, kKills / 2);
}

const RunKind kRunKinds[] = {
    {"GradingPass", "1", false},
    {"CreateRun", "create", true},
};
INSTANTIATE_TEST_SUITE_P(Kills, InterruptedRun, ::testing::ValuesIn(kRunKinds),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv::test
