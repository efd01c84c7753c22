// The amounts of a credit/debit-note line, worked out by hand to the paisa
// over a small table of tax types.
#include "inventory/cdamount.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/batch.h"
#include "data_inventory/inventory_support.h"

namespace {

using namespace quim;
using namespace quim::inventory;
using data::inventory::PMINFO;
using data::inventory::TAXTYPE;
using rt::Usual;

using Values = std::vector<std::pair<const char*, Usual>>;

class NoteAmounts : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.check({"TAXTYPE", "BATCH"});
    add("V4", {{"TXRSTRATE", Usual(4.0)}});
    add("VB", {{"TXRSTRATE", Usual(12.5)}, {"TXBEFOREDS", Usual(true)}});
    add("FQ", {{"TXRSTRATE", Usual(5.0)}, {"TXFQTYFLAG", Usual(true)}});
    add("FG", {{"TXRSTRATE", Usual(5.0)}, {"TXFQTYFLAG", Usual(true)}, {"TXFQGVFLAG", Usual(true)}});
    add("IC", {{"TXRSTRATE", Usual(4.0)}, {"TXABTRATE", Usual(2.0)}, {"TXABTFLAG", Usual("B")},
               {"TXICFQFLAG", Usual(true)}});
    add("IA", {{"TXRSTRATE", Usual(4.0)}, {"TXABTRATE", Usual(2.0)}, {"TXABTFLAG", Usual("A")}});
    add("SC", {{"TXRSTRATE", Usual(10.0)}, {"TXSCHRG", Usual(10.0)}, {"TXSCON", Usual("T")},
               {"TXADSCHRG", Usual(1.0)}, {"TXADSCON", Usual("S")}});
    add("MR", {{"TXRSTRATE", Usual(4.0)}, {"TXMRPFLAG", Usual(true)}});
    taxtype->SETORDER(Usual("TX_NO"));
    batch = data::open_table<data::inventory::BATCH>();
  }
  void TearDown() override {
    taxtype->CLOSE();
    batch->CLOSE();
  }
  void add(const char* code, const Values& row) {
    if (!taxtype) taxtype = data::open_table<TAXTYPE>();
    ASSERT_TRUE(taxtype->APPEND());
    taxtype->FIELDPUT(Usual("TXSEQNO"), Usual(code));
    for (const auto& [f, v] : row) taxtype->FIELDPUT(Usual(f), v);
    ASSERT_TRUE(taxtype->COMMITANDUNLOCK());
  }
  // Ten units at 12 a unit: a box of ten at 120.
  static CdLine line(const char* type, const char* code) {
    CdLine l;
    l.type = type;
    l.tax_code = code;
    l.quantity = 10;
    l.price = 120;
    l.box_size = 10;
    l.tax_method = "T";
    return l;
  }
  util::CDAMTINFO amounts(const CdLine& l, const PMINFO* pm = nullptr) {
    return CALCCDAMT(*taxtype, batch.get(), l, pm);
  }

  test::InventoryFolder folder;
  rt::Ref<TAXTYPE> taxtype;
  rt::Ref<data::DBFSERVER> batch;
};

struct Expect {
  double MAMT, MDISC, MSDISC, MLOTDISC, MFAMT, MABTAMT, FABTAMT, MTAXABLEAMT, MTAXAMT;
};

void check(const util::CDAMTINFO& r, const Expect& e, const std::string& what) {
  EXPECT_DOUBLE_EQ(r.MAMT, e.MAMT) << what;
  EXPECT_DOUBLE_EQ(r.MDISC, e.MDISC) << what;
  EXPECT_DOUBLE_EQ(r.MSDISC, e.MSDISC) << what;
  EXPECT_DOUBLE_EQ(r.MLOTDISC, e.MLOTDISC) << what;
  EXPECT_DOUBLE_EQ(r.MFAMT, e.MFAMT) << what;
  EXPECT_DOUBLE_EQ(r.MABTAMT, e.MABTAMT) << what;
  EXPECT_DOUBLE_EQ(r.FABTAMT, e.FABTAMT) << what;
  EXPECT_DOUBLE_EQ(r.MTAXABLEAMT, e.MTAXABLEAMT) << what;
  EXPECT_DOUBLE_EQ(r.MTAXAMT, e.MTAXAMT) << what;
}

TEST_F(NoteAmounts, AmountOnlyLines) {
  CdLine c = line("C", "V4");
  c.amount = 500;
  util::CDAMTINFO r = amounts(c);
  check(r, {500, 0, 0, 0, 0, 0, 0, 0, 0}, "credit");
  EXPECT_EQ(r.CDTXMETHOD, "N");
  EXPECT_EQ(r.CDTYPE, "C");
  EXPECT_FALSE(r.REPLFLAG);
  CdLine d = c;
  d.type = "D";
  EXPECT_DOUBLE_EQ(amounts(d).MAMT, -500);
  // Without an amount the line is valued like an item line.
  c.amount = 0;
  check(amounts(c), {120, 0, 0, 0, 0, 0, 0, 120, 4.8}, "credit without amount");
  d.amount = 0;
  r = amounts(d);
  check(r, {-120, 0, 0, 0, 0, 0, 0, -120, -4.8}, "debit without amount");
  EXPECT_FALSE(r.REPLFLAG);
}

TEST_F(NoteAmounts, ItemLines) {
  struct Case {
    const char* what;
    const char* type;
    const char* code;
    int option;
    void (*adjust)(CdLine&);
    Expect e;
  } cases[] = {
      {"discounts deducted before tax", "R", "V4", 1,
       [](CdLine& l) { l.discount = 10, l.lot_disc = 2; },
       {106, 0, 0, 0, 0, 0, 0, 106, 4.24}},
      {"tax before discount keeps the discounts", "R", "VB", 1,
       [](CdLine& l) { l.discount = 10, l.lot_disc = 2; },
       {120, 12, 0, 2, 0, 0, 0, 120, 15}},
      {"option 3 takes the tax after discount", "R", "VB", 3,
       [](CdLine& l) { l.discount = 10, l.lot_disc = 2; },
       {106, 0, 0, 0, 0, 0, 0, 106, 13.25}},
      {"replacement lines come out negative", "M", "V4", 1,
       [](CdLine& l) { l.discount = 10, l.lot_disc = 2; },
       {-106, 0, 0, 0, 0, 0, 0, -106, -4.24}},
      {"replacement, tax before discount", "T", "VB", 1,
       [](CdLine& l) { l.discount = 10, l.lot_disc = 2; },
       {-120, -12, 0, -2, 0, 0, 0, -120, -15}},
      {"rate type M: no tax", "R", "V4", 1,
       [](CdLine& l) { l.discount = 10, l.rate_type = "M"; },
       {108, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"method N: no tax", "R", "V4", 1,
       [](CdLine& l) { l.tax_method = "N"; },
       {120, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"less-by a percentage", "R", "V4", 1,
       [](CdLine& l) { l.less_by = 5; },
       {114, 0, 0, 0, 0, 0, 0, 114, 4.56}},
      {"line P: less-by off the box price", "P", "V4", 1,
       [](CdLine& l) { l.less_by = 20; },
       {100, 0, 0, 0, 0, 0, 0, 100, 4}},
      {"box size 0: the price is the unit rate", "R", "V4", 1,
       [](CdLine& l) { l.box_size = 0, l.price = 12; },
       {120, 0, 0, 0, 0, 0, 0, 120, 4.8}},
      {"scheme discount per unit, trade discount after it", "R", "VB", 1,
       [](CdLine& l) { l.scheme_disc = 1, l.sdisc_type = "R", l.discount = 10; },
       {120, 11, 10, 0, 0, 0, 0, 120, 15}},
      {"trade discount per unit", "R", "V4", 1,
       [](CdLine& l) { l.discount = 0.5, l.disc_type = "W"; },
       {115, 0, 0, 0, 0, 0, 0, 115, 4.6}},
      {"scheme: only the charged quantity is valued", "R", "V4", 1,
       [](CdLine& l) { l.quantity = 12, l.scheme_qty = 10, l.scheme_free = 2; },
       {120, 0, 0, 0, 0, 0, 0, 120, 4.8}},
      {"free goods taxed at the line's net value", "R", "FQ", 1,
       [](CdLine& l) { l.quantity = 12, l.scheme_qty = 10, l.scheme_free = 2, l.discount = 10; },
       {108, 0, 0, 0, 21.6, 0, 0, 129.6, 6.48}},
      {"free goods taxed at gross value", "R", "FG", 1,
       [](CdLine& l) { l.quantity = 12, l.scheme_qty = 10, l.scheme_free = 2, l.discount = 10; },
       {108, 0, 0, 0, 24, 0, 0, 132, 6.6}},
      {"returned free goods at gross value lower the taxable value", "M", "FG", 1,
       [](CdLine& l) { l.quantity = 12, l.scheme_qty = 10, l.scheme_free = 2, l.discount = 10; },
       {-108, 0, 0, 0, -24, 0, 0, -132, -6.6}},
      {"scheme quantity 0: everything free, nothing valued", "R", "FQ", 1,
       [](CdLine& l) { l.scheme_free = 5; },
       {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"I.C. before discount, with the free goods' share", "R", "IC", 1,
       [](CdLine& l) { l.quantity = 12, l.scheme_qty = 10, l.scheme_free = 2; },
       {122.88, 0, 0, 0, 0, 2.88, 0.48, 122.88, 4.92}},
      {"I.C. after discount", "R", "IA", 1,
       [](CdLine& l) { l.discount = 10; },
       {110.16, 0, 0, 0, 0, 2.16, 0, 110.16, 4.41}},
      {"I.C. of a replacement line", "M", "IA", 1,
       [](CdLine& l) { l.discount = 10; },
       {-110.16, 0, 0, 0, 0, -2.16, 0, -110.16, -4.41}},
      {"unknown code: no tax, discounts deducted", "R", "ZZ", 1,
       [](CdLine& l) { l.discount = 10, l.lot_disc = 2; },
       {106, 0, 0, 0, 0, 0, 0, 106, 0}},
      {"half a paisa rounds away from zero", "R", "ZZ", 1,
       [](CdLine& l) { l.price = 10.05, l.quantity = 1; },
       {1.01, 0, 0, 0, 0, 0, 0, 1.01, 0}},
      {"and away from zero on a replacement", "M", "ZZ", 1,
       [](CdLine& l) { l.price = 10.05, l.quantity = 1; },
       {-1.01, 0, 0, 0, 0, 0, 0, -1.01, 0}},
      {"MRP type: a line P has no MRP value", "P", "MR", 1,
       [](CdLine& l) { l.mrp = 200; },
       {120, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    CdLine l = line(c.type, c.code);
    l.option = c.option;
    c.adjust(l);
    check(amounts(l), c.e, c.what);
  }
}

TEST_F(NoteAmounts, SurchargesAndDerivedValues) {
  CdLine l = line("R", "SC");
  l.price = 100;  // 100 on ten units
  util::CDAMTINFO r = amounts(l);
  EXPECT_DOUBLE_EQ(r.MTAXAMT, 10);
  EXPECT_DOUBLE_EQ(r.MSCAMT, 1);     // 10 % of the tax
  EXPECT_DOUBLE_EQ(r.MADSCAMT, 1);   // 1 % of the taxable value
  EXPECT_DOUBLE_EQ(r.TOTALTAX(), 12);
  EXPECT_DOUBLE_EQ(NETAMT(r), 112);

  l = line("R", "VB");
  l.discount = 10;
  l.lot_disc = 2;
  r = amounts(l);
  EXPECT_DOUBLE_EQ(r.DISCOUNTEDAMT(), 106);
  EXPECT_DOUBLE_EQ(TOTALDISCOUNT(r), 14);
  EXPECT_DOUBLE_EQ(NETAMT(r), 135);  // the discounts are not deducted

  negate(r);
  EXPECT_DOUBLE_EQ(r.MAMT, -120);
  EXPECT_DOUBLE_EQ(r.MTAXAMT, -15);
  reinit(r);
  EXPECT_DOUBLE_EQ(r.MAMT, 0);
  EXPECT_EQ(r.CDTXMETHOD, "N");
  EXPECT_EQ(r.CDTYPE, "B");
}

TEST_F(NoteAmounts, PurchaseMethodExciseAndRecovery) {
  struct Case {
    const char* what;
    int option;
    const char* ex;
    const char* td;
    bool tp;
    double extdon, tpr, disc, m;
  } cases[] = {
      {"excise added, discount on rate plus excise", 4, "E", "", false, 20, 0, 10, 126},
      {"excise added, discount on the rate", 6, "E", "R", false, 20, 0, 10, 128},
      {"rate includes excise, discount on the rate less excise", 4, "I", "R", false, 20, 0, 10, 110},
      {"discount on a given amount", 4, "E", "A", false, 50, 0, 10, 115},
      {"no excise outside options 4 and 6", 1, "E", "", false, 20, 0, 10, 108},
      {"tax-paid recovery", 1, "N", "", true, 0, 10, 0, 130},
  };
  for (const Case& c : cases) {
    PMINFO pm;
    pm.MEXFLAG = c.ex;
    pm.MTDFLAG = c.td;
    pm.MTPFLAG = c.tp;
    CdLine l = line("R", "ZZ");
    l.option = c.option;
    l.extdon = c.extdon;
    l.tpr = c.tpr;
    l.discount = c.disc;
    EXPECT_DOUBLE_EQ(amounts(l, &pm).MAMT, c.m) << c.what;
  }
}

TEST_F(NoteAmounts, TheProgramsServicesValueANoteLine) {
  NoteAmountServices services;
  util::NoteLine n;
  n.CDTYPE = "R";
  n.CDTXSEQNO = "V4";
  n.CDTXMETHOD = "T";
  n.CDPRICE = 120;
  n.CDBOXSIZE = 10;
  n.CDDISCOUNT = 10;
  util::CdAmtRequest r;
  r.tax_types = Usual(rt::Ref<rt::Object>(taxtype));
  r.batches = Usual(rt::Ref<rt::Object>(batch));
  r.line = &n;
  r.quantity = 10;
  const util::CDAMTINFO info = services.CALCCDAMT(r);
  EXPECT_DOUBLE_EQ(info.MAMT, 108);
  EXPECT_DOUBLE_EQ(info.MTAXAMT, 4.32);
  // Without the tax types the line is valued as under an unknown code.
  r.tax_types = Usual();
  EXPECT_DOUBLE_EQ(services.CALCCDAMT(r).MAMT, 108);
  EXPECT_DOUBLE_EQ(services.CALCCDAMT(r).MTAXAMT, 0);
  // An unknown series is reported and counts as the first option.
  EXPECT_EQ(services.GETCDOPT("m"), 3);
  EXPECT_EQ(services.GETCDOPT("x"), 1);
  ASSERT_EQ(folder.boxes().size(), 1u);
  EXPECT_EQ(folder.boxes()[0].text, "Invalid series in crdrdtl");
}

TEST(NoteOptions, SeriesGiveTheirOptions) {
  struct Case {
    const char* series;
    int option;
  } cases[] = {{"o", 1}, {"m", 3}, {"t", 4}, {"c", 2}, {"u", 2}, {"k", 5}, {"p", 6}, {"x", 0}, {"", 0}, {"O", 0}};
  for (const Case& c : cases) EXPECT_EQ(note_option(c.series, "csau"), c.option) << c.series;
}

}  // namespace
