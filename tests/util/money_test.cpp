#include "util/money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace quim;

namespace {

// Ties from both sides: values that are a half paisa in decimals, whether
// the double lies a little below or above it, and the products the tax
// engine forms, round away from zero; values short of a tie do not.
TEST(Money, RoundsTiesOfTheDecimalAwayFromZero) {
  struct Case {
    double v;
    int dec;
    double want;
  } cases[] = {
      {1.005, 2, 1.01},                               // the double is below the tie
      {-1.005, 2, -1.01},                             //
      {2.675, 2, 2.68},                               // below
      {-2.675, 2, -2.68},                             //
      {1.115, 2, 1.12},                               // above
      {0.125, 2, 0.13},                               // exact in binary
      {19 * 353.90 - 19 * 353.90 * 5 / 100, 2, 6387.90},  // 6387.8949999999995
      {6387.90 * 5 / 100, 2, 319.40},                 // 319.395
      {0.1 + 0.2, 2, 0.30},                           //
      {1.0049999, 2, 1.00},                           // short of the tie
      {-1.0049999, 2, -1.00},                         //
      {1234567.895, 2, 1234567.90},                   //
      {2.0045, 3, 2.005},                             // 3-decimal rates
      {-0.0045, 3, -0.005},                           //
      {0.004, 2, 0.0},                                //
  };
  for (const Case& c : cases) EXPECT_EQ(money::round(c.v, c.dec), c.want) << c.v << " to " << c.dec;
  EXPECT_EQ(money::round2(-0.001), 0.0);
  EXPECT_FALSE(std::signbit(money::round2(-0.001)));
}

// Totals kept in paise, step by step or at once, agree with the integer sum
// of the amounts' paise, however many amounts there are.
TEST(Money, SumsAgreeWithTheIntegerSumOfPaise) {
  std::mt19937_64 gen(56);
  std::uniform_int_distribution<std::int64_t> dist(-10000000, 10000000);
  std::vector<double> amounts;
  std::int64_t paise = 0;
  for (int i = 0; i < 10000; ++i) {
    const std::int64_t p = dist(gen);
    paise += p;
    amounts.push_back(static_cast<double>(p) / 100.0);
  }
  double running = 0;
  for (double a : amounts) money::add(running, a);
  EXPECT_EQ(money::paise(running), paise);
  EXPECT_EQ(running, money::of_paise(paise));
  EXPECT_EQ(money::sum2(amounts), money::of_paise(paise));
  for (std::size_t i = 0; i < 100; ++i) EXPECT_EQ(money::paise(amounts[i]) * 1.0, std::round(amounts[i] * 100));
}

// One tolerance, EPSILON (0.01), on the decimals: a paisa counts even where
// the doubles leave it a hair short; half a paisa does not.
TEST(Money, OnePaisaCountsAndLessDoesNot) {
  EXPECT_TRUE(money::is_zero(0.0));
  EXPECT_TRUE(money::is_zero(0.005));
  EXPECT_TRUE(money::is_zero(-0.0099));
  EXPECT_FALSE(money::is_zero(0.01));
  EXPECT_FALSE(money::is_zero(-0.01));
  EXPECT_FALSE(money::is_zero(0.03 - 0.02));  // 0.009999999999999998
  EXPECT_TRUE(money::significant(0.03 - 0.02));
  EXPECT_TRUE(money::same(100.10, 100.1 + 1e-12));
  EXPECT_FALSE(money::same(1000000.03, 1000000.02));
  EXPECT_FALSE(money::same(12345678.91, 12345678.90));
  EXPECT_TRUE(money::same(12345678.91, 12345678.91 + 1e-8));
  EXPECT_TRUE(money::less(0.02, 0.03));
  EXPECT_FALSE(money::less(0.03, 0.03 + 0.004));
  EXPECT_TRUE(money::at_least(5.0, 5.004));
  EXPECT_TRUE(money::at_most(5.004, 5.0));
  EXPECT_TRUE(money::greater(5.01, 5.0));
}

}  // namespace
