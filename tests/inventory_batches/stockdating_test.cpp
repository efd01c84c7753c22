// Dating and valuing a batch's stock over its receipts.
#include "inventory/batches/stockdating.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "data/inventory/masters/product.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stock.h"
#include "data/inventory/stock/stockrules.h"
#include "data_inventory/inventory_support.h"
#include "platform/runtime/functions.h"

namespace {

using namespace quim;
using namespace quim::inventory::batches;
using data::inventory::BATCH;
using data::inventory::NewBatch;
using data::inventory::PRODUCT;
using data::inventory::STOCK;
using rt::Usual;
using test::add;
using test::in_order;
using test::ymd;

// The purchase-line calculation as these tests see it: the quantity at the
// rate on the share, and a tax of 1.
Usual stand_in_line_amount(std::span<Usual> a) {
  const double net = a[3].as_double() * a[5].as_double() * a[16].as_double();
  a[21] = Usual(a[20].is_number() ? net * a[20].as_double() / 100 : 0.0);  // the header discount
  a[22] = Usual(1.0);
  return Usual(net);
}

struct Row {
  const char* kind;
  const char* series;
  long number;
  rt::Date date;
  double qty, free, rate;
};

// Batch B1 of A1, box size 1, stock date 1 January 2024, purchase price 10
// and sales price 15.
class StockDating : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::register_function("PCALCAMT", 0, 34, stand_in_line_amount);
    folder.check({"PRODUCT", "BATCH", "STOCK", "TAXTYPE", "PIHDR"});
    products = data::open_table<PRODUCT>(in_order(Usual("PD_CD")));
    add(*products, {{"PDCODE", Usual("A1")}});
    batches = data::open_table<BATCH>(in_order(Usual("BH_PB")));
    NewBatch v;
    v.purchase_price = 10;
    v.sale_price = 15;
    v.stock_date = ymd(2024, 1, 1);
    ASSERT_TRUE(batches->ADDNEWBATCH("A1", "B1", v));
    stock = data::open_table<STOCK>(in_order(Usual("ST_NO")));
  }
  void rows(std::initializer_list<Row> list) {
    for (const Row& r : list)
      add(*stock, {{"STSR", Usual(r.kind)},
                   {"STSERIES", Usual(r.series)},
                   {"STSEQNO", Usual(r.number)},
                   {"STPDCODE", Usual("A1")},
                   {"STBHNO", Usual("B1")},
                   {"STDATE", Usual(r.date)},
                   {"STQTYIN", Usual(r.qty)},
                   {"STFREEQTY", Usual(r.free)},
                   {"STRATE", Usual(r.rate)},
                   {"STBOXSIZE", Usual(1)}});
  }
  rt::Array dating(double quantity, rt::Date as_on = {}, std::string mode = "C", std::string letters = "Pp") {
    batches->SEEKBATCH("A1          ", "B1");
    StockDatingTables t;
    t.stock = stock.get();
    t.product = products.get();
    StockDatingRequest r;
    r.quantity = quantity;
    r.as_on = as_on;
    r.mode = mode;
    r.letters = letters;
    return GETSTOCKDT(*batches, t, r);
  }
  // {kind, number, quantity, value} of each row.
  struct Part {
    std::string kind;
    double number, quantity, value;
    rt::Date date;
    bool operator==(const Part&) const = default;
  };
  static std::vector<Part> parts(const rt::Array& a) {
    std::vector<Part> out;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      const rt::Array row = a[i].as_array();
      out.push_back(
          {row[1].str(), row[2].as_double(), row[4].as_double(), row[5].as_double(), row[3].as_date()});
    }
    return out;
  }

  test::InventoryFolder folder;
  test::GlobalSettings globals;
  rt::Ref<PRODUCT> products;
  rt::Ref<BATCH> batches;
  rt::Ref<STOCK> stock;
};

TEST_F(StockDating, TheQuantityComesFromTheLatestReceiptsUpToTheDateThenTheBatchsOpening) {
  // In index order the series-A challan dated after the as-on date stands
  // before the series-B ones: it is passed over and the walk goes on.
  rows({{"p", "A", 7, ymd(2024, 6, 1), 4, 0, 11},
        {"p", "B", 5, ymd(2024, 2, 1), 5, 0, 10},
        {"p", "B", 6, ymd(2024, 3, 1), 3, 0, 12},
        {"R", "A", 9, ymd(2024, 4, 1), 2, 0, 9}});
  struct Case {
    double quantity;
    rt::Date as_on;
    std::string letters;
    std::vector<Part> expected;
  } cases[] = {
      {10,
       ymd(2024, 5, 1),
       "Pp",
       {{"p", 6, 3, 36, ymd(2024, 3, 1)},
        {"p", 5, 5, 50, ymd(2024, 2, 1)},
        {"O", 0, 2, 20, ymd(2024, 1, 1)}}},  // at the batch price, no tax table
      {4, ymd(2024, 5, 1), "Pp", {{"p", 6, 3, 36, ymd(2024, 3, 1)}, {"p", 5, 1, 10, ymd(2024, 2, 1)}}},
      {2, {}, "Pp", {{"p", 7, 2, 22, ymd(2024, 6, 1)}}},  // no date: every receipt
      // A sales return counts only when its letter is scanned.
      {3, ymd(2024, 5, 1), "pR", {{"R", 9, 2, 18, ymd(2024, 4, 1)}, {"p", 6, 1, 12, ymd(2024, 3, 1)}}},
      {0, {}, "Pp", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parts(dating(c.quantity, c.as_on, "C", c.letters)), c.expected) << c.quantity;
  EXPECT_EQ(stock->INDEXORD(), 1);  // ST_NO again
}

TEST_F(StockDating, WithATaxTableTheRemainderIsValuedByThePurchaseLineCalculation) {
  rt::Ref<data::DBFSERVER> taxes = data::create_table(rt::Symbol("TAXTYPE"));
  ASSERT_TRUE(taxes && taxes->USED());
  batches->SEEKBATCH("A1          ", "B1");
  StockDatingTables t;
  t.stock = stock.get();
  t.product = products.get();
  t.taxtype = taxes.get();
  StockDatingRequest r;
  r.quantity = 2;
  r.details = true;
  const rt::Array a = GETSTOCKDT(*batches, t, r);
  ASSERT_EQ(a.size(), 1u);
  const rt::Array row = a[1].as_array();
  EXPECT_EQ(row[1].str(), "O");
  EXPECT_EQ(row[5].as_double(), 21);  // 2 at 10, and the tax of 1
  EXPECT_EQ(row[6].as_array()[14].as_double(), 1);
  EXPECT_EQ(row[8].str(), "A");
}

TEST_F(StockDating, APurchaseIsValuedWithItsInvoicesDiscountAndTheRemainderOnItsTerms) {
  rows({{"P", "A", 5, ymd(2024, 2, 1), 4, 0, 10}});
  rt::Ref<data::DBFSERVER> headers = data::create_table(rt::Symbol("PIHDR"));
  rt::Ref<data::DBFSERVER> taxes = data::create_table(rt::Symbol("TAXTYPE"));
  ASSERT_TRUE(headers && headers->USED() && taxes && taxes->USED());
  add(*headers, {{"PISERIES", Usual("A")}, {"PISEQNO", Usual(5)}, {"PIDISCOUNT", Usual(10.0)}});
  batches->SEEKBATCH("A1          ", "B1");
  StockDatingTables t;
  t.stock = stock.get();
  t.product = products.get();
  t.taxtype = taxes.get();
  t.purchase_headers = headers.get();
  StockDatingRequest r;
  r.quantity = 6;
  r.details = true;
  const auto p = parts(GETSTOCKDT(*batches, t, r));
  // 4 at 10 less 10 %, and the tax of 1; the other 2 at the same
  // purchase's terms, with its discount, on their share of it.
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0], (Part{"P", 5, 4, 37, ymd(2024, 2, 1)}));
  EXPECT_EQ(p[1].kind, "O");
  EXPECT_EQ(p[1].quantity, 2);
  EXPECT_EQ(p[1].value, 19);  // 2 at 10 (the remainder's own share of 1), less 10 %, and the tax
}

TEST_F(StockDating, ANegativeQuantityIsMatchedOnlyWithoutBatchLevelControl) {
  rows({{"p", "A", 5, ymd(2024, 2, 1), 5, 0, 10}});
  folder.sys().STOCKCTRL = "1";
  EXPECT_TRUE(parts(dating(-2)).empty());
  folder.sys().STOCKCTRL = "2";
  EXPECT_EQ(parts(dating(-2)), (std::vector<Part>{{"p", 5, -2, -20, ymd(2024, 2, 1)}}));
}

TEST_F(StockDating, AReceiptWithNothingInItGivesAnEmptyPart) {
  rows({{"p", "A", 3, ymd(2024, 2, 1), 0, 0, 10}});
  const auto p = parts(dating(2));
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0], (Part{"p", 3, 0, 0, ymd(2024, 2, 1)}));
  EXPECT_EQ(p[1].kind, "O");
  EXPECT_EQ(p[1].quantity, 2);
}

TEST_F(StockDating, ARateValuationIsOneRowOfTheWholeQuantity) {
  rows({{"p", "A", 5, ymd(2024, 2, 1), 5, 0, 10}});
  EXPECT_EQ(parts(dating(4, {}, "S")), (std::vector<Part>{{"C", 0, 4, 60, ymd(2024, 1, 1)}}));
  EXPECT_EQ(parts(dating(0, {}, "S")), (std::vector<Part>{{"C", 0, 0, 0, ymd(2024, 1, 1)}}));
  EXPECT_EQ(parts(dating(4, {}, "P")), (std::vector<Part>{{"C", 0, 4, 40, ymd(2024, 1, 1)}}));

  // Stored text reaches it as a method of the batch table.
  register_stock_dating();
  batches->SEEKBATCH("A1          ", "B1");
  const Usual args[] = {Usual(rt::Ref<rt::Object>(stock.get())),
                        Usual(rt::Ref<rt::Object>(products.get())),
                        Usual(),
                        Usual(),
                        Usual(),
                        Usual(),
                        Usual(),
                        Usual(4.0),
                        Usual(),
                        Usual(true),
                        Usual("S")};
  const Usual v = batches->send(rt::Symbol("GETSTOCKDT"), args);
  ASSERT_TRUE(v.is_array());
  const rt::Array row = v.as_array()[1].as_array();
  EXPECT_EQ(row[5].as_double(), 60);
  ASSERT_TRUE(row[6].is_array());
  EXPECT_EQ(row[6].as_array().size(), 19u);
}

}  // namespace

namespace {

TEST(SchemeText, FreeGoodsAreWrittenOverTheirCommonBase) {
  using quim::data::inventory::GETBASEOFSCH;
  using quim::data::inventory::GETSCHEMESTRING;
  struct Case {
    double quantity, free, discount;
    const char* type;
    const char* text;
  } cases[] = {
      {100, 10, 0, "%", "    10+1"},  {100, 2.5, 0, "%", "    40+1"},  // the base of 100 and 2.5 is 2.5
      {10, 0.75, 0, "%", "    40+3"}, {100, 0, 5, "%", "100+5.00"},
      {100, 0, 5, "R", ""},           {100, 0, 0, "%", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GETSCHEMESTRING(c.quantity, c.free, c.discount, c.type), c.text) << c.free;
  struct Base {
    double a, b, gcd;
  } bases[] = {{12, 8, 4}, {100, 2.5, 2.5}, {7, 0, 7}, {0, 5, 5}, {-12, 8, 4}};
  for (const Base& b : bases) EXPECT_DOUBLE_EQ(GETBASEOFSCH(b.a, b.b), b.gcd) << b.a << " " << b.b;
}

}  // namespace
