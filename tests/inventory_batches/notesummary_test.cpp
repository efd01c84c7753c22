// One product's note lines summed per batch and kind.
#include "inventory/batches/notesummary.h"

#include <gtest/gtest.h>

#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/crdrarray.h"
#include "data_inventory/inventory_support.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::inventory::batches;
using data::inventory::BATCH;
using data::inventory::CRDRARRAY;
using data::inventory::CRDRDTL;
using rt::Usual;
using test::add;
using test::in_order;
using test::ymd;

class NoteSummary : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.check({"BATCH", "CRDRDTL"});
    batches = data::open_table<BATCH>(in_order(Usual("BH_PB")));
    lines = data::open_table<CRDRDTL>(in_order(Usual("CD_DT")));
    line("E", "B1", ymd(2024, 4, 2), 2, 20);
    line("B", "B1", ymd(2024, 4, 5), 1, 10);
    line("R", "B1", ymd(2024, 4, 9), 3, 36);
    line("E", "B2", ymd(2024, 5, 1), 4, 44);
    line("E", "B2", ymd(2024, 5, 3), 1, 11, true);  // flagged
    line("E", "B1", ymd(2024, 6, 1), 5, 50);
    add(*lines, {{"CDPDCODE", Usual("A2")},
                 {"CDBHNO", Usual("B1")},
                 {"CDTYPE", Usual("E")},
                 {"CDDATE", Usual(ymd(2024, 4, 1))},
                 {"CDQTY", Usual(9.0)}});
  }
  void line(const char* type, const char* batch, rt::Date date, double qty, double amount,
            bool flagged = false) {
    add(*lines, {{"CDSERIES", Usual("o")},
                 {"CDSEQNO", Usual(1)},
                 {"CDPDCODE", Usual("A1")},
                 {"CDBHNO", Usual(batch)},
                 {"CDTYPE", Usual(type)},
                 {"CDDATE", Usual(date)},
                 {"CDQTY", Usual(qty)},
                 {"CDAMOUNT", Usual(amount)},
                 {"CDPRICE", Usual(10.0)},
                 {"CDBOXSIZE", Usual(1)},
                 {"CDRTNFLAG", Usual(flagged)},
                 {"CDMRP", Usual(15.0)}});
  }
  rt::Array summary(NoteSummaryRequest q, rt::Array rows = {}) {
    q.code = "A1";
    q.name = "Aspirin";
    lines->SETORDER(Usual("CD_DT"));
    EXPECT_TRUE(GETPDCRDRARRAY(*lines, *batches, q, rows));
    return rows;
  }
  static CRDRARRAY& row(const rt::Array& rows, std::size_t i) {
    return static_cast<CRDRARRAY&>(*rows[i].as_object());
  }

  test::InventoryFolder folder;
  test::GlobalSettings globals;
  rt::Ref<BATCH> batches;
  rt::Ref<CRDRDTL> lines;
};

TEST_F(NoteSummary, EachBatchGetsOneRowWithAPairPerKind) {
  const rt::Array rows = summary({});
  ASSERT_EQ(rows.size(), 2u);
  CRDRARRAY& b1 = row(rows, 1);
  EXPECT_EQ(util::trim(b1.BHNO), "B1");
  EXPECT_EQ(b1.TYPE, "E/B/R/E/");
  EXPECT_EQ(b1.EXPQTY, 7);
  EXPECT_EQ(b1.EXPAMT, 70);
  EXPECT_EQ(b1.BRKGQTY, 1);
  EXPECT_EQ(b1.SLRETAMT, 36);
  EXPECT_EQ(b1.RATE, 10);
  EXPECT_EQ(b1.BHMRP, 15);
  EXPECT_EQ(b1.PDNAME, "Aspirin");
  CRDRARRAY& b2 = row(rows, 2);
  EXPECT_EQ(b2.EXPQTY, 4);  // the flagged line is left out
}

TEST_F(NoteSummary, KindsDatesAndFlagsChooseTheLines) {
  struct Case {
    const char* kinds;
    rt::Date from, to;
    bool include_flagged;
    double b1_exp, b1_ret, b2_exp;
    std::size_t rows;
  } cases[] = {
      {"EB", {}, {}, false, 7, 0, 4, 2},
      {"", ymd(2024, 4, 5), {}, false, 5, 3, 4, 2},   // from a date: the first line on or after it
      {"", {}, ymd(2024, 4, 30), false, 2, 3, 0, 1},  // the first line after the to date ends it
      {"E", {}, {}, true, 7, 0, 5, 2},
      {"T", {}, {}, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    NoteSummaryRequest q;
    q.kinds = c.kinds;
    q.from = c.from;
    q.to = c.to;
    q.include_flagged = c.include_flagged;
    const rt::Array rows = summary(q);
    ASSERT_EQ(rows.size(), c.rows) << c.kinds;
    if (c.rows == 0) continue;
    EXPECT_EQ(row(rows, 1).EXPQTY, c.b1_exp) << c.kinds;
    EXPECT_EQ(row(rows, 1).SLRETQTY, c.b1_ret) << c.kinds;
    if (c.rows > 1) EXPECT_EQ(row(rows, 2).EXPQTY, c.b2_exp) << c.kinds;
  }
}

TEST_F(NoteSummary, AGodownRowIsNeverMergedInto) {
  // Godown expiry of B1, with the batch number as the lines hold it.
  auto godown = rt::make_ref<CRDRARRAY>();
  godown->INITVALUES("A1", "Aspirin", lines->FIELDGET(Usual("CDBHNO")).str(), {}, 1, 5, true, 15);
  godown->UPDATEVALUES("E", 100, 500);
  rt::Array rows{Usual(rt::Ref<rt::Object>(godown))};
  NoteSummaryRequest q;
  q.kinds = "E";
  rows = summary(q, rows);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(godown->EXPQTY, 100);
  EXPECT_EQ(row(rows, 2).EXPQTY, 7);
}

}  // namespace
