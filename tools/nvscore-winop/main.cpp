// nvscore-winop: shows what a Windows-operation convention does to a student folder.
#include "winop_command.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return nv::runWinopCommand(app.arguments().mid(1), out, err);
}
