// The stock check of an item line against a small company: product A1 with
// 18 in stock, batch B1 holding 6 and batch B2 holding 12.
#include "inventory/availability.h"

#include <gtest/gtest.h>

#include "data/inventory/documents/orderforms.h"
#include "data/inventory/stock/stkloc.h"
#include "util/messages.h"
#include "util/strings.h"

#include "inventory/stock_company.h"

namespace {

using namespace quim;
using namespace quim::inventory;
using data::inventory::BATCH;
using data::inventory::PRODUCT;
using rt::Array;
using rt::Usual;
using test::ymd;

// An entry window as the check sees it: append mode, the kept batch list
// and the short items it was handed.
class EntryWindow final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("STOCKWINDOW")
            .access("ISAPPENDMODE", [](rt::Object& o) { return Usual(static_cast<EntryWindow&>(o).appending); })
            .ivar(
                "AUTOBHARRAY", [](rt::Object& o) { return Usual(static_cast<EntryWindow&>(o).list); },
                [](rt::Object& o, const Usual& v) { static_cast<EntryWindow&>(o).list = v.as_array(); })
            .method("SHORTITEMS", [](rt::Object& o, std::span<const Usual> a) {
              static_cast<EntryWindow&>(o).short_items.push_back(a[0].as_double());
              return Usual(true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool appending = true;
  Array list;
  std::vector<double> short_items;
};

class Availability : public ::testing::Test {
 protected:
  void SetUp() override {
    co.product("A1", "ALPHA", {{"PDCURQTY", Usual(18)}, {"PDCURFRQTY", Usual(2)}, {"PDCASELOT", Usual(10)}});
    co.batch("A1", "B1", {{"BHCURQTY", Usual(6)}, {"BHCURFRQTY", Usual(1)}, {"BHSPRICE", Usual(120)},
                          {"BHBOXSIZE", Usual(10)}, {"BHEXPIRY", Usual(ymd(2025, 1, 31))}});
    co.batch("A1", "B2", {{"BHCURQTY", Usual(12)}, {"BHCURFRQTY", Usual(1)}, {"BHSPRICE", Usual(150)},
                          {"BHBOXSIZE", Usual(10)}, {"BHEXPIRY", Usual(ymd(2025, 3, 31))}});
    co.batch("A1", "BX", {{"BHCURQTY", Usual(40)}, {"BHEXPIRY", Usual(ymd(2024, 6, 1))}});  // expired
    products = co.open<PRODUCT>("PD_CD");
    batches = co.open<BATCH>("BH_PB");
    co.folder.sys().BTNAME = "Batch No. ";
  }
  // A new line of product A1 on batch B1.
  StockLine line(double charged, double free = 0) {
    StockLine l;
    l.product = "A1";
    l.batch = "B1";
    l.now = {charged, free, 0};
    l.rate_kind = "S";
    l.rate_quantity = charged;
    l.products = products.get();
    l.batches = batches.get();
    return l;
  }
  test::StockCompany co{{"PRODUCT", "BATCH", "STOCK", "STKLOC", "PORDER"}};
  rt::Ref<PRODUCT> products;
  rt::Ref<BATCH> batches;
};

TEST_F(Availability, ShortagesAreReportedByStockControlLevel) {
  const std::string crlf = "\r\n";
  struct Case {
    const char* name;
    std::string control;
    StockLine l;
    bool answer;
    std::string reason;  // the one shortage's reason, "" for none
    Shortage kind = Shortage::Line;
  };
  auto same = [&](double c, double f, double c_before, double f_before) {
    StockLine l = line(c, f);
    l.old_batch = "B1";
    l.before = {c_before, f_before, 0};
    return l;
  };
  StockLine wide = line(30);
  wide.batch = wide.old_batch = "B2";
  Case cases[] = {
      {"no control", "3", line(500), true, ""},
      {"no control with stock", "4", line(500), true, ""},
      {"re-check unchanged", "1", same(5, 2, 5, 2), true, ""},
      {"free raised by a fraction", "1", same(5, 2.5, 5, 2), true, ""},
      {"batch short, product not", "1", line(8, 0),
       false, "Not enough Stock, Only 6 Units of this Batch No. Product Stock is 18 Units." + crlf},
      {"free part counts on a new line", "1", line(5, 2), false,
       "Not enough Stock, Only 4 Units of this Batch No. Product Stock is 16 Units." + crlf},
      {"product level ignores the batch", "2", line(10), true, ""},
      {"product level short", "2", line(20), false, "Not enough Stock. Product Stock is 18 Units." + crlf,
       Shortage::ProductStock},
      {"product level, same batch", "2", wide, false, "Not enough Stock. Product Stock is 18 Units." + crlf,
       Shortage::ProductStock},
  };
  co.product("ZZ", "Z");  // no case lot anywhere near A1's figures
  for (Case& c : cases) {
    util::BoxRecorder boxes;
    co.folder.sys().STOCKCTRL = c.control;
    products->SEEK(Usual("A1"));
    const StockVerdict v = check_stock(c.l);
    EXPECT_EQ(v.ok, c.answer) << c.name;
    EXPECT_TRUE(boxes.boxes().empty()) << c.name << ": the check itself shows nothing";
    ASSERT_EQ(v.shortages.size(), c.reason.empty() ? 0u : 1u) << c.name;
    if (!c.reason.empty()) {
      EXPECT_EQ(v.shortages[0].kind, c.kind) << c.name;
      EXPECT_EQ(v.shortages[0].reason, c.reason) << c.name;
    }
  }
  // VALIDQTY shows the same reason in its box.
  {
    util::BoxRecorder boxes;
    co.folder.sys().STOCKCTRL = "2";
    StockLine l = line(20);
    EXPECT_FALSE(VALIDQTY(l));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Not enough Stock. Product Stock is 18 Units." + crlf);
  }
  co.folder.sys().STOCKCTRL = "1";
  co.folder.sys().STFALLOW = true;
  StockLine huge = line(1000);
  EXPECT_TRUE(VALIDQTY(huge));
}

TEST_F(Availability, AWholeCaseLotMovesTheLineToABatchThatHoldsIt) {
  util::BoxRecorder boxes;
  StockLine l = line(10);  // B1 holds 6, B2 12; the case lot is 10
  EXPECT_TRUE(VALIDQTY(l));
  ASSERT_EQ(boxes.boxes().size(), 1u);  // the shortage is shown first
  EXPECT_EQ(boxes.boxes()[0].text.substr(0, 24), "Not enough Stock, Only 6");
  EXPECT_EQ(util::trim(l.batch), "B2");
  EXPECT_EQ(l.rate, 150);  // B2's sale price (per box: boxes are not in use)
  EXPECT_EQ(l.amount, 1500);
  EXPECT_EQ(util::trim(batches->FIELDGET(Usual("BHNO")).str()), "B2");  // left on the chosen batch

  // A line that keeps its batch is never moved.
  StockLine kept = line(10);
  kept.old_batch = "B1";
  EXPECT_FALSE(VALIDQTY(kept));
  EXPECT_EQ(kept.batch, "B1");
}

TEST_F(Availability, AnOrderCannotBeOverrunUnlessTheLineIsAlreadyInvoiced) {
  co.rows<data::inventory::PORDER>({{{"POSEQNO", Usual(7)}, {"PODUEQTY", Usual(10)}, {"POINVNO", Usual(0)}}});
  auto orders = co.open<data::inventory::PORDER>("PO_IN");
  const struct {
    double before, now;
    long invoice;
    bool answer;
  } cases[] = {{4, 15, 5, false}, {4, 14, 5, true}, {0, 11, 5, false}, {4, 15, 0, true}};
  for (const auto& c : cases) {
    util::BoxRecorder boxes;
    StockLine l = line(c.now);
    l.batch = l.old_batch = "B2";
    l.before = {c.before, 0, 0};
    l.order_key = l.old_order_key = Usual(7);
    l.invoice_no = Usual(c.invoice);
    l.orders = orders.get();
    EXPECT_EQ(VALIDQTY(l), c.answer) << c.before << "->" << c.now;
    if (!c.answer) {
      ASSERT_EQ(boxes.boxes().size(), 1u);
      EXPECT_EQ(boxes.boxes()[0].text,
                "Only " + std::to_string(static_cast<int>(10 + c.before)) + " Units available on this order.");
    }
  }
}

TEST_F(Availability, HoldStockMinimumStockAndTheFreePartHaveTheirOwnMessages) {
  co.stock("D", "A", "A1", "B1", ymd(2024, 6, 1), 3);
  co.stock("D", "A", "A2", "B1", ymd(2024, 6, 1), 50);  // another product's hold
  co.folder.sys().SHOWHOLDMSG = true;
  {
    util::BoxRecorder boxes;
    StockLine l = line(8);
    products->FIELDPUT(Usual("PDCASELOT"), Usual(0));
    EXPECT_FALSE(VALIDQTY(l));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "Not enough Stock, Only 6 Units of this Batch No. Product Stock is 18 Units.\r\n Hold Stock is 3");
  }
  co.folder.sys().SHOWHOLDMSG = false;
  {
    util::BoxRecorder boxes;
    products->FIELDPUT(Usual("PDMINSTOCK"), Usual(15));
    StockLine l = line(5);
    l.batch = "B2";
    l.min_stock_warning = true;
    EXPECT_TRUE(VALIDQTY(l));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
    EXPECT_EQ(boxes.boxes()[0].text, "Stock is Below Minimum Level Only 18 Units available.\r\n");
  }
  {
    util::BoxRecorder boxes;
    co.folder.sys().BOTHSTKCTRL = 1;
    StockLine l = line(2, 3);
    l.batch = "B2";
    EXPECT_FALSE(VALIDQTY(l));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "Not enough Free Qty, Only 1 Units of this Batch No.Product Free Stock is 2 Units.\r\n");
  }
}

TEST_F(Availability, AnEntryWindowKeepsTheBatchesItAllocatesFrom) {
  co.folder.sys().AUTOBATCHSEL = true;
  auto w = rt::make_ref<EntryWindow>();
  StockLine l = line(5);
  l.window = w.get();
  l.report_short = true;
  EXPECT_TRUE(VALIDQTY(l));
  ASSERT_EQ(w->list.size(), 2u);  // the expired batch is left out
  EXPECT_EQ(util::trim(w->list[1].as_array()[2].str()), "B1");
  EXPECT_EQ(w->list[2].as_array()[3].as_double(), 12);
  EXPECT_EQ(w->list[2].as_array()[8].as_long(), 2);
  EXPECT_EQ(w->list[2].as_array()[9].as_double(), 150);

  // Kept and reused: its figures are the available stock.
  w->list[2].as_array()[3] = Usual(1);
  util::BoxRecorder boxes;
  StockLine more = line(9);
  more.window = w.get();
  more.report_short = true;
  EXPECT_FALSE(VALIDQTY(more));
  ASSERT_EQ(w->short_items.size(), 1u);
  EXPECT_EQ(w->short_items[0], 9);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("Product Stock is 7 Units."), std::string::npos) << boxes.boxes()[0].text;

  // Outside append mode the product's own figures count.
  w->appending = false;
  StockLine edit = line(9);
  edit.window = w.get();
  util::BoxRecorder quiet;
  EXPECT_FALSE(VALIDQTY(edit));  // B1 holds 6
  EXPECT_NE(quiet.boxes().at(0).text.find("Product Stock is 18 Units."), std::string::npos);
}

TEST_F(Availability, ALocationsKeptListIsItsStockAndNotAddedToTheLocationTotal) {
  co.folder.sys().AUTOBATCHSEL = true;
  co.folder.sys().MULTIGODOWN = true;
  co.rows<data::inventory::STKLOC>(
      {{{"LCLOCCODE", Usual("01")}, {"LCPDCODE", Usual("A1")}, {"LCBHNO", Usual("B1")}, {"CURQTY", Usual(6)},
        {"LCBHMRP", Usual(80)}, {"LCBBOXSIZE", Usual(10)}},
       {{"LCLOCCODE", Usual("01")}, {"LCPDCODE", Usual("A1")}, {"LCBHNO", Usual("B2")}, {"CURQTY", Usual(12)}},
       {{"LCLOCCODE", Usual("02")}, {"LCPDCODE", Usual("A1")}, {"LCBHNO", Usual("B2")}, {"CURQTY", Usual(99)}}});
  products->FIELDPUT(Usual("PDMINSTOCK"), Usual(20));
  auto w = rt::make_ref<EntryWindow>();
  for (int round = 0; round < 2; ++round) {
    util::BoxRecorder boxes;
    StockLine l = line(10);
    l.window = w.get();
    l.min_stock_warning = true;
    EXPECT_TRUE(VALIDQTY(l)) << round;
    ASSERT_EQ(w->list.size(), 2u);
    EXPECT_EQ(w->list[1].as_array()[9].as_double(), 80);  // a location row carries the location's MRP
    ASSERT_EQ(boxes.boxes().size(), 1u) << round;
    EXPECT_EQ(boxes.boxes()[0].text, "Stock is Below Minimum Level Only 18 Units available.\r\n") << round;
  }
}

}  // namespace
