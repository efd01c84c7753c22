#include "util/scramble.h"

#include <gtest/gtest.h>

#include "platform/runtime/functions.h"

namespace {

using namespace quim::util;

std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

TEST(Scramble, ENCRYPTInvertsBitSeven) {
  EXPECT_EQ(ENCRYPT("abc"), bytes({225, 226, 227}));
  EXPECT_EQ(ENCRYPT(bytes({128, 0, 255, 127})), bytes({0, 128, 127, 255}));
  // Every byte round-trips.
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(ENCRYPT(ENCRYPT(all)), all);
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(static_cast<unsigned char>(ENCRYPT(all)[static_cast<std::size_t>(c)]), c ^ 0x80);
}

TEST(Scramble, ENCRYPTIgnoresItsKey) {
  EXPECT_EQ(ENCRYPT("secret", "ABCD"), ENCRYPT("secret"));
  EXPECT_EQ(ENCRYPT("secret", "NINELTRS1"), ENCRYPT("secret"));
}

TEST(Scramble, BlankTextsComeBackUnchanged) {
  for (const char* t : {"", " ", "     "}) {
    EXPECT_EQ(ENCRYPT(t), t);
    EXPECT_EQ(ENCRYPT2(t, true), t);
    EXPECT_EQ(ENCRYPT2(t, false), t);
  }
}

TEST(Scramble, ENCRYPT2ShiftsByPositionAndTrimmedLength) {
  EXPECT_EQ(ENCRYPT2("abc", true), bytes({223, 225, 227}));
  EXPECT_EQ(ENCRYPT2(bytes({223, 225, 227}), false), "abc");
  // Leading and trailing blanks are scrambled too, but L is the trimmed length (1).
  EXPECT_EQ(ENCRYPT2(" a ", true), bytes({32 + 1 - 1 + 128, 97 + 2 - 1 + 128, 32 + 3 - 1 + 128}));
}

TEST(Scramble, ENCRYPT2RoundTripsTrimmedValues) {
  for (std::string v : {"1", "TRUE", "C:\\VX\\DATA", "12345.67", "Mixed Case Value 99"}) {
    std::string stored = ENCRYPT2(v, true);
    ASSERT_EQ(stored.size(), v.size());
    EXPECT_EQ(ENCRYPT2(stored, false), v) << v;
  }
}

TEST(Scramble, ENCRYPT2WrapsModulo256) {
  // A long text scrambles low codes to below 32, among them 0; they must survive.
  std::string v(200, '!');  // code 33
  std::string s = ENCRYPT2(v, true);
  // position i: 33 + i - 200 + 128 = i - 39 (mod 256): position 39 gives 0.
  EXPECT_EQ(static_cast<unsigned char>(s[38]), 0);
  EXPECT_EQ(static_cast<unsigned char>(s[0]), static_cast<unsigned char>(33 + 1 - 200 + 128 + 256));
  EXPECT_EQ(ENCRYPT2(s, false), v);
}

TEST(Scramble, RegisteredForStoredText) {
  register_scramble_functions();
  const auto* f = quim::rt::find_function(quim::rt::Symbol("ENCRYPT"));
  ASSERT_NE(f, nullptr);
  std::vector<quim::rt::Usual> args{quim::rt::Usual("abc"), quim::rt::Usual("KEY1")};
  EXPECT_EQ(f->fn(args).str(), bytes({225, 226, 227}));
}

}  // namespace
