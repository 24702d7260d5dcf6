// Cost of turning a path text into a native path in a folder of 10,000 entries: an exact hit
// (one lstat per component), a hit that needs the letter-case scan, and a missing name.
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct BigFolder {
    QTemporaryDir dir;
    BigFolder()
    {
        for (int i = 0; i < 10000; ++i) {
            QFile f(dir.path() + QStringLiteral("/entry%1.txt").arg(i));
            f.open(QIODevice::WriteOnly);
        }
    }
};

BigFolder& folder()
{
    static BigFolder f;
    return f;
}

void resolve(benchmark::State& state, const QString& name)
{
    QString text = folder().dir.path();
    text.replace(QLatin1Char('/'), QLatin1Char('\\'));
    text += QLatin1Char('\\') + name;
    for (auto _ : state)
        benchmark::DoNotOptimize(nv::nativePath(text));
}

void ExactHit(benchmark::State& state) { resolve(state, QStringLiteral("entry5000.txt")); }
void CaseInsensitiveHit(benchmark::State& state)
{
    resolve(state, QStringLiteral("ENTRY5000.TXT"));
}
void Miss(benchmark::State& state) { resolve(state, QStringLiteral("absent.txt")); }

BENCHMARK(ExactHit);
BENCHMARK(CaseInsensitiveHit);
BENCHMARK(Miss);

} // namespace

BENCHMARK_MAIN();
