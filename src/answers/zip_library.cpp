/*
 * Resolves the libzip functions the unpacking uses from the shared library at run time, filling
 * one ZipLibrary of function pointers that get() builds on its first call and returns by reference
 * afterwards.
 */
#include "answers/zip_library.h"
#include "platform/loaded_library.h"

namespace nv {

namespace {

ZipLibrary load()
{
    void* library = loadLibrary(NV_LIBZIP_SONAME);
    // Each lookup stores the symbol into the matching pointer member and names the library file,
    // so a failure can report which file lacked it.
    const auto find = [&](const char* name, auto& into) {
        findFunction(library, NV_LIBZIP_SONAME, name, into);
    };
    ZipLibrary lib{};
    find("zip_open", lib.open);
    find("zip_discard", lib.discard);
    find("zip_get_num_entries", lib.get_num_entries);
    find("zip_get_name", lib.get_name);
    find("zip_stat_init", lib.stat_init);
    find("zip_stat_index", lib.stat_index);
    find("zip_file_get_external_attributes", lib.file_get_external_attributes);
    find("zip_fopen_index", lib.fopen_index);
    find("zip_fread", lib.fread);
    find("zip_fclose", lib.fclose);
    find("zip_strerror", lib.strerror);
    find("zip_file_strerror", lib.file_strerror);
    find("zip_error_init_with_code", lib.error_init_with_code);
    find("zip_error_strerror", lib.error_strerror);
    find("zip_error_fini", lib.error_fini);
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
