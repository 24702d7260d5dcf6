#include "report/question_grid.h"
#include "grading/question_list_model.h"
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QIdentityProxyModel>

namespace nv {

// The list keeps its headers in row 1 as the grid of the original did; the view's header shows
// them. The shown 题号 counts the rows of the list, which runs by question type; the tips say so
// and give each row's number in the paper, the one the printed summary and the result file use.
class HeaderRowProxy : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const auto* list = static_cast<const QuestionListModel*>(sourceModel());
        if (orientation == Qt::Horizontal && list && list->rows() > 1) {
            if (role == Qt::DisplayRole)
                return list->text(1, section);
            if (role == Qt::ToolTipRole && section == listcol::ShownNo)
                return QuestionGrid::shownNumberTip();
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* list = static_cast<const QuestionListModel*>(sourceModel());
        if (role == Qt::ToolTipRole && list && index.row() >= 2) {
            const QString paperNo = list->text(index.row(), listcol::QuestionNo).trimmed();
            return paperNo.isEmpty() ? QVariant() : QuestionGrid::paperNumberTip(paperNo);
        }
        if (role == Qt::ForegroundRole && list) {
            const int bgr = list->rowColour(index.row()); // 0: the view's own colour
            return bgr == 0 ? QVariant()
                            : QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

QString QuestionGrid::shownNumberTip()
{
    return QStringLiteral("题号：本表中的序号（本表按题型排列）；指向一行可看到它在试卷中的题号");
}

QString QuestionGrid::paperNumberTip(const QString& paperNo)
{
    return QStringLiteral("试卷第 %1 题").arg(paperNo);
}

QuestionGrid::QuestionGrid(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("FlexGridQuestions"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    setWordWrap(false);
    setMouseTracking(true);
    proxy_ = new HeaderRowProxy(this);
    setModel(proxy_);
    // Connected after setModel: the view has taken in a reset before the layout runs on it.
    connect(proxy_, &QAbstractItemModel::modelReset, this, &QuestionGrid::applyLayout);
    connect(proxy_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                if (from.row() <= 1)
                    horizontalHeader()->viewport()->update();
                if (from.column() <= listcol::TypeName && to.column() >= listcol::TypeName)
                    for (int r = from.row(); r <= to.row(); ++r)
                        fitTypeName(r);
            });
}

void QuestionGrid::setList(QuestionListModel* list)
{
    list_ = list;
    proxy_->setSourceModel(list);
    applyLayout();
}

int QuestionGrid::typeNameWidth(int row) const
{
    return fontMetrics().horizontalAdvance(list_->text(row, listcol::TypeName)) + 2 * 6 + 2;
}

// A type name written into the list widens its column when it would be cut off. The width comes
// from the text itself, not from the view's rows, so it holds whatever the view is scrolled to.
void QuestionGrid::fitTypeName(int row)
{
    if (!list_ || row < 2 || row >= list_->rows())
        return;
    const int wanted = typeNameWidth(row);
    if (wanted > columnWidth(listcol::TypeName))
        setColumnWidth(listcol::TypeName, wanted);
}

void QuestionGrid::applyLayout()
{
    if (!list_)
        return;
    // "<#####" and "<#########": room for that many digits.
    const QStringList formats = QuestionListModel::columnFormat().split('|');
    for (int c = 0; c < listcol::Count; ++c) {
        const int digits = c < formats.size() ? static_cast<int>(formats[c].count('#')) : 5;
        setColumnWidth(c, fontMetrics().horizontalAdvance(QString(digits + 1, '0')) + 8);
        setColumnHidden(c, list_->columnHidden(c));
    }
    for (int r = 0; r < list_->rows(); ++r)
        setRowHidden(r, r < 2);
    // Type names are longer than the digits the format leaves room for ("Windows操作"): the
    // column takes the width of its longest name, so none is cut off.
    for (int r = 2; r < list_->rows(); ++r)
        fitTypeName(r);
}

int QuestionGrid::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void QuestionGrid::setCurrentRow(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    setCurrentIndex(model()->index(row, 0));
    scrollTo(model()->index(row, 1));
}

} // namespace nv
