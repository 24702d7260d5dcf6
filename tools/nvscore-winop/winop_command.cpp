/*
 * Parses the apply command line, decodes the convention file and runs it on the student folder
 * through WinCls::fPing, with a FakeClock installed by setClock so that date lines move only this
 * process's clock. A trace listener collects every interpreter line and echoes it at once under
 * --trace. After the run, describeConvention, attachTrace and checkAfterRun build the report in
 * that order, and reportText prints it. Every early return comes before the clock and listener are
 * installed; on success both are cleared again before returning 0.
 */
#include "winop_command.h"
#include "winop_report.h"

#include "operations/base.h"
#include "operations/win_cls.h"
#include "operations/winop_trace.h"
#include "platform/clock.h"
#include "platform/core/folders.h"
#include "platform/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace nv {

namespace {

const char* Usage =
    "用法: nvscore-winop apply FOLDER CONVENTION-FILE [--date YYYY-MM-DD] [--trace]";
constexpr int WrongCommandLine = 2;

} // namespace

// Strict UTF-8 is tried first; if any sequence is invalid, the whole buffer is decoded again with
// decodeText instead, and a leading BOM is removed after either path.
QString decodeConventionFile(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = decodeText(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Collapsing CR LF to LF before turning every LF into CR LF keeps existing pairs from becoming
    // CR CR LF: "a\r\nb\n" becomes "a\nb\n" and then "a\r\nb\r\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

int runWinopCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QStringList positional;
    // Today unless --date replaces it; this is the start of both the run's clock and the reference
    // date passed to fPing.
    QDate date = QDate::currentDate();
    bool rawTrace = false;
    // Options may sit anywhere among the positionals, and --help or --version returns at once even
    // if later arguments are wrong.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << Usage << "\n"
                << "在考生文件夹 FOLDER 上执行 CONVENTION-FILE（UTF-8 或 GBK 文本）中的 Windows "
                   "操作评分约定，\n"
                   "逐项打印对哪个文件做了什么，最后打印汇总。供出题人试用评分约定；用 winping "
                   "检查结果。\n"
                   "日期行只拨动本命令自己的时钟，从 --date（默认今天）开始；不改动机器的日期。\n"
                   "退出码: 0 完成，1 文件夹或约定文件读不到，2 命令行错误。\n"
                   "\n"
                   "选项:\n"
                   "  --date YYYY-MM-DD  日期行的起始日期\n"
                   "  --trace            另打印解释程序原样的运行记录（rubrixlog.dat 中的那种）\n"
                   "  --help             显示本说明并退出\n"
                   "  --version          显示版本并退出\n";
            return 0;
        }
        if (a == QLatin1String("--version")) {
            out << "nvscore-winop " NVSCORE_VERSION "\n";
            return 0;
        }
        if (a == QLatin1String("--date")) {
            if (i + 1 >= arguments.size()) {
                err << "nvscore-winop: --date 需要日期（YYYY-MM-DD）\n" << Usage << "\n";
                return WrongCommandLine;
            }
            // The pre-increment consumes the value so the loop does not treat it as a positional
            // argument.
            date = QDate::fromString(arguments[++i], Qt::ISODate);
            if (!date.isValid()) {
                err << "nvscore-winop: 不是日期（YYYY-MM-DD）: " << arguments[i] << "\n"
                    << Usage << "\n";
                return WrongCommandLine;
            }
        } else if (a == QLatin1String("--trace")) {
            rawTrace = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            err << "nvscore-winop: 未知的选项 " << a << "\n" << Usage << "\n";
            return WrongCommandLine;
        } else {
            positional << a;
        }
    }
    if (positional.size() != 3 || positional[0] != QLatin1String("apply")) {
        err << "nvscore-winop: 命令行不对\n" << Usage << "\n";
        return WrongCommandLine;
    }
    const QFileInfo folder(positional[1]);
    if (!folder.isDir()) {
        err << "nvscore-winop: 考生文件夹不存在: " << positional[1] << "\n";
        return 1;
    }
    QFile file(positional[2]);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "nvscore-winop: 无法读取评分约定文件 " << positional[2] << ": " << file.errorString()
            << "\n";
        return 1;
    }
    const QString convention = decodeConventionFile(file.readAll());

    // The clock starts on the chosen date at the current time of day.
    FakeClock ownClock(QDateTime(date, QTime::currentTime()));
    setClock(&ownClock);
    QStringList trace;
    // The lambda captures `trace`, `out` and `rawTrace` by reference, which is why the listener
    // must be removed before this function returns.
    setWinopTraceListener([&](const QString& line) {
        trace << line;
        if (rawTrace) {
            out << line << "\n";
            out.flush();
        }
    });
    Base base;
    WinCls winCls(base);
    const QString studentFolder = folder.absoluteFilePath();
    // The reference date given to the run is midnight of the start date, while the clock itself
    // carries the current time of day.
    winCls.fPing(studentFolder, convention, 100, QDateTime(date, QTime(0, 0)));
    WinopReport report = describeConvention(convention, studentFolder);
    attachTrace(report, trace);
    // The check sees the folder as the run left it, so it reports what winping would find after
    // these operations.
    checkAfterRun(report, convention, QString::fromStdString(core::desktopFolderPath()));
    if (rawTrace)
        out << "\n";
    out << reportText(report);
    out.flush();
    // Answer generation keeps the date of a convention with day lines; show it to the author.
    if (convention.contains(QLatin1String("day"), Qt::CaseInsensitive))
        err << "nvscore-winop: 执行日期行之后的日期: "
            << winCls.gettime().date().toString(Qt::ISODate) << "\n";
    // ownClock and the captured locals die with this frame, so neither may stay registered for
    // later callers such as tests.
    setWinopTraceListener(nullptr);
    setClock(nullptr);
    return 0;
}

} // namespace nv
