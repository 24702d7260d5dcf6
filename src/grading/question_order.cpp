#include "grading/question_order.h"

#include "platform/run_error.h"
#include "run/convert.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <initializer_list>

namespace nv {

namespace {

// The question number of the current row; a bad one names its field and table.
int32_t questionNumberOf(const Recordset& rows, const QString& table)
{
    return convertingField(QStringLiteral("i_questionno"), table,
                           [&] { return CLng(rows.value(QStringLiteral("i_questionno"))); });
}

bool hasTable(Database& db, const QString& name)
{
    for (const TableDef& t : db.tableDefs())
        if (t.name.toLower() == name)
            return true;
    return false;
}

// A query over one type's titles, of every level with the order tables, else of one level.
QString typeQuery(bool useOrderTables, int32_t level, int32_t type)
{
    if (useOrderTables)
        return QStringLiteral("select 1 from ls_title where i_typeid=") + QString::number(type);
    return QStringLiteral("select 1 from ls_title where i_distin=") + QString::number(level)
        + QStringLiteral(" and i_typeid=") + QString::number(type);
}

// Runs the step; the run-time errors named are expected and dropped, any other (a database
// locked by another program past the busy time-out, a damaged file) is passed up as it is.
void expecting(std::initializer_list<int> expected, const std::function<void()>& step)
{
    try {
        step();
    } catch (const RunError& e) {
        if (std::find(expected.begin(), expected.end(), e.number()) == expected.end())
            throw;
    }
}

// A copy that exists already (or whose source is missing) is kept as it is. The copy is made with
// its new column, empty.
void createCopy(Database& db, const QString& sql, FieldType added)
{
    expecting({err::DbTableExists, err::DbNoTable}, [&] { db.copyWithAddedField(sql, added); });
}

// No such copy, or the column is there already: nothing to add.
void addColumn(Database& db, const QString& table, const QString& field, FieldType type)
{
    expecting({err::DbNoTable, err::DbFieldExists, err::DbFieldNotFound}, [&] {
        if (!db.fieldExists(table, field))
            db.addField(table, field, type);
    });
}

} // namespace

QString str_order(const QString& text)
{
    QString sorted = text;
    std::sort(sorted.begin(), sorted.end(),
              [](QChar a, QChar b) { return a.unicode() < b.unicode(); });
    return sorted;
}

bool QuestionOrder::CheckOrderTables(int32_t level, int16_t type, Database& bank,
                                     Database& analysis)
{
    if (!hasTable(bank, QStringLiteral("ls_title"))
        || !hasTable(bank, QStringLiteral("ls_choicevice"))
        || !hasTable(analysis, QStringLiteral("ls_analysispaper")))
        return false;
    // A copy left over without its new column has to be completed, not read.
    if (!bank.fieldExists(QStringLiteral("ls_title"), QStringLiteral("i_newno"))
        || !bank.fieldExists(QStringLiteral("ls_choicevice"), QStringLiteral("c_newanswer"))
        || !analysis.fieldExists(QStringLiteral("ls_analysispaper"), QStringLiteral("i_newno")))
        return false;
    return !bank.hasRows(typeQuery(useOrderTables, level, type)
                         + QStringLiteral(" and i_newno is null"));
}

void QuestionOrder::CreateOrderTables(Database& bank, Database& analysis)
{
    createCopy(bank,
               QStringLiteral("select *, null as i_newno into ls_title from tbl_title "
                              "order by i_questionno"),
               FieldType::Long);
    createCopy(
        bank,
        QStringLiteral("select *, null as c_newanswer into ls_choicevice from tbl_choicevice "
                       "order by i_questionno"),
        FieldType::Text);
    createCopy(analysis,
               QStringLiteral("select *, null as i_newno into ls_analysispaper from "
                              "tbl_analysispaper order by i_questionno"),
               FieldType::Long);
    // Copies left over from a run that stopped before adding their columns get them now.
    addColumn(bank, QStringLiteral("ls_title"), QStringLiteral("i_newno"), FieldType::Long);
    addColumn(bank, QStringLiteral("ls_choicevice"), QStringLiteral("c_newanswer"),
              FieldType::Text);
    addColumn(analysis, QStringLiteral("ls_analysispaper"), QStringLiteral("i_newno"),
              FieldType::Long);
}

namespace {

// The guards of the set writes: where they find a row, the copy is written row by row instead.
QString titlesNotWhole(const QString& table, int32_t type)
{
    return QStringLiteral("select 1 from %1 where i_typeid=%2 and typeof(i_questionno)<>'integer'")
        .arg(table)
        .arg(type);
}

// A number that is neither whole nor empty, or a letter that is neither text nor whole number (nor
// empty) or begins with a character beyond the 16-bit range; each storage class is asked once.
QString optionsNotPlain(const QString& table)
{
    return QStringLiteral("select 1 from %1 where "
                          "(typeof(i_questionno)<>'integer' and i_questionno is not null) "
                          "or typeof(c_choiceanswer) in ('real','blob') "
                          "or unicode(c_choiceanswer)>65535")
        .arg(table);
}

QString paperNotWhole(const QString& table)
{
    return QStringLiteral("select 1 from %1 where typeof(i_questionno)<>'integer' and i_questionno "
                          "is not null")
        .arg(table);
}

// The copies are made in question-number order. Where every number is whole or empty, letter
// case cannot change that order, and the engine sorts whole numbers faster without a collation.
QString wholeOrder(bool whole)
{
    return whole ? QStringLiteral("order by i_questionno collate binary")
                 : QStringLiteral("order by i_questionno");
}

// Whether none of the three copies exists yet and all three tables they copy do.
bool copiesToMake(Database& bank, Database& analysis)
{
    return !bank.tableExists(QStringLiteral("ls_title"))
        && !bank.tableExists(QStringLiteral("ls_choicevice"))
        && !analysis.tableExists(QStringLiteral("ls_analysispaper"))
        && bank.tableExists(QStringLiteral("tbl_title"))
        && bank.tableExists(QStringLiteral("tbl_choicevice"))
        && analysis.tableExists(QStringLiteral("tbl_analysispaper"));
}

// The numbers of the order table as one JSON array text, bound as one parameter of the set writes.
QString numbersAsJson(const QList<QuestionOrder::Entry>& table)
{
    QString json = QStringLiteral("[");
    for (const QuestionOrder::Entry& e : table) {
        if (json.size() > 1)
            json += u',';
        json += QString::number(e.oldNo);
    }
    return json + u']';
}

} // namespace

// The bank's copies made for the first type built: where that type's question numbers are all
// stored as whole numbers, the title copy gets its display numbers as it is written, and where the
// options are plain too, the option copy its display letters; the set writes would give the
// same values to the same rows.
QuestionOrder::Prefilled QuestionOrder::copyBankFilled(int32_t type, Database& bank)
{
    Prefilled filled;
    filled.titles = !bank.hasRows(titlesNotWhole(QStringLiteral("tbl_title"), type));
    filled.plainOptions = !bank.hasRows(optionsNotPlain(QStringLiteral("tbl_choicevice")));
    filled.options = filled.titles && filled.plainOptions;
    const QString number = QString::number(type);
    bank.copyWithAddedField(
        filled.titles ? QStringLiteral("select *, case when i_typeid=%1 then i_questionno end as "
                                       "i_newno into ls_title from tbl_title order by i_questionno")
                            .arg(number)
                      : QStringLiteral("select *, null as i_newno into ls_title from tbl_title "
                                       "order by i_questionno"),
        FieldType::Long);
    // The type's question numbers, all whole here, are gathered in a temporary table keyed by
    // them: each option then finds its question by one look-up of a key, where a list of the
    // numbers would be searched by comparing values. The table lives with the connection (the
    // next type's copy makes it again); dropping it at once would only cost another schema change.
    if (filled.options) {
        bank.execute(QStringLiteral("drop table if exists temp.nv_type_questions"));
        bank.execute(QStringLiteral("create temp table nv_type_questions (n integer primary key)"));
        bank.execute(QStringLiteral("insert or ignore into temp.nv_type_questions select "
                                    "i_questionno from tbl_title where i_typeid=")
                     + number);
    }
    bank.copyWithAddedField(
        QStringLiteral("select *, %1 as c_newanswer into ls_choicevice from tbl_choicevice %2")
            .arg(filled.options ? QStringLiteral("case when i_questionno in (select n from "
                                                 "temp.nv_type_questions) then "
                                                 "coalesce(substr(c_choiceanswer,1,1),'') end")
                                : QStringLiteral("null"),
                 wholeOrder(filled.plainOptions)),
        FieldType::Text);
    return filled;
}

// The paper copy made for the first type built: where its question numbers are whole numbers kept
// unique by an index, each paper row is the first of its number, and the row of each of the type's
// numbers gets its display number as it is written. True when it did.
bool QuestionOrder::copyPaperFilled(const QString& numbers, Database& analysis, bool mayFill) const
{
    const bool whole = !analysis.hasRows(paperNotWhole(QStringLiteral("tbl_analysispaper")));
    const bool filled = mayFill && whole
        && analysis.hasUniqueIndex(QStringLiteral("tbl_analysispaper"),
                                   QStringLiteral("i_questionno"));
    QString member = QStringLiteral("null");
    QVariantList params;
    if (filled) {
        // Where the type's numbers are every whole number from the least to the greatest, a paper
        // row is one of them when its number lies between the two, which the engine tells at
        // once; any other set of numbers is looked up in the list.
        const auto range = contiguousRange();
        member = range ? QStringLiteral("case when i_questionno between %1 and %2 then "
                                        "i_questionno end")
                             .arg(range->first)
                             .arg(range->second)
                       : QStringLiteral("case when i_questionno in (select value from "
                                        "json_each(?)) then i_questionno end");
        if (!range)
            params = {numbers};
    }
    analysis.copyWithAddedField(
        QStringLiteral("select *, %1 as i_newno into ls_analysispaper from tbl_analysispaper %2")
            .arg(member, wholeOrder(whole)),
        FieldType::Long, params);
    return filled;
}

// The least and greatest old number when the order table holds every whole number between them.
std::optional<std::pair<int32_t, int32_t>> QuestionOrder::contiguousRange() const
{
    if (table_.isEmpty())
        return std::nullopt;
    const auto [least, greatest] =
        std::minmax_element(table_.cbegin(), table_.cend(),
                            [](const Entry& a, const Entry& b) { return a.oldNo < b.oldNo; });
    const qint64 span = qint64(greatest->oldNo) - qint64(least->oldNo) + 1;
    if (span != byOldNo_.size())
        return std::nullopt;
    return std::pair{least->oldNo, greatest->oldNo};
}

// The order table keeps the paper's own order, so the copies' new numbers are the old ones and
// the new letters the first letter of each option. Copies made by this build are written with
// them where the values allow (see copyBankFilled). Otherwise, where every question number is
// stored as a whole number, each copy is written by one statement that changes only the rows
// whose value differs (a regrade writes nothing); copies holding numbers stored as text or
// decimals are written row by row, converting each number as the program reads it.
void QuestionOrder::BuildQuestionOrder(int32_t level, int32_t type, Database& bank,
                                       Database& analysis)
{
    const bool making = copiesToMake(bank, analysis);
    Prefilled filled;
    if (making)
        filled = copyBankFilled(type, bank);
    else
        CreateOrderTables(bank, analysis);

    TypeRead read;
    try {
        read = readOrderTable(type, bank, making ? &filled : nullptr);
    } catch (const RunError&) {
        // The paper copy waits for the type's numbers; a build stopped before them still leaves
        // it made, as the copies are all made before anything is read.
        if (making)
            copyPaperFilled({}, analysis, false);
        throw;
    }
    const QString& numbers = read.numbers;
    if (making)
        filled.paper = copyPaperFilled(numbers, analysis, true);
    if (table_.isEmpty())
        return;

    if (!filled.titles)
        writeTitleNumbers(type, bank);
    if (!filled.options) {
        if (read.plainOptions)
            bank.execute(
                QStringLiteral("update ls_choicevice set "
                               "c_newanswer=coalesce(substr(c_choiceanswer,1,1),'') "
                               "where i_questionno in (select value from json_each(?)) and "
                               "c_newanswer is not coalesce(substr(c_choiceanswer,1,1),'')"),
                {numbers});
        else {
            setLetters(read.letters);
            writeOptionLettersByRow(bank);
        }
    }
    if (!filled.paper)
        writePaperNumbers(numbers, analysis);
}

// The order table of the type from the title copy, and how the option copy is to be written.
QuestionOrder::TypeRead QuestionOrder::readOrderTable(int32_t type, Database& bank,
                                                      const Prefilled* made)
{
    TypeRead read;
    auto titles =
        bank.openForwardOnly(QStringLiteral("select i_questionno from ls_title where i_typeid=")
                             + QString::number(type));
    // Options whose numbers are whole numbers and whose letters are texts or whole numbers are read
    // and written by the engine; any other copy is read and written row by row, each value
    // converted as the program reads it.
    read.plainOptions =
        made ? made->plainOptions : !bank.hasRows(optionsNotPlain(QStringLiteral("ls_choicevice")));
    // Only the row-by-row writing of the option copy looks at the letters; they are read before
    // anything is written, so an option the program cannot read stops the build before it starts.
    if (!read.plainOptions)
        read.letters = lettersByQuestion(bank);
    table_.clear();
    byOldNo_.clear();
    letters_.clear();
    for (; !titles->eof(); titles->moveNext()) {
        Entry e;
        e.oldNo = questionNumberOf(*titles, QStringLiteral("ls_title"));
        // UseOrderTables keeps the paper's own order: new numbers are the old ones.
        e.newNo = e.oldNo;
        table_.append(e);
    }
    titles.reset();
    // The first entry of an old number is the one the lookups find.
    for (qsizetype i = table_.size() - 1; i >= 0; --i)
        byOldNo_.insert(table_[i].oldNo, i);
    read.numbers = numbersAsJson(table_);
    return read;
}

void QuestionOrder::writeTitleNumbers(int32_t type, Database& bank) const
{
    if (bank.hasRows(titlesNotWhole(QStringLiteral("ls_title"), type)))
        writeTitleNumbersByRow(type, bank);
    else
        bank.execute(QStringLiteral("update ls_title set i_newno=i_questionno where i_typeid=")
                     + QString::number(type) + QStringLiteral(" and i_newno is not i_questionno"));
}

// Only the first paper row of a question number gets its display number.
void QuestionOrder::writePaperNumbers(const QString& numbers, Database& analysis) const
{
    if (analysis.hasRows(paperNotWhole(QStringLiteral("ls_analysispaper"))))
        writePaperNumbersByRow(analysis);
    else
        analysis.execute(
            QStringLiteral("update ls_analysispaper set i_newno=i_questionno where rowid in "
                           "(select min(rowid) from ls_analysispaper where i_questionno in "
                           "(select value from json_each(?)) group by i_questionno) "
                           "and i_newno is not i_questionno"),
            {numbers});
}

void QuestionOrder::readOptionLetters(Database& bank) { setLetters(lettersByQuestion(bank)); }

// The option copy is read once: a query per question would scan the whole copy (it has no index)
// once for every question.
QHash<int32_t, QString> QuestionOrder::lettersByQuestion(Database& bank)
{
    QHash<int32_t, QString> lettersOf;
    auto options = bank.openForwardOnly(
        QStringLiteral("select i_questionno, c_choiceanswer from ls_choicevice"));
    for (; !options->eof(); options->moveNext()) {
        if (!options->isNull(QStringLiteral("i_questionno")))
            lettersOf[questionNumberOf(*options, QStringLiteral("ls_choicevice"))] +=
                options->text(QStringLiteral("c_choiceanswer"));
    }
    return lettersOf;
}

// UseOrderTables keeps the paper's own order: the display letters are the option letters.
void QuestionOrder::setLetters(const QHash<int32_t, QString>& lettersOf)
{
    letters_.clear();
    for (const Entry& e : table_)
        letters_.insert(e.oldNo, str_order(lettersOf.value(e.oldNo)));
}

void QuestionOrder::writeTitleNumbersByRow(int32_t type, Database& bank) const
{
    auto titles = bank.openRecordset(QStringLiteral("select * from ls_title where i_typeid=")
                                     + QString::number(type));
    for (; !titles->eof(); titles->moveNext()) {
        titles->edit();
        titles->setValue(QStringLiteral("i_newno"),
                         GetNoValue(questionNumberOf(*titles, QStringLiteral("ls_title")), true));
        titles->update();
    }
}

void QuestionOrder::writeOptionLettersByRow(Database& bank) const
{
    auto options = bank.openRecordset(QStringLiteral("select * from ls_choicevice"));
    for (; !options->eof(); options->moveNext()) {
        if (options->isNull(QStringLiteral("i_questionno")))
            continue;
        const int32_t number = questionNumberOf(*options, QStringLiteral("ls_choicevice"));
        if (!entryOf(number))
            continue;
        options->edit();
        options->setValue(
            QStringLiteral("c_newanswer"),
            GetAnswerValue(number, options->text(QStringLiteral("c_choiceanswer")), true));
        options->update();
    }
}

void QuestionOrder::writePaperNumbersByRow(Database& analysis) const
{
    auto paper = analysis.openRecordset(QStringLiteral("select * from ls_analysispaper"));
    QSet<int32_t> numbered;
    for (; !paper->eof(); paper->moveNext()) {
        if (paper->isNull(QStringLiteral("i_questionno")))
            continue;
        const int32_t number = questionNumberOf(*paper, QStringLiteral("ls_analysispaper"));
        if (!entryOf(number) || numbered.contains(number))
            continue;
        numbered.insert(number);
        paper->edit();
        paper->setValue(QStringLiteral("i_newno"), GetNoValue(number, true));
        paper->update();
    }
}

void QuestionOrder::clear()
{
    table_ = {};
    byOldNo_ = {};
    letters_ = {};
}

const QuestionOrder::Entry* QuestionOrder::entryOf(int32_t oldNo) const
{
    const auto it = byOldNo_.constFind(oldNo);
    return it == byOldNo_.cend() ? nullptr : &table_[*it];
}

QVariant QuestionOrder::GetNoValue(int32_t number, bool direction) const
{
    if (direction) {
        const Entry* e = entryOf(number);
        return e ? QVariant(e->newNo) : QVariant();
    }
    for (const Entry& e : table_) {
        if (e.newNo == number)
            return e.oldNo;
    }
    return {};
}

QString QuestionOrder::GetAnswerValue(int32_t number, const QString& letter, bool direction) const
{
    if (letter.isEmpty() || !entryOf(number))
        return {};
    // The display letters are the option letters: a letter maps to itself, either way.
    (void)direction;
    const QString letters = letters_.value(number);
    const qsizetype at = letters.indexOf(letter.at(0));
    return at >= 0 ? QString(letters.at(at)) : QString();
}

} // namespace nv
