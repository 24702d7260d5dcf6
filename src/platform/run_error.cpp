/*
 * Builds the program's run-time errors. Each error keeps its number, its Chinese description and a
 * UTF-8 copy of that description, which what() returns. The one-argument constructor takes its
 * text from describe. naming returns a new error whose description lists what the error concerns,
 * in parentheses.
 */
#include "platform/run_error.h"

namespace nv {

// utf8_ is built from description_ after the move, so description_ must stay declared before
// utf8_, as it is now; otherwise utf8_ would read an unset string.
RunError::RunError(int number, QString description)
    : number_(number), description_(std::move(description)), utf8_(description_.toStdString())
{}

RunError::RunError(int number) : RunError(number, describe(number)) {}

RunError RunError::naming(const QString& what) const
{
    // A second naming extends the existing parentheses. chopped(1) drops the closing ')', so "溢出
    // (字段 S_Score)" named with "第 6 题" becomes "溢出 (字段 S_Score, 第 6 题)".
    RunError named(number_,
                   named_ ? description_.chopped(1) + QStringLiteral(", ") + what + u')'
                          : description_ + QStringLiteral(" (") + what + u')');
    // This is set after construction because the two-argument constructor leaves named_ false.
    // Later namings on the copy then add to the list instead of opening new parentheses.
    named.named_ = true;
    return named;
}

QString RunError::describe(int number)
{
    switch (number) {
    case err::InvalidProcedureCall:
        return QStringLiteral("无效的过程调用或参数");
    case err::Overflow:
        return QStringLiteral("溢出");
    case err::SubscriptOutOfRange:
        return QStringLiteral("下标越界");
    case err::DivisionByZero:
        return QStringLiteral("除数为零");
    case err::TypeMismatch:
        return QStringLiteral("类型不匹配");
    case err::FileNotFound:
        return QStringLiteral("文件未找到");
    case err::PathFileAccess:
        return QStringLiteral("路径/文件访问错误");
    case err::DbTableExists:
        return QStringLiteral("表已存在。");
    case err::DbNoCurrentRecord:
        return QStringLiteral("无当前记录。");
    case err::DbCannotOpen:
        return QStringLiteral("找不到文件。");
    case err::DbLocked:
        return QStringLiteral("不能使用文件；文件已在使用中。");
    case err::DbSyntax:
        return QStringLiteral("查询表达式中有语法错误。");
    case err::DbNoTable:
        return QStringLiteral("数据库引擎找不到输入表或查询。");
    case err::DbFieldExists:
        return QStringLiteral("无法定义字段多次。");
    case err::DbFieldNotFound:
        return QStringLiteral("在此集合中没有找到项目。");
    case err::DbNotDatabase:
        return QStringLiteral("不可识别的数据库格式。");
    // Any number without its own case, known or not, gets this generic text.
    default:
        return QStringLiteral("应用程序定义的错误或对象定义的错误");
    }
}

} // namespace nv
