// The voucher of a purchase document: the worked example, the difference
// spread, the check mode, the edit hook, what is not posted, and an account
// that is not there leaving the voucher alone.
#include <gtest/gtest.h>

#include "accounting/ledger_support.h"
#include "accounting/purchasepost.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "inventory/taxengine.h"

namespace {

using namespace quim;
using namespace quim::test;
using accounting::PurchaseDocument;
using accounting::PurchasePosting;
using rt::Usual;

class PurchasePost : public PostingBooks {
 protected:
  void SetUp() override {
    PostingBooks::SetUp();
    folder_.check({"TAXTYPE"});
    for (const char* code : {"PUR4", "VAT4", "DIFF"}) ASSERT_TRUE(accounting::ACNAMEPOST(nullptr, code, code, 12, "", 0, ""));
    taxtype_ = data::open_table<data::inventory::TAXTYPE>(in_order(Usual("TX_NO")));
    run_.CASH = "C1";
    run_.EDTPIVOUCHER = false;
  }
  void TearDown() override {
    taxtype_->CLOSE();
    EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
    PostingBooks::TearDown();
  }
  // One 4% purchase type with a line of 1000.
  rt::Ref<inventory::PITAXSYSTEM> lines_of(double gross = 1000) {
    inventory::TaxTypeSource::Row r;
    r.TXFLAG = "P";
    r.rules.TAXCD = "4";
    r.rules.TAXRT = 4;
    r.rules.RSTRT = 4;
    r.rules.POSTAC = "PUR4";
    r.rules.SALEAC = "PUR4";
    r.rules.TAXAC = "VAT4";
    auto tax = rt::make_ref<inventory::PITAXSYSTEM>(inventory::TaxTypeSource{{r}});
    inventory::PurchaseLineAmounts amounts;
    tax->PCALCAMTTX("4", amounts, [gross](inventory::PurchaseLineAmounts& a) {
      a.taxable = gross;
      return gross;
    });
    return tax;
  }
  PurchaseDocument document() {
    PurchaseDocument d;
    d.series = "A";
    d.number = 12;
    d.date = ymd(2012, 4, 6);
    d.supplier = "R13";
    d.bill_number = " A-17 ";
    d.bill_date = ymd(2012, 4, 5);
    d.net = 1019.25;
    d.tax = 39.20;
    d.discount = 2;  // per cent: 20.00 off the 1000
    return d;
  }

  rt::Ref<data::inventory::TAXTYPE> taxtype_;
  data::inventory::PMINFO method_;
  PurchasePosting run_;
};

TEST_F(PurchasePost, TheWorkedExampleLeavesItsRoundingOnThePurchaseAccount) {
  auto tax = lines_of();
  ASSERT_TRUE(accounting::PIACPOST(*taxtype_, *tax, document(), method_, run_));
  EXPECT_EQ(lines("1PA", "000012"),
            (std::vector<LedgerLine>{{L1, "R13", 1019.25}, {L2, "PUR4", -980.05}, {L3, "VAT4", -39.2}}));
  EXPECT_EQ(narration("1PA", "000012", "  "), "Bill No. A-17 Dated 05/04/12");
  EXPECT_EQ(line_field(line_key("1PA", "000012", L1), "GLREFVNO").str().substr(0, 6), " A-17 ");

  // Check mode: the same calculation matches, another differs; nothing is written.
  bool differs = true;
  ASSERT_TRUE(accounting::PIACPOST(*taxtype_, *lines_of(), document(), method_, run_, true, true, &differs));
  EXPECT_FALSE(differs);
  PurchaseDocument more = document();
  more.net = 1030;
  ASSERT_TRUE(accounting::PIACPOST(*taxtype_, *lines_of(), more, method_, run_, true, true, &differs));
  EXPECT_TRUE(differs);
  EXPECT_EQ(lines("1PA", "000012")[0].amount, 1019.25);

  // A difference account takes the rounding instead.
  method_.MDIFFAC = "DIFF";
  ASSERT_TRUE(accounting::PIACPOST(*taxtype_, *lines_of(), document(), method_, run_));
  EXPECT_EQ(lines("1PA", "000012"), (std::vector<LedgerLine>{
                                         {L1, "R13", 1019.25}, {L2, "PUR4", -980}, {L3, "VAT4", -39.2}, {L4, "DIFF", -0.05}}));
}

TEST_F(PurchasePost, TheEditDialogsArraysArePostedBalancedOnTheParty) {
  run_.EDTPIVOUCHER = true;
  int shown = 0;
  run_.edit = [&](const std::string& series, long number, rt::Date, accounting::PostingArray& rows, bool) {
    ++shown;
    EXPECT_EQ(series, "1PA");
    EXPECT_EQ(number, 12);
    rows.amounts[1] = -990.05;  // the user moved 10 onto the purchase account
  };
  ASSERT_TRUE(accounting::PIACPOST(*taxtype_, *lines_of(), document(), method_, run_));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(lines("1PA", "000012"),
            (std::vector<LedgerLine>{{L1, "R13", 1029.25}, {L2, "PUR4", -990.05}, {L3, "VAT4", -39.2}}));
  // Not offered: not shown.
  ASSERT_TRUE(accounting::PIACPOST(*taxtype_, *lines_of(), document(), method_, run_, false, false));
  EXPECT_EQ(shown, 1);
}

TEST_F(PurchasePost, WhatIsNotToBePostedTakesTheVoucherAway) {
  ASSERT_TRUE(accounting::PIACPOST(*taxtype_, *lines_of(), document(), method_, run_));
  PurchaseDocument zero = document();
  zero.net = 0;
  ASSERT_TRUE(accounting::PIACPOST(*taxtype_, *lines_of(), zero, method_, run_));
  EXPECT_EQ(lines("1PA", "000012"), std::vector<LedgerLine>{});
  // A transfer-in document whose posting flag is off: the same; with it on, posted.
  PurchaseDocument in = document();
  in.kind = "I";
  in.posting = false;
  ASSERT_TRUE(accounting::PIACPOST(*taxtype_, *lines_of(), in, method_, run_));
  EXPECT_EQ(lines("1IA", "000012"), std::vector<LedgerLine>{});
  in.posting = true;
  in.bill_number = "T9";
  ASSERT_TRUE(accounting::PIACPOST(*taxtype_, *lines_of(), in, method_, run_));
  EXPECT_EQ(lines("1IA", "000012").size(), 3u);
  EXPECT_EQ(narration("1IA", "000012", "  "), "Transfer In  Document No. T9");
  // No item passes: the party and the last purchase account take the whole amount.
  PurchaseDocument nothing = document();
  nothing.tax = 0;
  ASSERT_TRUE(accounting::PIACPOST(*taxtype_, *lines_of(0), nothing, method_, run_));
  EXPECT_EQ(lines("1PA", "000012"), (std::vector<LedgerLine>{{L1, "R13", 1019.25}, {L2, "PUR4", -1019.25}}));
}

TEST_F(PurchasePost, AnAccountThatIsNotThereLeavesTheVoucherAsItWas) {
  ASSERT_TRUE(accounting::PIACPOST(*taxtype_, *lines_of(), document(), method_, run_));
  const std::vector<LedgerLine> before = lines("1PA", "000012");
  PurchaseDocument d = document();
  d.supplier = "NOPE";
  accounting::Posted p = accounting::PIACPOST(*taxtype_, *lines_of(), d, method_, run_);
  EXPECT_FALSE(p);
  EXPECT_NE(p.reason.find("Purchase 1PA-12"), std::string::npos) << p.reason;
  EXPECT_EQ(lines("1PA", "000012"), before);
}

}  // namespace
