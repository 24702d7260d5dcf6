/*
 * Holds the report's question grid as rows of nine texts plus a colour and a type per row, and
 * fills it from the analysis database. SetupReportGrid resets the layout and sizes the rows from
 * the report query on the report database. FillReportGrid then runs the query again on the
 * analysis database, caches the account and question-type tables, and writes one row per record
 * from row 2, adding each full and obtained mark to the sums. GetQuestionKindName, AnswerDisplay
 * and ListScoreText give the shown texts of the type, answer and score columns.
 */
#include "grading/question_list_model.h"
#include "data/exam_databases.h"
#include "data/score_cipher.h"
#include "grading/graders.h"
#include "platform/run_error.h"
#include "run/attempt.h"
#include "run/convert.h"
#include "run/logs.h"
#include <QHash>
#include <functional>
#include <optional>

namespace nv {

const QStringList& QuestionListModel::headers()
{
    // Columns 0 and 1 share a heading; column 0 holds the stored number and is hidden.
    static const QStringList h = {"题号",     "题号",     "分值",     "等级",  "考生得分",
                                  "试题类型", "标准答案", "考生答案", "总题号"};
    return h;
}

const QString& QuestionListModel::columnFormat()
{
    static const QString f = QString("<#####|<#####|<#####|<#####|")
        + "<#########|<#########|<#########|<#########|<########";
    return f;
}

QuestionListModel::QuestionListModel(QObject* parent) : QAbstractTableModel(parent) { layout(); }

void QuestionListModel::layout()
{
    beginResetModel();
    cells_.clear();
    colours_.clear();
    types_.clear();
    // Row 0 is hidden, row 1 is the header and row 2 is the first data row.
    for (int r = 0; r < 3; ++r) {
        cells_.append(QStringList(QList<QString>(listcol::Count)));
        colours_.append(0);
        types_.append(0);
    }
    cells_[1] = headers();
    endResetModel();
}

void QuestionListModel::setRows(int count)
{
    beginResetModel();
    while (cells_.size() < count) {
        cells_.append(QStringList(QList<QString>(listcol::Count)));
        colours_.append(0);
        types_.append(0);
    }
    // Never shrinks below two rows, so the hidden row and the header stay.
    while (cells_.size() > count && cells_.size() > 2) {
        cells_.removeLast();
        colours_.removeLast();
        types_.removeLast();
    }
    endResetModel();
}

QString QuestionListModel::text(int row, int column) const
{
    // Out-of-range reads give an empty text, while setText throws for the same indexes.
    if (row < 0 || row >= cells_.size() || column < 0 || column >= listcol::Count)
        return {};
    return cells_[row][column];
}

void QuestionListModel::setText(int row, int column, const QString& text)
{
    if (row < 0 || row >= cells_.size() || column < 0 || column >= listcol::Count)
        throw RunError(err::SubscriptOutOfRange,
                       RunError::describe(err::SubscriptOutOfRange) + ": row "
                           + QString::number(row) + " of the question list");
    cells_[row][column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

int QuestionListModel::rowColour(int row) const
{
    return row >= 0 && row < colours_.size() ? colours_[row] : 0;
}

void QuestionListModel::setRowColour(int row, int colour)
{
    // A colour for a missing row is dropped silently.
    if (row < 0 || row >= colours_.size())
        return;
    colours_[row] = colour;
    emit dataChanged(index(row, 0), index(row, listcol::Count - 1));
}

int QuestionListModel::rowType(int row) const
{
    return row >= 0 && row < types_.size() ? types_[row] : 0;
}

void QuestionListModel::setRowType(int row, int typeId)
{
    if (row >= 0 && row < types_.size())
        types_[row] = typeId;
}

bool QuestionListModel::columnHidden(int column) const
{
    return column == listcol::QuestionNo || column == listcol::Level || column == listcol::RecNo;
}

int QuestionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows();
}

int QuestionListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : listcol::Count;
}

QVariant QuestionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Only the display role is served; colours reach the view through rowColour.
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    return {};
}

std::unique_ptr<Recordset> SetupReportGrid(QuestionListModel& list, Database& reportDb,
                                           const QString& reportQuery)
{
    list.layout();
    auto rows = reportDb.openRecordset(reportQuery);
    // True only for two or more records, since one record fits in row 2 of the layout; five
    // records give 7 rows.
    if (rows->recordCount() + 2 > 3)
        list.setRows(rows->recordCount() + 2);
    // The open recordset goes to the caller, which owns it.
    return rows;
}

QString ListScoreText(float value)
{
    const QString plain = Str(value);
    // A whole value is returned as Str writes it; only a fractional one goes through Format, whose
    // result may end in a bare point that is chopped.
    if (!plain.contains('.'))
        return plain;
    QString shown = Format(value, "###0.##");
    if (shown.endsWith('.'))
        shown.chop(1);
    return shown;
}

QString AnswerDisplay(int16_t typeId, const QString& stored, bool answersEnciphered)
{
    if (typeId != 1 && typeId != 11 && typeId != 26 && typeId != 27)
        return {};
    // A true/false answer stored plainly as -1 or 0 is shown before any deciphering is tried.
    if (typeId == 27) {
        if (stored == "-1")
            return "对";
        if (stored == "0")
            return "错";
    }
    const QString text = answersEnciphered ? DecipherText(stored, cipher::TextMode) : stored;
    switch (typeId) {
    case 27:
        // An enciphered true/false answer shows as its plain twin does.
        if (text == "-1")
            return "对";
        if (text == "0")
            return "错";
        return text;
    case 26:
        return FillAnswerDisplay(text);
    default:
        // Types 1 and 11 store a number whose value MaskToLetters turns into letters; a blank
        // answer shows nothing.
        if (text.trimmed().isEmpty())
            return {};
        return MaskToLetters(CInt(text.trimmed()));
    }
}

QString GetQuestionKindName(Database& analysisDb, int32_t grade, int32_t questionNo)
{
    QString result;
    // Grade 0 names nothing, and no query is run.
    if (grade == 0)
        return result;
    try {
        auto rs = analysisDb.openRecordset(
            QString("SELECT Acc.I_Distin,Acc.I_Difficult,QT.C_TestStyle,Acc.I_TypeID")
            + " From Tbl_Account Acc,Tbl_QuestionType QT"
            + " Where Acc.I_TypeId = QT.I_TypeId And Acc.I_QuestionNo = "
            + QString::number(questionNo));
        // Without an account row for the question the name is empty.
        if (rs->recordCount() == 0)
            return result;
        result = rs->text("C_TestStyle");
        const int32_t type = CLng(rs->value("I_TypeID"));
        // The choice and fill-in types name themselves under every non-zero grade.
        if (type == 1 || type == 11)
            return "选择题";
        if (type == 26)
            return "填空题";
        if (grade == 1)
            return (type == 7 || type == 8) ? QString("上网题") : result;
        if (grade == 2) {
            // Under grade 2 the level I_Distin picks the name, with its own set of three names for
            // type 44; other levels keep C_TestStyle.
            switch (CLng(rs->value("I_Distin"))) {
            case 1:
                return type == 44 ? "程序填空" : "基本操作";
            case 2:
                return type == 44 ? "程序修改" : "简单应用";
            case 3:
                return type == 44 ? "程序设计" : "综合应用";
            default:
                return result;
            }
        }
        if (grade == 3 || grade == 4)
            return "程序设计";
        return result;
    } catch (const RunError&) {
        // A failed read returns what was gathered: C_TestStyle once read, else empty.
        return result;
    }
}

namespace {

// The first tbl_account values of one question number.
struct AccountRow {
    QVariant distin;
    QVariant recNo;
};

} // namespace

void FillReportGrid(QuestionListModel& list, Database& analysisDb, const QString& reportQuery,
                    const ReportFillOptions& options, ReportSums& sums, RunLogs& logs)
{
    auto rs = analysisDb.openRecordset(reportQuery);
    // An empty query leaves the grid and the sums as they were.
    if (rs->recordCount() == 0)
        return;

    // Lookups read once for the whole list instead of one query per row; the first row of a
    // question number (or type) is the one a per-row query would have returned.
    QHash<int, AccountRow> accounts;
    attempt([&] {
        auto acc = analysisDb.openRecordset("select * from tbl_account");
        for (; !acc->eof(); acc->moveNext()) {
            // Rows without a question number give no key.
            if (acc->isNull("i_questionno"))
                continue;
            const int no = CLng(acc->value("i_questionno"));
            if (!accounts.contains(no))
                accounts.insert(no, {acc->value("i_distin"), acc->value("i_recno")});
        }
    });
    QHash<int, QString> styles;
    attempt([&] {
        auto qt = analysisDb.openRecordset("select * from tbl_questiontype");
        for (; !qt->eof(); qt->moveNext()) {
            if (qt->isNull("i_typeid"))
                continue;
            const int type = CLng(qt->value("i_typeid"));
            if (!styles.contains(type))
                styles.insert(type, qt->text("c_teststyle"));
        }
    });
    // Both flags are read once for the whole fill, not per row.
    const bool scoresEnciphered = GetJiaMiMode(analysisDb, "s_score", logs) != 0;
    const bool answersEnciphered = GetJiaMiMode(analysisDb, "m_answer", logs) != 0;
    // Score text is deciphered when the score field is enciphered, then trimmed and converted by
    // CSng.
    auto score = [&](const QString& field) {
        QString t = rs->text(field);
        if (scoresEnciphered)
            t = DecipherText(t, cipher::ScoreMode);
        return CSng(t.trimmed());
    };

    int k = 0;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        ++k;
        // Record k goes to row k + 1, so the first lands in row 2 under the header; when the row
        // reaches the row count the grid grows by one, e.g. record 2 needs row 3 of the three-row
        // layout and grows it to four rows.
        const int row = k + 1;
        if (row >= list.rows())
            list.setRows(row + 1);
        logs.createlog(1117, rs->text("i_questionno"));
        // These stay empty when their step fails, and the colour check below then falls back to
        // the cell's text.
        std::optional<float> full, got;
        int questionNo = 0;
        int16_t typeId = 0;
        attempt([&] { questionNo = CLng(rs->value("i_questionno")); });
        attempt([&] { typeId = CInt(rs->value("I_TypeID")); });
        list.setRowType(row, typeId);
        attempt([&] { list.setText(row, listcol::QuestionNo, rs->text("i_questionno")); });
        list.setText(row, listcol::ShownNo, QString::number(k));
        attempt([&] {
            full = score("s_score");
            list.setText(row, listcol::FullMark, ListScoreText(*full));
            sums.FullMarkSum += *full;
        });
        // Looked up by questionNo, which stays 0 if its conversion failed; without a cached
        // account the level and record cells stay empty.
        const auto account = accounts.constFind(questionNo);
        if (account != accounts.constEnd()) {
            list.setText(row, listcol::Level, account->distin.toString());
            list.setText(row, listcol::RecNo, account->recNo.toString());
        }
        attempt([&] {
            got = score("s_getscore");
            list.setText(row, listcol::Obtained, ListScoreText(*got));
            sums.GotScoreSum += *got;
        });
        attempt([&] {
            QString name = styles.value(typeId);
            // The kind name from GetQuestionKindName replaces the cached C_TestStyle whenever it
            // is not empty.
            const QString kind = GetQuestionKindName(analysisDb, options.examGrade, questionNo);
            if (!kind.isEmpty())
                name = kind;
            if (options.edition == "广东版" && name == "填空题")
                name = "有序题";
            list.setText(row, listcol::TypeName, name);
        });
        attempt([&] {
            list.setText(row, listcol::StandardAnswer,
                         AnswerDisplay(typeId, rs->text("m_topicans"), answersEnciphered));
        });
        attempt([&] {
            list.setText(row, listcol::StudentAnswer,
                         AnswerDisplay(typeId, rs->text("m_studentanswer"), answersEnciphered));
        });
        const QString fullShown =
            full ? Format(*full, "##0.##") : list.text(row, listcol::FullMark);
        const QString gotShown = got ? Format(*got, "##0.##") : list.text(row, listcol::Obtained);
        // Both marks are compared as "##0.##" texts, so values that agree to two decimals count as
        // full marks: 5 and 5 give dark blue, 5 and 2.5 give red.
        list.setRowColour(row, fullShown != gotShown ? listcolour::Red : listcolour::DarkBlue);
    }
}

} // namespace nv
