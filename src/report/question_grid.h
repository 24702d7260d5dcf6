// The question list of the report (FlexGridQuestions): the question list model shown with its
// header row (row 1) as the column headers, row 0 and the hidden columns 0, 3 and 8 not shown,
// column widths after the list's format string, whole rows selected, one row current.
#pragma once
#include <QTableView>

namespace nv {

class QuestionListModel;

class QuestionGrid : public QTableView {
    Q_OBJECT
public:
    explicit QuestionGrid(QWidget* parent = nullptr);

    void setList(QuestionListModel* list);
    QuestionListModel* list() const { return list_; }
    // Widths after the format string; columns 0, 3 and 8 width 0. Run again after a regrade.
    void applyLayout();
    int currentRow() const;      // row of the list, -1 when none
    void setCurrentRow(int row); // current cell (row, column 0)

    // The tips of the shown 题号 (a running number of the list) and of a row (its number in the
    // paper).
    static QString shownNumberTip();
    static QString paperNumberTip(const QString& paperNo);

private:
    int typeNameWidth(int row) const;
    void fitTypeName(int row);

    QuestionListModel* list_ = nullptr;
    class HeaderRowProxy* proxy_ = nullptr;
};

} // namespace nv
