// An LD_PRELOAD library for the fault-injection tests: a file system that fills up. Writes to
// files whose path starts with NV_FULL_DISK_PREFIX succeed for NV_FULL_DISK_BYTES bytes in all
// (0 when unset), then fail with ENOSPC, as a full disk answers; a write that would cross the
// limit writes what still fits. Other files, pipes and terminals are written as usual. Covers
// write, pwrite, pwrite64 and writev, the calls Qt and SQLite write files with.
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

std::atomic<long long> written{0};

bool onFullDisk(int fd)
{
    const char* prefix = getenv("NV_FULL_DISK_PREFIX");
    if (!prefix || !*prefix)
        return false;
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = '\0';
    return strncmp(path, prefix, strlen(prefix)) == 0;
}

// How many of `wanted` bytes still fit; 0 sets errno to ENOSPC.
size_t room(int fd, size_t wanted)
{
    if (!onFullDisk(fd))
        return wanted;
    const char* limitText = getenv("NV_FULL_DISK_BYTES");
    const long long limit = limitText ? atoll(limitText) : 0;
    const long long before = written.fetch_add((long long)wanted);
    const long long left = limit - before;
    if (left <= 0) {
        written.fetch_sub((long long)wanted);
        errno = ENOSPC;
        return 0;
    }
    if ((long long)wanted > left) {
        written.fetch_sub((long long)wanted - left);
        return size_t(left);
    }
    return wanted;
}

template <typename F>
F next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t count)
{
    static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    const size_t fits = count ? room(fd, count) : 0;
    if (count && !fits)
        return -1;
    return real(fd, buffer, fits);
}

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    const size_t fits = count ? room(fd, count) : 0;
    if (count && !fits)
        return -1;
    return real(fd, buffer, fits, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset)
{
    static auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    const size_t fits = count ? room(fd, count) : 0;
    if (count && !fits)
        return -1;
    return real(fd, buffer, fits, offset);
}

extern "C" ssize_t writev(int fd, const struct iovec* vector, int count)
{
    static auto real = next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += vector[i].iov_len;
    if (total && onFullDisk(fd)) {
        // Short writev answers are rare in practice: all of it fits, or none.
        if (room(fd, total) != total)
            return errno = ENOSPC, -1;
    }
    return real(fd, vector, count);
}
