#include "answers/package_limits.h"

#include "platform/settings.h"

namespace nv {

namespace {

qint64 positiveSetting(const char* key, qint64 fallback)
{
    bool ok = false;
    const qint64 value = programSetting(QString::fromLatin1(key)).trimmed().toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

PackageLimits PackageLimits::fromSettings()
{
    const PackageLimits defaults;
    PackageLimits limits;
    limits.maxBytes = positiveSetting(setting::PackageMaxBytes, defaults.maxBytes);
    limits.maxEntries = positiveSetting(setting::PackageMaxEntries, defaults.maxEntries);
    return limits;
}

} // namespace nv
