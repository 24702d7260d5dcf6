// The question list of the score report: 9 columns (question number, shown number, full mark,
// level, obtained score, type name, standard answer, student answer, overall number), header in
// row 1, hidden row 0, data from row 2, one text colour per row. The report window's grid shows
// this model as it is; the grading pass fills it and reads its subtotals back from it.
#pragma once
#include "platform/database.h"
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace nv {

class RunLogs;

namespace listcol {
constexpr int QuestionNo = 0, ShownNo = 1, FullMark = 2, Level = 3, Obtained = 4, TypeName = 5,
              StandardAnswer = 6, StudentAnswer = 7, RecNo = 8, Count = 9;
}

namespace listcolour {
constexpr int Red = 255;           // obtained score differs from the full mark
constexpr int DarkBlue = 0xC00000; // full marks
} // namespace listcolour

class QuestionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static const QStringList& headers();  // "题号", "题号", "分值", ...
    static const QString& columnFormat(); // "<#####|<#####|..."

    explicit QuestionListModel(QObject* parent = nullptr);

    // Rows of the grid including the hidden row 0 and the header row 1.
    int rows() const { return static_cast<int>(cells_.size()); }
    void setRows(int count); // keeps existing cells, new rows empty
    // Back to the empty layout: 3 rows, header in row 1, all data cleared.
    void layout();

    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    int rowColour(int row) const; // BGR colour number, 0 when none set
    void setRowColour(int row, int colour);
    // The question type (I_TypeID) of a data row, 0 when not known.
    int rowType(int row) const;
    void setRowType(int row, int typeId);
    bool columnHidden(int column) const; // 0, 3 and 8 (width 0)
    bool rowHidden(int row) const { return row == 0; }

    // Qt view access: display text (the report's view shows rowColour as the text colour).
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<QStringList> cells_;
    QList<int> colours_;
    QList<int> types_;
};

// What the list filler needs besides the databases.
struct ReportFillOptions {
    QString pfPath;        // unused by the filler itself; the pass opens BankDb from it
    int32_t examGrade = 0; // ExamGrade
    QString edition;       // "广东版" or empty
};

struct ReportSums {
    float FullMarkSum = 0;
    float GotScoreSum = 0;
};

// SetupReportGrid: lays the list out (3 rows) and opens ReportRows on ReportDb with the report
// query; with more than one record the list gets record count + 2 rows.
std::unique_ptr<Recordset> SetupReportGrid(QuestionListModel& list, Database& reportDb,
                                           const QString& reportQuery);

// FillReportGrid: one row per record of the report query (on AnalysisDb), numbers, marks,
// type name, answers in display form and colour; adds to the sums. A failing cell is skipped.
void FillReportGrid(QuestionListModel& list, Database& analysisDb, const QString& reportQuery,
                    const ReportFillOptions& options, ReportSums& sums, RunLogs& logs);

// The type name shown for a question under an exam grade; empty when the grade names nothing.
QString GetQuestionKindName(Database& analysisDb, int32_t grade, int32_t questionNo);

// The display forms of the answer columns for one type (1, 11, 26 and 27; others empty).
QString AnswerDisplay(int16_t typeId, const QString& stored, bool answersEnciphered);

// A score as the list shows it: plain text when whole, else "###0.##" without a trailing point.
QString ListScoreText(float value);

} // namespace nv
