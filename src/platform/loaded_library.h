// A library the program loads itself (dlopen) when a feature first needs it, instead of at every
// start, and the functions it finds in it. The library is named by its SONAME, which the build
// reads from the library it builds against, so the functions found are the ones its header
// declares.
#pragma once

namespace nv {

// Loads the library for good (it is never closed: its functions stay in use until the program
// ends). Throws RunError 48 naming the library and the loader's reason.
void* loadLibrary(const char* soname);

// The function `name` of a loaded library. Throws RunError 48 naming the library, the function and
// the loader's reason.
void* libraryFunction(void* library, const char* soname, const char* name);

template <typename Function>
void findFunction(void* library, const char* soname, const char* name, Function& into)
{
    into = reinterpret_cast<Function>(libraryFunction(library, soname, name));
}

} // namespace nv
