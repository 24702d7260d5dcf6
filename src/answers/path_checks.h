// Whether a path text names a symbolic link (not what it points to): unpacking never follows
// one out of the folder it fills.
#pragma once
#include <QString>

namespace nv {

bool isLink(const QString& pathText);

} // namespace nv
