// A paper for grading-pass tests: the grader tests' paper plus the score sheet, question types,
// titles, a temporary program folder and AnalysisDb opened as start-up opens it, a fake clock; a
// report view, a progress sink and a hand-in that record what the pass did to them.
#pragma once
#include "grading/grading_pass.h"
#include "grading/no_operation_grader.h"
#include "grading/progress_sink.h"
#include "grading/report_view.h"
#include "paper_fixture.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "support/program_folder.h"
#include "support/run_inputs_change.h"

#include <QMap>
#include <QSet>
#include <optional>

namespace nv::test {

// RecordingView keeps the last value each ReportView call set, so a test reads the report's final
// state after the pass.
struct RecordingView : ReportView {
    QMap<ReportLabel, QString> captions;
    QMap<ReportLabel, bool> labelVisible;
    QMap<ReportButton, bool> buttonVisible;
    // shown and hidden are separate flags, so a test can check that the pass hid the window and
    // never showed it.
    bool shown = false, hidden = false, timer1 = false;
    int autoCloseMs = 0;
    QString caption;
    // Both bar values start at -1, so a bar never drawn differs from one drawn at 0.
    float barFull = -1, barGot = -1;

    void setLabelCaption(ReportLabel l, const QString& t) override { captions[l] = t; }
    void setLabelVisible(ReportLabel l, bool v) override { labelVisible[l] = v; }
    void setButtonVisible(ReportButton b, bool v) override { buttonVisible[b] = v; }
    void setCaption(const QString& t) override { caption = t; }
    void showWindow() override { shown = true; }
    void hideWindow() override { hidden = true; }
    void showScoreBar(float full, float got) override
    {
        barFull = full;
        barGot = got;
    }
    void startAutoClose(int ms) override { autoCloseMs = ms; }
    void enableTimer1() override { timer1 = true; }
};

// RecordingProgress keeps every message in order, not just the last one.
struct RecordingProgress : ProgressSink {
    QStringList messages;
    void setMessage(const QString& text) override { messages << text; }
};

struct PassPaper : PaperFixture {
    QString programDir;
    std::optional<ProgramFolder> programFolder; // names programDir while the paper lives
    RecordingView view;
    RecordingProgress progress;
    NoOperationGrader operations;
    int handUps = 0;
    // A fixed time keeps anything the pass stamps with the clock the same on every run.
    FakeClock fakeClock{QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3))};

    explicit PassPaper(bool cipher = false) : PaperFixture(cipher)
    {
        // The program folder is created inside the fixture's temporary folder, so tests can drop
        // files in it and see what the pass deletes.
        programDir = dir.path() + QStringLiteral("/program");
        QDir().mkpath(programDir);
        programFolder.emplace(programDir);
        // The paper starts with a fixed student ID and the report switched on. Tests change these
        // through changeInputs after construction.
        changeInputs(run, [&](RunInputs& in) {
            in.PfPath = pfPath;
            in.StudentID = QStringLiteral("1234567890");
            in.ShowReport = true;
        });
        // AnalysisDb is opened on the same file the fixture writes through analysis, and only
        // after PfPath has been set.
        run.AnalysisDb = Database::open(pfPath + QStringLiteral("/analysis.mdb"));
        setClock(&fakeClock);
    }
    // Teardown runs in reverse order of set-up.
    ~PassPaper()
    {
        // The global clock still points at this object's fakeClock, so it is cleared first.
        // Otherwise later code would read a clock that no longer exists.
        setClock(nullptr);
        run.AnalysisDb.reset();
        programFolder.reset();
    }

    // pingExe defaults to empty for types without a grader program.
    void addType(int typeId, const QString& style, const QString& pingExe = {})
    {
        analysis->execute(QStringLiteral("insert into tbl_QuestionType values (?, ?, ?)"),
                          {typeId, style, pingExe});
    }
    // A question on the paper, in the score sheet and in the question bank.
    void add(int questionNo, int typeId, int level, const QString& fullMark,
             const std::optional<QString>& standard, const std::optional<QString>& student,
             const QString& storedScore = QStringLiteral("7"))
    {
        // The question goes on the paper with its stored score; "7" by default lets a test tell an
        // untouched score from a graded one.
        addQuestion(questionNo, typeId, fullMark, standard, student, storedScore);
        // The score-sheet row gets record number 100 + questionNo and difficulty 1. The bank title
        // row repeats the type and level.
        analysis->execute(
            QStringLiteral("insert into tbl_Account (I_QuestionNo, I_TypeID, I_Distin, "
                           "I_RecNo, I_Difficult) values (?, ?, ?, ?, 1)"),
            {questionNo, typeId, level, 100 + questionNo});
        bank->execute(QStringLiteral("insert into tbl_Title (I_QuestionNo, I_TypeID, I_Distin) "
                                     "values (?, ?, ?)"),
                      {questionNo, typeId, level});
    }

    std::unique_ptr<GradingPass> makePass(PassParameters parameters = {})
    {
        PassHooks hooks;
        // The hand-in hook only counts calls, so tests can check whether the pass handed in and
        // how often.
        hooks.handUp = [this](const PassResult&) { ++handUps; };
        return std::make_unique<GradingPass>(run, progress, view, operations, parameters, hooks);
    }

    // accountScore steps row times through the score-sheet rows as the query returns them, so row
    // 0 is the first row returned.
    QString accountScore(int row) const
    {
        auto rows = analysis->openRecordset(QStringLiteral("select S_GetScore from tbl_Account"));
        for (int i = 0; i < row; ++i)
            rows->moveNext();
        const QString text = rows->text(QStringLiteral("S_GetScore"));
        // Enciphered papers are deciphered here, so plain and enciphered twins compare the same
        // numbers.
        return enciphered ? DecipherText(text, cipher::ScoreMode) : text;
    }
};

} // namespace nv::test
