/*
 * Wraps dlopen and dlsym so that a missing library or symbol throws RunError 48 with the loader's
 * message. RTLD_NOW resolves every symbol at load, so an incomplete library fails here rather than
 * at its first call.
 */
#include "platform/loaded_library.h"

#include "platform/run_error.h"

#include <QString>
#include <dlfcn.h>

namespace nv {

namespace {

[[noreturn]] void unavailable(const char* soname, const char* what)
{
    const char* reason = dlerror();
    throw RunError(48,
                   QStringLiteral("加载 DLL 时出错: %1 %2: %3")
                       .arg(QLatin1String(soname), QLatin1String(what),
                            QString::fromLocal8Bit(reason ? reason : "not found")));
}

} // namespace

void* loadLibrary(const char* soname)
{
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        unavailable(soname, "dlopen");
    return library;
}

void* libraryFunction(void* library, const char* soname, const char* name)
{
    void* function = dlsym(library, name);
    if (!function)
        unavailable(soname, name);
    return function;
}

} // namespace nv
