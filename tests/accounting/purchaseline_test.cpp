#include "accounting/purchaseline.h"

#include <gtest/gtest.h>

#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stockrules.h"
#include "data_inventory/inventory_support.h"
#include "platform/runtime/functions.h"

namespace {

using namespace quim;
using accounting::PCALCAMT;
using accounting::PurchaseLine;
using data::inventory::PMINFO;
using data::inventory::TAXTYPE;
using inventory::PurchaseLineAmounts;
using rt::Usual;

// Purchase tax types: "P4" 4 % plain, and one per rule the line amounts
// follow.
class LineAmounts : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.check({"TAXTYPE", "BATCH"});
    taxes = data::open_table<TAXTYPE>(test::in_order(Usual("TX_NO")));
    type("P4", {{"TXRSTRATE", Usual(4.0)}});
    type("P5", {{"TXRSTRATE", Usual(5.0)}});
    type("FG", {{"TXRSTRATE", Usual(5.0)}, {"TXFQTYFLAG", Usual(true)}, {"TXFQGVFLAG", Usual(true)}});
    type("FQ", {{"TXRSTRATE", Usual(5.0)}, {"TXFQTYFLAG", Usual(true)}});
    type("IB", {{"TXRSTRATE", Usual(4.0)}, {"TXABTRATE", Usual(4.0)}, {"TXABTFLAG", Usual("B")}});
    type("IA", {{"TXRSTRATE", Usual(4.0)}, {"TXABTRATE", Usual(4.0)}, {"TXABTFLAG", Usual("A")}});
    type("BD", {{"TXRSTRATE", Usual(4.0)}, {"TXBEFOREDS", Usual(true)}});
    type("SC", {{"TXRSTRATE", Usual(4.125)},
                {"TXSCHRG", Usual(10.0)},
                {"TXSCON", Usual("T")},
                {"TXADSCHRG", Usual(2.0)},
                {"TXADSCON", Usual("S")}});
    type("MR", {{"TXRSTRATE", Usual(10.0)},
                {"TXMRPFLAG", Usual(true)},
                {"TXLTEFLAG", Usual(true)},
                {"TXABATERT", Usual(40.0)}});
  }
  void type(const char* code, test::Values more) {
    test::Values v{{"TXSEQNO", Usual(code)}, {"TXFLAG", Usual("P")}};
    v.insert(v.end(), more.begin(), more.end());
    test::add(*taxes, v);
  }
  static rt::Ref<PMINFO> method(const char* ex, const char* td, bool tp = false) {
    auto m = rt::make_ref<PMINFO>();
    m->MEXFLAG = ex;
    m->MTDFLAG = td;
    m->MTPFLAG = tp;
    return m;
  }
  // Ten units at 50.00 less 5 % scheme and 10 % trade discount.
  static PurchaseLine line(const char* tax) {
    PurchaseLine l;
    l.tax_code = tax;
    l.quantity = 10;
    l.rate = 50;
    l.scheme_disc = 5;
    l.trade_disc = 10;
    return l;
  }

  test::InventoryFolder folder;
  rt::Ref<TAXTYPE> taxes;
};

TEST_F(LineAmounts, PlainLineFollowsTheDiscountsIntoTaxAndNet) {
  PurchaseLineAmounts a;
  EXPECT_DOUBLE_EQ(PCALCAMT(*taxes, nullptr, line("P4"), nullptr, a), 427.50);
  EXPECT_DOUBLE_EQ(a.gross, 500);
  EXPECT_DOUBLE_EQ(a.scheme_disc, 25);
  EXPECT_DOUBLE_EQ(a.trade_disc, 47.5);
  EXPECT_DOUBLE_EQ(a.taxable, 427.5);
  EXPECT_DOUBLE_EQ(a.tax, 17.1);
  EXPECT_EQ(a.sc + a.adsc + a.extra + a.abatement + a.free_taxable, 0);
  // The tax-type table is left on the line's tax type.
  EXPECT_EQ(data::inventory::txt(*taxes, "TXSEQNO").substr(0, 2), "P4");
}

TEST_F(LineAmounts, QuantitiesRatesMethodsAndTaxTypesShapeTheLine) {
  struct Case {
    const char* what;
    const char* tax;
    double quantity, free, rate, excise, trade, scheme;
    rt::Ref<PMINFO> method;
    double net, taxable, line_tax, extra;
  } cases[] = {
      // 2.03 free: 0.03 off the charged quantity, 2 whole free units taxed on their gross value.
      {"free 2.03", "FG", 10, 2.03, 50, 0, 0, 0, nullptr, 498.5, 598.5, 29.925, 0},
      // 0.50 free: half a unit off the charge, no whole free unit.
      {"free 0.50", "FQ", 10, 0.5, 50, 0, 0, 0, nullptr, 475, 475, 23.75, 0},
      {"negative rate", "P5", 4, 0, -12.5, 0, 0, 0, nullptr, 50, 50, 2.5, 0},
      // The trade discount is on the whole-line amount 200, no excise.
      {"whole-line amount", "P5", 10, 0, 50, 200, 10, 0, method("E", "A"), 480, 480, 24, 0},
      {"excise added", "P5", 10, 0, 50, 2, 10, 0, method("E", ""), 468, 468, 23.4, 20},
      {"excise included", "P5", 10, 0, 50, 2, 10, 0, method("I", ""), 450, 450, 22.5, 0},
      {"excise included, taken off", "P5", 10, 0, 50, 2, 10, 0, method("I", "R"), 452, 452, 22.6, 0},
      {"excise added, kept out of the base", "P5", 10, 0, 50, 2, 10, 0, method("E", "R"), 470, 470, 23.5, 20},
      // The free goods under the charged units' rules: 2 x 50 less 10 %.
      {"free goods discounted", "FQ", 10, 2, 50, 0, 10, 0, nullptr, 450, 540, 27, 0},
      {"I.C. before discounts", "IB", 10, 0, 50, 0, 10, 5, nullptr, 447.5, 447.5, 17.9, 0},
      {"I.C. after discounts", "IA", 10, 0, 50, 0, 10, 5, nullptr, 444.6, 444.6, 17.784, 0},
      {"tax before discounts", "BD", 10, 0, 50, 0, 10, 5, nullptr, 427.5, 500, 20, 0},
      {"unknown tax type", "ZZ", 10, 0, 50, 0, 10, 5, nullptr, 427.5, 427.5, 0, 0},
  };
  for (const Case& c : cases) {
    PurchaseLine l;
    l.tax_code = c.tax;
    l.quantity = c.quantity;
    l.free = c.free;
    l.rate = c.rate;
    l.excise = c.excise;
    l.trade_disc = c.trade;
    l.scheme_disc = c.scheme;
    PurchaseLineAmounts a;
    EXPECT_NEAR(PCALCAMT(*taxes, nullptr, l, c.method.get(), a), c.net, 1e-9) << c.what;
    EXPECT_NEAR(a.taxable, c.taxable, 1e-9) << c.what;
    EXPECT_NEAR(a.tax, c.line_tax, 1e-9) << c.what;
    EXPECT_NEAR(a.extra, c.extra, 1e-9) << c.what;
  }
}

TEST_F(LineAmounts, DiscountsPerUnitLotTpAndHeaderDiscount) {
  PurchaseLine l = line("P5");
  l.scheme_type = "R";  // 1.00 a unit
  l.scheme_disc = 1;
  l.trade_type = "W";   // 2.00 a unit
  l.trade_disc = 2;
  l.lot_disc = 10;
  l.tpr = 3;
  l.hd_disc_per = 10;
  PurchaseLineAmounts a;
  // Without a TP method: 500 - 10 - 20 = 470, header discount 47, lot 10 off the net.
  EXPECT_DOUBLE_EQ(PCALCAMT(*taxes, nullptr, l, nullptr, a), 460);
  EXPECT_DOUBLE_EQ(a.header_disc, 47);
  EXPECT_DOUBLE_EQ(a.tpr, 0);
  EXPECT_DOUBLE_EQ(a.taxable, 460 - 47);
  EXPECT_DOUBLE_EQ(a.lot_disc, 10);
  // With it: TP 30 joins the header discount's base and the taxable value.
  EXPECT_DOUBLE_EQ(PCALCAMT(*taxes, nullptr, l, method("", "", true).get(), a), 460);
  EXPECT_DOUBLE_EQ(a.tpr, 30);
  EXPECT_DOUBLE_EQ(a.header_disc, 50);
  EXPECT_DOUBLE_EQ(a.taxable, 460 + 30 - 50);
}

TEST_F(LineAmounts, AmountFactorNegatesTheLine) {
  PurchaseLine l = line("P4");
  l.sign = -1;
  l.lot_disc = 5;
  PurchaseLineAmounts a;
  EXPECT_DOUBLE_EQ(PCALCAMT(*taxes, nullptr, l, nullptr, a), -422.5);
  EXPECT_DOUBLE_EQ(a.gross, -500);
  EXPECT_DOUBLE_EQ(a.trade_disc, -47.5);
  EXPECT_DOUBLE_EQ(a.scheme_disc, -25);
  EXPECT_DOUBLE_EQ(a.lot_disc, -5);
  EXPECT_DOUBLE_EQ(a.tax, -16.9);
}

TEST_F(LineAmounts, TaxAndSurchargesRoundToFiveDecimalsAndTheNetToTwo) {
  PurchaseLine l = line("SC");
  l.rate = 50.003;  // gross 500.03, net 427.525650
  PurchaseLineAmounts a;
  EXPECT_DOUBLE_EQ(PCALCAMT(*taxes, nullptr, l, nullptr, a), 427.53);
  EXPECT_NEAR(a.taxable, 427.52565, 1e-9);
  EXPECT_DOUBLE_EQ(a.tax, 17.63543);  // 17.635433...
  EXPECT_DOUBLE_EQ(a.sc, 1.76354);    // on the tax
  EXPECT_DOUBLE_EQ(a.adsc, 8.55051);  // on the taxable value
}

TEST_F(LineAmounts, MrpTypesTakeTheMrpValueAsTaxable) {
  PurchaseLine l = line("MR");
  l.mrp_unit = 20;
  l.local_tax = false;
  PurchaseLineAmounts a;
  EXPECT_DOUBLE_EQ(PCALCAMT(*taxes, nullptr, l, nullptr, a), 427.5);
  EXPECT_DOUBLE_EQ(a.taxable, 120);  // 10 x 20 less the 40 % abatement
  EXPECT_DOUBLE_EQ(a.tax, 12);
}

TEST_F(LineAmounts, ByPositionTheResultsComeBackByReference) {
  std::vector<Usual> args(34);
  args[0] = Usual(rt::Ref<rt::Object>(taxes));
  args[2] = Usual("P4");
  args[3] = Usual(10.0);
  args[4] = Usual(0.0);
  args[5] = Usual(50.0);
  args[6] = Usual(0.0);
  args[7] = Usual(10.0);
  args[8] = Usual("%");
  args[9] = Usual(5.0);
  args[10] = Usual("%");
  args[11] = Usual(0.0);
  args[33] = Usual(1.0);
  PurchaseLineAmounts a;
  EXPECT_DOUBLE_EQ(PCALCAMT(std::span<Usual>(args), a), 427.5);
  EXPECT_DOUBLE_EQ(args[12].as_double(), 500);
  EXPECT_DOUBLE_EQ(args[13].as_double(), 47.5);
  EXPECT_DOUBLE_EQ(args[14].as_double(), 25);
  EXPECT_DOUBLE_EQ(args[22].as_double(), 17.1);
  EXPECT_DOUBLE_EQ(args[25].as_double(), 427.5);
}

// Stored text reaches the purchase tax system's line method and the net
// rate of a purchase line by name.
TEST_F(LineAmounts, StoredTextReachesTheLineThroughItsNames) {
  accounting::register_purchase_line_functions();
  auto system = rt::make_ref<inventory::PITAXSYSTEM>(*taxes);
  std::vector<Usual> args(34);
  args[0] = Usual(rt::Ref<rt::Object>(taxes));
  args[2] = Usual("P4");
  args[3] = Usual(10.0);
  args[5] = Usual(50.0);
  args[7] = Usual(10.0);
  args[9] = Usual(5.0);
  const Usual pos = system->send(rt::Symbol("PCALCAMTTX"), args);
  ASSERT_TRUE(pos.is_number());
  ASSERT_GT(pos.as_double(), 0);
  EXPECT_DOUBLE_EQ(system->CURITEM()->PITXAMT, 17.1);
  EXPECT_DOUBLE_EQ(system->CURITEM()->PITAXABLE, 427.5);

  // The line itself, its amounts in the by-reference positions.
  const rt::FunctionInfo* line = rt::find_function(rt::Symbol("PCALCAMT"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->max_args, 34);
  args[8] = Usual("%");
  args[10] = Usual("%");
  EXPECT_DOUBLE_EQ(line->fn(args).as_double(), 427.5);
  EXPECT_DOUBLE_EQ(args[12].as_double(), 500);
  EXPECT_DOUBLE_EQ(args[22].as_double(), 17.1);

  const rt::FunctionInfo* f = rt::find_function(rt::Symbol("CALCBHNETRT"));
  ASSERT_NE(f, nullptr);
  // 10 boxes of 1 at 50 less 10 %, tax added: (450 + 18) / 10.
  std::vector<Usual> bh(23);
  bh[0] = Usual(rt::Ref<rt::Object>(taxes));
  bh[2] = Usual("P4");
  bh[3] = Usual(10.0);
  bh[4] = Usual(0.0);
  bh[5] = Usual(50.0);
  bh[6] = Usual(1.0);
  bh[8] = Usual(10.0);
  bh[9] = Usual("%");
  bh[20] = Usual(true);
  bh[21] = Usual(false);
  EXPECT_DOUBLE_EQ(f->fn(bh).as_double(), 46.8);
  ASSERT_NE(rt::find_function(rt::Symbol("GETPINETRT")), nullptr);
}

}  // namespace
