// Result packages (mutated zip files) unpacked into a folder under a small budget: nothing may land
// outside the folder, and the budget holds.
#include "answers/zip_extract.h"
#include "fuzz_input.h"

#include <QDirIterator>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString root = nv::fuzz::scratchFolder() + QStringLiteral("/zip");
    const QString package = root + QStringLiteral("/p.zip");
    const QString folder = root + QStringLiteral("/out/in");
    QDir(root).removeRecursively();
    QDir().mkpath(folder);
    {
        QFile file(package);
        if (!file.open(QIODevice::WriteOnly))
            abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    nv::PackageLimits limits;
    limits.maxBytes = 1 << 20;
    limits.maxEntries = 64;
    nv::ExtractBudget budget(limits);
    (void)nv::extractPackage(package, folder, budget);
    if (budget.bytesLeft < 0 || budget.entriesLeft < 0)
        __builtin_trap();
    // Nothing beside the folder: the package and the target folder are all "out" may hold.
    QDirIterator outside(root + QStringLiteral("/out"),
                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (outside.hasNext())
        if (outside.next() != folder)
            __builtin_trap();
    return 0;
}
