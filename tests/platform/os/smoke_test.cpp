#include <gtest/gtest.h>
TEST(Os, Builds) { SUCCEED(); }
