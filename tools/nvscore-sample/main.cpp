// nvscore-sample build SAMPLE-ROOT DEST-ROOT
// Copies the sample exam tree to DEST-ROOT and turns every *.sql into the database of the same
// name (.mdb), enciphering the fields a paper's tbl_encrypt lists. Prints what it made.
#include "data/sample_builder.h"
#include "platform/run_error.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const char* usage = "用法: nvscore-sample build SAMPLE-ROOT DEST-ROOT\n";
    if (args.size() == 2 && args.at(1) == QLatin1String("--help")) {
        std::printf("%s"
                    "把以文本保存的考试系统根文件夹 SAMPLE-ROOT（如 samples/exam）复制到 "
                    "DEST-ROOT，\n"
                    "并把其中每个 *.sql 变成同名的数据库（.mdb）。见 docs/authoring.md。\n"
                    "退出码: 0 完成，1 构建失败，2 命令行错误。\n"
                    "\n"
                    "选项:\n"
                    "  --help     显示本说明并退出\n"
                    "  --version  显示版本并退出\n",
                    usage);
        return 0;
    }
    if (args.size() == 2 && args.at(1) == QLatin1String("--version")) {
        std::printf("nvscore-sample %s\n", NVSCORE_VERSION);
        return 0;
    }
    if (args.size() != 4 || args.at(1) != QLatin1String("build")) {
        std::fprintf(stderr, "nvscore-sample: 命令行不对\n%s", usage);
        return 2;
    }
    try {
        nv::buildSample(args.at(2), args.at(3), [](const QString& line) {
            std::printf("%s\n", line.toUtf8().constData());
            std::fflush(stdout);
        });
    } catch (const nv::RunError& e) {
        std::fprintf(stderr, "nvscore-sample: %s\n", e.description().toUtf8().constData());
        return 1;
    }
    return 0;
}
