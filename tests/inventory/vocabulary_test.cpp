#include "inventory/vocabulary.h"

#include <gtest/gtest.h>

#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stock.h"
#include "data_inventory/global_settings.h"
#include "data_inventory/inventory_support.h"
#include "inventory/linevalues.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/memvar.h"

namespace {

using namespace quim;
using namespace quim::inventory;
using rt::Usual;
using test::add;
using test::in_order;
using test::ymd;

// A sales line of 10 units plus 2 free at 100 a box of 10, 10 % off, under
// a 5 % sales tax type "S5" (or the VAT type "V5"), its batch B1 with a
// trade price of 120 and an excise duty of 3 a box.
class StoredFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    register_inventory_functions();
    folder.check({"PRODUCT", "BATCH", "TAXTYPE", "STOCK"});
    taxes = data::open_table<data::inventory::TAXTYPE>(in_order(Usual("TX_NO")));
    add(*taxes, {{"TXSEQNO", Usual("S5")},
                 {"TXFLAG", Usual("S")},
                 {"TXRSTRATE", Usual(5.0)},
                 {"TXPOSTAC", Usual("SALES")}});
    add(*taxes, {{"TXSEQNO", Usual("V5")},
                 {"TXFLAG", Usual("S")},
                 {"TXRSTRATE", Usual(5.0)},
                 {"TXPOSTAC", Usual("SALES")},
                 {"TXVATFLAG", Usual(true)}});
    batches = data::open_table<data::inventory::BATCH>(in_order(Usual("BH_PB")));
    data::inventory::NewBatch v;
    v.trade_price = 120;
    v.net_price = 80;
    v.excise_duty = 3;
    v.box_size = 10;
    v.mrp = 150;
    ASSERT_TRUE(batches->ADDNEWBATCH("A1", "B1", v));
    stock = data::open_table<data::inventory::STOCK>();
    line("S5");
  }
  void line(const char* tax) {
    add(*stock, {{"STSR", Usual("C")},
                 {"STPDCODE", Usual("A1")},
                 {"STBHNO", Usual("B1")},
                 {"STDATE", Usual(ymd(2014, 3, 15))},
                 {"STQTYIN", Usual(10.0)},
                 {"STFREEQTY", Usual(2.0)},
                 {"STREPLQTY", Usual(1.0)},
                 {"STRATE", Usual(100.0)},
                 {"STBOXSIZE", Usual(10)},
                 {"STDISCOUNT", Usual(10.0)},
                 {"STTXSEQNO", Usual(tax)},
                 {"STMRP", Usual(150.0)}});
  }

  test::InventoryFolder folder;
  test::GlobalSettings globals;
  rt::Ref<data::inventory::TAXTYPE> taxes;
  rt::Ref<data::inventory::BATCH> batches;
  rt::Ref<data::inventory::STOCK> stock;
};

TEST_F(StoredFunctions, EveryNameIsThereForUsersWithItsDeclaredParameters) {
  const struct {
    const char* name;
    int parameters;
  } names[] = {{"GETLOOSEQTY", 3},   {"GETBOXQTY", 3},   {"GETBOXLOOSEQTY", 4},  {"GETBOXLOOSEFLAG", 2},
               {"BOXLOOSEARR", 0},   {"GETPSFACTOR", 5}, {"PRNCDQTY", 2},        {"GETPRNQTYFMT", 9},
               {"DISCOUNTEDAMT", 9}, {"NETDISCRATE", 3}, {"CALCPDDISC", 1},      {"CALCSTDISCOUNT", 10},
               {"SALESAMT", 16},     {"GETSLCSVAL", 6},  {"GETBHNETPURCHRT", 6}, {"GETPDPURCHRATE", 9},
               {"GETCDPRICE", 7},    {"PRINTBOTTOM", 8}, {"PRINTDESC", 3},       {"PRINTPFDTL", 10},
               {"EPADL", 3},         {"ZEROVAL", 1},     {"CHKMONTH", 2},        {"RATIOSCAN", 2},
               {"GETPDDESC", 3},     {"GETFQTY", 4},     {"EXPIRYPRINT", 2},     {"_VXSYSEXTERNALS", 0}};
  for (const auto& n : names) {
    const rt::FunctionInfo* f = rt::find_function(rt::Symbol(n.name), rt::Trust::User);
    ASSERT_NE(f, nullptr) << n.name;
    EXPECT_EQ(f->max_args, n.parameters) << n.name;
    EXPECT_EQ(f->min_args, 0) << n.name;
  }
  // Typed prices only: stored text does not find it.
  EXPECT_EQ(rt::find_function(rt::Symbol("PRICEBYKIND"), rt::Trust::Program), nullptr);
  EXPECT_THROW(rt::macro_eval("PRICEBYKIND('S', 1, 2, 3, 4, 5, 6, 7)"), rt::RuntimeError);
  // More arguments than declared is a run-time error.
  EXPECT_THROW(rt::macro_eval("ZEROVAL('0', '1')"), rt::RuntimeError);
}

TEST_F(StoredFunctions, CallsInAnyCaseWithMissingArgumentsTakeTheDefaults) {
  rt::memvar::declare_public(rt::Symbol("NDISC"), Usual(0.0));
  rt::memvar::declare_public(rt::Symbol("NSCH"), Usual(0.0));
  rt::memvar::declare_public(rt::Symbol("CWHOLE"), Usual(""));
  rt::memvar::declare_public(rt::Symbol("XMODE"), Usual());
  struct Case {
    const char* text;
    Usual value;
  } cases[] = {
      {"epadl('')", Usual("")},  // width NIL: nothing but the mark would fit
      {"EPadL('', 3)", Usual("  -")},
      {"NetDiscRate(10, 5)", Usual(14.5)},
      {"DISCOUNTEDAMT(10, 0, 10, 5, '%', @NDISC, 10, '%', @NSCH)", Usual(85.5)},
      {"NDISC", Usual(4.5)},
      {"NSCH", Usual(10.0)},
      {"GETPRNQTYFMT(20, 10, 0, 10, , @CWHOLE, , , @XMODE)", Usual("*  2+1    ")},
      {"CWHOLE", Usual("*  2+1    ")},
      {"ZEROVAL('0010')", Usual(false)},
      {"CHKMONTH(CTOD('15/02/08'), CTOD('01/04/07'))", Usual(14)},
      {"EXPIRYPRINT(CTOD('15/03/14'))", Usual("Mar 14")},
      {"PRNCDQTY(2.5, 10)", Usual(2.05)},
      {"GETBOXLOOSEFLAG(12)", Usual("B")},
      {"_vxsysexternals()", Usual()},
  };
  for (const auto& c : cases) {
    const Usual v = rt::macro_eval(c.text);
    if (c.value.is_string())
      EXPECT_EQ(v.str(), c.value.str()) << c.text;
    else if (c.value.is_logic())
      EXPECT_EQ(v.as_logic(), c.value.as_logic()) << c.text;
    else if (c.value.is_nil())
      EXPECT_TRUE(v.is_nil()) << c.text;
    else
      EXPECT_DOUBLE_EQ(v.as_double(), c.value.as_double()) << c.text;
  }
  EXPECT_EQ(rt::memvar::get(rt::Symbol("XMODE")).as_symbol(), rt::Symbol("_NORMAL"));
}

TEST_F(StoredFunctions, SalesLineValueByRateKindThroughTheTaxEngine) {
  struct Case {
    SalesAmountOptions o;
    double value, quantity, rate, discount, tax;
  } cases[] = {
      {{}, 100, 10, 10, 10, 4.5},                                        // the plain gross at the line rate
      {{.with_free = true}, 100, 13, 10, 10, 4.5},                       // free and replacement goods counted
      {{.less_discount = true, .add_tax = true}, 94.5, 10, 9, 10, 4.5},  // 100 - 10 + 5 % of 90
      {{.rate_kind = "T"}, 120, 10, 12, 10, 4.5},                        // priced at the batch's trade price
      {{.less_excise = true, .rate_kind = "T"}, 120, 10, 12, 10, 4.5},   // excise only for C&F agents
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(stock->GOTOP());
    SalesAmountParts parts;
    EXPECT_NEAR(SALESAMT(c.o, *stock, *batches, *taxes, &parts), c.value, 1e-9) << c.o.rate_kind;
    EXPECT_NEAR(parts.quantity, c.quantity, 1e-9);
    EXPECT_NEAR(parts.rate, c.rate, 1e-9);
    EXPECT_NEAR(parts.discount, c.discount, 1e-9);
    EXPECT_NEAR(parts.tax, c.tax, 1e-9);
  }
  auto vx = rt::make_ref<settings::VXCONSTCLASS>();
  vx->CNFFLAG = true;
  settings::set_vxconst(vx);
  SalesAmountOptions o;
  o.less_excise = true;
  o.rate_kind = "T";
  EXPECT_NEAR(SALESAMT(o, *stock, *batches, *taxes), 117, 1e-9);
  settings::set_vxconst({});
}

TEST_F(StoredFunctions, AHalfUnitFreeIsTakenOffOnce) {
  ASSERT_TRUE(stock->GOTOP());
  ASSERT_TRUE(stock->RECLOCK());
  stock->FIELDPUT(Usual("STFREEQTY"), Usual(0.5));
  ASSERT_TRUE(stock->COMMITANDUNLOCK());
  SalesAmountParts parts;
  SalesAmountOptions o;
  o.less_discount = true;
  o.add_tax = true;
  // 9.5 charged units at 10: 95, 10 % off, 5 % on 85.5.
  EXPECT_NEAR(SALESAMT(o, *stock, *batches, *taxes, &parts), 95 - 9.5 + 4.28, 1e-9);
  EXPECT_NEAR(parts.discount, 9.5, 1e-9);
  EXPECT_NEAR(parts.tax, 4.28, 1e-9);
}

TEST_F(StoredFunctions, SaleAndCostValuesLeaveVatOut) {
  ASSERT_TRUE(stock->GOTOP());
  SaleAndCost r = GETSLCSVAL(*stock, *batches, *taxes);
  EXPECT_NEAR(r.cost, 12 * 80 / 10.0, 1e-9);  // quantity and whole free goods at the net price
  EXPECT_NEAR(r.sale, 94.5, 1e-9);
  line("V5");
  ASSERT_TRUE(stock->GOBOTTOM());
  r = GETSLCSVAL(*stock, *batches, *taxes);
  EXPECT_NEAR(r.sale, 90, 1e-9);

  rt::memvar::declare_public(rt::Symbol("NSALE"), Usual(0.0));
  rt::memvar::declare_public(rt::Symbol("NCOST"), Usual(0.0));
  rt::memvar::declare_public(rt::Symbol("OST"), Usual(rt::Ref<rt::Object>(stock)));
  rt::memvar::declare_public(rt::Symbol("OBH"), Usual(rt::Ref<rt::Object>(batches)));
  rt::memvar::declare_public(rt::Symbol("OTX"), Usual(rt::Ref<rt::Object>(taxes)));
  EXPECT_TRUE(rt::macro_eval("GetSlCsVal(OST, OBH, OTX, @NSALE, @NCOST)").as_logic());
  EXPECT_NEAR(rt::memvar::get(rt::Symbol("NSALE")).as_double(), 90, 1e-9);
  EXPECT_NEAR(rt::memvar::get(rt::Symbol("NCOST")).as_double(), 96, 1e-9);
}

}  // namespace

namespace {

using namespace quim;
using namespace quim::inventory;
using rt::Usual;

TEST_F(StoredFunctions, StockLineDiscountPerRateUnit) {
  ASSERT_TRUE(stock->GOTOP());
  EXPECT_DOUBLE_EQ(CALCPDDISC(*stock), 10);  // 10 % of the rate of 100
  ASSERT_TRUE(stock->RECLOCK());
  stock->FIELDPUT(Usual("STDISCTYPE"), Usual("R"));
  stock->FIELDPUT(Usual("STDISCOUNT"), Usual(2.5));
  stock->FIELDPUT(Usual("STRATE"), Usual(50.0));
  ASSERT_TRUE(stock->COMMITANDUNLOCK());
  EXPECT_DOUBLE_EQ(CALCPDDISC(*stock), 1.25)
      << "rate-wise discounts count only where the company allows them";
  folder.sys().EDTDISCTYPE = true;
  EXPECT_DOUBLE_EQ(CALCPDDISC(*stock), 2.5);
  rt::memvar::declare_public(rt::Symbol("OST"), Usual(rt::Ref<rt::Object>(stock)));
  EXPECT_DOUBLE_EQ(rt::macro_eval("CalcPdDisc(OST)").as_double(), 2.5);
}

}  // namespace
