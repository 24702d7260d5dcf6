// nvscore-import [--help | --version | [--] PATH...]
// Imports each Access/Jet file named, or every *.mdb/*.accdb under each folder named, into an
// SQLite file that takes its name (the original stays as "<name>.jet"). One line per file; the
// exit code is 1 when any file failed, 2 for a wrong command line.
// nvscore-import --copy JET TARGET is the reading child the import runs (itself included) for
// each file, so that a file that crashes libmdb fails alone.
#include "data/jet_import.h"
#include "data/jet_import_child.h"
#include "platform/run_error.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

const char* Usage = "用法: nvscore-import PATH...\n";

void printHelp(QTextStream& out)
{
    out << Usage
        << "把 Access/Jet 数据库文件（或所给文件夹树中的每个 *.mdb、*.accdb）导入为同名的 SQLite\n"
           "数据库，原文件保留为 <名称>.jet；每个文件打印一行。\n"
           "退出码: 0 全部完成，1 有文件导入失败，2 命令行错误。\n"
           "\n"
           "选项:\n"
           "  --help     显示本说明并退出\n"
           "  --version  显示版本并退出\n";
}

QString describe(const nv::ImportResult& r)
{
    if (!r.error.isEmpty())
        return r.path + QStringLiteral(": error ") + r.error;
    if (!r.imported)
        return r.path + QStringLiteral(": nothing to import");
    return QStringLiteral("%1: imported %2 tables, %3 rows").arg(r.path).arg(r.tables).arg(r.rows);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList paths = app.arguments().mid(1);
    if (paths.value(0) == QLatin1String("--copy")) {
        if (paths.size() != 3) {
            err << "用法: nvscore-import --copy JET-FILE NEW-SQLITE-FILE\n";
            return 2;
        }
        return nv::copyJetFileForParent(paths[1], paths[2]);
    }
    if (paths.value(0) == QLatin1String("--help")) {
        printHelp(out);
        return 0;
    }
    if (paths.value(0) == QLatin1String("--version")) {
        out << "nvscore-import " NVSCORE_VERSION "\n";
        return 0;
    }
    if (paths.value(0) == QLatin1String("--"))
        paths.removeFirst();
    else if (paths.value(0).startsWith(QLatin1String("-"))) {
        err << "nvscore-import: 未知的选项 " << paths.value(0) << "\n" << Usage;
        return 2;
    }
    nv::JetImportTool tool;
    tool.program = QCoreApplication::applicationFilePath();
    if (paths.isEmpty()) {
        err << "nvscore-import: 没有给出要导入的文件或文件夹\n" << Usage;
        return 2;
    }
    bool failed = false;
    for (const QString& path : paths) {
        QList<nv::ImportResult> results;
        if (QFileInfo(path).isDir()) {
            results = nv::importTree(path, tool);
        } else {
            try {
                results << nv::importJetFile(path, tool);
            } catch (const nv::RunError& e) {
                nv::ImportResult r;
                r.path = path;
                r.error = QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
                results << r;
            }
        }
        for (const auto& r : results) {
            out << describe(r) << '\n';
            failed = failed || !r.error.isEmpty();
        }
    }
    return failed ? 1 : 0;
}
