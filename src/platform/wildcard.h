// Name patterns of directory searches: "*" any run of characters, "?" one character, letter case
// ignored; "*.*" stands for every name, as on the original system.
#pragma once
#include <QString>

namespace nv {

bool matchesWildcard(const QString& name, const QString& pattern);
bool hasWildcard(const QString& text);

} // namespace nv
