// binarytofile and RETRUNFILE: the file helpers around stored packages.
#include "answers/result_packages.h"

#include "platform/file_system.h"
#include "platform/run_error.h"

namespace nv {

// Write errors are logged with code 1 rather than the error's number and are not rethrown; the
// package step checks afterwards that the file exists.
void binarytofile(const QByteArray& bytes, const ConfinedFolder& folder, const QString& path,
                  PackageHost& host)
{
    try {
        folder.writeBytes(path, bytes);
    } catch (const RunError& e) {
        host.createlog(1, e.description() + QStringLiteral("错误来自binarytofile"));
    }
}

void RETRUNFILE(const QString& folder, const QString& prefix, const QString& suffix,
                QStringList& names, PackageHost& host)
{
    // Cleared first, so a failed search leaves names empty.
    names.clear();
    try {
        // A folder "C:\k" with prefix "a" and suffix ".dbf" searches "C:\k\a*.dbf".
        names = findEntries(folder + QLatin1Char('\\') + prefix + QLatin1Char('*') + suffix,
                            SearchClass::Normal);
    } catch (const RunError& e) {
        host.createlog(static_cast<int16_t>(e.number()),
                       e.description() + QStringLiteral(" 来自RETRUNFILE()"));
    }
}

} // namespace nv
