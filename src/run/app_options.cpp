#include "run/app_options.h"
#include "run/result_path.h"

namespace nv {

ParsedArguments parseArguments(const QStringList& arguments)
{
    ParsedArguments out;
    int i = 0;
    for (; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (!a.startsWith(u"--"))
            break;
        if (a == u"--") {
            ++i;
            break;
        }
        if (a == u"--help") {
            out.action = ParsedArguments::Action::Help;
            return out;
        }
        if (a == u"--version") {
            out.action = ParsedArguments::Action::Version;
            return out;
        }
        if (a.startsWith(u"--result-json=")) {
            const QString file = a.mid(int(qstrlen("--result-json=")));
            if (file.isEmpty()) {
                out.action = ParsedArguments::Action::Error;
                out.error =
                    QStringLiteral("option --result-json needs a file name (--result-json=FILE)");
                return out;
            }
            // Refused here, before anything is graded for a result that could not be written.
            if (const QString problem = ResultPathKindProblem(file); !problem.isEmpty()) {
                out.action = ParsedArguments::Action::Error;
                out.error = problem;
                return out;
            }
            out.options.resultJsonPath = file;
            continue;
        }
        out.action = ParsedArguments::Action::Error;
        out.error = QStringLiteral("unknown option %1").arg(a);
        return out;
    }
    out.commandLine = arguments.mid(i).join(u' ');
    return out;
}

QString usageText()
{
    return QStringLiteral(
        "Usage: nvscore [--result-json=FILE] [--] [COMMAND-LINE]\n"
        "Grades a student's exam folder.\n"
        "\n"
        "COMMAND-LINE is one text of comma-separated fields (the arguments are joined by blanks):\n"
        "  report(1/0),student folder,grading-database folder,ticket "
        "number,mode(1/0/create)[,...]\n"
        "With fewer than five fields the program starts by hand and asks for the access password.\n"
        "\n"
        "Options:\n"
        "  --result-json=FILE  also write the run's result to FILE as JSON\n"
        "  --help              show this text and exit\n"
        "  --version           show the version and exit\n"
        "\n"
        "Exit codes: 0 completed run; non-zero when the run ended on an error\n"
        "(1 start-up error, 2 no grading database, 3 wrong password, 4 no display for a manual\n"
        "start, 5 error log unwritable, 6 paper unreadable, 7 score copy failed, 64 bad "
        "option).\n");
}

} // namespace nv
