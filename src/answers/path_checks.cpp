#include "answers/path_checks.h"

#include "platform/paths.h"

#include <QFile>

#include <sys/stat.h>

namespace nv {

bool isLink(const QString& pathText)
{
    struct stat st;
    // A missing or unreadable path gives false.
    return ::lstat(QFile::encodeName(nativePath(pathText)).constData(), &st) == 0
        && S_ISLNK(st.st_mode);
}

} // namespace nv
