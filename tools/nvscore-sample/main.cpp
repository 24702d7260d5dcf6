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
    if (args.size() != 4 || args.at(1) != QLatin1String("build")) {
        std::fprintf(stderr, "usage: nvscore-sample build SAMPLE-ROOT DEST-ROOT\n");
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
