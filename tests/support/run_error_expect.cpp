/*
 * Runs the step inside a catch for RunError only, checks its number with gtest and returns its
 * description.
 */
#include "run_error_expect.h"
#include "platform/run_error.h"

#include <gtest/gtest.h>

namespace nv::test {

QString expectRunError(const std::function<void()>& step, int number, const std::string& what)
{
    try {
        step();
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), number) << what << (what.empty() ? "" : ": ") << e.what();
        return e.description();
    }
    // Reached only when the step returned; other exception types pass out uncaught.
    ADD_FAILURE() << what << (what.empty() ? "" : ": ") << "no run-time error, expected " << number;
    return {};
}

} // namespace nv::test
