#include <gtest/gtest.h>
TEST(Util, Builds) { SUCCEED(); }
