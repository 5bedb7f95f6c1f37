/*
 * One empty test, passing whenever the test program starts.
 */
#include <gtest/gtest.h>
TEST(PlatformHarness, Runs)
{
    SUCCEED();
}
