#include "util/ean13.h"

#include <gtest/gtest.h>

#include "platform/runtime/functions.h"

namespace {

using namespace quim::util;

TEST(Ean13, WorkedExample) {
  std::string want = std::string("%") + "AQGDYR" + "|" + "333931" + "]";
  EXPECT_EQ(EAN13("400638133393"), want);
  EXPECT_EQ(EAN13("400638133393").size(), 15u);
  EXPECT_EQ(EAN13("  400638133393  "), want);
}

TEST(Ean13, ThirteenthDigitAndAddOnsAreDropped) {
  EXPECT_EQ(EAN13("4006381333931"), EAN13("400638133393"));
  EXPECT_EQ(EAN13("4006381333937"), EAN13("400638133393"));
  EXPECT_EQ(EAN13("400638133393112345"), EAN13("400638133393"));
}

TEST(Ean13, CheckDigit) {
  struct Case { const char* digits; int want; } cases[] = {
      {"400638133393", 1}, {"590123412345", 7}, {"890100000000", 2}, {"000000000000", 0},
      {"890123456789", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ean13_check_digit(c.digits), c.want) << c.digits;
  // A weighted sum that is a multiple of 10 gives 0, and it appears last.
  std::string t = EAN13("890123456789");
  EXPECT_EQ(t[13], '0');
}

TEST(Ean13, FirstDigitChoosesTheLeftSets) {
  // First digit 0: all six left digits in set A.
  EXPECT_EQ(EAN13("012345678901"), std::string("!") + "BCDEFG" + "|" + "78901" + "2" + "]");
  // First digit 9: pattern ABBABA.
  std::string t = EAN13("911111111111");
  EXPECT_EQ(t.substr(0, 7), std::string("*") + "BRRBRB");
}

TEST(Ean13, ShortNumbersEncodeWhatTheyHave) {
  // Five characters: four digits and the check digit, no centre or end guard.
  std::string t = EAN13("40063");
  EXPECT_EQ(t.size(), 6u);
  EXPECT_EQ(t.find('|'), std::string::npos);
  EXPECT_EQ(t.find(']'), std::string::npos);
  // Six characters: the check digit is the sixth to encode, then the centre guard.
  std::string six = EAN13("400638");
  EXPECT_EQ(six.size(), 8u);
  EXPECT_EQ(six.back(), '|');
  EXPECT_EQ(EAN13(""), "");
  EXPECT_EQ(EAN13("   "), "");
}

TEST(Ean13, NonDigitsCountAsZeroAndAreShifted) {
  // "X" (88) in place of the digit 0: the check digit is that of a 0.
  std::string with_x = EAN13("4X0638133393");
  std::string with_0 = EAN13("400638133393");
  EXPECT_EQ(with_x.substr(9), with_0.substr(9));
  EXPECT_EQ(static_cast<unsigned char>(with_x[1]), 88 - 48 + 65);
}

TEST(Ean13, RegisteredForStoredText) {
  register_ean13_functions();
  const auto* f = quim::rt::find_function(quim::rt::Symbol("EAN13"));
  ASSERT_NE(f, nullptr);
  std::vector<quim::rt::Usual> args{quim::rt::Usual("400638133393")};
  EXPECT_EQ(f->fn(args).str(), EAN13("400638133393"));
}

}  // namespace
