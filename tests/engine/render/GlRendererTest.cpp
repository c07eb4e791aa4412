#include <gtest/gtest.h>
TEST(GlRenderer, Placeholder) { GTEST_SKIP(); }
