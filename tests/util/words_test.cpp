#include "util/words.h"

#include <gtest/gtest.h>

#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"

namespace {

using quim::rt::Usual;
using namespace quim::util;

TEST(Words, NTOW) {
  struct Case { int n; const char* want; } cases[] = {
      {0, ""}, {1, " One"}, {10, " Ten"}, {19, " Nineteen"}, {20, " Twenty"},
      {40, " Forty"}, {45, " Forty Five"}, {90, " Ninety"}, {99, " Ninety Nine"},
  };
  for (const auto& c : cases) EXPECT_EQ(NTOW(c.n), c.want) << c.n;
}

TEST(Words, NTOWOutOfRangeIsAnError) {
  EXPECT_THROW(NTOW(100), quim::rt::RuntimeError);
  EXPECT_THROW(NTOW(-1), quim::rt::RuntimeError);
}

TEST(Words, AMTW) {
  struct Case { double amount; bool rupees; const char* want; } cases[] = {
      {12345678.90, true,
       " One Crore Twenty Three Lakh Forty Five Thousand Six Hundred Seventy Eight Rupees and Paise"
       " Ninety"},
      {100, false, " One Hundred"},
      {100, true, " One Hundred Rupees"},
      {1000000, false, " Ten Lakh"},
      {105000, false, " One Lakh Five Thousand"},
      {0.50, true, " and Paise Fifty"},
      {-250, false, "(-) Two Hundred Fifty"},
      {-0.5, true, "(-) and Paise Fifty"},
      {0, true, ""},        // no mark for nil
      {0.004, true, ""},    // rounds to nil: no mark either
      {-0.004, true, ""},
      {0.005, false, " and Paise One"},  // rounded half away to paise
      {999999999.99, false,
       " Ninety Nine Crore Ninety Nine Lakh Ninety Nine Thousand Nine Hundred Ninety Nine and Paise"
       " Ninety Nine"},
      {1001, false, " One Thousand One"},
      {10000000, true, " One Crore Rupees"},
      {12.07, true, " Twelve Rupees and Paise Seven"},
      // 100 crore and more: the crores in words of their own.
      {1000000000, true, " One Hundred Crore Rupees"},
      {123456789012.0, false,
       " Twelve Thousand Three Hundred Forty Five Crore Sixty Seven Lakh Eighty Nine Thousand"
       " Twelve"},
  };
  for (const auto& c : cases) EXPECT_EQ(AMTW(c.amount, c.rupees), c.want) << c.amount;
}

TEST(Words, AMTWOfText) {
  EXPECT_EQ(AMTW(Usual("   1234567.50"), false),
            " Twelve Lakh Thirty Four Thousand Five Hundred Sixty Seven and Paise Fifty");
  EXPECT_EQ(AMTW(Usual("   1234567.50")), AMTW(1234567.50));
  EXPECT_EQ(AMTW(Usual("-250  "), false), "(-) Two Hundred Fifty");
  EXPECT_EQ(AMTW(Usual(" 12345678.90"), true), AMTW(12345678.90, true));
  EXPECT_EQ(AMTW(Usual(""), true), "");
  EXPECT_THROW(AMTW(Usual(true)), quim::rt::RuntimeError);
}

TEST(Words, AMTWRefusesWhatCannotBeWritten) {
  EXPECT_THROW(AMTW(1e14), quim::rt::RuntimeError);
  EXPECT_THROW(AMTW(std::numeric_limits<double>::infinity()), quim::rt::RuntimeError);
}

TEST(Words, RegisteredForStoredText) {
  register_words_functions();
  const auto* amtw = quim::rt::find_function(quim::rt::Symbol("AMTW"));
  ASSERT_NE(amtw, nullptr);
  std::vector<Usual> args{Usual(100), Usual(true)};
  EXPECT_EQ(amtw->fn(args).str(), " One Hundred Rupees");
  std::vector<Usual> one{Usual(100)};
  EXPECT_EQ(amtw->fn(one).str(), " One Hundred");
  const auto* ntow = quim::rt::find_function(quim::rt::Symbol("NTOW"));
  ASSERT_NE(ntow, nullptr);
  std::vector<Usual> n{Usual(45)};
  EXPECT_EQ(ntow->fn(n).str(), " Forty Five");
}

}  // namespace
