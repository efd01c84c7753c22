// The discount rules: which row a line falls under, and the rates it gives.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/inventory/masters/discount.h"
#include "util/messages.h"

#include "master_fixture.h"

namespace {

using namespace quim;
using namespace quim::data;
using namespace quim::data::inventory;
using rt::Usual;

struct Rule {
  const char* party;
  const char* category;
  const char* group;
  const char* product;
  double min_amount, cash, credit, less;
};

class Discounts : public test::MasterTest {
 protected:
  rt::Ref<DISCMAS> rules(std::initializer_list<Rule> rows) {
    auto t = make<DISCMAS>();
    for (const Rule& r : rows)
      test::add_row(*t, {{"MDCUCODE", Usual(r.party)}, {"MDCATCODE", Usual(r.category)}, {"MDGPCODE", Usual(r.group)},
                         {"MDPDCODE", Usual(r.product)}, {"MDMINAMT", Usual(r.min_amount)}, {"MDCASH", Usual(r.cash)},
                         {"MDCREDIT", Usual(r.credit)}, {"MDLESS", Usual(r.less)}});
    t->SETORDER(Usual("MD_CD"));
    return t;
  }
  // The credit discount of the rule a line falls under; -1 when none.
  static double credit_of(DISCMAS& t, const char* category, const char* group, const char* product,
                          double amount = 0, const char* party = "A") {
    if (!t.SEEKDISC(category, group, product, party, amount)) return -1;
    return t.FIELDGET(Usual("MDCREDIT")).as_double();
  }
};

TEST_F(Discounts, KeyLayout) {
  EXPECT_EQ(discount_key("A", "TAB", "G1", "P1", 500), "A      TABG1     P1             500.00");
  EXPECT_EQ(discount_key("", "", "", "", 0).size(), 38u);
}

TEST_F(Discounts, MinimumAmountCountsOnlyWithoutGroupOrProduct) {
  auto t = rules({{"A", "", "G1", "", 500, 0, 9, 0}, {"A", "", "", "", 1000, 0, 7, 0}, {"A", "", "", "", 900, 0, 6, 0}});
  EXPECT_EQ(credit_of(*t, "", "G1", "", 500), -1);  // sought with amount 0
  EXPECT_EQ(credit_of(*t, "", "", "", 1000), 7);    // matched exactly
  EXPECT_EQ(credit_of(*t, "", "", "", 950), -1);    // no threshold
}

TEST_F(Discounts, AllCustomerExclusionRowBeatsTheCustomerRow) {
  auto t = rules({{"A", "", "", "", 0, 0, 5, 0}, {"", "TAB", "", "", 0, 0, 0, 0}});
  EXPECT_EQ(credit_of(*t, "TAB", "G1", "P1"), 0);
  EXPECT_EQ(credit_of(*t, "CAP", "G1", "P1"), 5);
  DiscountResult r;
  r.rate = 3;
  t->GETMDRATE(nullptr, "G1", "P1", "A", false, r, "", 0, "TAB");
  EXPECT_EQ(r.rate, 0);
  EXPECT_TRUE(r.no_discount);
}

TEST_F(Discounts, AllCustomerProductRowsRefineOnlyTheirOwnLevel) {
  struct Case {
    std::initializer_list<Rule> rows;
    const char* group;
    const char* product;
    double credit;
  };
  const Case cases[] = {
      // Category and category+group rows exist; no product row: the customer row.
      {{{"A", "", "", "", 0, 0, 5, 0}, {"", "TAB", "", "", 0, 0, 2, 0}, {"", "TAB", "G1", "", 0, 0, 3, 0}}, "G1", "P1", 5},
      // With a category+group+product row, it applies.
      {{{"A", "", "", "", 0, 0, 5, 0}, {"", "TAB", "", "", 0, 0, 2, 0}, {"", "TAB", "G1", "", 0, 0, 3, 0},
        {"", "TAB", "G1", "P1", 0, 0, 4, 0}},
       "G1", "P1", 4},
      // No category row: a group row refined by its product row.
      {{{"A", "", "", "", 0, 0, 5, 0}, {"", "", "G1", "", 0, 0, 3, 0}, {"", "", "G1", "P1", 0, 0, 4, 0}}, "G1", "P1", 4},
      {{{"A", "", "", "", 0, 0, 5, 0}, {"", "", "G1", "", 0, 0, 3, 0}, {"", "", "G1", "P1", 0, 0, 4, 0}}, "G1", "P2", 5},
      // Without the group row a product row is passed over, unless it excludes.
      {{{"A", "", "", "", 0, 0, 5, 0}, {"", "", "G1", "P1", 0, 0, 4, 0}}, "G1", "P1", 5},
      {{{"A", "", "", "", 0, 0, 5, 0}, {"", "", "G1", "P1", 0, 0, 0, 0}}, "G1", "P1", 0},
      // No customer row: the global row.
      {{{"", "", "", "", 0, 0, 1.5, 0}}, "G9", "P9", 1.5},
      // The customer's own narrower rows come first.
      {{{"A", "", "", "", 0, 0, 5, 0}, {"A", "TAB", "G1", "", 0, 0, 8, 0}, {"", "", "", "", 0, 0, 1, 0}}, "G1", "P1", 8},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    test::TempDir fresh("disc");
    rt::settings().default_dir = fresh.path() + "/";
    auto t = rules(cases[i].rows);
    EXPECT_EQ(credit_of(*t, "TAB", cases[i].group, cases[i].product), cases[i].credit);
    t->CLOSE();
  }
}

TEST_F(Discounts, RatesAndLessByFactor) {
  sys_->DISCWIDTH = 2;
  auto t = rules({{"A", "", "", "", 0, 6, 0, 2.5}, {"B", "", "", "", 0, 6, 4, 2}});
  DiscountResult r;
  r.rate = 3;
  t->GETMDRATE(nullptr, "", "", "A", false, r, "", 0, "");
  EXPECT_EQ(r.rate, 3);  // credit 0 with a less-by: the caller's discount stands
  EXPECT_DOUBLE_EQ(r.less_factor, 0.975);
  EXPECT_FALSE(r.no_discount);
  r = DiscountResult();
  t->GETMDRATE(nullptr, "", "", "A", true, r, "", 0, "");
  EXPECT_EQ(r.rate, 6);  // cash sale
  r = DiscountResult();
  r.rate = 3;
  t->GETMDRATE(nullptr, "", "", "Z", false, r, "", 0, "");  // no rule
  EXPECT_EQ(r.rate, 3);
  EXPECT_EQ(r.less_factor, 1);
  EXPECT_EQ(t->GETMDSPCOMRATE("", "", "", "Z"), 0);
}

// A stand-in tax-type table with the two less-by fields.
class TXSTANDIN final : public PDBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = table_class<TXSTANDIN>("TXSTANDIN", PDBFSERVER::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array FIELDDESC() const override {
    return rt::Array{field_row<CHARACTER7>("TXSEQNO", "Code"), field_row<NUMERIC8_4>("TXLESSBY", "Less"),
                     field_row<LOGICALFS>("TXLESSMRP", "MRP")};
  }
  rt::Array INDEXLIST() const override { return index_file("TXSTANDIN.CDX", {tag_row("TX_NO", "TXSEQNO")}); }
};

TEST_F(Discounts, LessByOfTheTaxTypeUnderTheProductBasis) {
  sys_->DISCBASIS = "P";
  auto t = rules({{"A", "", "", "", 0, 0, 5, 2}});
  TXSTANDIN::klass();
  auto tx = make<TXSTANDIN>();
  test::add_row(*tx, {{"TXSEQNO", Usual("V04")}, {"TXLESSBY", Usual(1.0)}, {"TXLESSMRP", Usual(false)}});
  test::add_row(*tx, {{"TXSEQNO", Usual("V12")}, {"TXLESSBY", Usual(1.0)}, {"TXLESSMRP", Usual(true)}});
  tx->SETORDER(Usual("TX_NO"));
  DiscountResult r;
  t->GETMDRATE(tx.get(), "", "", "A", false, r, "V04    ", 0, "");
  EXPECT_DOUBLE_EQ(r.less_factor, 0.97);
  t->GETMDRATE(tx.get(), "", "", "A", false, r, "V12    ", 0, "");
  EXPECT_DOUBLE_EQ(r.less_factor, 0.98);
  t->GETMDRATE(tx.get(), "", "", "A", false, r, "NONE   ", 0, "");
  EXPECT_DOUBLE_EQ(r.less_factor, 0.98);
}

TEST_F(Discounts, SupplierRulesTakeTheCreditDiscount) {
  auto t = make<DISCSUP>();
  test::add_row(*t, {{"MDCUCODE", Usual("S01")}, {"MDCREDIT", Usual(4.0)}});
  t->SETORDER(Usual("MD_CD"));
  DiscountResult r;
  r.scheme_disc = 9;
  t->GETMDRATE("", "", "S01", r, 0, "");
  EXPECT_EQ(r.rate, 4);
  EXPECT_EQ(r.scheme_disc, 0);
}

// An old discount table without the category column: the document headers
// of this principal get their location and series once.
TEST_F(Discounts, UpgradeFillsHeaderLocationAndSeriesOnce) {
  {
    auto t = make<DISCMAS>();
    t->CLOSE();
  }
  ASSERT_TRUE(create_table_file(path("ACMHDR.DBF"), rt::Array{Usual(rt::Array{"CMNO", "C", 5, 0}),
                                                              Usual(rt::Array{"CMLOCCODE", "C", 2, 0}),
                                                              Usual(rt::Array{"CMSERIES", "C", 1, 0})}));
  {
    auto h = desc::open_by_file(dir_.path() + "/", "ACMHDR", true);
    ASSERT_TRUE(h);
    for (const char* loc : {"", "07"}) {
      ASSERT_TRUE(h->APPEND());
      h->FIELDPUT(Usual("CMLOCCODE"), Usual(loc));
      h->FIELDPUT(Usual("CMSERIES"), Usual(*loc ? "X" : ""));
      h->COMMIT();
    }
    h->CLOSE();
  }
  auto d = open_table<DISCMAS>(InitArgs{.open_mode = Usual(false)});
  rt::Array old{Usual(rt::Array{"MDGPCODE", "C", 7, 0})};
  EXPECT_TRUE(d->POSTCHANGE(Usual(old), Usual()));
  auto h = desc::open_by_file(dir_.path() + "/", "ACMHDR", false);
  ASSERT_TRUE(h);
  h->GOTOP();
  EXPECT_EQ(h->FIELDGET(Usual("CMLOCCODE")).str(), "01");
  EXPECT_EQ(h->FIELDGET(Usual("CMSERIES")).str(), "C");
  h->SKIP();
  EXPECT_EQ(h->FIELDGET(Usual("CMLOCCODE")).str(), "07");
  EXPECT_EQ(h->FIELDGET(Usual("CMSERIES")).str(), "X");
  h->CLOSE();
  // The five other header tables are not there and are not created.
  EXPECT_FALSE(std::filesystem::exists(path("ASIHDR.DBF")));
  EXPECT_EQ(status_.back(), "");
  // A table that already has the column is left alone.
  old.add(Usual(rt::Array{"MDCATCODE", "C", 3, 0}));
  status_.clear();
  EXPECT_TRUE(d->POSTCHANGE(Usual(old), Usual()));
  EXPECT_TRUE(status_.empty());
}

}  // namespace
