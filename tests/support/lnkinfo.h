// What lnkinfo (liblnk-utils, an independent reader of shell-link files) finds in a shortcut.
#pragma once
#include <QString>

namespace nv::test {

struct LnkinfoView {
    QString localPath;
    QString relativePath;
    QString workingDirectory;
};

// Runs lnkinfo on the file; a failing run is a test failure (and gives an empty view).
LnkinfoView lnkinfo(const QString& file);

} // namespace nv::test
