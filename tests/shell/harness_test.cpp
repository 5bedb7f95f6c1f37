#include <gtest/gtest.h>
TEST(Harness, Runs) { SUCCEED(); }
