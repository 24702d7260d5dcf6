// Unpacking a package of N one-byte entries into one folder: each new name is looked up with
// letter case ignored, which reads the folder unless its listing is kept. The goal is linear
// growth: the fitted complexity is O(N), and the 8,000-entry time stays under 6 times the
// 2,000-entry time (a quadratic unpack gives 16 times).
#include "answers/zip_extract.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>

namespace {

QString makePackage(const QString& folder, int entries)
{
    const QString path = folder + QStringLiteral("/package%1.zip").arg(entries);
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (int i = 0; i < entries; ++i) {
        zip_source_t* source = zip_source_buffer(archive, "x", 1, 0);
        zip_file_add(archive, QStringLiteral("F%1.TXT").arg(i).toUtf8().constData(), source,
                     ZIP_FL_ENC_UTF_8);
    }
    zip_close(archive);
    return path;
}

void Unpack(benchmark::State& state)
{
    const int entries = int(state.range(0));
    QTemporaryDir dir;
    const QString package = makePackage(dir.path(), entries);
    nv::PackageLimits limits;
    limits.maxEntries = entries + 1;
    int round = 0;
    for (auto _ : state) {
        const QString into = dir.path() + QStringLiteral("/out%1").arg(round++);
        nv::ExtractBudget budget(limits);
        const nv::ExtractResult result = nv::extractPackage(package, into, budget);
        if (!result.ok())
            state.SkipWithError("the package was not unpacked");
        state.PauseTiming();
        QDir(into).removeRecursively();
        state.ResumeTiming();
    }
    state.SetComplexityN(entries);
}

BENCHMARK(Unpack)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
