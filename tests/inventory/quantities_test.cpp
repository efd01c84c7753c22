#include "inventory/quantities.h"

#include <gtest/gtest.h>

#include "data_inventory/inventory_support.h"
#include "inventory/linevalues.h"

namespace {

using namespace quim;
using namespace quim::inventory;

class Quantities : public ::testing::Test {
 protected:
  void boxes(bool sales, bool purchases) {
    folder.sys().SALESINBOX = sales;
    folder.sys().PURCHINBOX = purchases;
  }
  test::InventoryFolder folder;
};

TEST_F(Quantities, BoxAndLooseTextLinesUpInItsColumn) {
  struct Case {
    bool in_boxes;
    double quantity, box;
    int decimals, width;
    const char* text;
  } cases[] = {
      {true, 25, 10, 0, 13, "     2+     5"},
      {true, -15, 10, 0, 13, "    -2+     5"},  // the remainder takes the sign of the box size
      {true, 25, 1, 0, 13, "     0+    25"},
      {true, 25, 10, 0, 12, "     2+     5"},  // an even width grows by one
      {true, 25.5, 10, 2, 13, "     2+  5.50"},
      {false, 25, 10, 0, 13, "          25"},  // one picture of twelve places
  };
  for (const auto& c : cases) {
    boxes(c.in_boxes, false);
    EXPECT_EQ(GETBOXLOOSEQTY(c.quantity, c.box, c.decimals, c.width), c.text) << c.quantity << " " << c.width;
  }
}

TEST_F(Quantities, EachSideSplitsByItsOwnSettingOrElseTheSalesOne) {
  struct Case {
    bool sales, purchases;
    const char* side;
    double loose, boxes;
  } cases[] = {
      {true, false, "P", 5, 2},  // purchases off: the sales setting decides
      {false, false, "P", 25, 0}, {false, true, "P", 5, 2}, {false, true, "S", 25, 0},
      {true, false, "S", 5, 2},   {true, true, "X", 5, 2},
  };
  for (const auto& c : cases) {
    boxes(c.sales, c.purchases);
    EXPECT_EQ(GETLOOSEQTY(25, 10, c.side), c.loose) << c.side << c.sales << c.purchases;
    EXPECT_EQ(GETBOXQTY(25, 10, c.side), c.boxes) << c.side << c.sales << c.purchases;
  }
  boxes(true, false);
  EXPECT_EQ(GETLOOSEQTY(25, 1), 25);  // a box size of 1 never splits
  EXPECT_EQ(GETBOXQTY(25, 1), 0);
}

TEST_F(Quantities, UnitFlagsAndFactors) {
  folder.sys().BOXLOOSEFLAG = "B";
  boxes(true, false);
  EXPECT_EQ(GETBOXLOOSEFLAG(1.0), "L");  // a box size decides, whatever the default
  EXPECT_EQ(GETBOXLOOSEFLAG(12.0, "P"), "B");
  EXPECT_EQ(GETBOXLOOSEFLAG(std::nullopt), "B");
  EXPECT_EQ(GETBOXLOOSEFLAG(std::nullopt, "P"), "L");  // purchases not in boxes
  EXPECT_EQ(BOXLOOSEARR()[2].as_array()[1].str(), "Box  ");

  EXPECT_DOUBLE_EQ(GETPSFACTOR("B", "L", 4, 7), 0.25);
  EXPECT_DOUBLE_EQ(GETPSFACTOR("B", "L", 0, 7), 1);
  EXPECT_DOUBLE_EQ(GETPSFACTOR("L", "B", 4, 7), 7);
  EXPECT_DOUBLE_EQ(GETPSFACTOR("B", "B", 4, 7), 1);
  boxes(false, false);
  for (const char* from : {"B", "L"})
    for (const char* to : {"B", "L"}) EXPECT_DOUBLE_EQ(GETPSFACTOR(from, to, 4, 7), 1) << from << to;
}

TEST(NoteQuantities, DecimalBoxesBecomeBoxesDotLoose) {
  struct Case {
    double boxes, box, notation;
  } cases[] = {{2.5, 10, 2.05}, {3, 10, 3}, {2.5, 0, 2.5}, {2.25, 12, 2.03}, {1.5, 24, 1.12}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(PRNCDQTY(c.boxes, c.box), c.notation) << c.boxes << " " << c.box;
}

TEST(PrintedQuantities, LooseOrBoxesInNormalTypeBothInCompressed) {
  struct Case {
    double quantity, free, replacement, box;
    const char* whole;
    const char* quantity_part;
    const char* free_part;
    const char* mode;
  } cases[] = {
      {5, 0, 0, 10, "   5      ", "   5 ", "    ", "_NORMAL"},
      {20, 10, 0, 10, "*  2+1    ", "*  2 ", "1   ", "_NORMAL"},
      {25, 0, 0, 10, "  2-5            ", "  2-5   ", "0     ", "_COMPRESS"},
      {5, 0, 2, 10, "   5 2R   ", "   5 ", "2R  ", "_NORMAL"},  // replacement goods only: a blank, "R"
      {5, 1, 0, 10, "   5+1    ", "   5 ", "1   ", "_NORMAL"},
      // Half a unit free comes off the charged loose units.
      {25, 0.5, 0, 10, "  2-4.5+0-0.5    ", "  2-4.5 ", "0-0.5 ", "_COMPRESS"},
  };
  for (const auto& c : cases) {
    const PrintedQuantity p = GETPRNQTYFMT(c.quantity, c.free, c.replacement, c.box);
    EXPECT_EQ(p.whole, c.whole) << c.quantity << "+" << c.free;
    EXPECT_EQ(p.quantity, c.quantity_part) << c.quantity << "+" << c.free;
    EXPECT_EQ(p.free, c.free_part) << c.quantity << "+" << c.free;
    EXPECT_EQ(p.mode, rt::Symbol(c.mode)) << c.quantity << "+" << c.free;
  }
}

TEST(LineDiscounts, TheSchemeComesOffFirstAndPerUnitAmountsFollowTheRate) {
  struct Case {
    double quantity, free, rate, discount;
    const char* type;
    double scheme;
    const char* scheme_type;
    double net, discount_amount, scheme_amount;
  } cases[] = {
      {10, 0, 10, 5, "%", 10, "%", 85.5, 4.5, 10},  // 5 % of what the 10 % scheme leaves
      {0, 0, 10, 5, "%", 10, "%", 0, 0, 0},         // nothing charged
      {-3, 0, 10, 5, "R", 1, "W", 0, 0, 0},
      {10, 0, -10, 1, "R", 2, "W", -70, -10, -20},  // per-unit amounts take the rate's sign
      {10, 2.5, 10, 0, "%", 0, "%", 95, 0, 0},      // half a unit free comes off first
      {10, 0, 10, 1, "RW", 0, "%", 90, 10, 0},
  };
  for (const auto& c : cases) {
    double d = -1, s = -1;
    EXPECT_DOUBLE_EQ(
        DISCOUNTEDAMT(c.quantity, c.free, c.rate, c.discount, c.type, &d, c.scheme, c.scheme_type, &s), c.net)
        << c.quantity << c.type << c.scheme_type;
    EXPECT_DOUBLE_EQ(d, c.discount_amount) << c.quantity << c.type;
    EXPECT_DOUBLE_EQ(s, c.scheme_amount) << c.quantity << c.scheme_type;
  }
  EXPECT_DOUBLE_EQ(NETDISCRATE(10, 5, 0), 14.5);
  EXPECT_DOUBLE_EQ(NETDISCRATE(0, 0, 0), 0);
  EXPECT_DOUBLE_EQ(NETDISCRATE(100, 37, 12), 100);
  EXPECT_DOUBLE_EQ(NETDISCRATE(10, 10, 10), 27.1);
}

}  // namespace
