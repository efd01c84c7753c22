#include "inventory/taxengine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stockrules.h"
#include "data_inventory/inventory_support.h"
#include "inventory/mrpvalues.h"
#include "util/messages.h"
#include "util/notelines.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::inventory;
using rt::Usual;

// A sales or purchase tax type with a rate; the rest as the case sets it.
TaxTypeSource::Row type(const char* code, double rate, const char* side = "S") {
  TaxTypeSource::Row r;
  r.TXFLAG = side;
  r.rules.TAXCD = code;
  r.rules.TAXRT = rate;
  r.rules.RSTRT = rate;
  return r;
}

SalesLine line(double qty, double free, double rate, double disc = 0, const char* disc_type = "%", double sch = 0,
               const char* sch_type = "%") {
  SalesLine l;
  l.qty = qty;
  l.free = free;
  l.rate = rate;
  l.disc = disc;
  l.disc_type = disc_type;
  l.sch = sch;
  l.sch_type = sch_type;
  return l;
}

// ---- sales ---------------------------------------------------------------------------

struct SalesCase {
  const char* what;
  std::function<void(TaxTypeRules&)> rules;
  SalesLine line;
  double hd;             // header discount %
  double taxable, tax;   // the item's taxable value and tax after the totals
  double gross, net;     // invoice gross (before discounts) and net (after all discounts)
};

TEST(SalesTax, ItemModeInvoicesToThePaisa) {
  auto none = [](TaxTypeRules&) {};
  const SalesCase cases[] = {
      {"percentage trade discount", none, line(10, 0, 12.5, 10), 0, 112.5, 14.06, 125, 112.5},
      // 85.50 at 5 % is 4.275: a binary product rounds it down to 4.27.
      {"scheme on the value, trade after it", [](TaxTypeRules& r) { r.TAXRT = 5; }, line(10, 0, 10, 10, "%", 5),
       0, 85.5, 4.28, 100, 85.5},
      {"fraction of the free quantity is not billed", [](TaxTypeRules& r) { r.TAXRT = 10; }, line(10, 2.05, 10), 0,
       99.5, 9.95, 99.5, 99.5},
      {"nothing billed without a quantity", none, line(0, 3, 10), 0, 0, 0, 0, 0},
      {"rate-wise discounts per billed unit", [](TaxTypeRules& r) { r.TAXRT = 10; },
       line(10, 0, 10, 1.5, "R", 0.5, "W"), 0, 80, 8, 100, 80},
      {"abatement on the undiscounted value",
       [](TaxTypeRules& r) {
         r.TAXRT = 10;
         r.ABTFLAG = "B";
         r.ABTRT = 4;
       },
       line(10, 0, 10, 10), 0, 94, 9.4, 104, 94},
      {"abatement after discounts",
       [](TaxTypeRules& r) {
         r.TAXRT = 10;
         r.ABTFLAG = "A";
         r.ABTRT = 4;
       },
       line(10, 0, 10, 10), 0, 93.6, 9.36, 103.6, 93.6},
      {"tax before discounts", [](TaxTypeRules& r) { r.TAXRT = 10, r.TXBEFOREDS = true; }, line(10, 0, 10, 10), 0,
       100, 10, 100, 90},
      {"header discount spread", none, line(10, 0, 12.5, 10), 5, 106.88, 13.36, 125, 106.88},
      {"negative header discount raises the value", none, line(10, 0, 12.5, 10), -5, 118.13, 14.77, 125, 118.13},
      {"free goods taxed after their discounts", [](TaxTypeRules& r) { r.TAXRT = 5, r.TXFQTYFLAG = true; },
       line(10, 2, 10, 10), 0, 108, 5.4, 100, 90},
      {"free goods taxed at their gross value",
       [](TaxTypeRules& r) { r.TAXRT = 5, r.TXFQTYFLAG = true, r.TXFQGVFLAG = true; }, line(10, 2, 10, 10), 0, 110,
       5.5, 100, 90},
      {"untaxed type takes the discounted value whatever its flags",
       [](TaxTypeRules& r) { r.TAXRT = 0.005, r.TXBEFOREDS = true, r.TXMRPFLAG = true; }, line(10, 0, 10, 10), 0, 90,
       0, 100, 90},
  };
  for (const SalesCase& c : cases) {
    TaxTypeSource src{{type("S1", 12.5)}};
    c.rules(src.rows[0].rules);
    SITAXSYSTEM s(src);
    s.INITWITHZERO();
    EXPECT_EQ(s.SCALCITVALUE(nullptr, nullptr, "S1", c.line), 1) << c.what;
    const SalesInvoiceTotals t = s.SCALCTAXANDHDDISC(c.hd);
    EXPECT_DOUBLE_EQ(s.item(1).STAXABLE(), c.taxable) << c.what;
    EXPECT_DOUBLE_EQ(t.tax, c.tax) << c.what;
    EXPECT_DOUBLE_EQ(s.item(1).TAXVAL, c.tax) << c.what;
    EXPECT_DOUBLE_EQ(t.gross, c.gross) << c.what;
    EXPECT_DOUBLE_EQ(t.net, c.net) << c.what;
  }
}

TEST(SalesTax, ReturnLinesCarryTheirSignThroughDiscounts) {
  SITAXSYSTEM s(TaxTypeSource{{type("S1", 10)}});
  SalesLine l = line(5, 0, 10, 2, "R");
  l.sign = -1;
  s.SCALCITVALUE(nullptr, nullptr, "S1", l);
  // Value -50, trade discount 5 x (-2) = -10: the net is -40.
  EXPECT_DOUBLE_EQ(s.item(1).DISCTVAL, -40);
  const SalesInvoiceTotals t = s.SCALCTAXANDHDDISC(0);
  EXPECT_DOUBLE_EQ(t.tax, -4);
}

TEST(SalesTax, MrpAbatementAndPromotionValues) {
  struct Case {
    const char* what;
    std::function<void(TaxTypeRules&)> rules;
    double qty, free, mrp;
    double taxable, free_taxable, discounted;
  } cases[] = {
      // MRP 20 abated by 40 % for every batch: 12 a unit.
      {"MRP type", [](TaxTypeRules& r) { r.TXMRPFLAG = true, r.TXABATERT = 40, r.TXLTEFLAG = true; }, 10, 0, 20, 120,
       0, 100},
      // 2.5 free: 2 whole units join the valued quantity, the free value takes 2.5.
      {"MRP type taxing free goods",
       [](TaxTypeRules& r) { r.TXMRPFLAG = true, r.TXFQTYFLAG = true, r.TXABATERT = 40, r.TXLTEFLAG = true; }, 10,
       2.5, 20, 144, 30, 95},
      {"MRP not abated for a batch without local tax",
       [](TaxTypeRules& r) { r.TXMRPFLAG = true, r.TXABATERT = 40; }, 10, 0, 20, 200, 0, 100},
      // Promotion 10 % of MRP 25 on 2 free units: 5, added to the value.
      {"promotion on free goods", [](TaxTypeRules& r) { r.TXPROMORT = 10; }, 10, 2, 25, 105, 0, 105},
      // I.C. 4 % on the MRP value 200.
      {"I.C. on MRP", [](TaxTypeRules& r) { r.TXABTONMRP = true, r.ABTRT = 4; }, 10, 0, 20, 108, 0, 108},
  };
  for (const auto& c : cases) {
    TaxTypeSource src{{type("S1", 10)}};
    c.rules(src.rows[0].rules);
    SITAXSYSTEM s(src);
    SalesLine l = line(c.qty, c.free, 10);
    l.mrp = c.mrp;
    s.SCALCITVALUE(nullptr, nullptr, "S1", l);
    const SalesInvoiceTotals t = s.SCALCTAXANDHDDISC(0);
    EXPECT_DOUBLE_EQ(s.item(1).STAXABLE(), c.taxable) << c.what;
    EXPECT_DOUBLE_EQ(s.item(1).STAXABLEOFFREE(), c.free_taxable) << c.what;
    EXPECT_DOUBLE_EQ(t.discounted, c.discounted) << c.what;
    EXPECT_DOUBLE_EQ(t.tax, rt::round_half_away(c.taxable * 0.1, 2)) << c.what;
  }
}

TEST(SalesTax, LineModeAddsEachLineAtOnce) {
  SITAXSYSTEM s(TaxTypeSource{{type("S1", 12.5)}});
  SalesLineTotals t;
  SalesLine l = line(10, 0, 12.5, 10);
  l.lot = 2;
  EXPECT_EQ(s.SCALCITVALUE(nullptr, nullptr, "S1", l, 5, t), 1);
  // 112.50 less 5 % is 106.88; less the lot discount 104.88, taxed 13.11.
  EXPECT_DOUBLE_EQ(t.gross, 125);
  EXPECT_DOUBLE_EQ(t.discounted, 112.5);
  EXPECT_DOUBLE_EQ(t.net, 104.88);
  EXPECT_DOUBLE_EQ(t.taxable, 104.88);
  EXPECT_DOUBLE_EQ(t.tax, 13.11);
  EXPECT_DOUBLE_EQ(t.lot_disc, 2);
  EXPECT_DOUBLE_EQ(s.item(1).DISTDISC, 104.88);
  // A header percentage below 0.01 is not applied in line mode.
  SalesLineTotals u;
  s.INITWITHZERO();
  s.SCALCITVALUE(nullptr, nullptr, "S1", line(10, 0, 12.5, 10), 0.005, u);
  EXPECT_DOUBLE_EQ(u.net, 112.5);
  EXPECT_DOUBLE_EQ(u.tax, 14.06);
}

// Quantity times rate less the trade discount lands on a half paisa in
// decimals but a hair below it in doubles; the net rounds up to the paisa
// and so does its tax, in line mode and in item mode alike.
TEST(SalesTax, HalfPaisaProductsRoundUpAsDecimals) {
  const struct {
    double qty, free, rate, net, tax;
  } cases[] = {
      {19, 0, 353.90, 6387.90, 319.40},  // 6387.895 less 5 %, tax 319.395
      {19, 0, 129.90, 2344.70, 117.24},  // 2344.695, tax 117.235
      {21, 2, 238.10, 4750.10, 237.51},  // 4750.095, tax 237.505
  };
  for (const auto& c : cases) {
    SITAXSYSTEM s(TaxTypeSource{{type("S1", 5)}});
    SalesLineTotals t;
    s.SCALCITVALUE(nullptr, nullptr, "S1", line(c.qty, c.free, c.rate, 5), 0, t);
    EXPECT_EQ(t.net, c.net) << c.qty << " x " << c.rate;
    EXPECT_EQ(t.tax, c.tax) << c.qty << " x " << c.rate;
    SITAXSYSTEM items(TaxTypeSource{{type("S1", 5)}});
    items.SCALCITVALUE(nullptr, nullptr, "S1", line(c.qty, c.free, c.rate, 5));
    EXPECT_EQ(items.SCALCTAXANDHDDISC(0).tax, c.tax) << c.qty << " x " << c.rate;
  }
}

TEST(SalesTax, LineModeBeforeDiscountTaxesFreeGoodsButLeavesThemOutOfTheTaxable) {
  TaxTypeSource src{{type("S1", 10)}};
  src.rows[0].rules.TXBEFOREDS = true;
  SITAXSYSTEM s(src);
  SalesLineTotals t;
  s.SCALCITVALUE(nullptr, nullptr, "S1", line(10, 2, 10, 10), 0, t);
  EXPECT_DOUBLE_EQ(t.taxable, 100);
  EXPECT_DOUBLE_EQ(t.free_taxable, 0);
  EXPECT_DOUBLE_EQ(t.tax, 12);  // on 100 + the free goods' 20
  // Item mode leaves them out of both.
  s.INITWITHZERO();
  s.SCALCITVALUE(nullptr, nullptr, "S1", line(10, 2, 10, 10));
  EXPECT_DOUBLE_EQ(s.SCALCTAXANDHDDISC(0).tax, 10);
}

TEST(SalesTax, SurchargesCentralTaxAndSeveralTypes) {
  TaxTypeSource src{{type("S1", 12.5), type("C2", 2)}};
  src.rows[0].rules.SCRT = 10;                              // on the tax
  src.rows[0].rules.ADSCRT = 1, src.rows[0].rules.ADSCON = "S";  // on the taxable value
  src.rows[0].rules.SCAC = "SC", src.rows[0].rules.ADSCAC = "ADSC";
  src.rows[1].rules.CSTRT = 2, src.rows[1].rules.RSTRT = 0;
  SITAXSYSTEM s(src);
  s.SCALCITVALUE(nullptr, nullptr, "S1", line(10, 0, 100));
  s.SCALCITVALUE(nullptr, nullptr, "C2  ", line(5, 0, 100));
  const SalesInvoiceTotals t = s.SCALCTAXANDHDDISC(0);
  EXPECT_DOUBLE_EQ(s.item(1).TAXVAL, 125);
  EXPECT_DOUBLE_EQ(t.sc, 12.5);
  EXPECT_DOUBLE_EQ(t.adsc, 10);
  EXPECT_DOUBLE_EQ(t.tax, 135);
  EXPECT_DOUBLE_EQ(t.cst, 10);  // only the central type
  EXPECT_DOUBLE_EQ(t.gross, 1500);
}

TEST(SalesTax, UndefinedTypeIsReportedOncePerRunAndAddsNothing) {
  util::BoxRecorder boxes;
  SITAXSYSTEM s(TaxTypeSource{{type("S1", 10)}});
  SalesLineTotals t;
  EXPECT_EQ(s.SCALCITVALUE(nullptr, nullptr, "ZZ", line(10, 0, 10), 0, t), 0);
  EXPECT_EQ(s.SCALCITVALUE(nullptr, nullptr, "ZZ ", line(10, 0, 10)), 0);
  EXPECT_EQ(s.SCALCITVALUE(nullptr, nullptr, "YY", line(10, 0, 10)), 0);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, "Undefined Sales Tax Type :ZZ in Invoice. Please Check. ");
  EXPECT_DOUBLE_EQ(t.gross, 0);
  EXPECT_DOUBLE_EQ(s.SCALCTAXANDHDDISC(0).gross, 0);
}

TEST(SalesTax, PostingAmountFollowsTheDiscountAccount) {
  TaxTypeSource src{{type("S1", 10)}};
  SITAXSYSTEM s(src);
  s.SCALCITVALUE(nullptr, nullptr, "S1", line(10, 0, 10, 10));
  s.SCALCTAXANDHDDISC(0);
  const SITAXSYSITEM& it = s.item(1);
  EXPECT_DOUBLE_EQ(it.POSTAMT(PostingSettings{"", 2}), 90);
  EXPECT_DOUBLE_EQ(it.POSTAMT(PostingSettings{"DISCOUN", 2}), 100);
  EXPECT_DOUBLE_EQ(it.POSTAMT(PostingSettings{"DISCOUN", 1}), 90);  // taxed item, trade discount only
}

TEST(SalesTax, LineArraysOfTheTablesAndCallsByName) {
  SITAXSYSTEM s(TaxTypeSource{{type("S1", 10)}});
  rt::Array a{Usual(10.0), Usual(0.0), Usual(10.0), Usual(10.0), Usual("%"), Usual(0.0), Usual("%"), Usual("P1"),
              Usual("B1"), Usual(),    Usual(0.0),  Usual(1),     Usual(0.0), Usual(1.0)};
  const Usual pos = s.send(rt::Symbol("SCALCITVALUE"), {Usual(), Usual(), Usual("S1"), Usual(a)});
  EXPECT_EQ(pos.as_long(), 1);
  EXPECT_DOUBLE_EQ(s.item(1).DISCTVAL, 90);
  EXPECT_DOUBLE_EQ(s.get(rt::Symbol("CURITEM")).as_object()->get(rt::Symbol("DISCTVAL")).as_double(), 90);
  rt::Array short_line{Usual(1.0), Usual(0.0)};
  EXPECT_THROW(s.send(rt::Symbol("SCALCITVALUE"), {Usual(), Usual(), Usual("S1"), Usual(short_line)}),
               rt::RuntimeError);
}

// ---- notes -------------------------------------------------------------------------------

TEST(Notes, NotesByTaxMethodAndType) {
  util::BoxRecorder boxes;
  SITAXSYSTEM s(TaxTypeSource{{type("S1", 10), type("S2", 5)}});
  double total = 0;
  util::CDAMTINFO t;  // a note line of tax method "T"
  t.CDTXMETHOD = "T", t.CDTYPE = "R", t.MAMT = 50, t.MDISC = 4, t.MSDISC = 1, t.MFAMT = 10, t.MFDISC = 1;
  EXPECT_EQ(s.CCALCITVALUE("S2", t, &total), 2);
  EXPECT_DOUBLE_EQ(s.item(2).CDVAL, 45);
  EXPECT_DOUBLE_EQ(s.item(2).CDDISC, 5);
  EXPECT_DOUBLE_EQ(s.item(2).FCDVAL, 9);
  EXPECT_DOUBLE_EQ(total, 50);
  struct Case {
    const char* type;
    double VXTAXSYSITEM::*field;
  } kinds[] = {{"E", &VXTAXSYSITEM::CDEAMT}, {"B", &VXTAXSYSITEM::CDBAMT}, {"C", &VXTAXSYSITEM::CDACAMT},
               {"CD", &VXTAXSYSITEM::CDACAMT}, {"R", &VXTAXSYSITEM::CDRAMT}};
  for (const Case& k : kinds) {
    s.INITWITHZERO();
    util::CDAMTINFO n;
    n.CDTXMETHOD = "I", n.CDTYPE = k.type, n.MAMT = 100, n.MDISC = 10, n.MTAXAMT = 9, n.MSCAMT = 0.9;
    double sum = 0;
    s.CCALCITVALUE("S1", n, &sum);
    EXPECT_DOUBLE_EQ(s.item(1).*k.field, 99.9) << k.type;
    EXPECT_DOUBLE_EQ(sum, 99.9) << k.type;
  }
  // An on-account note without a code falls on the first type.
  s.INITWITHZERO();
  util::CDAMTINFO c;
  c.CDTYPE = "C", c.MAMT = 20;
  EXPECT_EQ(s.CCALCITVALUE("", c), 1);
  EXPECT_DOUBLE_EQ(s.item(1).CDACAMT, 20);
  // An MRP-to-MRP note goes to the system's totals only.
  util::CDAMTINFO m;
  m.MRPTOMRPFLAG = true, m.REPLFLAG = true, m.MAMT = 30, m.CDTXMETHOD = "T";
  double none = 0;
  s.CCALCITVALUE("S1", m, &none);
  EXPECT_DOUBLE_EQ(s.MRPREPLAMT, 30);
  EXPECT_DOUBLE_EQ(none, 0);
  EXPECT_DOUBLE_EQ(s.item(1).CDVAL, 0);
  // An unknown code: one box, nothing added.
  EXPECT_EQ(s.CCALCITVALUE("Q9", t), 0);
  EXPECT_EQ(s.CCALCITVALUE("Q9", 5.0), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Undefined Tax Type :Q9 in Credit Note. Please Check.");
  s.INITWITHZEROCD();
  EXPECT_DOUBLE_EQ(s.MRPREPLAMT, 0);
}

TEST(Notes, ReturnsAndNotesReduceTheInvoice) {
  SITAXSYSTEM s(TaxTypeSource{{type("S1", 10)}});
  s.SCALCITVALUE(nullptr, nullptr, "S1", line(10, 0, 20));  // 200
  util::CDAMTINFO t;
  t.CDTXMETHOD = "T", t.MAMT = 50, t.MDISC = 5;  // goods back, 45 after discount
  s.CCALCITVALUE("S1", t);
  util::CDAMTINFO r;
  r.CDTXMETHOD = "I", r.CDTYPE = "R", r.MAMT = 20, r.MTAXAMT = 2;  // 22 with its tax
  s.CCALCITVALUE("S1", r);
  const SalesInvoiceTotals tot = s.SCALCTAXANDHDDISC(10);
  // (200 - 45) less 10 % = 139.50 taxed at 10 %; the return less 10 % is 19.80.
  EXPECT_DOUBLE_EQ(s.item(1).DISTDISC, 139.5);
  EXPECT_DOUBLE_EQ(tot.tax, 13.95);
  EXPECT_DOUBLE_EQ(s.item(1).CDRVAL, 19.8);
  EXPECT_DOUBLE_EQ(tot.notes, 67);
  EXPECT_DOUBLE_EQ(tot.net, 119.7);
}

// ---- purchase -------------------------------------------------------------------------------

PurchaseLineCalc purchase(double value, double taxable, double trade = 0, double lot = 0) {
  return [=](PurchaseLineAmounts& a) {
    a.trade_disc = trade;
    a.lot_disc = lot;
    a.taxable = taxable;
    a.tax = taxable * 0.125;
    return value;
  };
}

TEST(PurchaseTax, InvoiceTotalsWithHeaderDiscount) {
  TaxTypeSource src{{type("P1", 12.5, "P"), type("C1", 4, "P"), type("P0", 5, "P")}};
  src.rows[1].rules.CSTRT = 4, src.rows[1].rules.RSTRT = 0;
  PITAXSYSTEM s(src);
  PurchaseLineAmounts a;
  EXPECT_EQ(s.PCALCAMTTX("P1", a, purchase(90, 90, 10)), 1);
  s.PCALCAMTTX("C1", a, purchase(50, 50));
  PurchaseInvoiceTotals t;
  // P1: header 10 % of 90 = 9, taxable 81, tax 10.125; C1: 5, taxable 45, tax 1.8.
  const double net = s.PCALCPINETAMT(10, 2, 1, t);
  EXPECT_DOUBLE_EQ(t.hd_disc, 14);
  EXPECT_DOUBLE_EQ(t.taxable, 126);
  EXPECT_DOUBLE_EQ(t.lst, 10.125);
  EXPECT_DOUBLE_EQ(t.cst, 1.8);
  EXPECT_DOUBLE_EQ(t.tax, 11.925);
  EXPECT_DOUBLE_EQ(t.disc, 10);
  // 140 - 14 + 11.925 - 2 + 1 = 136.925, to the paisa 136.93.
  EXPECT_DOUBLE_EQ(net, 136.93);
  EXPECT_DOUBLE_EQ(t.net_amt, 136.93);
  EXPECT_DOUBLE_EQ(s.item(1).PITXAMT, 10.125);
  EXPECT_DOUBLE_EQ(s.item(1).PIHDAMT, 9);
  EXPECT_DOUBLE_EQ(s.item(1).PINETAMT(), 91.125);
}

TEST(PurchaseTax, EmptyItemsKeepTheirFieldsAndUnknownCodesAddNothing) {
  util::BoxRecorder boxes;
  PITAXSYSTEM s(TaxTypeSource{{type("P1", 12.5, "P"), type("P2", 5, "P")}});
  s.item(2).PITXAMT = 7;  // left from an earlier run
  s.item(2).PIPROMOAMT = 3;
  PurchaseLineAmounts a;
  a.tax = 99;
  bool ran = false;
  EXPECT_EQ(s.PCALCAMTTX("XX", a, [&](PurchaseLineAmounts&) { return ran = true, 1.0; }), 0);
  EXPECT_EQ(s.PCALCAMTTX("XX", a, purchase(1, 1)), 0);
  EXPECT_FALSE(ran);
  EXPECT_DOUBLE_EQ(a.tax, 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Undefined Purchase TaxType : XX");
  s.PCALCAMTTX("P1", a, purchase(100, 100));
  PurchaseInvoiceTotals t;
  EXPECT_DOUBLE_EQ(s.PCALCPINETAMT(0, 0, 0, t), 112.5);
  EXPECT_DOUBLE_EQ(s.item(2).PITXAMT, 7);
  EXPECT_DOUBLE_EQ(t.promo, 0);
}

// ---- systems over the tax-type table ----------------------------------------------------------

class TaxTable : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.check({"TAXTYPE", "BATCH"});
    taxes = data::open_table<data::inventory::TAXTYPE>();
  }
  void row(const test::Values& v) { test::add(*taxes, v); }
  test::InventoryFolder folder;
  rt::Ref<data::inventory::TAXTYPE> taxes;
};

TEST_F(TaxTable, SystemsLoadTheirSideInTableOrder) {
  folder.sys().OTH_AC = "FRGHT-O";
  row({{"TXSEQNO", Usual("S1")}, {"TXFLAG", Usual("S")}, {"TXRSTRATE", Usual(12.5)}, {"TXSCON", Usual("Q")}});
  row({{"TXSEQNO", Usual("P1")}, {"TXFLAG", Usual("P")}, {"TXRSTRATE", Usual(4.0)}, {"TXPOSTAC", Usual("FRGHT-O")}});
  row({{"TXSEQNO", Usual("X1")}, {"TXFLAG", Usual("X")}});
  row({{"TXSEQNO", Usual("S2")}, {"TXFLAG", Usual("S")}, {"TXRSTRATE", Usual(2.0)}, {"TXCSTFLAG", Usual(true)},
       {"TXPOSTAC", Usual("FRGHT-O")}});
  std::string other;
  SITAXSYSTEM s(*taxes, &other);
  ASSERT_EQ(s.ITEMCOUNT(), 2u);
  EXPECT_EQ(s.CURITEMNO(), 2);  // the last item is current
  EXPECT_EQ(util::trim(other), "S2");
  EXPECT_EQ(s.item(1).SCON, "T");  // an unknown base letter counts as the tax
  EXPECT_DOUBLE_EQ(s.item(1).TAXRT, 12.5);
  EXPECT_DOUBLE_EQ(s.item(2).CSTRT, 2);
  EXPECT_DOUBLE_EQ(s.item(2).RSTRT, 0);
  EXPECT_TRUE(taxes->EOF_());
  EXPECT_EQ(s.SCANCURITEM("S1   "), 1);
  EXPECT_EQ(s.SCANCURITEM("S9"), 0);
  EXPECT_EQ(s.CURITEMNO(), 1);  // unchanged by a failed search
  EXPECT_EQ(s.CURITEMNO(0), 1);
  EXPECT_EQ(s.CURITEMNO(3), 1);
  PITAXSYSTEM p(*taxes);
  EXPECT_EQ(p.ITEMCOUNT(), 1u);
  SITAXSYSTEM only(*taxes, nullptr, " S2 ");
  ASSERT_EQ(only.ITEMCOUNT(), 1u);
  EXPECT_EQ(util::trim(only.item(1).TAXCD), "S2");
}

TEST_F(TaxTable, SurchargeWithoutAccountEmptiesTheSalesSystem) {
  row({{"TXSEQNO", Usual("S1")}, {"TXFLAG", Usual("S")}, {"TXRSTRATE", Usual(12.5)}});
  row({{"TXSEQNO", Usual("S2")}, {"TXFLAG", Usual("S")}, {"TXSCHRG", Usual(10.0)}});
  row({{"TXSEQNO", Usual("P1")}, {"TXFLAG", Usual("P")}, {"TXSCHRG", Usual(10.0)}});
  SITAXSYSTEM s(*taxes);
  EXPECT_EQ(s.ITEMCOUNT(), 0u);
  ASSERT_FALSE(folder.boxes().empty());
  EXPECT_EQ(util::trim(folder.boxes()[0].text), "Please Specify Correct Surcharge A/c in TaxType S2");
  EXPECT_EQ(s.SCANCURITEM("S1"), 0);
  PITAXSYSTEM p(*taxes);  // purchase types are not checked
  EXPECT_EQ(p.ITEMCOUNT(), 1u);
}

TEST_F(TaxTable, NoTypeOfTheSide) {
  row({{"TXSEQNO", Usual("S1")}, {"TXFLAG", Usual("S")}});
  PITAXSYSTEM p(*taxes);
  EXPECT_EQ(p.ITEMCOUNT(), 0u);
  EXPECT_EQ(p.CURITEMNO(), 0);
  ASSERT_EQ(folder.boxes().size(), 1u);
  EXPECT_EQ(folder.boxes()[0].text, "No Tax Type Found");
}

// ---- line values at MRP --------------------------------------------------------------------

TEST(MrpValues, QuantitySplitOfARawLine) {
  struct Case {
    double total, scheme, free, charged, free_share;
  } cases[] = {
      {22, 10, 1, 20, 2},
      {23, 10, 1, 20.909090909090909 + 0.09, 2.0909090909090909},
      {7, 0, 2, 0, 7},
      {7, 0, 0, 7, 0},
  };
  for (const auto& c : cases) {
    const QuantityShares s = split_quantity(c.total, c.scheme, c.free);
    EXPECT_NEAR(s.charged, c.charged, 1e-12) << c.total;
    EXPECT_NEAR(s.free, c.free_share, 1e-12) << c.total;
  }
}

TEST(MrpValues, ValuesOnTheRules) {
  MrpRules mrp;
  mrp.TXMRPFLAG = true, mrp.TXABATERT = 40;
  MrpRules mrp_free = mrp;
  mrp_free.TXFQTYFLAG = true;
  double fv = -1;
  // Not abated unless the batch includes local tax or the type abates every batch.
  EXPECT_DOUBLE_EQ(mrp_taxable(mrp, 10, 2.5, 20, false, &fv), 190);  // 10 - 0.5 units
  EXPECT_DOUBLE_EQ(fv, 0);
  EXPECT_DOUBLE_EQ(mrp_taxable(mrp, 10, 2.5, 20, true, &fv), 114);
  EXPECT_DOUBLE_EQ(mrp_taxable(mrp_free, 10, 2.5, 20, true, &fv), 144);
  EXPECT_DOUBLE_EQ(fv, 30);
  EXPECT_DOUBLE_EQ(mrp_taxable(mrp_free, 10, 2.5, 20, true, &fv, true, 0, -1), -144);
  EXPECT_DOUBLE_EQ(fv, -30);
  EXPECT_DOUBLE_EQ(mrp_taxable(mrp, 0, 2, 20, true, &fv), 0);
  EXPECT_DOUBLE_EQ(mrp_taxable(mrp, 10, 0, 20, true, &fv, false), 200);  // abatement not allowed
  MrpRules ic = mrp;
  ic.TXMRPINCIC = true;
  EXPECT_DOUBLE_EQ(mrp_taxable(ic, 10, 0, 20, true, nullptr, true, 4.5), 124.5);
  EXPECT_DOUBLE_EQ(abt_taxable(mrp, 10, 0, 20, true, &fv), 0);  // not an I.C.-on-MRP type
  MrpRules promo;
  promo.TXPROMORT = 7.5;
  // 7.5 % of 9.99 is 0.74925 a unit, rounded after the sign: -0.75.
  EXPECT_DOUBLE_EQ(promo_amount(promo, 3, 9.99, -1), -2.25);
  EXPECT_DOUBLE_EQ(promo_amount(promo, 0, 9.99), 0);
  EXPECT_DOUBLE_EQ(promo_amount(MrpRules{}, 3, 9.99), 0);
}

TEST_F(TaxTable, MrpFunctionsReadTheTables) {
  row({{"TXSEQNO", Usual("M1")}, {"TXFLAG", Usual("S")}, {"TXMRPFLAG", Usual(true)}, {"TXABATERT", Usual(40.0)},
       {"TXABTONMRP", Usual(true)}, {"TXPROMORT", Usual(10.0)}});
  auto batches = data::open_table<data::inventory::BATCH>(test::in_order(Usual("BH_PB")));
  test::add(*batches, {{"BHPDCODE", Usual("A1")}, {"BHNO", Usual("B7")}, {"BHMRP", Usual(200.0)},
                       {"BHBOXSIZE", Usual(10.0)}, {"BHLTI", Usual(true)}});
  const std::string product = data::inventory::txt(*batches, "BHPDCODE");
  double fv = 0;
  // MRP 20 a unit from the batch, abated (the batch includes local tax).
  EXPECT_DOUBLE_EQ(GETMRPTAXABLE(*taxes, batches.get(), 10, 0, 0, "M1", product, "B7", {}, std::nullopt,
                                 std::nullopt, &fv),
                   120);
  EXPECT_DOUBLE_EQ(GETABTTAXABLE(*taxes, batches.get(), 10, 0, 0, "M1", product, "B7", {}, 15.0, false, &fv), 150);
  EXPECT_DOUBLE_EQ(GETPROMOAMT(*taxes, batches.get(), 10, 2, 0, "M1", product, "B7", {}, std::nullopt), 4);
  EXPECT_DOUBLE_EQ(GETMRPTAXABLE(*taxes, batches.get(), 10, 0, 0, "NONE", product, "B7", {}, 20.0, true, &fv), 0);
  RawMrpLine raw;
  raw.type = "R", raw.total = 22, raw.scheme_qty = 10, raw.scheme_free = 1, raw.tax_code = "M1";
  raw.product = product, raw.batch_no = data::inventory::txt(*batches, "BHNO"), raw.mrp = 999, raw.box_size = 1;
  // The batch's own MRP wins over the line's: 20 charged units at 12.
  EXPECT_DOUBLE_EQ(GETRMRPTAXABLE(*taxes, batches.get(), raw, &fv), 240);
  raw.batch_no = "B9";  // not there: the line's MRP 30, the product's flag
  raw.mrp = 30;
  EXPECT_DOUBLE_EQ(GETRMRPTAXABLE(*taxes, batches.get(), raw, &fv), 360);
  raw.type = "P";
  fv = 5;
  EXPECT_DOUBLE_EQ(GETRMRPTAXABLE(*taxes, batches.get(), raw, &fv), 0);
  EXPECT_DOUBLE_EQ(fv, 0);
  EXPECT_DOUBLE_EQ(GETRABTTAXABLE(*taxes, batches.get(), raw, &fv), 0);
  EXPECT_DOUBLE_EQ(GETRPROMOAMT(*taxes, batches.get(), raw), 0);
}

}  // namespace
