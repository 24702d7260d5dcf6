// A paper for the operation graders: the grader tests' paper plus a temporary program folder
// (nvscore.ini naming a Windows launcher that is not installed) in which tests
// write small "#!/bin/sh" graders, a fake clock, a progress sink and a window control that record
// what the graders did to the screen and the desktop.
#pragma once
#include "grading/paper_fixture.h"
#include "grading/progress_sink.h"
#include "operation_grading/office_operation_grader.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "run/window_control.h"

#include <QFile>
#include <cstdlib>

namespace nv::test {

struct RecordingProgress : ProgressSink {
    QStringList events; // "message:<text>", "show", "hide"
    int pumped = 0;
    void setMessage(const QString& text) override { events << "message:" + text; }
    void showWait() override { events << "show"; }
    void hideWait() override { events << "hide"; }
    void processEvents() override { ++pumped; }
};

// Windows of the classes in `open` exist until their owner is ended.
struct RecordingWindows : WindowControl {
    QStringList open;
    QStringList searched, ended;
    QList<WindowId> findByTitle(const QString&) override { return {}; }
    QList<WindowId> findByClass(const QString& windowClass) override
    {
        searched << windowClass;
        const qsizetype i = open.indexOf(windowClass);
        return i < 0 ? QList<WindowId>{} : QList<WindowId>{WindowId(i + 1)};
    }
    bool postClose(WindowId) override { return true; }
    bool terminateOwner(WindowId window) override
    {
        ended << open.at(window - 1);
        open[window - 1].clear();
        return true;
    }
    void pause(int) override {}
};

// One argument text of a grader run split into its fields.
inline QStringList graderFields(const QString& argument) { return argument.split(u'`'); }

struct OperationPaper : PaperFixture {
    QString programDir;
    RecordingProgress progress;
    RecordingWindows windows;
    FakeClock today{QDateTime(QDate(2026, 3, 5), QTime(9, 30))};
    OfficeOperationGrader grader{GraderEnvironment{{}, [](int) {}}};

    // Graders that end get a generous time-out, so a busy machine never turns them into hangs;
    // the hang tests shorten it.
    explicit OperationPaper(bool cipher = false,
                            const QByteArray& ini = "[Grading]\nGraderTimeoutMs=20000\n"
                                                    "WindowsLauncher=nv-no-such-launcher\n")
        : PaperFixture(cipher)
    {
        programDir = dir.path() + QStringLiteral("/program");
        QDir().mkpath(programDir);
        writeFile(programDir + QStringLiteral("/nvscore.ini"), ini);
        setenv("NVSCORE_PROGRAM_DIR", QFile::encodeName(programDir).constData(), 1);
        resetProgramFolderCache();
        setClock(&today);
        setWindowControl(&windows);
        ctx.operationGrader = &grader;
        ctx.progress = &progress;
    }
    ~OperationPaper()
    {
        setWindowControl(nullptr);
        setClock(nullptr);
        unsetenv("NVSCORE_PROGRAM_DIR");
        resetProgramFolderCache();
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(bytes);
    }

    // A grader script in the program folder; every run appends its argument text to calls.txt.
    void addGrader(const QString& name, const QByteArray& body) const
    {
        const QString path = programDir + u'/' + name;
        writeFile(path,
                  "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/calls.txt\"\n" + body);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
    }
    // A grader that writes `score` on the first line of score.dat in the program folder.
    void addScoringGrader(const QString& name, const QByteArray& score) const
    {
        addGrader(name, "printf ' " + score + " \\r\\n' > \"$(dirname \"$0\")/score.dat\"\n");
    }

    QStringList calls() const
    {
        const QString path = programDir + QStringLiteral("/calls.txt");
        return QFile::exists(path) ? readLines(path) : QStringList();
    }
    QStringList pingLog() const
    {
        const QString path = ksPath + QStringLiteral("/pinglog.log");
        return QFile::exists(path) ? readLines(path) : QStringList();
    }
    bool logHas(const QString& part) const
    {
        const QStringList lines = logLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QString& l) { return l.contains(part); });
    }

    // The student folder as the graders receive it.
    QString ksField() const { return ksPath + u'\\'; }

    void addAccount(int questionNo, int typeId, int recNo)
    {
        analysis->execute(
            QStringLiteral("insert into tbl_Account (I_QuestionNo, I_TypeID, I_Distin, "
                           "I_RecNo) values (?, ?, 1, ?)"),
            {questionNo, typeId, recNo});
    }
    QVariant storedError(int questionNo) const
    {
        auto rows = analysis->openRecordset(
            QStringLiteral("select m_error from tbl_AnalysisPaper where I_QuestionNo=?"),
            {questionNo});
        return rows->value(QStringLiteral("m_error"));
    }

    PartResult runPart(const QString& convention, const QString& program, int typeId = 6,
                       int questionNo = 1, float fullMarks = 10)
    {
        return grader.runPartGrader(ctx, convention, program, int16_t(typeId),
                                    QStringLiteral("Word操作题"), int16_t(questionNo), 1, 1,
                                    fullMarks);
    }
};

} // namespace nv::test
