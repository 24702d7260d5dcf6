// libzip, loaded when the first package is opened. libzip links libcrypto, whose 21,000
// relocations the loader would bind at every start; a grading run that unpacks nothing (most
// do) no longer pays for them. The build names the library's file (NV_LIBZIP_SONAME, read from
// the libzip it builds against), so the functions found are the ones <zip.h> declares.
#pragma once
#include <zip.h>

namespace nv {

struct ZipLibrary {
    decltype(&::zip_open) open;
    decltype(&::zip_discard) discard;
    decltype(&::zip_get_num_entries) get_num_entries;
    decltype(&::zip_get_name) get_name;
    decltype(&::zip_stat_init) stat_init;
    decltype(&::zip_stat_index) stat_index;
    decltype(&::zip_file_get_external_attributes) file_get_external_attributes;
    decltype(&::zip_fopen_index) fopen_index;
    decltype(&::zip_fread) fread;
    decltype(&::zip_fclose) fclose;
    decltype(&::zip_strerror) strerror;
    decltype(&::zip_file_strerror) file_strerror;
    decltype(&::zip_error_init_with_code) error_init_with_code;
    decltype(&::zip_error_strerror) error_strerror;
    decltype(&::zip_error_fini) error_fini;

    // The library, loaded on the first call (and kept). Throws RunError naming the library file
    // and the loader's reason when it or one of its functions cannot be found.
    static const ZipLibrary& get();
};

} // namespace nv
