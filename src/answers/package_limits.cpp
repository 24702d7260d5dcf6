/*
 * Reads both unpack limits through numberSetting, each falling back to the struct's own
 * initialiser.
 */
#include "answers/package_limits.h"

#include "platform/number_setting.h"

namespace nv {

PackageLimits PackageLimits::fromSettings()
{
    const PackageLimits defaults;
    PackageLimits limits;
    limits.maxBytes = numberSetting(setting::PackageMaxBytes, defaults.maxBytes);
    limits.maxEntries = numberSetting(setting::PackageMaxEntries, defaults.maxEntries);
    return limits;
}

} // namespace nv
