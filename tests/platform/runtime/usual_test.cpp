#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/usual.h"

using namespace quim::rt;

TEST(Usual, KindsAndEmptiness) {
  EXPECT_TRUE(Usual().is_nil());
  EXPECT_EQ(Usual(5).letter(), 'N');
  EXPECT_EQ(Usual(1.5).letter(), 'N');
  EXPECT_EQ(Usual("x").letter(), 'C');
  EXPECT_EQ(Usual(Date::from_ymd(2014, 1, 15)).letter(), 'D');
  EXPECT_EQ(Usual(true).letter(), 'L');
  EXPECT_EQ(Usual(Array()).letter(), 'A');
  EXPECT_EQ(Usual(Symbol("a")).letter(), 'S');
  for (const Usual& u : {Usual(), Usual(0), Usual(0.0), Usual("  "), Usual(Date()), Usual(false), Usual(Array())})
    EXPECT_TRUE(u.empty()) << u.to_text();
  for (const Usual& u : {Usual(1), Usual("a"), Usual(true), Usual(Array{Usual()})})
    EXPECT_FALSE(u.empty()) << u.to_text();
}

TEST(Usual, ArraysShareAndIndexFromOne) {
  Array a{Usual(1), Usual("b")};
  Usual held(a);
  Usual copy = held;
  copy.as_array()[1] = Usual(10);
  EXPECT_EQ(a[1].as_long(), 10);  // one array, two references
  EXPECT_EQ(a[2].as_string(), "b");
  EXPECT_THROW(a[3], RuntimeError);
  EXPECT_THROW(a[0], RuntimeError);
  Array c = a.clone();
  c[1] = Usual(2);
  EXPECT_EQ(a[1].as_long(), 10);
}

TEST(Usual, CheckedReadsRaiseArgumentErrors) {
  try {
    Usual("x").as_double();
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.info().GENCODE, EG_ARG);
    EXPECT_EQ(e.info().ARGTYPE, Type::String);
  }
}

TEST(Usual, ErrorBlockAnswersAndGuardRestores) {
  int calls = 0;
  {
    ErrorBlockGuard g([&](ErrorInfo& e) {
      ++calls;
      return Usual(e.TRIES < 2);
    });
    ErrorInfo e;
    e.GENCODE = EG_OPEN;
    e.CANRETRY = true;
    while (raise(e).as_logic()) ++e.TRIES;
    EXPECT_EQ(e.TRIES, 2);
  }
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(error_block());
  EXPECT_THROW(raise(ErrorInfo{}), RuntimeError);
}

TEST(Usual, StrNumber) {
  struct Case {
    double v;
    int w, d;
    const char* want;
  } cases[] = {
      {12.345, 8, 2, "   12.35"}, {-2.5, 5, 0, "   -3"}, {2.675, 6, 2, "  2.68"},
      {123456, 4, 0, "****"},      {0.0, 3, 1, "0.0"},   {-0.001, 6, 2, "  0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(str_number(c.v, c.w, c.d), c.want) << c.v;
  EXPECT_EQ(str_number(Usual(42)), "        42");
  EXPECT_EQ(round_half_away(1e300, 15), 1e300);
  EXPECT_EQ(round_half_away(-1e20, 2), -1e20);
  EXPECT_EQ(str_number(Usual::number(3.5, 8, 2)), "    3.50");
}

// Rounding works on the decimal the double stands for: 1.005 is stored as
// 1.00499999999999989..., yet a paisa amount of 1.005 must round to 1.01.
TEST(Usual, RoundHalfAwayIsExactOnTheDecimal) {
  struct Case {
    double v;
    int dec;
    double want;
  } cases[] = {
      {1.005, 2, 1.01},         {2.675, 2, 2.68},         {1.115, 2, 1.12},           {-2.675, 2, -2.68},
      {0.285, 2, 0.29},         {1.015, 2, 1.02},         {8.345, 2, 8.35},           {-1.005, 2, -1.01},
      {1234567.895, 2, 1234567.9}, {99999999.995, 2, 100000000.0}, {0.0005, 3, 0.001}, {1.0005, 3, 1.001},
      {2.0045, 3, 2.005},       {-0.0045, 3, -0.005},     {1.2344999, 3, 1.234},      {1.00499999, 2, 1.0},
      {2.5, 0, 3.0},            {-2.5, 0, -3.0},          {0.4999999999999, 0, 0.0},  {1.45, 1, 1.5},
      {12.344999999, 2, 12.34}, {0.125, 2, 0.13},         {0.135, 2, 0.14},           {1e15 + 0.5, 0, 1e15 + 1},
      {1250.0, -2, 1300.0},     {-1249.0, -2, -1200.0},   {123.456789, 5, 123.45679}, {0.1 + 0.2, 2, 0.3},
      {4503599627370495.5, 0, 4503599627370496.0},        {1e20, 2, 1e20},
  };
  for (const Case& c : cases) EXPECT_EQ(round_half_away(c.v, c.dec), c.want) << c.v << " to " << c.dec;
  // A sum of paisa amounts lands on the decimal, whatever the binary noise.
  EXPECT_EQ(round_half_away(0.1 + 0.7, 1), 0.8);
  EXPECT_EQ(round_half_away(19.99 * 3, 2), 59.97);
  // Zero and values rounding to zero come back as a plain zero, never -0.
  for (double z : {-0.0, -0.001, -0.004999}) {
    const double r = round_half_away(z, 2);
    EXPECT_EQ(r, 0.0);
    EXPECT_FALSE(std::signbit(r)) << z;
  }
  EXPECT_TRUE(std::isnan(round_half_away(std::nan(""), 2)));
  EXPECT_EQ(round_half_away(-HUGE_VAL, 2), -HUGE_VAL);
}

// The definition, spelled out: the value's 15 significant digits (its
// shortest text where the place after dec lies beyond them), rounded half
// away from zero on its digits, read back.
double round_on_decimal_text(double v, int dec) {
  auto text_of = [&](bool shortest) {
    char buf[64];
    const auto res = shortest ? std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific)
                              : std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    return std::string(buf, res.ptr);
  };
  std::string text = text_of(false);
  if (std::stoi(text.substr(text.find('e') + 1)) + dec + 2 > 15) text = text_of(true);
  const std::size_t e_at = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e_at))
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exp10 = std::stoi(text.substr(e_at + 1));
  const long keep = exp10 + dec + 1;
  if (keep >= static_cast<long>(digits.size())) return v;
  if (keep < 0) return 0.0;
  // Work on the kept digits as a whole number of units of 10^-dec.
  long double units = 0;
  for (long i = 0; i < keep; ++i) units = units * 10 + (digits[static_cast<std::size_t>(i)] - '0');
  if (digits[static_cast<std::size_t>(keep)] >= '5') units += 1;
  const double r = std::strtod((std::to_string(static_cast<long long>(units)) + "e-" + std::to_string(dec)).c_str(), nullptr);
  return r == 0 ? 0.0 : (v < 0 ? -r : r);
}

// Values at a tie of the decimal, and the doubles either side of one, round
// as their decimal digits do, for every size of amount the books hold: the
// doubles next to a tie stand for the tie.
TEST(Usual, RoundHalfAwayDecidesTiesOnTheDecimalDigits) {
  std::uint64_t seed = 88172645463325252ull;
  auto next = [&] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  for (int dec : {0, 1, 2, 3, 5, 8}) {
    for (int n = 0; n < 4000; ++n) {
      const std::uint64_t limit = n % 4 == 0 ? 1000 : n % 4 == 1 ? 10000000 : n % 4 == 2 ? 100000000000ull : 4000000000000000ull;
      const std::uint64_t whole = next() % limit;
      const std::string tie = std::to_string(whole) + "5e-" + std::to_string(dec + 1);
      const double at = std::strtod(tie.c_str(), nullptr);
      for (double v : {at, std::nextafter(at, 0.0), std::nextafter(at, HUGE_VAL), -at, -std::nextafter(at, 0.0)}) {
        EXPECT_EQ(round_half_away(v, dec), round_on_decimal_text(v, dec)) << tie << " as " << v << " to " << dec;
      }
    }
  }
  // A double a hair below a tie, as binary products leave it, stands for
  // the tie; one below the tie's 15 digits does not.
  EXPECT_EQ(round_half_away(19 * 353.90 - 19 * 353.90 * 5 / 100, 2), 6387.90);
  EXPECT_EQ(round_half_away(0.49999999999999994, 0), 1.0);
  EXPECT_EQ(round_half_away(6387.89499999999, 2), 6387.89);
}

TEST(Usual, NativeBlocksTakeAnyArgumentCount) {
  Usual b(make_block([](std::span<const Usual> a) { return Usual(static_cast<long long>(a.size())); }));
  EXPECT_EQ(b.eval({}).as_long(), 0);
  EXPECT_EQ(b.eval({Usual(1), Usual(2)}).as_long(), 2);
}

TEST(Usual, NumbersBeyondALongStopAtItsEnds) {
  const struct {
    double value;
    std::int64_t expected;
  } cases[] = {{12.7, 12},
               {-12.7, -12},
               {4e20, INT64_MAX},
               {-4e20, INT64_MIN},
               {9223372036854775808.0, INT64_MAX},
               {-9223372036854775808.0, INT64_MIN},
               {std::nan(""), 0},
               {HUGE_VAL, INT64_MAX},
               {-HUGE_VAL, INT64_MIN}};
  for (const auto& c : cases) EXPECT_EQ(Usual(c.value).as_long(), c.expected) << c.value;
}
