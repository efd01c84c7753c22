#include "data/inventory/stock/stock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "data/inventory/masters/product.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/crdrarray.h"
#include "data/inventory/stock/stockrules.h"
#include "data_inventory/inventory_support.h"
#include "data_inventory/other_station.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/memvar.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "support/file_bytes.h"
#include "util/messages.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::data::inventory;
using rt::Usual;
using test::col;

using test::Values;
using test::add;

using test::in_order;
using test::ymd;

// One stock line.
struct Line {
  const char* kind;
  long number = 1;
  const char* code = "A1";
  const char* batch = "B1";
  rt::Date date = ymd(2024, 1, 10);
  double qty = 0, free = 0, repl = 0, rate = 0, box = 0;
  Values more = {};
};

class Stock : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.check({"PRODUCT", "BATCH", "STOCK"});
    stock = data::open_table<STOCK>(in_order(Usual("ST_NO")));
  }
  std::int64_t line(const Line& l) {
    Values v = {{"STSR", Usual(l.kind)},     {"STSERIES", Usual("A")},  {"STSEQNO", Usual(l.number)},
                {"STPDCODE", Usual(l.code)}, {"STBHNO", Usual(l.batch)}, {"STDATE", Usual(l.date)},
                {"STQTYIN", Usual(l.qty)},   {"STFREEQTY", Usual(l.free)}, {"STREPLQTY", Usual(l.repl)},
                {"STRATE", Usual(l.rate)},   {"STBOXSIZE", Usual(l.box)}};
    v.insert(v.end(), l.more.begin(), l.more.end());
    add(*stock, v);
    return stock->RECNO();
  }

  test::InventoryFolder folder;
  test::GlobalSettings globals;
  rt::Ref<STOCK> stock;
};

TEST_F(Stock, TheValuesOfARowFollowItsKindAndFreeFraction) {
  struct Case {
    Line row;
    double charged, replacement, total, loose_rate, value, rate, box;
    const char* flag;
  } cases[] = {
      {{"C", 1, "A1", "B1", {}, 0, 2.25, 5, 0, 1}, 0, 4.75, 7, 0, 0, 0, 1, " "},
      {{"C", 1, "A1", "B1", {}, 12, 1.50, 0, 100, 10}, 11.5, 0, 13, 10, 115, 100, 10, "*"},
      {{"B", 1, "A1", "B1", {}, 3, 0, 0, 250, 6}, 3, 0, 3, 250.0 / 6, 250, 0, 6, "*"},
      {{"P", 1, "A1", "B1", {}, 10, 0, 0, 50, 0}, 10, 0, 10, 50, 500, 50, 1, " "},  // box 0 divides by 1
      {{"X", 1, "A1", "B1", {}, 10, 0, 0, 50, 2}, 10, 0, 10, 25, 0, 0, 2, "*"},     // no kind: no value
  };
  for (const auto& c : cases) {
    line(c.row);
    const std::string k = c.row.kind;
    EXPECT_DOUBLE_EQ(stock->STCHARGEDQTY(), c.charged) << k;
    EXPECT_DOUBLE_EQ(stock->STREPLQTY(), c.replacement) << k;
    EXPECT_DOUBLE_EQ(stock->STTOTQTY(), c.total) << k;
    EXPECT_DOUBLE_EQ(stock->STLOOSERATE(), c.loose_rate) << k;
    EXPECT_DOUBLE_EQ(stock->GETSTAMT(), c.value) << k;
    const rt::Array r = stock->GETSTRATE();
    EXPECT_DOUBLE_EQ(r[1].as_double(), c.rate) << k;
    EXPECT_DOUBLE_EQ(r[2].as_double(), c.box) << k;
    EXPECT_EQ(stock->STBOXLOOSEFLAG(), c.flag) << k;
  }
  // Read by name, the derived replacement quantity hides the stored one.
  line({"C", 1, "A1", "B1", {}, 0, 2.25, 5, 0, 1});
  EXPECT_DOUBLE_EQ(stock->get(rt::Symbol("STREPLQTY")).as_double(), 4.75);
  EXPECT_DOUBLE_EQ(stock->FIELDGET(Usual("STREPLQTY")).as_double(), 5);
  EXPECT_DOUBLE_EQ(stock->get(rt::Symbol("STQTYIN")).as_double(), 0);
}

TEST_F(Stock, TheNetValueTakesTheSchemeDiscountThenTheDiscount) {
  struct Case {
    const char* disc_type;
    const char* scheme_type;
    bool rate_wise;
    double rate;
    double net;
  } cases[] = {
      {"%", "%", false, 100, 10 * 10 * 0.9 * 0.95},  // 10% scheme, then 5%
      {"R", "%", false, 100, 10 * 10 * 0.9 * 0.95},  // per-unit types count only when rate-wise
      {"R", "%", true, 100, 90 - 10 * 5},
      {"%", "W", false, 100, (100 - 10 * 10) * 0.95},
      {"R", "R", true, -100, -100 + 100 + 50},  // per-unit amounts change sign with the rate
  };
  for (const auto& c : cases) {
    folder.sys().EDTDISCTYPE = c.rate_wise;
    line({"C", 1, "A1", "B1", {}, 10, 0, 0, c.rate, 10,
          {{"STDISCOUNT", Usual(5.0)}, {"STDISCTYPE", Usual(c.disc_type)}, {"STSDISCTYP", Usual(c.scheme_type)},
           {"STSDISCOUN", Usual(10.0)}}});
    EXPECT_NEAR(stock->STDISCOUNTEDAMT(), c.net, 1e-9) << c.disc_type << c.scheme_type << c.rate_wise;
  }
}

TEST(StockRules, NoteSeriesAndKindWords) {
  struct Case {
    const char* series;
    const char* category;
    const char* kind;
  } cases[] = {{"t", "M", "T"}, {"t", "E", "E"}, {"o", "R", "o"}, {"o", "T", "r"}, {"p", "", "e"}, {"x", "R", ""}};
  for (const auto& c : cases) EXPECT_EQ(kind_of_note_line(c.series, c.category), c.kind) << c.series << c.category;
  EXPECT_EQ(kinds_of_note_series("m"), (std::pair<std::string, std::string>{"m", "M"}));
  EXPECT_EQ(kinds_of_note_series("q"), (std::pair<std::string, std::string>{}));
  struct Back {
    const char* kind;
    const char* series;
  } back[] = {{"j", "i"}, {"r", "o"}, {"E", "t"}, {"e", "p"}, {"T", "t"}, {"t", "p"}, {"P", ""}};
  for (const auto& b : back) EXPECT_EQ(note_series_of_kind(b.kind), b.series) << b.kind;
  struct Word {
    const char* kind;
    const char* word;
  } words[] = {{"C", "W.SalInv"}, {"S", "Dist.Inv"}, {"A", "ThirdInv"}, {"P", "Pur  Inv"}, {"c", "S.Return"},
               {"i", "P.Return"},  {"N", "ReplRecd"},  {"M", "Repl-Isu"}, {"O", "Trnout  "}, {"X", "U.Def.  "},
               {"", "U.Def.  "}};
  for (const auto& w : words) EXPECT_EQ(kind_word(w.kind), w.word) << w.kind;
  EXPECT_EQ(GETSCHEMESTRING(100, 10), "    10+1");
  EXPECT_EQ(GETSCHEMESTRING(12, 0, 5), "100+5.00");
  EXPECT_EQ(GETSCHEMESTRING(12, 0, 5, "R"), "");
}

TEST_F(Stock, StoredTextReachesTheKindGroupsSchemesAndLineDiscounts) {
  struct Case {
    const char* text;
    Usual value;
  } cases[] = {{"ISSUESERIES()", Usual("CSAOKHBLDrMwdblvEei")},
               {"RECEIPTSERIES()", Usual("PpIUNTtjRcsakomu")},
               {"GETSCHEMESTRING(20, 2)", Usual("    10+1")}};
  for (const auto& c : cases) {
    const Usual v = rt::macro_eval(c.text);
    if (c.value.is_string())
      EXPECT_EQ(v.str(), c.value.str()) << c.text;
    else
      EXPECT_DOUBLE_EQ(v.as_double(), c.value.as_double()) << c.text;
  }
  line({"C", 1, "A1", "B1", {}, 1, 0, 0, 0, 0, {{"STSDISCTYP", Usual("W")}, {"STSDISCOUN", Usual(2.5)}}});
  Usual args[] = {Usual(rt::Ref<rt::Object>(stock))};
  auto call = [&](const char* f) { return rt::find_function(rt::Symbol(f))->fn(std::span<Usual>(args, 1)); };
  EXPECT_EQ(call("GETSDISCTYPE").str(), "W");
  EXPECT_EQ(call("GETSCHDISC").as_double(), 2.5);
  EXPECT_EQ(call("GETDISCTYPE").str(), "%");
  EXPECT_EQ(call("GETLOTDISC").as_double(), 0);
}

// The line's own discount type counts only when per-unit discounts are in
// use ("R", "W" or "RW") or the type may be edited on the line; the scheme
// type never looks at the settings.
TEST_F(Stock, TheDiscountTypeOfALineFollowsTheSettings) {
  line({"S", 1, "A1", "B1", {}, 1, 0, 0, 0, 0, {{"STDISCTYPE", Usual("R")}, {"STSDISCTYP", Usual("W")}}});
  const bool had = settings::has_sysconst();
  rt::Ref<settings::SYSCONSTCLASS> prev;
  if (had) prev = rt::Ref<settings::SYSCONSTCLASS>(&settings::sysconst());
  struct Case {
    const char* disc_type;
    bool editable;
    const char* expected;
  } cases[] = {{"%", false, "%"}, {"%", true, "R"}, {"R", false, "R"}, {"W", false, "R"}, {"RW", false, "R"}, {"", false, "%"}};
  for (const Case& c : cases) {
    auto s = rt::make_ref<settings::SYSCONSTCLASS>();
    s->DISCTYPE = c.disc_type;
    s->EDTDISCTYPE = c.editable;
    settings::set_sysconst(s);
    EXPECT_EQ(GETDISCTYPE(*stock), c.expected) << c.disc_type << " " << c.editable;
    EXPECT_EQ(GETSDISCTYPE(*stock), "W") << c.disc_type;
  }
  settings::set_sysconst(prev);

  // Another object gives the defaults, the scheme discount as a whole 0.
  auto products = data::open_table<PRODUCT>(in_order(Usual("PD_CD")));
  Usual args[] = {Usual(rt::Ref<rt::Object>(products))};
  auto call = [&](const char* f) { return rt::find_function(rt::Symbol(f))->fn(std::span<Usual>(args, 1)); };
  EXPECT_EQ(call("GETDISCTYPE").str(), "%");
  EXPECT_EQ(call("GETSDISCTYPE").str(), "%");
  EXPECT_TRUE(call("GETSCHDISC").is_long());
  EXPECT_EQ(call("GETLOTDISC").as_double(), 0);
}

TEST(NoteLines, TheSeriesGivesTheOptionAndAnUnknownOneHasNone) {
  struct Case {
    const char* series;
    int option;
    bool reported;
  } cases[] = {{"o", 1, false}, {"m", 3, false}, {"t", 4, false}, {"c", 2, false}, {"s", 2, false},
               {"a", 2, false}, {"u", 2, false}, {"k", 5, false}, {"p", 6, false}, {"O", 1, true},
               {"x", 1, true},  {" ", 1, true},  {"", 1, true}};
  for (const Case& c : cases) {
    util::BoxRecorder boxes;
    const auto option = note_option(c.series);
    EXPECT_EQ(!option, c.reported) << c.series;
    EXPECT_EQ(option.value_or(1), c.option) << c.series;
    EXPECT_TRUE(boxes.boxes().empty()) << c.series;
  }
}

TEST(NoteLines, AQuantityOfBoxesAndLooseUnitsBecomesDecimalBoxes) {
  struct Case {
    double qty, box, boxes;
  } cases[] = {{5.03, 10, 5.3}, {5.03, 0, 5.03}, {5.12, 10, 6.2}, {-5.03, 10, -5.3}, {7, 10, 7}, {7, 0, 7},
               {0.5, 20, 2.5}, {5.034, 10, 5.3}};
  for (const Case& c : cases) EXPECT_NEAR(DECCDQTY(c.qty, c.box), c.boxes, 1e-9) << c.qty << " / " << c.box;
  EXPECT_NEAR(DECCDQTY(5.03), 5.03, 1e-9);
  register_stock_functions();
  const Usual v = rt::macro_eval("DECCDQTY(5.03, 10)");
  EXPECT_NEAR(v.as_double(), 5.3, 1e-9);
}

TEST_F(Stock, ANotesRowsAreCollectedAndTheRestDeletedEachUnderItsLock) {
  const auto r1 = line({"o", 7});
  line({"o", 8});
  const auto r2 = line({"o", 7});
  const auto r3 = line({"r", 7});
  line({"r", 7, "A1", "B1", {}, 0, 0, 0, 0, 0, {{"STSERIES", Usual("B")}}});
  stock->SETORDER(Usual("ST_NO"));
  std::vector<std::int64_t> records;
  EXPECT_TRUE(stock->GETSTCDREC({"o", "r"}, 7, records, "A"));
  EXPECT_EQ(records, (std::vector<std::int64_t>{r1, r2, r3}));

  // A start beyond the end deletes nothing.
  EXPECT_TRUE(stock->DELETESTCD(records, 4));
  auto& pause = data::server_services().lock_pause;
  auto old_pause = pause;
  pause = [](std::chrono::milliseconds) {};
  {
    test::OtherStation other("STOCK", r3);
    ASSERT_TRUE(other.locked());
    EXPECT_FALSE(stock->DELETESTCD(records, 2));
    ASSERT_FALSE(folder.log().empty());
    EXPECT_NE(folder.log().back().find("locked by another station"), std::string::npos);
  }
  pause = old_pause;
  stock->GOTO(r2);
  EXPECT_TRUE(stock->DELETED());  // before the refused row
  stock->GOTO(r3);
  EXPECT_FALSE(stock->DELETED());
  EXPECT_TRUE(stock->DELETESTCD(records, 3));
  stock->GOTO(r3);
  EXPECT_TRUE(stock->DELETED());
  stock->GOTO(r1);
  EXPECT_FALSE(stock->DELETED());
}

TEST_F(Stock, TheDiscountCheckStopsAfterTheFirstDiscountedRow) {
  line({"C", 5});
  line({"C", 5});
  const auto third = line({"C", 5, "A1", "B1", {}, 0, 0, 0, 0, 0, {{"STDISCOUNT", Usual(2.0)}}});
  const auto fourth = line({"C", 5});
  line({"C", 6, "A1", "B1", {}, 0, 0, 0, 0, 0, {{"STDISCOUNT", Usual(2.0)}}});
  stock->SETORDER(Usual("ST_NO"));
  EXPECT_TRUE(stock->CHECKDISC("C", 5, "A"));
  EXPECT_EQ(stock->RECNO(), fourth);
  EXPECT_NE(third, fourth);
  EXPECT_FALSE(stock->CHECKDISC("C", 9, "A"));
}

TEST_F(Stock, StockAsOnADateCountsEveryKindButHoldsAndReplacementsOnHold) {
  line({"P", 1, "A1", "B1", ymd(2024, 1, 1), 100});
  line({"C", 2, "A1", "B1", ymd(2024, 1, 5), 30, 2.50});
  line({"D", 3, "A1", "B1", ymd(2024, 1, 6), 10});
  line({"N", 4, "A1", "B1", ymd(2024, 1, 6), 4});
  line({"T", 5, "A1", "B1", ymd(2024, 1, 7), 1});
  line({"P", 6, "A10", "B1", ymd(2024, 1, 1), 500});  // another product
  stock->SETORDER(Usual("ST_NO"));
  stock->GOTO(3);
  struct Case {
    const char* batch;
    rt::Date on;
    double quantity;
  } cases[] = {{"", ymd(2024, 1, 6), 68},   {"", ymd(2024, 1, 4), 100}, {"", ymd(2024, 1, 7), 69},
               {"B1", ymd(2024, 1, 6), 68}, {"B2", ymd(2024, 1, 6), 0}, {"", ymd(2023, 12, 31), 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(stock->STOCKASON("A1          ", c.batch, c.on), c.quantity) << c.batch << c.on.dtos();
    EXPECT_EQ(stock->RECNO(), 3);
    EXPECT_EQ(stock->INDEXORD(), 1);
  }
}

TEST_F(Stock, ABatchWalkPassesOverLaterRowsAndValuesTheCountedOnes) {
  // In ST_PB the kind sorts before the date: the later sale comes first.
  line({"C", 1, "A1", "B1", ymd(2024, 2, 1), 5});
  line({"P", 2, "A1", "B1", ymd(2024, 1, 1), 10, 1.50, 0, 120, 12});
  EXPECT_EQ(stock->STOCKASON("A1          ", "B1", ymd(2024, 1, 15)), 11);
  EXPECT_DOUBLE_EQ(stock->STOCKAMTASON("A1          ", "B1", ymd(2024, 1, 15)), 95);  // 9.5 units at 10
  EXPECT_EQ(stock->INDEXORD(), 1);
}

TEST_F(Stock, TheNegativeStockCheckOfADocumentAsksTheProductTable) {
  auto products = data::open_table<PRODUCT>(in_order(Usual("PD_CD")));
  add(*products, {{"PDCODE", Usual("A1")}, {"PDCURQTY", Usual(100)}});
  auto batches = data::open_table<BATCH>(in_order(Usual("BH_PB")));
  ASSERT_TRUE(batches->ADDNEWBATCH("A1", "B1"));
  ASSERT_TRUE(batches->RECLOCK());
  batches->FIELDPUT(Usual("BHCURQTY"), Usual(5));
  ASSERT_TRUE(batches->COMMITANDUNLOCK());
  line({"P", 9, "A1", "B1", {}, 8});
  line({"P", 10, "A1", "B1", {}, 8, 0, 0, 0, 0, {{"STQTYOUT", Usual(8)}}});  // an order line: not asked
  line({"P", 11, "A1", "B1", {}, 3});
  stock->SETORDER(Usual("ST_PB"));
  stock->GOTO(2);
  struct Case {
    long number;
    const char* control;
    bool ok;
  } cases[] = {{9, "1", false}, {9, "3", true}, {9, "4", true}, {10, "1", true}, {11, "1", true}, {12, "1", true}};
  for (const auto& c : cases) {
    folder.sys().STOCKCTRL = c.control;
    const auto boxes = folder.boxes().size();
    const auto refused = stock->document_stock_refusal("P", c.number, *products, batches.get(), "", "A");
    EXPECT_EQ(!refused, c.ok) << c.number << c.control;
    EXPECT_EQ(refused.value_or(""), c.ok ? "" : "Batch No. Stock will become negative can't delete or change")
        << c.number << c.control;
    EXPECT_EQ(folder.boxes().size(), boxes);  // the table itself shows nothing
    EXPECT_EQ(stock->RECNO(), 2);
    EXPECT_EQ(stock->INDEXORD(), 2);
  }
  folder.sys().STOCKCTRL = "1";
  folder.sys().STFALLOW = true;
  EXPECT_FALSE(stock->document_stock_refusal("P", 9, *products, batches.get(), "", "A"));
}

TEST_F(Stock, GodownBreakageAddsPerBatchAtTheRowsAmountOrTheBatchPrice) {
  auto batches = data::open_table<BATCH>(in_order(Usual("BH_PB")));
  NewBatch v;
  v.purchase_price = 80;
  v.box_size = 10;
  v.mrp = 99;
  v.expiry = ymd(2025, 3, 1);
  ASSERT_TRUE(batches->ADDNEWBATCH("A1", "B1", v));
  line({"B", 1, "A1", "B1", ymd(2024, 1, 2), 4, 1.5, 0, 40});
  line({"B", 2, "A1", "B1", ymd(2024, 1, 3), 2, 0, 0, 60});
  line({"C", 3, "A1", "B1", ymd(2024, 1, 4), 7, 0, 0, 70});
  line({"B", 4, "A1", "B1", ymd(2024, 2, 9), 9, 0, 0, 90});  // after the to date
  stock->SETORDER(Usual("ST_DT"));
  rt::Array list;
  stock->GETGDEXPBRKARRAY(*batches, "A1          ", "Aspirin", ymd(2024, 1, 1), ymd(2024, 1, 31), list, "C");
  ASSERT_EQ(list.size(), 1u);
  auto* e = dynamic_cast<CRDRARRAY*>(list[1].as_object().get());
  EXPECT_EQ(e->BRKGQTY, 7);   // 4 + 1 + 2
  EXPECT_EQ(e->BRKGAMT, 100);  // 40 + 60
  EXPECT_EQ(e->BHMRP, 99);
  EXPECT_EQ(e->EXPDT, ymd(2025, 3, 1));
  EXPECT_TRUE(e->GDEXPBRK);
  rt::Array priced;
  stock->GETGDEXPBRKARRAY(*batches, "A1          ", "Aspirin", {}, {}, priced, "P");
  ASSERT_EQ(priced.size(), 1u);
  e = dynamic_cast<CRDRARRAY*>(priced[1].as_object().get());
  EXPECT_EQ(e->BRKGQTY, 16);
  EXPECT_DOUBLE_EQ(e->BRKGAMT, 15 * 80 / 10.0);
}

// A stand-in for the sales tax calculator: records what it is handed.
class Calculator final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TESTCALCULATOR").method(
        "SCALCITVALUE", [](rt::Object& o, std::span<const Usual> a) {
          auto& self = static_cast<Calculator&>(o);
          self.codes.push_back(a[2].str());
          self.lines.push_back(a[3].as_array());
          return Usual(static_cast<std::int64_t>(self.codes.size()));
        });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::vector<std::string> codes;
  std::vector<rt::Array> lines;
};

TEST_F(Stock, ADocumentIsFedToTheTaxCalculatorWithItsExcise) {
  auto batches = data::open_table<BATCH>(in_order(Usual("BH_PB")));
  NewBatch v;
  v.excise_duty = 1.2346;
  v.box_size = 3;
  ASSERT_TRUE(batches->ADDNEWBATCH("A1", "B1", v));
  line({"C", 3, "A1", "B1", ymd(2024, 1, 2), 10, 1.5, 0, 120, 12,
        {{"STTXSEQNO", Usual("VAT5")}, {"STMRP", Usual(240.0)}, {"STLOTDISC", Usual(1.5)}}});
  line({"C", 3, "A1", "  B1", ymd(2024, 1, 2), 4, 0, 0, 30, 0, {{"STTXSEQNO", Usual("VAT12")}}});
  line({"C", 4, "A1", "B1", ymd(2024, 1, 2), 99});
  stock->SETORDER(Usual("ST_NO"));
  auto calc = rt::make_ref<Calculator>();
  double excise = 55;
  EXPECT_TRUE(stock->STOCKTOSTAXSYS(*calc, nullptr, batches.get(), "C", 3, -1, true, excise, "A"));
  ASSERT_EQ(calc->codes, (std::vector<std::string>{"VAT5   ", "VAT12  "}));
  const rt::Array& first = calc->lines[0];
  ASSERT_EQ(first.size(), 14u);
  EXPECT_EQ(first[1].as_double(), 10);
  EXPECT_EQ(first[2].as_double(), 1.5);
  EXPECT_EQ(first[3].as_double(), 10);  // 120 per box of 12
  EXPECT_EQ(first[5].str(), "%");
  EXPECT_EQ(first[7].str(), "%");
  EXPECT_EQ(first[11].as_double(), 1.5);
  EXPECT_EQ(first[12].as_double(), -1);
  EXPECT_EQ(first[13].as_double(), 20);
  EXPECT_EQ(first[14].as_double(), 12);
  EXPECT_EQ(calc->lines[1][14].as_double(), 1);
  // 9.5 x 1.2346 / 3 = 3.9096 and 4 x 1.2346 / 3 = 1.6461, each to 4 decimals; the total starts at 0.
  EXPECT_DOUBLE_EQ(excise, 5.5557);
  stock->GOTO(3);
  EXPECT_EQ(stock->CALCITVALUE(*calc, nullptr, batches.get()).as_long(), 3);
}

TEST_F(Stock, ThePartyNameComesFromTheCompanysCustomerOrSupplierTable) {
  line({"C", 1, "A1", "B1", {}, 0, 0, 0, 0, 0, {{"STSTOCKIST", Usual("CU1")}}});
  EXPECT_EQ(stock->STSTOCKISTNAME(), "");  // the company has no customer table yet
  folder.make_table("CUSTOMER.DBF", rt::Array{col("CUCODE", "C", 7), col("CUNAME", "C", 40)},
                    {{{"CUCODE", Usual("CU1")}, {"CUNAME", Usual("Raman Stores")}}},
                    {test::order("CU_CD", "CUCODE")});
  folder.make_table("SUPPLIER.DBF", rt::Array{col("SUCODE", "C", 7), col("SUNAME", "C", 40)},
                    {{{"SUCODE", Usual("CU1")}, {"SUNAME", Usual("Wrong side")}}},
                    {test::order("SU_CD", "SUCODE")});
  stock->CLOSE();
  stock = data::open_table<STOCK>();
  stock->GOTOP();
  EXPECT_EQ(util::rtrim(stock->STSTOCKISTNAME()), "Raman Stores");
  EXPECT_EQ(util::rtrim(stock->get(rt::Symbol("STSTOCKISTNAME")).str()), "Raman Stores");
  line({"P", 1, "A1", "B1", {}, 0, 0, 0, 0, 0, {{"STSTOCKIST", Usual("ZZ")}}});
  EXPECT_EQ(util::rtrim(stock->STSTOCKISTNAME()), "");  // not found: blanks
  ASSERT_TRUE(stock->CUSTTBL && stock->SUPTBL);
  rt::Ref<data::DBFSERVER> customers = stock->CUSTTBL;
  stock->CLOSE();
  EXPECT_FALSE(customers->USED());  // closed with the stock table that opened it
}

// ---- the files ------------------------------------------------------------------------------

int record_length(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  unsigned char h[12] = {};
  f.read(reinterpret_cast<char*>(h), sizeof h);
  return h[10] | (h[11] << 8);
}

TEST(StockFiles, LayoutKeysAndSettingWidths) {
  struct Case {
    std::vector<std::pair<const char*, Usual>> settings;
    int length;
    const char* field;
    int width, decimals;
  } cases[] = {
      {{}, 206, "STQTYIN", 5, 0},
      {{{"STQTYWIDTH", Usual(6)}}, 210, "STQTYOUT", 7, 0},
      {{{"BHNOWIDTH", Usual(14)}}, 210, "STBHNO", 14, 0},
      {{{"STRATEWIDTH", Usual(10)}, {"PR3DECIMAL", Usual(3)}}, 206 + 3 + 2, "STRATE", 11, 3},
      {{{"DISCWIDTH", Usual(1)}, {"DISCTYPE", Usual("R")}}, 209, "STDISCOUNT", 9, 4},
      {{{"INVREMWIDTH", Usual(15)}, {"CARGOWIDTH", Usual(4)}}, 211, "STPART", 15, 0},
  };
  for (const auto& c : cases) {
    test::InventoryFolder folder;
    test::GlobalSettings globals;
    for (const auto& [n, v] : c.settings) globals.set(n, v);
    folder.check({"STOCK"});
    EXPECT_EQ(record_length(folder.path("2STOCK.DBF")), c.length) << c.field;
    auto s = data::open_table<STOCK>();
    ASSERT_TRUE(s->USED());
    EXPECT_EQ(s->FCOUNT(), 35);
    const int pos = s->FIELDPOS(Usual(c.field));
    EXPECT_EQ(s->FIELDINFO(3, pos).as_long(), c.width) << c.field;
    EXPECT_EQ(s->FIELDINFO(4, pos).as_long(), c.decimals) << c.field;
  }
  test::InventoryFolder folder;
  folder.check({"STOCK"});
  auto s = data::open_table<STOCK>();
  const std::vector<std::pair<const char*, const char*>> tags = {
      {"ST_NO", "STSR+STSERIES+PADL(STSEQNO,6,\"0\")"},
      {"ST_PB", "STPDCODE+STBHNO+STSR+STSERIES+DTOS(STDATE)"},
      {"ST_DT", "STPDCODE+DTOS(STDATE)"},
      {"ST_LC", "STLOCCODE+STPDCODE+STBHNO"},
      {"ST_ST", "STSTOCKIST+STPDCODE+DTOS(STDATE)"},
      {"ST_CH", "STCHSERIES+Padl(STCHSEQNO,6,\"0\")+PadL(STOSEQNO,6,\"0\")"}};
  ASSERT_EQ(data::work_area(*s).order_count(), 6);
  for (std::size_t i = 0; i < tags.size(); ++i) {
    EXPECT_EQ(rt::upper_ascii(data::work_area(*s).order_name(static_cast<int>(i + 1))), tags[i].first);
    EXPECT_EQ(data::work_area(*s).order_key(static_cast<int>(i + 1)), tags[i].second);
  }
  add(*s, {{"STSR", Usual("P")}, {"STSERIES", Usual("A")}, {"STSEQNO", Usual(42)}});
  ASSERT_TRUE(s->SETORDER(Usual("ST_NO")));
  EXPECT_TRUE(s->SEEK(Usual(document_key("P", "A", 42))));
  EXPECT_EQ(document_key("P", "A", 42), "PA000042");
}

// python3-dbfread, when it is there, reads the batch and stock files we write.
TEST(StockFiles, AnotherXbaseReaderReadsTheFiles) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3 with dbfread is not installed";
  test::InventoryFolder folder;
  folder.check({"BATCH", "EXBATCH", "STOCK"});
  {
    auto b = data::open_table<BATCH>(in_order(Usual("BH_PB")));
    NewBatch v;
    v.mrp = 12.5;
    v.expiry = ymd(2026, 3, 31);
    v.bar_code = 900001;
    ASSERT_TRUE(b->ADDNEWBATCH("A1", "LOT7", v));
    auto s = data::open_table<STOCK>();
    add(*s, {{"STSR", Usual("P")}, {"STPDCODE", Usual("A1")}, {"STFREEQTY", Usual(1.5)}, {"STQTYIN", Usual(12)}});
  }
  const std::string script = folder.path("read.py");
  test::write_file_bytes(script,
                         "import sys, dbfread\n"
                         "for name in sys.argv[2:]:\n"
                         "  t = dbfread.DBF(sys.argv[1] + '/' + name, load=True)\n"
                         "  f = t.fields\n"
                         "  print(name, len(f), f[0].name, f[-1].name, sum(x.length for x in f) + 1, len(t.records))\n"
                         "r = dbfread.DBF(sys.argv[1] + '/2BATCH.DBF', load=True).records[0]\n"
                         "print(r['BHPDCODE'], r['BHNO'], r['BHMRP'], r['BHEXPIRY'], r['BHLTI'], r['BHBOXSIZE'], r['LOTNO'])\n"
                         "r = dbfread.DBF(sys.argv[1] + '/2STOCK.DBF', load=True).records[0]\n"
                         "print(r['STSR'], r['STPDCODE'], r['STQTYIN'], r['STFREEQTY'])\n");
  const std::string out = folder.path("out.txt");
  ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + folder.path("") +
                         " 2BATCH.DBF 2EXBATCH.DBF 2STOCK.DBF > " + out + " 2>&1")
                            .c_str()),
            0)
      << test::read_file_bytes(out);
  EXPECT_EQ(test::read_file_bytes(out),
            "2BATCH.DBF 36 BHNO BHMFGCD 296 1\n"
            "2EXBATCH.DBF 36 BHNO BHMFGCD 296 0\n"
            "2STOCK.DBF 35 STSR STLOTNO 206 1\n"
            "A1 LOT7 12.5 2026-03-31 True 1 900001.0\n"
            "P A1 12 1.5\n");
}

}  // namespace
