// The amount functions that format through pictures.
#include <gtest/gtest.h>

#include "util/strings.h"

namespace {

using quim::rt::Usual;
using namespace quim::util;

TEST(StringsPicture, TRANAndTRANS) {
  EXPECT_EQ(TRAN(Usual(1500), "99999.99"), " 1500.00");
  EXPECT_EQ(TRANS(Usual(1500), "99999.99"), TRAN(Usual(1500), "99999.99"));
  EXPECT_EQ(TRAN(Usual("abc"), "@!"), "ABC");
}

TEST(StringsPicture, TRANSFORMZBlanksExactZeroOnly) {
  EXPECT_EQ(TRANSFORMZ(0, "999.99"), "      ");
  EXPECT_EQ(TRANSFORMZ(0.001, "999.99"), "  0.00");
  EXPECT_EQ(TRANSFORMZ(12.5, "999.99"), " 12.50");
}

TEST(StringsPicture, TRANSFORMNBlanksBelowEpsilonWithZ) {
  struct Case { double n; const char* pic; const char* want; } cases[] = {
      {0.004, "@Z 999.99", "      "},   // length less 3
      {-0.009, "@z 999.99", "      "},  // the picture is tested upper-cased
      {0.004, "@Z999.99", "      "},    // without the blank: length less 2
      {0.01, "@Z 999.99", "  0.01"},
      {0.004, "999.99", "  0.00"},      // no @Z: formatted
      {0, "@Z 999.99", "      "},
  };
  for (const auto& c : cases) EXPECT_EQ(TRANSFORMN(c.n, c.pic), c.want) << c.n << " " << c.pic;
}

TEST(StringsPicture, ACTTRANS) {
  EXPECT_EQ(ACTTRANS(-1500, "99999.99"), " 1500.00 Dr");
  EXPECT_EQ(ACTTRANS(1500, "99999.99"), " 1500.00 Cr");
  EXPECT_EQ(ACTTRANS(0, "99999.99"), "    0.00 Cr");
}

TEST(StringsPicture, CACTTRAN) {
  struct Case { double n; const char* pic; const char* want; } cases[] = {
      {-15, "999999.99", "  15.00Dr"},
      {-1500, "999999.99", "1500.00Dr"},    // exactly fills the picture
      {123456.78, "999999.99", " 123457Cr"},  // too wide: decimals dropped
      {-123456.78, "999999.99", " 123457Dr"},
      {0, "999999.99", "   0.00Cr"},
      // No ".99" to drop and still too wide: shown whole rather than cut.
      {123456, "999999", "123456Cr"},
  };
  for (const auto& c : cases) EXPECT_EQ(CACTTRAN(c.n, c.pic), c.want) << c.n << " " << c.pic;
}

TEST(StringsPicture, AMTSTR) {
  Usual nil;
  struct Case { double n; Usual flag; int width; const char* neg; const char* pos; const char* want; } cases[] = {
      {0, nil, 10, "B", "B", "          "},  // no brackets around an empty text
      {-1234.5, nil, 12, "B", "", "   (1234.50)"},
      {1234.5, nil, 12, "B", "", "     1234.50"},
      {5, nil, 8, "", "B", "  (5.00)"},
      {1234.5, Usual(true), 10, "", "", " (1234.50)"},
      {1234.5, Usual(false), 10, "", "", "   1234.50"},
      {-1234.5, Usual(false), 10, "", "", " (1234.50)"},
      {-1234.5, Usual(true), 10, "", "", "   1234.50"},
      {0, Usual(false), 6, "", "", "      "},
      {1234567.89, nil, 5, "", "", "1234567.89"},  // never cut to the width
  };
  for (const auto& c : cases)
    EXPECT_EQ(AMTSTR(c.n, c.flag, c.width, c.neg, c.pos), c.want) << c.n << " " << c.flag.to_text();
}

}  // namespace
