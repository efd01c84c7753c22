// The functions an invoice print calls by name: the SI_ amounts of a tax
// type, the series captions and whether a line's batch is new.
#include <gtest/gtest.h>

#include "accounting/salesfunctions.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stock.h"
#include "inventory/taxengine.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/memvar.h"

#include "data_accounting/accounting_support.h"

namespace {

using namespace quim;
using namespace quim::accounting;
using rt::Usual;

TEST(SalesFunctions, SeriesCaptions) {
  struct Case {
    const char* letter;
    bool flag;
    const char* suffix;
    const char* caption;
  };
  const Case cases[] = {{"P", false, " ", "Purc.Inv"}, {"P", true, " ", "Pricedif"}, {"I", true, " ", "    "},
                        {"c", false, "A", "Rtn A"},    {"B", false, " ", "    "},    {"B", true, "X", "BreakX"},
                        {"p", false, " ", "P.Challn"}, {"C", true, " ", "Wh.Inv"},   {"Z", false, " ", "    "}};
  for (const Case& c : cases) EXPECT_EQ(GETSR(c.letter, c.flag, c.suffix), c.caption) << c.letter << c.flag;
}

TEST(SalesFunctions, TheAmountsOfATaxTypeComeFromThePrintsTaxSystem) {
  inventory::TaxTypeSource::Row r;
  r.TXFLAG = "S";
  r.rules.TAXCD = "VAT4";
  r.rules.TAXRT = 4;
  auto tax = rt::make_ref<inventory::SITAXSYSTEM>(inventory::TaxTypeSource{{r}});
  inventory::SITAXSYSITEM& it = tax->item(1);
  it.WODISCVAL = 1100;
  it.DISCTVAL = 1050;
  it.DISTDISC = 990;
  it.CDVAL = 20;
  it.CDRVAL = 10;
  it.TAXVAL = 39.6;
  it.SCVAL = 2;
  rt::memvar::declare_public(rt::Symbol("TAXSYS"), Usual(rt::Ref<rt::Object>(tax)));
  rt::memvar::declare_public(rt::Symbol("AMRPVALUES"), Usual(rt::Array{Usual(1500.0)}));
  register_sales_functions();
  struct Case {
    const char* function;
    double amount;
  };
  for (const Case& c : {Case{"SI_SALEAMT", 1100}, Case{"SI_PRODDISCAMT", 50}, Case{"SI_CRNOTEAMT", 30},
                        Case{"SI_INVDISCAMT", 30}, Case{"SI_NETAMT", 1031.6}, Case{"SI_MRPVALUE", 1500},
                        Case{"SI_FMRPVALUE", 0}}) {
    EXPECT_NEAR(si_amount(c.function, "VAT4"), c.amount, 1e-9) << c.function;
    // By name, in any letter case, with a code shorter than seven.
    std::vector<Usual> args{Usual("VAT4")};
    EXPECT_NEAR(rt::find_function(rt::Symbol(c.function))->fn(args).as_double(), c.amount, 1e-9) << c.function;
  }
  EXPECT_EQ(si_amount("SI_TAXAMT", "CST"), 0);
  rt::memvar::set(rt::Symbol("TAXSYS"), Usual(false));  // outside a print
  EXPECT_EQ(si_amount("SI_TAXAMT", "VAT4"), 0);
}

class StockRows : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    folder_.check({"STOCK", "BATCH"});
  }
};

TEST_F(StockRows, TheCaptionRateAndValueOfAStockRow) {
  auto s = data::open_table<data::inventory::STOCK>();
  struct Case {
    const char* sr;
    double rate_in, box, qty;
    const char* caption;
    double rate, value;
  };
  for (const Case& c : {Case{"C", 120, 10, 15, "WSaleInv", 12, 180}, Case{"C", 120, 0, 15, "WSaleInv", 120, 1800},
                        Case{"H", 75, 10, 3, "Shortage", 0, 75}, Case{"Q", 75, 10, 3, "U.Def.  ", 0, 0},
                        Case{"t", 50, 1, 2, "ReplRecd", 50, 100}}) {
    test::add(*s, {{"STSR", Usual(c.sr)}, {"STRATE", Usual(c.rate_in)}, {"STBOXSIZE", Usual(c.box)},
                   {"STQTYIN", Usual(c.qty)}});
    double rate = -1, value = -1;
    EXPECT_EQ(GETSRDESC(*s, rate, value), c.caption) << c.sr;
    EXPECT_DOUBLE_EQ(rate, c.rate) << c.sr;
    EXPECT_DOUBLE_EQ(value, c.value) << c.sr;
  }
  s->CLOSE();
}

TEST_F(StockRows, AChangedBatchIsNewWhenItIsNotThereYet) {
  auto b = data::open_table<data::inventory::BATCH>();
  test::add(*b, {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B1")}});
  const std::string p1 = test::text(*b, "BHPDCODE");  // as the line stores it
  auto s = data::open_table<data::inventory::STOCK>();
  for (auto [batch, expected] : std::vector<std::pair<const char*, bool>>{{"B2", true}, {"B1", false}}) {
    bool result = false;
    ASSERT_TRUE(CHECKBHSTATE(*b, *s, p1, p1, batch, "B0", result));
    EXPECT_EQ(result, expected) << batch;
  }
  // Not given: nothing decided.
  bool untouched = true;
  ASSERT_TRUE(CHECKBHSTATE(*b, *s, "", "P1", "B1", "B1", untouched));
  EXPECT_TRUE(untouched);
  s->CLOSE();
  b->CLOSE();
}

}  // namespace
