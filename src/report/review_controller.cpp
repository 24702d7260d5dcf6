/*
 * Loads the review of the question selected in the report and keeps it in text documents: the face
 * from the bank database, and the convention, analysis and error area from the grading record. It
 * also puts the question's document package into the student folder. Moving goes through the
 * report's row and then reloads. Saving writes an edited convention back under the same cipher
 * rule that loading used. The bank connection opens on the first load and lasts until close, and
 * questionNo_ ties what was loaded to what save writes.
 */
#include "report/review_controller.h"
#include "answers/package_host.h"
#include "answers/result_packages.h"
#include "data/exam_databases.h"
#include "data/score_cipher.h"
#include "grading/choice_fill_ping.h"
#include "grading/question_list_model.h"
#include "platform/confined_folder.h"
#include "platform/database.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "report/question_text.h"
#include "run/convert.h"
#include "run/logs.h"
#include <QTextCursor>

namespace nv {

namespace {

// The stored convention as the review shows it: deciphered, then through the fill-in rule's
// standard-answer form (escapes and the case marker taken off).
QString ShownConvention(QString stored, bool enciphered)
{
    if (enciphered)
        stored = DecipherText(stored, cipher::TextMode);
    QString student;
    ChoiceFillPing().MakeStandardAnswer(stored, student);
    return stored;
}

} // namespace

ReviewController::ReviewController(ReviewReport& report, ReviewSetup setup)
    : report_(report), setup_(std::move(setup))
{}

ReviewController::~ReviewController() = default;

QString ReviewController::studentFile(const QString& name) const
{
    // A backslash is added only when ksPath lacks one, so "C:\ks" and "C:\ks\" both give
    // "C:\ks\nvmedi.zip".
    return setup_.ksPath + (setup_.ksPath.endsWith(u'\\') ? QString() : QStringLiteral("\\"))
        + name;
}

// The convention is stored enciphered when its own field or the kind of all answer texts
// ("m_answer", as the graders read it) is listed; load and save ask the same, so what is saved
// reads back.
bool ReviewController::conventionEnciphered() const
{
    Database& analysis = *setup_.analysisDb;
    // Either field having a nonzero mode counts as enciphered.
    return GetJiaMiMode(analysis, QStringLiteral("m_topicans"), *setup_.logs) != 0
        || GetJiaMiMode(analysis, QStringLiteral("m_answer"), *setup_.logs) != 0;
}

void ReviewController::load()
{
    // Cleared first so that a question without C_Media, or a load that throws, never plays the
    // previous question's media.
    mediaName_.clear();
    try {
        loadQuestion();
    } catch (const RunError& e) {
        if (setup_.logs)
            setup_.logs->createlog(static_cast<int16_t>(e.number()),
                                   "错误来自frmlilun" + e.description());
    }
}

void ReviewController::loadQuestion()
{
    // Opened once and kept until close resets it.
    if (!bank_)
        bank_ = OpenBankDb(setup_.pfPath);
    const QuestionListModel& list = report_.list();
    const int row = report_.currentRow();
    // Questions start at row 2; with 12 rows there are 10 questions, and row 4 shows "n/10". Any
    // other row returns with the previous question's state untouched.
    if (row < 2 || row >= list.rows())
        return;
    questionNo_ = static_cast<int>(Val(list.text(row, listcol::QuestionNo).trimmed()));
    position_ = QString::number(qRound64(Val(list.text(row, listcol::ShownNo).trimmed()))) + u'/'
        + QString::number(list.rows() - 2);
    if (!setup_.analysisDb)
        throw RunError(91, "对象变量未设置: AnalysisDb");
    const QString where = " where i_questionno=" + QString::number(questionNo_);

    auto account = setup_.analysisDb->openRecordset("select * from tbl_account" + where);
    // With no account row, recNo_ keeps its earlier value.
    if (!account->eof())
        recNo_ = account->text(QStringLiteral("i_recno"));
    account->close();

    auto title = bank_->openRecordset("select * from tbl_title" + where);
    if (!title->eof()) {
        setQuestionText(face_, title->text(QStringLiteral("m_title")));
        // Only the first "%user%" in the face is replaced.
        QTextCursor found = face_.find(QStringLiteral("%user%"));
        if (!found.isNull())
            found.insertText(shownPath(setup_.ksPath));
    }
    title->close();
    loadGradingRecord();
}

void ReviewController::loadGradingRecord()
{
    Database& analysis = *setup_.analysisDb;
    auto rows = analysis.openRecordset("select * from tbl_analysispaper where i_questionno="
                                       + QString::number(questionNo_));
    if (rows->eof())
        return;
    // A null m_topicans leaves convention_ and shownConvention_ as they were.
    if (!rows->isNull(QStringLiteral("m_topicans"))) {
        setQuestionText(
            convention_,
            ShownConvention(rows->text(QStringLiteral("m_topicans")), conventionEnciphered()));
        // The text as loaded is the baseline that save compares against to detect an edit.
        shownConvention_ = convention_.toPlainText();
    }

    error_.clear();
    // The error area is copied from the report's lower area on each load, replacing the last one.
    QTextCursor(&error_).insertFragment(report_.lowerArea());
    errorCaption_ = report_.lowerAreaCaption();

    if (rows->hasField(QStringLiteral("m_analysis"))
        && !rows->isNull(QStringLiteral("m_analysis"))) {
        QString text = rows->text(QStringLiteral("m_analysis"));
        if (GetJiaMiMode(analysis, QStringLiteral("m_analysis"), *setup_.logs) != 0)
            text = DecipherText(text, cipher::TextMode);
        setQuestionText(analysis_, text);
    }

    // The student folder's files are replaced without following a link placed there.
    const ConfinedFolder student(setup_.ksPath);
    const QString media = studentFile(QStringLiteral("nvmedi.zip"));
    // Old packages are deleted before a new one may be written, so a question without a package
    // leaves none from the question before.
    if (fileExists(media))
        student.deleteFile(media);
    if (rows->hasField(QStringLiteral("C_Media")) && !rows->isNull(QStringLiteral("C_Media")))
        mediaName_ = rows->text(QStringLiteral("C_Media"));
    const QString doc = studentFile(QStringLiteral("nvxydoc.zip"));
    if (fileExists(doc))
        student.deleteFile(doc);
    if (rows->hasField(QStringLiteral("O_Aimcont")) && !rows->isNull(QStringLiteral("O_Aimcont"))) {
        RunPackageHost host(*setup_.logs);
        binarytofile(rows->value(QStringLiteral("O_Aimcont")).toByteArray(), student, doc, host);
    }
    rows->close();
}

void ReviewController::move(ReviewMove move)
{
    const int rows = report_.list().rows();
    int row = report_.currentRow();
    switch (move) {
    case ReviewMove::Previous:
        // Previous stops at row 2 and Next stops at the last row; First and Last jump there even
        // on an empty list.
        if (row >= 3)
            --row;
        break;
    case ReviewMove::Next:
        if (row < rows - 1)
            ++row;
        break;
    case ReviewMove::First:
        row = 2;
        break;
    case ReviewMove::Last:
        row = rows - 1;
        break;
    }
    // The row is set in the report first because load reads the report's current row.
    report_.moveTo(row);
    load();
}

bool ReviewController::save()
{
    // A negative question number means nothing is loaded to save into.
    if (!setup_.analysisDb || questionNo_ < 0)
        return false;
    try {
        Database& analysis = *setup_.analysisDb;
        auto rows = analysis.openRecordset("select * from tbl_analysispaper where i_questionno="
                                           + QString::number(questionNo_));
        if (rows->eof())
            return false;
        QString text = convention_.toPlainText();
        // Storing the shown form unchanged would only take the case marker and the escapes off
        // the stored convention.
        if (text.isEmpty() || text == shownConvention_)
            return false;
        // The same two-field test as load, so the saved text reads back when it is deciphered.
        if (conventionEnciphered())
            text = EncipherText(text, cipher::TextMode);
        rows->edit();
        rows->setValue(QStringLiteral("m_topicans"), text);
        rows->update();
        // With the baseline moved, a second save without new edits returns false.
        shownConvention_ = convention_.toPlainText();
        return true;
    } catch (const RunError& e) {
        setup_.logs->createlog(static_cast<int16_t>(e.number()),
                               "错误来自frmlilun" + e.description());
        return false;
    }
}

void ReviewController::switchPanel()
{
    // Toggles between the two panels; only the convention and the analysis exist.
    panel_ = panel_ == ReviewPanel::Convention ? ReviewPanel::Analysis : ReviewPanel::Convention;
}

void ReviewController::runMedia() { setup_.demos.runMedia(mediaName_); }

void ReviewController::close()
{
    error_.clear();
    face_.clear();
    // The bank connection is dropped here and reopened by the next load.
    bank_.reset();
    report_.showReport();
}

} // namespace nv
