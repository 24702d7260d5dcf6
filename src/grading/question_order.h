// The question-order working copies: ls_title and ls_choicevice in the question bank and
// ls_analysispaper in the grading database, in which every question has a display number
// (i_newno) and every option a display letter (c_newanswer). The order table of one type maps old
// numbers and letters to new ones; with UseOrderTables on, the display order is the paper's own.
#pragma once
#include "platform/database.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <utility>

namespace nv {

// The characters of the text sorted ascending by character code.
QString str_order(const QString& text);

class QuestionOrder {
public:
    struct Entry {
        int32_t oldNo = 0;
        int32_t newNo = 0;
    };

    // True when the three copies exist and every ls_title row of the type has an i_newno.
    // A copy without its i_newno column counts as incomplete.
    bool CheckOrderTables(int32_t level, int16_t type, Database& bank, Database& analysis);
    // Creates missing copies and fills the display numbers and letters of one type. Run-time
    // errors propagate to the grading pass.
    void BuildQuestionOrder(int32_t level, int32_t type, Database& bank, Database& analysis);
    // Creates the copies and adds their new columns; a statement that fails (copy or column
    // already there) is skipped, so existing copies are kept as they are.
    static void CreateOrderTables(Database& bank, Database& analysis);

    // New number of an old one (direction true) or old of a new one; invalid when not found.
    QVariant GetNoValue(int32_t number, bool direction) const;
    // For the question with that old number, the letter at the same position in the other letter
    // list (new for direction true, old otherwise); empty when not found. The letters are those
    // readOptionLetters read.
    QString GetAnswerValue(int32_t number, const QString& letter, bool direction) const;
    // Reads the option letters of the order table's questions from ls_choicevice, each question's
    // ascending by character code. The build reads them itself only when it writes the option copy
    // row by row: where the engine writes it, no step of the pass looks at the letters.
    void readOptionLetters(Database& bank);

    const QList<Entry>& orderTable() const { return table_; }
    // The option letters of the question with that old number, ascending (the display letters are
    // the same); empty before readOptionLetters, or for a number not in the order table.
    QString letters(int32_t oldNo) const { return letters_.value(oldNo); }
    // Forgets the order table of the type last built (a megabyte at 10,000 questions).
    void clear();

    // UseOrderTables of the run: the display order is the paper's own (default on).
    bool useOrderTables = true;

private:
    // Which copies the build wrote with their display numbers or letters as it made them.
    struct Prefilled {
        bool titles = false;
        bool options = false;
        bool paper = false;
        bool plainOptions = false; // the options passed the set writes' guard
    };
    static Prefilled copyBankFilled(int32_t type, Database& bank);
    bool copyPaperFilled(const QString& numbers, Database& analysis, bool mayFill) const;
    std::optional<std::pair<int32_t, int32_t>> contiguousRange() const;
    // What reading a type's titles tells the writes: its numbers as the JSON array the set writes
    // bind, and whether the option copy is written by one statement or row by row from the letters.
    struct TypeRead {
        QString numbers;
        bool plainOptions = false;
        QHash<int32_t, QString> letters;
    };
    TypeRead readOrderTable(int32_t type, Database& bank, const Prefilled* made);
    const Entry* entryOf(int32_t oldNo) const;
    // Each question's option letters as ls_choicevice holds them, by question number.
    static QHash<int32_t, QString> lettersByQuestion(Database& bank);
    void setLetters(const QHash<int32_t, QString>& lettersOf);
    // The display numbers of the copies not made by this build: by one statement, or where numbers
    // are not all whole, row by row.
    void writeTitleNumbers(int32_t type, Database& bank) const;
    void writePaperNumbers(const QString& numbers, Database& analysis) const;
    // The copies written row by row, each number converted as the program reads it.
    void writeTitleNumbersByRow(int32_t type, Database& bank) const;
    void writeOptionLettersByRow(Database& bank) const;
    void writePaperNumbersByRow(Database& analysis) const;

    QList<Entry> table_;
    QHash<int32_t, qsizetype> byOldNo_; // old number -> its first entry in table_
    // The option letters by old number, once read: kept apart from the entries, which the build
    // makes for every question while only the row-by-row option writes look at letters.
    QHash<int32_t, QString> letters_;
};

} // namespace nv
