#include "answers/zip_library.h"
#include "platform/run_error.h"

#include <QString>
#include <dlfcn.h>

namespace nv {

namespace {

[[noreturn]] void unavailable(const char* what)
{
    const char* reason = dlerror();
    throw RunError(48,
                   QStringLiteral("加载 DLL 时出错: %1 %2: %3")
                       .arg(QLatin1String(NV_LIBZIP_SONAME), QLatin1String(what),
                            QString::fromLocal8Bit(reason ? reason : "not found")));
}

template <typename Function>
void find(void* handle, const char* name, Function& into)
{
    void* symbol = dlsym(handle, name);
    if (!symbol)
        unavailable(name);
    into = reinterpret_cast<Function>(symbol);
}

ZipLibrary load()
{
    // Never closed: the functions stay in use until the program ends.
    void* handle = dlopen(NV_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        unavailable("dlopen");
    ZipLibrary lib{};
    find(handle, "zip_open", lib.open);
    find(handle, "zip_discard", lib.discard);
    find(handle, "zip_get_num_entries", lib.get_num_entries);
    find(handle, "zip_get_name", lib.get_name);
    find(handle, "zip_stat_init", lib.stat_init);
    find(handle, "zip_stat_index", lib.stat_index);
    find(handle, "zip_file_get_external_attributes", lib.file_get_external_attributes);
    find(handle, "zip_fopen_index", lib.fopen_index);
    find(handle, "zip_fread", lib.fread);
    find(handle, "zip_fclose", lib.fclose);
    find(handle, "zip_strerror", lib.strerror);
    find(handle, "zip_file_strerror", lib.file_strerror);
    find(handle, "zip_error_init_with_code", lib.error_init_with_code);
    find(handle, "zip_error_strerror", lib.error_strerror);
    find(handle, "zip_error_fini", lib.error_fini);
    return lib;
}

} // namespace

const ZipLibrary& ZipLibrary::get()
{
    // Loaded once; a load that throws leaves it unloaded, and the next caller tries again.
    static const ZipLibrary lib = load();
    return lib;
}

} // namespace nv
