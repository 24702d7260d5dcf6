// The one error type of the program: a run-time error with the original's number and Chinese
// description (13 类型不匹配, 6 溢出, 9 下标越界, 53 文件未找到, 75 路径/文件访问错误, 3xxx for the
// database engine). Handlers log number and description with createlog; no RunError crosses a
// grader's boundary.
#pragma once
#include <QString>
#include <exception>
#include <string>

namespace nv {

class RunError : public std::exception {
public:
    RunError(int number, QString description);
    // The standard description for a known number ("类型不匹配" for 13, ...).
    explicit RunError(int number);

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

    static QString describe(int number);

    // The same error with what it concerns added after the original text, so a log line names the
    // field, table or question: "溢出 (字段 S_Score)", then "溢出 (字段 S_Score, 第 6 题)".
    RunError naming(const QString& what) const;

private:
    int number_;
    QString description_;
    std::string utf8_;
    bool named_ = false;
};

// Runs a conversion of a stored value; a RunError it throws names the field (and its table).
template <typename F>
auto convertingField(const QString& field, const QString& table, F&& convert)
{
    try {
        return convert();
    } catch (const RunError& e) {
        throw e.naming(QStringLiteral("字段 ") + field
                       + (table.isEmpty() ? QString() : QStringLiteral(", 表 ") + table));
    }
}

namespace err {
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int PathFileAccess = 75;
constexpr int InvalidProcedureCall = 5;
constexpr int DivisionByZero = 11;
constexpr int DbCannotOpen = 3024; // database file not found / not a database
constexpr int DbLocked = 3045;     // file in use
constexpr int DbSyntax = 3075;     // syntax error in statement
constexpr int DbNoTable = 3078;    // input table or query not found
constexpr int DbTableExists = 3010;
constexpr int DbNoCurrentRecord = 3021;
constexpr int DbFieldNotFound = 3265; // item not found in this collection
constexpr int DbFieldExists = 3191;
constexpr int DbNotDatabase = 3343; // unrecognised database format
} // namespace err

} // namespace nv
