/*
 * Checks that Random(g, n) stays below n, spreads evenly and repeats for equal seeds.
 */
#include <gtest/gtest.h>

#include <array>

#include "model/Random.h"

using namespace idealgas;

TEST(Random, UniformOverItsRangeAndRepeatableForOneSeed) {
  RandomGenerator a, b;
  SeedRandom(a, 42);
  SeedRandom(b, 42);
  std::array<int, 10> counts{};
  for (int i = 0; i < 100000; ++i) {
    uint16_t x = Random(a, 10);
    ASSERT_EQ(x, Random(b, 10));
    ASSERT_LT(x, 10);
    ++counts[x];
  }
  // The standard deviation is sqrt(100000 * 0.1 * 0.9) = 95, so 500 exceeds five.
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random(a, 1), 0);
}
