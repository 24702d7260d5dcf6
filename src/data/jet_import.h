// Access/Jet files where the program expects a database: imported once into an SQLite file that
// takes the original's name (the original stays beside it as "<name>.jet"), or, in a read-only
// folder, into a temporary file for this run. installJetImport() makes Database::open do this;
// the nvscore-import tool runs the same import over files and folder trees. libmdb reads each file
// inside a nvscore-import child ("--copy" mode), so that a file that crashes or hangs the library
// ends as error 3343 naming it, with nothing half-written left.
#pragma once
#include "platform/address_sanitizer.h"
#include <QList>
#include <QString>

namespace nv {

struct ImportResult {
    QString path;          // the file looked at (native path)
    bool imported = false; // false: it was SQLite already ("nothing to import")
    int tables = 0;
    qint64 rows = 0;
    QString error; // set by importTree for a file that failed
};

// The program that reads a Jet file, and how long one read may take before it counts as hung:
// minTimeoutMs plus msPerMiB for every MiB of the file, never more than timeoutMs.
// libmdb allocates 16 MiB for every memo cell, which AddressSanitizer's allocator makes many
// times slower: the sanitizer build waits ten times as long for a read.
inline constexpr int kJetReadSlowdown = NV_ADDRESS_SANITIZER ? 10 : 1;

struct JetImportTool {
    QString program;
    int timeoutMs = 240000 * kJetReadSlowdown;
    int minTimeoutMs = 20000 * kJetReadSlowdown;
    int msPerMiB = 2000 * kJetReadSlowdown;
};

// The wait for the reading child of a file of `bytes` bytes.
int jetReadTimeoutMs(const JetImportTool& tool, qint64 bytes);
// The address-space limit of the reading child (RLIMIT_AS) for a file of `bytes` bytes: a damaged
// file can make libmdb allocate without end; a whole one needs a fraction of this.
qint64 jetReadMemoryLimit(qint64 bytes);

// nvscore-import beside the running program, else in the build tree's tools folder next to it.
JetImportTool defaultJetImportTool();

// Registers the import with Database::setJetImporter.
void installJetImport(const JetImportTool& tool = defaultJetImportTool());

// Imports one Jet file in place. An SQLite file is left as it is (imported false). Throws RunError
// naming the file when it is missing (3024), neither SQLite nor Jet, unreadable, or when the
// reading child crashed, hung or could not be started (3343); the file is then left untouched.
ImportResult importJetFile(const QString& path, const JetImportTool& tool);

// Imports into a new or empty file at `target`, leaving the Jet file as it is; `target` is
// removed when the import fails.
ImportResult importJetFileTo(const QString& path, const QString& target, const JetImportTool& tool);

// Every *.mdb / *.accdb under the folder (names compared ignoring letter case), in name order;
// failures are reported in the result's `error`, the other files are still imported.
QList<ImportResult> importTree(const QString& folder, const JetImportTool& tool);

} // namespace nv
