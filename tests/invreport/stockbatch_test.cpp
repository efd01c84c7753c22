// The stock statement's batch lines rolling up into their totals.
#include "invreport/stockbatch.h"

#include <gtest/gtest.h>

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

}  // namespace
