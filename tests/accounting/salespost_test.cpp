// The voucher of a sales invoice: its rows from the tax items and the
// settings, its key, reference and narration, the fallbacks of empty
// settings, and an account that is not there leaving the voucher alone.
#include <gtest/gtest.h>

#include "accounting/ledger_support.h"
#include "accounting/salespost.h"
#include "data/inventory/masters/taxtype.h"
#include "inventory/taxengine.h"

namespace {

using namespace quim;
using namespace quim::test;
using accounting::SalesInvoice;
using accounting::SalesPostingSettings;
using rt::Usual;

inventory::TaxTypeSource::Row type(const char* code, double rate, const char* sales, const char* tax) {
  inventory::TaxTypeSource::Row r;
  r.TXFLAG = "S";
  r.rules.TAXCD = code;
  r.rules.TAXRT = rate;
  r.rules.RSTRT = rate;
  r.rules.SALEAC = sales;
  r.rules.TAXAC = tax;
  return r;
}

class SalesPost : public PostingBooks {
 protected:
  void SetUp() override {
    PostingBooks::SetUp();
    folder_.check({"TAXTYPE"});
    for (const char* code : {"SAL4", "VAT4", "SAL0", "DISCOUN", "REBATE", "RET4"})
      ASSERT_TRUE(accounting::ACNAMEPOST(nullptr, code, code, 13, "", 0, ""));
    auto t = data::open_table<data::inventory::TAXTYPE>(in_order(Usual("TX_NO")));
    add(*t, {{"TXSEQNO", Usual("4")}, {"TXPOSTAC", Usual("SAL4")}, {"TXRPOSTAC", Usual("RET4")}});
    t->CLOSE();
    taxtype_ = data::open_table<data::inventory::TAXTYPE>(in_order(Usual("TX_NO")));
    settings_s.CASH = "C1";
    settings_s.PCOMP = "1";
  }
  void TearDown() override {
    taxtype_->CLOSE();
    EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
    PostingBooks::TearDown();
  }
  // An invoice of one 4% item of 1000 after discount (1100 before) and one untaxed item of 200.
  rt::Ref<inventory::SITAXSYSTEM> items() {
    auto tax = rt::make_ref<inventory::SITAXSYSTEM>(
        inventory::TaxTypeSource{{type("4", 4, "SAL4", "VAT4"), type("0", 0, "SAL0", "VAT4")}});
    inventory::SITAXSYSITEM& a = tax->item(1);
    a.WODISCVAL = 1100;
    a.DISCTVAL = 1050;
    a.DISTDISC = 1000;
    a.TAXVAL = 40;
    inventory::SITAXSYSITEM& b = tax->item(2);
    b.WODISCVAL = 200;
    b.DISCTVAL = 200;
    b.DISTDISC = 200;
    b.TAXVAL = 3;  // no rate: no tax row
    return tax;
  }
  SalesInvoice invoice() {
    SalesInvoice inv;
    inv.kind = "S";
    inv.series = "A";
    inv.number = 123;
    inv.date = ymd(2024, 5, 1);
    inv.party = "R12";
    inv.net = 1240;
    return inv;
  }
  std::string whole_narration(const std::string& series, const std::string& number) {
    data::OpenedTable<data::accounting::GRLEDGER> g;
    return g->GETNARRATION(series, number, "  ", false, true);
  }

  rt::Ref<data::inventory::TAXTYPE> taxtype_;
  SalesPostingSettings settings_s;
};

TEST_F(SalesPost, ACreditSaleAfterDiscountPostsTheItemsAndTheParty) {
  auto tax = items();
  ASSERT_TRUE(accounting::SIACPOST(*taxtype_, *tax, invoice(), settings_s));
  EXPECT_EQ(lines("1SA", "000123"),
            (std::vector<LedgerLine>{{L1, "R12", -1240}, {L2, "SAL4", 1000}, {L3, "VAT4", 40}, {L4, "SAL0", 200}}));
  EXPECT_EQ(util::rtrim(whole_narration("1SA", "000123")), "Sales Invoice No. S000123");
  EXPECT_EQ(util::trim(line_field(line_key("1SA", "000123", L1), "GLREFVNO").str()), "S000123");

  // Now one row only: the voucher goes.
  SalesInvoice nothing = invoice();
  nothing.net = 0;
  auto empty = rt::make_ref<inventory::SITAXSYSTEM>(inventory::TaxTypeSource{{type("4", 4, "SAL4", "VAT4")}});
  ASSERT_TRUE(accounting::SIACPOST(*taxtype_, *empty, nothing, settings_s));
  EXPECT_EQ(lines("1SA", "000123"), std::vector<LedgerLine>{});
}

TEST_F(SalesPost, ACashMemoBeforeDiscountCollectsTheDiscountAndMarksIt) {
  auto tax = items();
  tax->item(1).CDRAMT = 50;  // goods returned in the memo
  SalesInvoice inv = invoice();
  inv.kind = "C";
  inv.series = "B";
  inv.number = 12;
  inv.cash_credit = "C";
  inv.discount = 150.5;
  inv.net = 1240;
  settings_s.DISC_AC = "DISCOUN";
  ASSERT_TRUE(accounting::SIACPOST(*taxtype_, *tax, inv, settings_s));
  // Discount: 1100 - 1000 - (50 - 0) of the taxed item; none of the other.
  EXPECT_EQ(lines("1CB", "000012"), (std::vector<LedgerLine>{{L1, "C1", -1240},
                                                               {L2, "SAL4", 1100},
                                                               {L3, "VAT4", 40},
                                                               {L4, "RET4", -50},
                                                               {"\x80\x85", "SAL0", 200},
                                                               {"\x80\x86", "DISCOUN", -50}}));
  EXPECT_EQ(util::rtrim(whole_narration("1CB", "000012")), "Sales Invoice No. CB000012\x1aInv.Disc.Amt:150.50");
  EXPECT_EQ(util::trim(line_field(line_key("1CB", "000012", L1), "GLREFVNO").str()), "CB000012");
}

TEST_F(SalesPost, EmptySettingsFallBackAndTheFirstRowSettlesWhatIsLeft) {
  auto tax = items();
  SalesInvoice inv = invoice();
  inv.cash = 500;
  inv.freight = 20;       // no freight account: on the party, the second row
  inv.round_off = 0.4;    // no round-off account: the first credit row
  inv.cash_discount = 10;  // no cash-discount account: a box, no row
  settings_s.ROUNDIT = true;
  util::BoxRecorder boxes;
  ASSERT_TRUE(accounting::SIACPOST(*taxtype_, *tax, inv, settings_s));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Please Define Posting A/c of CASH DISCOUNT in SYSTEM PARAMETER");
  std::vector<LedgerLine> got = lines("1SA", "000123");
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[1], (LedgerLine{L2, "R12", -760}));
  EXPECT_EQ(got[2], (LedgerLine{L3, "SAL4", 1000.4}));
  EXPECT_EQ(got[0].account, "C1");
  EXPECT_DOUBLE_EQ(got[0].amount, -(1000.4 + 40 + 200 - 760));
}

TEST_F(SalesPost, AnAccountThatIsNotThereLeavesTheVoucherAsItWas) {
  auto tax = items();
  ASSERT_TRUE(accounting::SIACPOST(*taxtype_, *tax, invoice(), settings_s));
  const std::vector<LedgerLine> before = lines("1SA", "000123");
  SalesInvoice inv = invoice();
  inv.party = "NOPE";
  accounting::Posted p = accounting::SIACPOST(*taxtype_, *tax, inv, settings_s);
  EXPECT_FALSE(p);
  EXPECT_NE(p.reason.find("Sales Invoice No. S000123"), std::string::npos) << p.reason;
  EXPECT_NE(p.reason.find("\"NOPE\""), std::string::npos) << p.reason;
  EXPECT_EQ(lines("1SA", "000123"), before);
  // A sales account a tax type names and the table lacks: the same.
  tax->item(2).SALEAC = "GONE";
  EXPECT_FALSE(accounting::SIACPOST(*taxtype_, *tax, invoice(), settings_s));
  EXPECT_EQ(lines("1SA", "000123"), before);
}

}  // namespace
