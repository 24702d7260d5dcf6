// ShowTestTi: the right side of the report for the selected question, and the hidden question
// export that walks the list through it.
#include "data/exam_databases.h"
#include "data/score_cipher.h"
#include "grading/grading_pass.h"
#include "grading/question_list_model.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "platform/text_file.h"
#include "report/question_grid.h"
#include "report/question_text.h"
#include "report/report_window.h"
#include "report/union_choices.h"
#include "run/convert.h"
#include "run/logs.h"
#include "run/program_exit.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace nv {

namespace {

// Compared with the size of encodeText's result, so the limit counts encoded bytes rather than
// characters, and the check is strictly greater than.
constexpr int LargeOptionBytes = 5120; // from an option this long on, the loading mask shows

// Type codes come from I_TypeID in tbl_title; showSelected and showGradingRecord branch on these
// two sets of codes.
bool IsChoiceType(int type) { return type == 1 || type == 11; }
bool IsComparisonType(int type) { return type == 26 || type == 27; }

// Selects the whole document and merges a format that sets only the point size, so colours and
// other attributes of the text are kept.
void SetPointSize(QTextDocument& document, double size)
{
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFontPointSize(size);
    all.mergeCharFormat(format);
}

} // namespace

// The third View menu item is renamed along with the caption, so the menu names what the lower box
// currently holds.
void ReportWindow::setChoiceCaption(const QString& caption, const QString& menuText)
{
    lblChoiceTitle_->setText(caption);
    viewActions_[2]->setText(menuText);
}

// lock only disables the box; mask swaps the box for the mask panel, and both sit in a StackAll
// stack. showChoices calls (true, false), then (true, true) for a large option, and finally
// (false, false).
void ReportWindow::setLoadingMask(bool lock, bool mask)
{
    rtfChoice_->setEnabled(!lock);
    picMaskUnion_->setVisible(mask);
    rtfChoice_->setVisible(!mask);
}

void ReportWindow::setChoiceText(const QString& stored)
{
    setQuestionText(*rtfChoice_->document(), stored);
}

// Plain text in the default character format: the box's editor would keep the format of what it
// showed before (the colour of a choice option).
void ReportWindow::setChoicePlainText(const QString& text)
{
    rtfChoice_->setCurrentCharFormat(QTextCharFormat());
    rtfChoice_->document()->setPlainText(text);
}

void ReportWindow::setChoicePointSize(double size) { SetPointSize(*rtfChoice_->document(), size); }

// A run-time error ends the call and is logged; the areas keep what they had at that moment.
void ReportWindow::ShowTestTi(bool force)
{
    // A RunError from showSelected is logged here, with its number narrowed to 16 bits, so it
    // never reaches guarded; anything else thrown goes on to guarded.
    guarded([&] {
        try {
            showSelected(force);
        } catch (const RunError& e) {
            controller_.pass()->context().log().createlog(static_cast<int16_t>(e.number()),
                                                          "错误来自showtestti" + e.description());
        }
    });
}

void ReportWindow::showSelected(bool force)
{
    if (!controller_.pass())
        return;
    {
        const QuestionListModel& list = controller_.pass()->questionList();
        // currentRow gives -1 when no row is current, so no row and a row past the list both leave
        // the areas as they are.
        const int row = grid_->currentRow();
        if (row < 0 || row >= list.rows())
            return;
        // Cleared on every display, so a question without C_Media does not keep the media name of
        // the previous one.
        mediaName_.clear();
        const int questionNo = static_cast<int>(Val(list.text(row, listcol::QuestionNo).trimmed()));
        // The values are compared as numbers, so an obtained "10" against a full mark "10.0"
        // counts as full marks.
        const bool fullMarks = Val(list.text(row, listcol::Obtained).trimmed())
            == Val(list.text(row, listcol::FullMark).trimmed());

        // shownType_ is set only by loadTitle, so type is the type of the last title loaded,
        // reused when the same question is shown again without force.
        if (questionNo != lastShown_ || force)
            loadTitle(questionNo);
        const int type = shownType_;
        if (!IsChoiceType(type) && !IsComparisonType(type))
            lblChoiceTitle_->setText(QStringLiteral("错误信息："));

        // In full mode a comparison type first gets its side-by-side text, which showGradingRecord
        // may then recaption or clear. Outside full mode, choice types skip the grading record and
        // show only their options.
        if (controller_.fullMode()) {
            if (IsComparisonType(type))
                showComparison(type == 27);
            showGradingRecord(questionNo, type, fullMarks, true);
        } else if (!IsChoiceType(type)) {
            showGradingRecord(questionNo, type, fullMarks, false);
        }
        // Runs after the grading record, so the options replace whatever showGradingRecord left in
        // the box.
        if (IsChoiceType(type))
            showChoices(questionNo);
    }
}

// Step 2: the question text from tbl_title, "%user%" standing for the student's folder.
void ReportWindow::loadTitle(int questionNo)
{
    // Set before any query, so a missing BankDb or a missing tbl_title row still counts as shown,
    // and the next unforced selection of this question does not reload it.
    lastShown_ = questionNo;
    Database* bank = controller_.pass()->bankDb();
    if (!bank)
        throw RunError(91, "对象变量未设置: BankDb");
    auto rows = bank->openRecordset("select * from tbl_title where i_questionno="
                                    + QString::number(questionNo));
    // With no row, the title box and shownType_ keep what the previous question left.
    if (rows->eof())
        return;
    rtfTitle_->setVisible(true);
    // The text is loaded and its placeholder replaced in this scratch document, and only then
    // copied into the shown box as one finished fragment.
    QTextDocument rrr;
    setQuestionText(rrr, rows->text(QStringLiteral("m_title")));
    // find returns only the first "%user%". The 10-point size is applied to the whole title, and
    // only when a placeholder was found.
    QTextCursor found = rrr.find(QStringLiteral("%user%"));
    if (!found.isNull()) {
        found.insertText(shownPath(setup_.ksPath));
        SetPointSize(rrr, 10);
    }
    QTextDocument* title = rtfTitle_->document();
    title->clear();
    QTextCursor(title).insertFragment(QTextDocumentFragment(&rrr));
    shownType_ = CInt(rows->value(QStringLiteral("I_TypeID")));
    rows->close();
}

// Types 26 and 27: the two answers side by side, 27 with its verdict (exact text, letter case
// counts).
void ReportWindow::showComparison(bool verdict)
{
    const QuestionListModel& list = controller_.pass()->questionList();
    const int row = grid_->currentRow();
    const QString standard = list.text(row, listcol::StandardAnswer);
    const QString student = list.text(row, listcol::StudentAnswer);
    // The comparison uses QString ==, so a standard "abc" against a student "ABC" adds "此题不正确!".
    QString text = "标准答案为：" + standard + "\r\n\r\n考生答案为：" + student + "\r\n";
    if (verdict)
        text += standard == student ? QStringLiteral("此题正确!") : QStringLiteral("此题不正确!");
    setChoicePlainText(text);
}

// Steps 5.3 and 6: what grading stored for the question (tbl_analysispaper).
void ReportWindow::showGradingRecord(int questionNo, int type, bool fullMarks, bool fullMode)
{
    Database* analysis = controller_.pass()->context().analysisDb;
    if (!analysis)
        throw RunError(91, "对象变量未设置: AnalysisDb");
    auto rows = analysis->openRecordset("select * from tbl_analysispaper where i_questionno="
                                        + QString::number(questionNo));
    // Outside full mode, the m_error text shows only when a record exists and its m_analysis field
    // is present and not null; otherwise the box is emptied.
    if (!fullMode) {
        if (!rows->eof() && rows->hasField(QStringLiteral("m_analysis"))
            && !rows->isNull(QStringLiteral("m_analysis")))
            setChoiceText(rows->text(QStringLiteral("m_error")));
        else
            rtfChoice_->clear();
        return;
    }
    // In full mode with no record, the box, the caption and the demo button keep their earlier
    // state, for example the comparison text.
    if (rows->eof())
        return;
    // Choice types and types 2 and 3 empty the box, comparison types keep their side-by-side text,
    // and every other type shows m_error, with the demo button enabled only when a demonstration
    // exists.
    if (IsChoiceType(type) || type == 2 || type == 3) {
        rtfChoice_->clear();
        cmdDemo_->setEnabled(false);
    } else if (IsComparisonType(type)) {
        cmdDemo_->setEnabled(false);
    } else {
        setChoiceCaption(QStringLiteral("错误信息："), QStringLiteral("显示错误信息"));
        cmdDemo_->setEnabled(controller_.demoExists(questionNo));
        setChoiceText(rows->text(QStringLiteral("m_error")));
    }
    // The size applies to whatever the box holds at this point, including the comparison text.
    setChoicePointSize(10);
    // With full marks, a comparison keeps its text under the answer caption, while other types
    // lose their error text. Without full marks, a comparison gets the error caption.
    if (fullMarks && IsComparisonType(type))
        setChoiceCaption(QStringLiteral("答题信息："), QStringLiteral("显示答题信息"));
    else if (fullMarks)
        rtfChoice_->clear();
    else if (IsComparisonType(type))
        setChoiceCaption(QStringLiteral("错误信息："), QStringLiteral("显示错误信息"));

    // Both archives in the student's folder are deleted every time a graded record is shown in
    // full mode; the paths are joined with a backslash.
    const QString media = setup_.ksPath + QStringLiteral("\\nvmedi.zip");
    if (fileExists(media))
        deleteFile(media);
    if (rows->hasField(QStringLiteral("C_Media")) && !rows->isNull(QStringLiteral("C_Media")))
        mediaName_ = rows->text(QStringLiteral("C_Media"));
    const QString doc = setup_.ksPath + QStringLiteral("\\nvxydoc.zip");
    if (fileExists(doc))
        deleteFile(doc);
    rows->close();
}

// Step 7: the options of a choice question through UnionChoices, behind the loading mask when
// large.
void ReportWindow::showChoices(int questionNo)
{
    Database* bank = controller_.pass()->bankDb();
    if (!bank)
        throw RunError(91, "对象变量未设置: BankDb");
    // The ls_ tables are ordered by c_newanswer and the tbl_ tables by C_ChoiceAnswer, so the
    // order of the options follows the table in use.
    const QString query = setup_.useOrderTables
        ? "select * from ls_choicevice where i_questionno=" + QString::number(questionNo)
            + " order by c_newanswer"
        : "select * from tbl_choicevice where i_questionno=" + QString::number(questionNo)
            + " order by C_ChoiceAnswer";
    auto rows = bank->openRecordset(query);
    const int n = rows->recordCount();
    // With no options, the box keeps its earlier content and the mask is never touched.
    if (n <= 0)
        return;
    QStringList labels;
    // QChar(64 + i) gives 'A' for i = 1 and 'B' for i = 2, so four options get the labels A、 to
    // D、.
    for (int i = 1; i <= n; ++i)
        labels << QString(QChar(64 + i)) + QStringLiteral("、");

    // The progress range is 0 to 6n, for example 24 for four options. Reading advances the bar to
    // n, and UnionChoices' callback fills the rest, clamped to the maximum.
    setLoadingMask(true, false);
    pbUnion_->setMinimum(0);
    pbUnion_->setValue(0);
    pbUnion_->setMaximum(6 * n);
    setChoicePlainText(QStringLiteral("正在加载选择项..."));
    // Painted and events processed before the blocking read, so the waiting text actually appears.
    rtfChoice_->repaint();
    QApplication::processEvents();

    // The cipher decision is read from the analysis database's m_answercont, even though the
    // options come from the bank. Without an analysis database, the options are taken as stored.
    const bool enciphered = controller_.pass()->context().analysisDb
        && GetJiaMiMode(*controller_.pass()->context().analysisDb, QStringLiteral("m_answercont"),
                        controller_.pass()->context().log())
            != 0;
    QStringList contents;
    bool masked = false;
    int k = 0;
    for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
        QString content = rows->text(QStringLiteral("M_AnswerCont"));
        // Measured on the stored text before deciphering; the mask is switched on once, at the
        // first large option.
        if (!masked && encodeText(content).size() > LargeOptionBytes) {
            masked = true;
            setLoadingMask(true, true);
        }
        if (enciphered)
            content = DecipherText(content, cipher::TextMode);
        contents << content;
        pbUnion_->setValue(++k);
    }
    QApplication::processEvents();

    const QString standard =
        controller_.pass()->questionList().text(grid_->currentRow(), listcol::StandardAnswer);
    // UnionChoices writes the labelled options into the choice box's document, given the standard
    // answer from the list's current row.
    UnionChoices(contents, labels, standard, *rtfChoice_->document(),
                 controller_.pass()->context().log(),
                 [this](int value) { pbUnion_->setValue(std::min(value, pbUnion_->maximum())); });
    // Unlocks and unmasks the box, then shows it; the caption and the menu item switch to the
    // options, and the demo button stays off for choice questions.
    setLoadingMask(false, false);
    rtfChoice_->setVisible(true);
    setChoiceCaption(QStringLiteral("选择项:"), QStringLiteral("显示选择项"));
    cmdDemo_->setEnabled(false);
    rows->close();
}

} // namespace nv
