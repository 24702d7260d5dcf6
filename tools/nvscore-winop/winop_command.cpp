#include "winop_command.h"

#include "operations/base.h"
#include "operations/win_cls.h"
#include "operations/winop_trace.h"
#include "platform/clock.h"
#include "platform/text_file.h"
#include "run/program_exit.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace nv {

namespace {

const char* Usage = "usage: nvscore-winop apply FOLDER CONVENTION-FILE [--date YYYY-MM-DD]";

} // namespace

QString decodeConventionFile(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = decodeText(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

int runWinopCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QStringList positional;
    QDate date = QDate::currentDate();
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << Usage << "\n"
                << "Carries out the Windows-operation convention in CONVENTION-FILE (UTF-8 or GBK) "
                   "on the\n"
                << "student folder FOLDER and prints the run trace. Day lines move a clock of this "
                   "command\n"
                << "only, starting from --date (default today); the machine's date is never "
                   "changed.\n";
            return 0;
        }
        if (a == QLatin1String("--date")) {
            if (i + 1 >= arguments.size()) {
                err << "nvscore-winop: --date needs a date (YYYY-MM-DD)\n" << Usage << "\n";
                return exitcode::UsageError;
            }
            date = QDate::fromString(arguments[++i], Qt::ISODate);
            if (!date.isValid()) {
                err << "nvscore-winop: not a date (YYYY-MM-DD): " << arguments[i] << "\n";
                return exitcode::UsageError;
            }
        } else {
            positional << a;
        }
    }
    if (positional.size() != 3 || positional[0] != QLatin1String("apply")) {
        err << Usage << "\n";
        return exitcode::UsageError;
    }
    const QFileInfo folder(positional[1]);
    if (!folder.isDir()) {
        err << "nvscore-winop: student folder not found: " << positional[1] << "\n";
        return 1;
    }
    QFile file(positional[2]);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "nvscore-winop: cannot read convention file " << positional[2] << ": "
            << file.errorString() << "\n";
        return 1;
    }
    const QString convention = decodeConventionFile(file.readAll());

    FakeClock ownClock(QDateTime(date, QTime::currentTime()));
    setClock(&ownClock);
    setWinopTraceListener([&out](const QString& line) {
        out << line << "\n";
        out.flush();
    });
    Base base;
    WinCls winCls(base);
    winCls.fPing(folder.absoluteFilePath(), convention, 100, QDateTime(date, QTime(0, 0)));
    // Answer generation keeps the date of a convention with day lines; show it to the author.
    if (convention.contains(QLatin1String("day"), Qt::CaseInsensitive))
        err << "nvscore-winop: date after the day lines: "
            << winCls.gettime().date().toString(Qt::ISODate) << "\n";
    setWinopTraceListener(nullptr);
    setClock(nullptr);
    return 0;
}

} // namespace nv
