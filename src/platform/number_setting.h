// A whole-number program setting: the value of nvscore.ini when it reads as a whole number of at
// least `least`, else the fallback (a missing, empty, non-numeric or too small value).
//
//   numberSetting(setting::GraderTimeoutMs, 240000)     "60000" -> 60000, "abc" -> 240000
//   numberSetting(setting::PauseAfterGraderMs, 100, 0)  "0" -> 0, "-5" -> 100
#pragma once
#include "platform/settings.h"

#include <QString>
#include <algorithm>
#include <climits>

namespace nv {

inline qint64 numberSetting(const char* key, qint64 fallback, qint64 least = 1)
{
    bool ok = false;
    const qint64 value = programSetting(QString::fromLatin1(key)).trimmed().toLongLong(&ok);
    return ok && value >= least ? value : fallback;
}

// The same for a value held in an int (a larger one is the largest int).
inline int intSetting(const char* key, int fallback, int least = 1)
{
    return int(std::min<qint64>(numberSetting(key, fallback, least), INT_MAX));
}

} // namespace nv
