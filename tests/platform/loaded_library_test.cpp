#include "platform/loaded_library.h"
#include "support/run_error_expect.h"

#include <gtest/gtest.h>

using namespace nv;

// A library or function the loader cannot find is reported with its name and the loader's reason,
// not as a crash when it is first called.
TEST(LoadedLibrary, MissingLibraryOrFunctionIsNamed)
{
    const QString noLibrary =
        test::expectRunError([] { loadLibrary("libnv-no-such-library.so.0"); }, 48, "load");
    EXPECT_TRUE(noLibrary.contains("libnv-no-such-library.so.0")) << noLibrary.toStdString();
    EXPECT_TRUE(noLibrary.contains("dlopen")) << noLibrary.toStdString();

    void* libc = loadLibrary("libc.so.6");
    int (*found)(const char*) = nullptr;
    findFunction(libc, "libc.so.6", "atoi", found);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found("42"), 42);

    const QString noFunction = test::expectRunError(
        [&] { findFunction(libc, "libc.so.6", "nv_no_such_function", found); }, 48, "find");
    EXPECT_TRUE(noFunction.contains("libc.so.6")) << noFunction.toStdString();
    EXPECT_TRUE(noFunction.contains("nv_no_such_function")) << noFunction.toStdString();
}
