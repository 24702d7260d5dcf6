// Access/Jet files read into SQLite (mutated fixtures): the rows the program reads itself from
// libmdb's raw pages (numbers, dates, binary data) and the catalogue checks around it. libmdb is
// not built with the sanitizers; a file that crashes it inside the library is what the import child
// is there for, and such crashes are told apart from ours by the report's stack.
#include "data/jet_reader.h"
#include "fuzz_input.h"
#include "platform/run_error.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString jet = nv::fuzz::scratchFolder() + QStringLiteral("/in.mdb");
    const QString sqlite = nv::fuzz::scratchFolder() + QStringLiteral("/out.sqlite");
    {
        QFile file(jet);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QFile::remove(sqlite);
    try {
        (void)nv::copyJetToSQLite(jet, sqlite);
    } catch (const nv::RunError&) {
    }
    QFile::remove(sqlite);
    return 0;
}
