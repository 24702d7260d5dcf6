#pragma once
// The reading side of a Jet import, which only nvscore-import runs: a program that imports through
// importJetFileTo never links the Jet reader (libmdb) itself.

#include <QString>

namespace nv {

// The child's side of importJetFileTo (nvscore-import --copy JET TARGET): ends with its parent
// (PR_SET_PDEATHSIG), limits its address space (jetReadMemoryLimit), reads in this process and
// prints the one-line answer importJetFileTo reads back. Returns the exit code.
int copyJetFileForParent(const QString& path, const QString& target);

} // namespace nv
