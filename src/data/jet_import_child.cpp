#include "data/jet_import_child.h"

#include "data/jet_import.h"
#include "data/jet_reader.h"
#include "platform/address_sanitizer.h"
#include "platform/run_error.h"

#include <QFileInfo>
#include <QTextStream>
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace nv {

int copyJetFileForParent(const QString& path, const QString& target)
{
    // The parent that waits for the answer is the only reason to go on: end with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1)
        return 1;
#if !NV_ADDRESS_SANITIZER
    // (AddressSanitizer reserves terabytes of address space: no limit under it.)
    const rlim_t limit = rlim_t(jetReadMemoryLimit(QFileInfo(path).size()));
    const struct rlimit memory {
        limit, limit
    };
    ::setrlimit(RLIMIT_AS, &memory);
#endif
    QTextStream out(stdout);
    try {
        const JetCopyStats stats = copyJetToSQLite(path, target);
        out << "imported " << stats.tables << ' ' << stats.rows << '\n';
        return 0;
    } catch (const RunError& e) {
        // One line: the parent reads the first line only.
        out << "error " << e.number() << ' ' << QString(e.description()).replace(u'\n', u' ')
            << '\n';
        return 1;
    }
}

} // namespace nv
