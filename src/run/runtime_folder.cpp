/*
 * Gives Qt a private runtime folder when the environment names none, and leaves the variable unset
 * whenever that folder cannot be made or checked.
 */
#include "run/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace nv {

void provideRuntimeFolder()
{
    if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set && *set)
        return;
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR counts only when it is an absolute path; otherwise the folder goes under /tmp.
    const std::string folder = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/nvscore-runtime-"
        + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return;
    struct stat st;
    // lstat does not follow links, so a link with the folder's name fails the directory test.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()
        || (st.st_mode & 077) != 0)
        return;
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

} // namespace nv
