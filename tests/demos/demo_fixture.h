// A demonstration layout of one test: a program folder with its sibling "MediaFile" store, a
// grading-database folder with analysis.mdb and pbase.mdb (question 7: record 1702, type "Word"),
// a student folder, and an exam-server share mounted where nvscore.ini says.
#pragma once
#include "data/schema.h"
#include "demos/demo_lookup.h"
#include "platform/database.h"
#include "run/logs.h"
#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv::test {

// One recorded call; kind says which DemoScreen method made it.
struct Shown {
    QString kind; // "error", "information" or "play"
    QString text; // box text or movie path
    QString title;
};

// Appends every DemoScreen call to shown in call order instead of displaying anything, so tests
// can compare what a demo would show.
class RecordingScreen : public DemoScreen {
public:
    void errorBox(const QString& text, const QString& title) override
    {
        shown.push_back({QStringLiteral("error"), text, title});
    }
    void informationBox(const QString& text, const QString& title) override
    {
        shown.push_back({QStringLiteral("information"), text, title});
    }
    void play(const QString& moviePath, const QString& questionTitle) override
    {
        shown.push_back({QStringLiteral("play"), moviePath, questionTitle});
    }
    std::vector<Shown> shown;
};

class DemoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The exam root holds bin as the program folder, pf for the grading databases and ks as
        // the student folder.
        root = QDir(dir.path()).filePath(QStringLiteral("exam"));
        QDir().mkpath(root + QStringLiteral("/bin"));
        QDir().mkpath(root + QStringLiteral("/pf"));
        QDir().mkpath(root + QStringLiteral("/ks"));
        program = std::make_unique<ProgramFolder>(root + QStringLiteral("/bin"));
        // Maps the share "examsvr/等级考试" to root/share in nvscore.ini. run() sets svrName to
        // "examsvr"; the share folder itself is not created here.
        program->writeIni(
            QStringLiteral("[Shares]\nexamsvr/等级考试=%1/share\n").arg(root).toUtf8());
        ks = root + QStringLiteral("/ks");
        auto analysis = Database::create(root + QStringLiteral("/pf/analysis.mdb"));
        createSchema(*analysis, SchemaKind::Analysis);
        // Question 7 has type 3 and record 1702, and type 3 has test style 'Word'. Its title in
        // the bank carries the %user% placeholder.
        analysis->execute(QStringLiteral(
            "insert into tbl_Account (I_QuestionNo, I_TypeID, I_RecNo) values (7, 3, 1702)"));
        analysis->execute(QStringLiteral(
            "insert into tbl_QuestionType (I_TypeID, C_TestStyle) values (3, 'Word')"));
        auto bank = Database::create(root + QStringLiteral("/pf/pbase.mdb"));
        createSchema(*bank, SchemaKind::Bank);
        bank->execute(QStringLiteral(
            "insert into tbl_Title (I_QuestionNo, M_Title) values (7, '打开%user%中的文档')"));
    }

    // Fills a DemoRun with this fixture's folders. logs points at the fixture's own member, so the
    // run must not outlive the fixture.
    DemoRun run(const QString& gradeDesc, bool isNet)
    {
        DemoRun r;
        r.gradeDesc = gradeDesc;
        r.isNet = isNet;
        r.svrName = QStringLiteral("examsvr");
        r.pfPath = root + QStringLiteral("/pf");
        r.ksPath = ks;
        r.programFolder = root + QStringLiteral("/bin");
        r.logs = &logs;
        return r;
    }

    // Writes a file (and its folders) below the exam root.
    QString put(const QString& relative, const QByteArray& content = "movie")
    {
        const QString path = root + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // Returns an empty string when no log was written, otherwise the file decoded as GBK.
    QString log() const
    {
        QFile f(root + QStringLiteral("/ks/NVScore.log")); // the log writers add "\\" to ks
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringDecoder gbk("GBK");
        return gbk(f.readAll());
    }

    QTemporaryDir dir;
    QString root;
    QString ks;
    std::unique_ptr<ProgramFolder> program;
    RunLogs logs{ks};
    RecordingScreen screen;
};

} // namespace nv::test
