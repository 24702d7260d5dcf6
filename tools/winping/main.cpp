// winping: checks a Windows-operation convention against the student folder and writes the score
// and the error lines for the grading pass (see docs/winping.md). The work is RunWinping's.
#include "operation_grading/winping_run.h"
#include "platform/paths.h"
#include "run/shell_helpers.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The grading pass hands over one argument; a command line split at its blanks is joined again.
    QStringList parts;
    for (int i = 1; i < argc; ++i)
        parts << QString::fromLocal8Bit(argv[i]);
    return nv::RunWinping(parts.join(QLatin1Char(' ')), nv::programFolder(),
                          nv::SpecialFolderPath(QStringLiteral("0")));
}
