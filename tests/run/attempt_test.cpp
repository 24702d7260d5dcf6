// Going on after a run-time error: the step is dropped, anything else still ends the caller.
#include "platform/run_error.h"
#include "run/attempt.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace nv {
namespace {

TEST(Attempt, RunTimeErrorIsDroppedAndReported)
{
    int after = 0;
    EXPECT_TRUE(attempt([&] { ++after; }));
    EXPECT_FALSE(attempt([&] {
        throw RunError(53);
        ++after;
    }));
    EXPECT_EQ(after, 1);
}

TEST(Attempt, OtherExceptionsReachTheCaller)
{
    EXPECT_THROW(attempt([] { throw std::logic_error("bug"); }), std::logic_error);
}

} // namespace
} // namespace nv
