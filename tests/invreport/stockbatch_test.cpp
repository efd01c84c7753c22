// The stock statement's batch lines rolling up into their totals.
#include "invreport/stockbatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using quim::invreport::SSTBHARRAY;

TEST(StockBatch, TotalsAddTheFiguresAndValueTheQzvStockAtEachPartsOwnRate) {
  SSTBHARRAY total;
  total.BHNO = "B1";
  total.EXPIRY = quim::rt::Date::from_ymd(2025, 3, 31);
  total.PISTKDATE = quim::rt::Date::from_ymd(2024, 5, 1);
  total.MRP = 9;
  total.SIRATE = 4;
  total.OPQTY = 99;
  EXPECT_TRUE(total.INITWITHZERO());
  EXPECT_EQ(total.OPQTY, 0);
  EXPECT_EQ(total.MRP, 0);
  EXPECT_EQ(total.BOXSIZE, 1);
  EXPECT_TRUE(total.PISTKDATE.empty());
  EXPECT_EQ(total.BHNO, "B1");  // the batch's own facts stay
  EXPECT_EQ(total.EXPIRY, quim::rt::Date::from_ymd(2025, 3, 31));

  SSTBHARRAY a, b;
  a.OPQTY = 10;
  a.QZVRATE(2.5);
  a.QZVOPVAL = 1000;  // not added as stored
  a.CLQTY = 4;
  a.SIVALUE = 12.25;
  a.LASTMQTY = 3;
  a.RETTOSUPFRQTY = 7;  // not a rolled-up figure
  a.SIRATE = 11;
  b.OPQTY = 2;
  b.OPFRQTY = 1;
  b.QZVRATE(12);
  b.SIVALUE = 0.5;
  b.REMDAY = 6;
  total.UPDATETOTALS(a);
  total.UPDATETOTALS(b);
  EXPECT_DOUBLE_EQ(total.OPQTY, 12);
  EXPECT_DOUBLE_EQ(total.QZVOPVAL, 25 + 24);
  EXPECT_DOUBLE_EQ(total.QZVOPFVAL, 12);
  EXPECT_DOUBLE_EQ(total.QZVCLVAL, 10);
  EXPECT_DOUBLE_EQ(total.SIVALUE, 12.75);
  EXPECT_DOUBLE_EQ(total.LASTMQTY, 3);
  EXPECT_DOUBLE_EQ(total.REMDAY, 6);
  EXPECT_EQ(total.RETTOSUPFRQTY, 0);
  EXPECT_EQ(total.SIRATE, 0);
  EXPECT_EQ(total.MRP, 0);
  EXPECT_EQ(total.BOXSIZE, 1);
  EXPECT_DOUBLE_EQ(a.OPQTY, 10);  // the part is not changed
  EXPECT_DOUBLE_EQ(b.QZVRATE(), 12.0);
}

// The product, group and grand totals: a batch is valued at its own rate,
// a total brings the QZV values it summed (its own rate stays 0).
TEST(StockBatch, TotalsOfTotalsKeepTheQzvValuesOfTheirBatches) {
  auto batch = [](double op, double opfree, double cl, double rate, double stored) {
    SSTBHARRAY b;
    b.OPQTY = op;
    b.OPFRQTY = opfree;
    b.CLQTY = cl;
    b.QZVRATE(rate);
    b.QZVOPVAL = b.QZVOPFVAL = b.QZVCLVAL = stored;  // a batch's stored values never count
    return b;
  };
  struct Case {
    const char* what;
    std::vector<std::vector<SSTBHARRAY>> groups;  // groups of products' batches
    double op, opfree, cl;                        // expected grand QZV values
  };
  const Case cases[] = {
      {"one batch", {{batch(10, 2, 4, 2.5, 99)}}, 25, 5, 10},
      {"two batches at their own rates", {{batch(10, 0, 4, 2.5, 99), batch(2, 1, 3, 12, 99)}}, 49, 12, 46},
      {"two groups", {{batch(10, 0, 0, 2, 0)}, {batch(1, 1, 1, 100, 7), batch(0, 0, 5, 3, 7)}}, 120, 100, 115},
      {"a product without batches", {{}}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SSTBHARRAY grand;
    grand.INITWITHZERO();
    for (const auto& batches : c.groups) {
      SSTBHARRAY group;
      group.INITWITHZERO();
      // Each batch is a product of its own here, so a product total is
      // added into the group total.
      for (const SSTBHARRAY& b : batches) {
        SSTBHARRAY product;
        product.INITWITHZERO();
        product.UPDATETOTALS(b);
        EXPECT_EQ(product.MRP, 0) << c.what;
        group.UPDATETOTALS(product);
      }
      grand.UPDATETOTALS(group);
    }
    EXPECT_DOUBLE_EQ(grand.QZVOPVAL, c.op) << c.what;
    EXPECT_DOUBLE_EQ(grand.QZVOPFVAL, c.opfree) << c.what;
    EXPECT_DOUBLE_EQ(grand.QZVCLVAL, c.cl) << c.what;
  }
  // A total started over counts as a batch again until a part is added.
  SSTBHARRAY reused;
  reused.INITWITHZERO();
  reused.UPDATETOTALS(batch(1, 0, 0, 5, 0));
  reused.INITWITHZERO();
  reused.OPQTY = 2;
  reused.QZVRATE(3);
  SSTBHARRAY total;
  total.INITWITHZERO();
  total.UPDATETOTALS(reused);
  EXPECT_DOUBLE_EQ(total.QZVOPVAL, 6);
}

}  // namespace
