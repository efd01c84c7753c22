// The figures a transaction line takes from its batch.
#include "inventory/batches/batchrates.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/stock/batch.h"
#include "data_inventory/inventory_support.h"
#include "inventory/rates.h"
#include "platform/runtime/functions.h"
#include "support/global_standin.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::inventory::batches;
using data::inventory::BATCH;
using data::inventory::NewBatch;
using data::inventory::PRODUCT;
using rt::Usual;
using test::add;
using test::in_order;
using test::ymd;

// Product A1 with two batches of box 10 (B2 has the later expiry, so it is
// the product's latest), A2 without any batch, and two products whose
// twelve-character codes share their first eleven.
class BatchRatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.check({"PRODUCT", "BATCH"});
    products = data::open_table<PRODUCT>(in_order(Usual("PD_CD")));
    for (const char* code : {"A1", "A2", "ABCDEFGHIJK1", "ABCDEFGHIJK5"})
      add(*products, {{"PDCODE", Usual(code)},
                      {"PDLTI", Usual(true)},
                      {"PDGPCODE", Usual("G1")},
                      {"LOTNO", Usual(77.0)},
                      {"PDBOXSIZE", Usual(1)}});
    batches = data::open_table<BATCH>(in_order(Usual("BH_PB")));
    batch("A1", "B1", ymd(2025, 1, 31), 120, 80, 90, 100, 95, 85, false);
    batch("A1", "B2", ymd(2025, 9, 30), 150, 100, 110, 125, 115, 105, true);
    batch("ABCDEFGHIJK1", "X1", ymd(2025, 1, 31), 10, 10, 10, 10, 10, 10, true);
    batch("ABCDEFGHIJK5", "Y1", ymd(2026, 1, 31), 50, 50, 50, 50, 50, 50, true);
    batches->SETORDER(Usual("BH_PB"));
    batches->GOTOP();
  }
  void batch(const char* code, const char* number, rt::Date expiry, double mrp, double p, double t, double s,
             double i, double n, bool lti) {
    NewBatch v;
    v.mrp = mrp;
    v.purchase_price = p;
    v.trade_price = t;
    v.sale_price = s;
    v.institution_price = i;
    v.net_price = n;
    v.expiry = expiry;
    v.manufactured = ymd(2023, 12, 1);
    v.local_tax_included = lti;
    v.excise_duty = 5;
    v.tpr = 2;
    v.box_size = 10;
    v.group = "MF1";
    v.bar_code = 11;
    ASSERT_TRUE(batches->ADDNEWBATCH(code, number, v));
  }
  BatchRates line(const char* code, std::optional<std::string> batch_no = std::nullopt) {
    BatchRates r;
    r.product = products.get();
    r.batch = batches.get();
    r.code = code;
    r.old_code = "";
    r.batch_no = batch_no;
    return r;
  }

  test::InventoryFolder folder;
  test::InstalledGlobals globals{
      {{"SALESINBOX", Usual(true)}, {"PURCHINBOX", Usual(true)}, {"PR3DECIMAL", Usual(2)}}};
  rt::Ref<PRODUCT> products;
  rt::Ref<BATCH> batches;
};

TEST_F(BatchRatesTest, TheFiguresFollowTheBatchFoundAndThePack) {
  struct Case {
    const char* what;
    const char* code;
    std::optional<std::string> batch_no;
    double mrp, unit, purchase_rate, trade_markup;
    bool with_product;
    // expected: nullopt = not written
    std::optional<double> bh_mrp, trade, sales, net, purchase;
    bool dated;  // expiry, group and bar code from the batch
    std::optional<std::string> lti, group;
  } cases[] = {
      {"by number, one unit", "A1", "B1", 0, 1, 0, 0, true, 12, 9, 10, 8.5, 8, true, "E", "MF1"},
      {"by number, a box of ten", "A1", "B1", 0, 10, 0, 0, true, 120, 90, 100, 85, 80, true, "E", "MF1"},
      {"by number, mark-ups ignored", "A1", "B1", 0, 1, 50, 10, true, 12, 9, 10, 8.5, 8, true, "E", "MF1"},
      {"no number: the latest batch", "A1", std::nullopt, 0, 1, 0, 0, true, 15, 11, 12.5, 10.5, 10, false,
       "I", "G1"},
      {"no number, no product table", "A1", std::nullopt, 0, 1, 0, 0, false, 15, 11, 12.5, 10.5, 10, false,
       "I", std::nullopt},
      {"unknown number, an MRP one batch has", "A1", "B9", 12, 1, 0, 0, true, 12, 9, 10, 8.5, 8, false, "I",
       "G1"},
      {"unknown number, an MRP none has: scaled", "A1", "B9", 30, 1, 0, 0, true, std::nullopt, 22, 25, 21, 20,
       false, "I", "G1"},
      {"latest batch with a trade mark-up", "A1", std::nullopt, 0, 1, 50, 10, true, 15, 5.5, 12.5, 10.5, 10,
       false, "I", "G1"},
      {"no batch of the product: mark-up only", "A2", std::nullopt, 0, 1, 50, 10, true, std::nullopt, 55,
       std::nullopt, std::nullopt, std::nullopt, false, "I", "G1"},
      {"no batch, no product table: nothing", "A2", std::nullopt, 0, 1, 50, 10, false, std::nullopt,
       std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt, std::nullopt},
      // The latest batch is the product's own, not that of a code sharing
      // its first eleven characters.
      {"a code sharing eleven characters", "ABCDEFGHIJK1", std::nullopt, 0, 1, 0, 0, true, 1, 1, 1, 1, 1,
       false, "I", "G1"},
  };
  for (const Case& c : cases) {
    BatchRates r = line(c.code, c.batch_no);
    if (!c.with_product) r.product = nullptr;
    if (c.mrp) r.mrp = c.mrp;
    r.unit = c.unit;
    r.purchase_unit = c.unit;
    r.purchase_rate = c.purchase_rate;
    r.trade_markup = c.trade_markup;
    const std::int64_t at = batches->RECNO();
    EXPECT_TRUE(GETRATES(r));
    EXPECT_EQ(batches->RECNO(), at) << c.what;
    EXPECT_EQ(r.batch_mrp, c.bh_mrp) << c.what;
    EXPECT_EQ(r.trade_rate, c.trade) << c.what;
    EXPECT_EQ(r.sales_rate, c.sales) << c.what;
    EXPECT_EQ(r.net_rate, c.net) << c.what;
    EXPECT_EQ(r.new_purchase_rate, c.purchase) << c.what;
    EXPECT_EQ(r.expiry.has_value(), c.dated) << c.what;
    EXPECT_EQ(r.local_tax, c.lti) << c.what;
    // The group as stored, seven wide.
    EXPECT_EQ(r.group.has_value(), c.group.has_value()) << c.what;
    if (r.group && c.group) EXPECT_EQ(util::trim(*r.group), *c.group) << c.what;
    if (c.dated) {
      EXPECT_EQ(*r.expiry, ymd(2025, 1, 31)) << c.what;
      EXPECT_EQ(r.bar_code, 11) << c.what;
    }
  }
}

TEST_F(BatchRatesTest, AnUnchangedLineWritesNothingAndFreeGoodsSpreadThePurchasePrice) {
  BatchRates same = line("A1", "B1");
  same.old_code = "A1";
  same.old_batch_no = "B1";
  EXPECT_TRUE(GETRATES(same));
  EXPECT_FALSE(same.trade_rate || same.new_purchase_rate || same.local_tax || same.expiry);

  struct Case {
    double qty, free;
    bool net_of_free;
    double purchase;
  } cases[] = {{10, 2, true, 6.67}, {10, 0, true, 8}, {10, 2, false, 8}};
  for (const Case& c : cases) {
    BatchRates r = line("A1", "B1");
    r.quantity = c.qty;
    r.free_quantity = c.free;
    r.net_of_free = c.net_of_free;
    GETRATES(r);
    EXPECT_EQ(r.new_purchase_rate, c.purchase) << c.qty << "+" << c.free;
    EXPECT_EQ(r.excise_duty, 0.5);
    EXPECT_EQ(r.tpr, 0.2);
  }

  // Boxes off: the multiplier counts as 1 whatever the line says.
  globals->set("SALESINBOX", Usual(false));
  BatchRates loose = line("A1", "B1");
  loose.unit = 10;
  GETRATES(loose);
  EXPECT_EQ(loose.batch_mrp, 12);
}

TEST_F(BatchRatesTest, StoredTextGetsTheFiguresBackThroughItsReferencesOnly) {
  register_batch_rate_functions();
  std::vector<Usual> a(31);
  a[0] = Usual(rt::Ref<rt::Object>(products.get()));
  a[1] = Usual(rt::Ref<rt::Object>(batches.get()));
  a[2] = Usual("A1");
  a[3] = Usual("");
  a[4] = Usual(0.0);
  a[13] = Usual("B1");
  a[14] = Usual("");
  a[7] = Usual(-1.0);  // the caller's trade price
  a[12] = Usual();     // manufacturing date: nil until written
  const rt::FunctionInfo* f = rt::find_function(rt::Symbol("GETRATES"));
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->fn(std::span<Usual>(a)).as_logic());
  EXPECT_EQ(a[6].as_double(), 12);
  EXPECT_EQ(a[7].as_double(), 9);
  EXPECT_EQ(a[4].as_double(), 8);
  EXPECT_EQ(a[15].str(), "E");
  EXPECT_EQ(a[11].as_date(), ymd(2025, 1, 31));
  EXPECT_EQ(a[12].as_date(), ymd(2023, 12, 1));

  std::vector<Usual> none(31);
  none[1] = Usual(rt::Ref<rt::Object>(batches.get()));
  none[2] = Usual("A2");
  none[7] = Usual(-1.0);
  f->fn(std::span<Usual>(none));
  EXPECT_EQ(none[7].as_double(), -1);  // no batch, no product table: kept
  EXPECT_TRUE(none[15].is_nil());
}

TEST_F(BatchRatesTest, PackMultipliersFollowTheLettersAndTheMasterBoxSize) {
  struct Case {
    bool sales, purchases, simple, given;
    double size1, size2;
    const char *flag1, *flag2;
    double count, first, second;
  } cases[] = {
      {false, false, true, true, 6, 4, "B", "B", 1, 1, 1},  // both in-box settings off
      {false, false, false, false, 6, 4, "B", "B", 2, 1, 1},
      {true, false, true, true, 6, 4, "B", "L", 1, 6, 1},
      {true, false, true, true, 6, 4, "L", "B", 1, 1, 6},
      {true, false, true, false, 6, 4, "B", "B", 1, 10, 10},  // the batch's box of 10
      {true, false, true, false, 6, 4, "L", "B", 1, 1, 10},
      {true, false, false, true, 6, 4, "B", "B", 1, 6, 6},
      {true, false, false, true, 6, 4, "B", "B", 2, 4, 4},
      {true, false, false, true, 6, 4, "L", "L", 1, 1, 1},
      {true, false, false, true, 6, 4, "X", "B", 1, 4, 6},
      {true, false, false, false, 6, 4, "B", "B", 1, 10, 10},
      {true, false, false, false, 6, 4, "B", "B", 3, 4, 10},
      {false, true, true, false, 6, 4, "B", "B", 1, 6, 1},  // purchases only: the product's box (1 here)
  };
  ASSERT_TRUE(batches->SEEKBATCH("A1          ", "B1"));
  products->SEEK(Usual("A1"));
  for (const Case& c : cases) {
    folder.sys().SALESINBOX = c.sales;
    folder.sys().PURCHINBOX = c.purchases;
    const PackMultipliers m = ASSIGNBOXSIZE(products.get(), batches.get(), c.simple, c.given, c.size1,
                                            c.size2, c.flag1, c.flag2, c.count);
    EXPECT_EQ(m.first, c.first) << c.simple << c.given << c.flag1 << c.flag2 << c.count;
    EXPECT_EQ(m.second, c.second) << c.simple << c.given << c.flag1 << c.flag2 << c.count;
  }
}

TEST(PrintedQuantities, QuantitiesStandSideBySideInTheirWidths) {
  struct Case {
    double q1, q2, q3, w1, w2, w3;
    const char* sep;
    const char* text;
  } cases[] = {
      {10, 2, 1, 5, 5, 0, "", "   10    3"},  // the third quantity joins the second
      {10, 2, 1, 5, 5, 3, " ", "   10     2   1"},
      {10, 2.5, 0, 5, 5, 0, "/", "  9.5/  2.5"},  // one decimal; the fraction leaves the first
      {0, 3, 0, 5, 5, 0, "", "    0    3"},       // a first quantity of 0 stays 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(GETPRNQTYREP(c.q1, c.q2, c.q3, c.w1, c.w2, c.w3, c.sep), c.text) << c.q1 << " " << c.q2;

  register_batch_rate_functions();
  std::vector<Usual> a{Usual(10.0), Usual(2.0), Usual(1.0)};  // widths left out: 5, 5 and 0
  EXPECT_EQ(rt::find_function(rt::Symbol("GETPRNQTYREP"))->fn(std::span<Usual>(a)).str(), "   10    3");
}

}  // namespace

namespace {

TEST_F(BatchRatesTest, AnExpiredLineWhoseBatchIsGoneIsValuedAtItsProductsBatchRates) {
  folder.check({"CRDRDTL"});
  auto lines = data::open_table<data::inventory::CRDRDTL>();
  // Batch B7 is no longer kept; the line's price 150 per box of 10 is B2's
  // MRP, so B2's rates stand for it.
  add(*lines, {{"CDTYPE", Usual("E")},
               {"CDPDCODE", Usual("A1")},
               {"CDBHNO", Usual("B7")},
               {"CDPRICE", Usual(150.0)},
               {"CDBOXSIZE", Usual(10)},
               {"CDQTY", Usual(2.0)},
               {"CDLOWUNIT", Usual(10)}});
  struct Case {
    const char* kind;
    double rate;
  } cases[] = {{"S", 12.5}, {"T", 11}, {"P", 10}, {"N", 10.5}};
  for (const Case& c : cases) {
    const inventory::NoteLineValue v = inventory::GETCDPRICE(*lines, *batches, c.kind, false, products.get());
    EXPECT_DOUBLE_EQ(v.rate, c.rate) << c.kind;  // the box's price over the line's box of 10
    EXPECT_DOUBLE_EQ(v.value, rt::round_half_away(2 * c.rate, 2)) << c.kind;
  }
}

}  // namespace
