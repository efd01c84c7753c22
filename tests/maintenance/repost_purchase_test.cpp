// Purchase reposting over the sample company: a month of purchase invoices
// posted again, and the refusal while purchase vouchers are editable.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "maintenance/reposting/purchpost.h"
#include "platform/runtime/settings.h"
#include "util/messages.h"

#include "repost_fixture.h"
#include "support/ledger_invariants.h"

namespace quim::maintenance::reposting {
namespace {

// October's purchases of series A.
PurchaseRepostRequest october_purchases() {
  PurchaseRepostRequest r;
  r.from = kOctFirst;
  r.to = kOctLast;
  r.series = {"A"};
  return r;
}

TEST_F(RepostSample, AMonthOfPurchasesRepostsToTheSameLedgerAndMendsAStrayLineDate) {
  settings::sysconst().EDTPIVOUCHER = false;
  const std::vector<Invoice> month = purchases(kOctFirst, kOctLast);
  ASSERT_GT(month.size(), 2u);
  std::set<long> noted;
  {
    dbf::Table t;
    ASSERT_TRUE(t.open(company_.folder + "CR2DTL.DBF", {.shared = true, .read_only = true}));
    for (t.go_top(); !t.eof(); t.skip())
      if (!t.deleted() && t.field_get("CDSICMSR").str() == "P") noted.insert(t.field_get("CDSICMNO").as_long());
  }
  const Invoice victim = month[0];
  ASSERT_TRUE(rewrite_field("STOCK", "ST_NO", "PA" + six(victim.number), "STDATE", Usual(victim.date + 3)));
  const std::map<std::string, double> before = ledger();
  RepairLog log("Purchase Reposting");
  const PurchaseRepostResult done = repost_purchases(october_purchases(), log);
  ASSERT_TRUE(done) << done.stopped;
  EXPECT_EQ(done.skipped, 0) << journal();
  EXPECT_EQ(done.reposted + done.removed, static_cast<long>(month.size()));
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  const std::map<std::string, double> after = ledger();
  for (const auto& [k, v] : before) {
    if (k.rfind("1PA", 0) == 0 && noted.count(std::stol(k.substr(3, 6)))) continue;
    auto it = after.find(k);
    ASSERT_NE(it, after.end()) << k;
    EXPECT_NEAR(it->second, v, 0.005) << k;
  }
  for (const Invoice& p : month) EXPECT_NEAR(voucher_party(p.number, "1PA"), p.net, 0.005) << p.number;
  dbf::Table st;
  ASSERT_TRUE(st.open(company_.folder + "STOCK.DBF", {.shared = true, .read_only = true}));
  for (st.go_top(); !st.eof(); st.skip())
    if (st.field_get("STSR").str() == "P" && st.field_get("STSEQNO").as_long() == victim.number)
      EXPECT_EQ(st.field_get("STDATE").as_date(), victim.date);
}

TEST_F(RepostSample, EditableVouchersRefuseTheRunAndPostNothing) {
  settings::sysconst().EDTPIVOUCHER = true;
  const std::map<std::string, double> before = ledger();
  auto task = rt::make_ref<PURCHPOST>();
  EXPECT_FALSE(task->PBOK(Usual("P"), Usual(kOctFirst), Usual(kOctLast), Usual(true), Usual("A")));
  EXPECT_EQ(task->last_refusal(), "RePosting Not Available, Purchase Voucher Is Editable");
  EXPECT_EQ(ledger(), before);
  EXPECT_NE(journal().find("Purchase Voucher Is Editable"), std::string::npos);
}

}  // namespace
}  // namespace quim::maintenance::reposting

namespace quim::maintenance::reposting {
namespace {

TEST_F(RepostSample, WithEditableVouchersADirectRunAsksFirstAndNoChangesNothing) {
  settings::sysconst().EDTPIVOUCHER = true;
  const std::map<std::string, double> before = ledger();
  for (const bool yes : {false, true}) {
    util::BoxRecorder boxes({yes});
    auto task = rt::make_ref<PURCHPOST>();
    EXPECT_TRUE(task->PBOK(Usual("P"), Usual(kOctFirst), Usual(kOctFirst + 3), Usual(false), Usual("A")));
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
    EXPECT_EQ(boxes.boxes()[0].text, "This Will be Change Your Purchase Amount .Do You Want to Continue ?");
    if (!yes) {
      EXPECT_EQ(ledger(), before);
      EXPECT_EQ(task->last_result().reposted, 0);
    } else {
      EXPECT_GT(task->last_result().reposted, 0);
    }
  }
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

}  // namespace
}  // namespace quim::maintenance::reposting

namespace quim::maintenance::reposting {
namespace {

// A purchase whose stock line another station holds keeps its stray line
// date and its voucher, and is journaled; the next purchase is mended.
TEST_F(RepostSample, APurchaseAnotherStationHoldsKeepsItsLinesAndVoucher) {
  settings::sysconst().EDTPIVOUCHER = false;
  rt::SettingGuard<int> quick(&rt::RunSettings::lock_tries, 1);
  const std::vector<Invoice> month = purchases(kOctFirst, kOctLast);
  ASSERT_GT(month.size(), 2u);
  const Invoice held = month[0], mended = month[1];
  for (const Invoice& p : {held, mended})
    ASSERT_TRUE(rewrite_field("STOCK", "ST_NO", "PA" + six(p.number), "STDATE", Usual(p.date + 3)));
  const double party = voucher_party(held.number, "1PA");
  {
    OtherStation other(company_.folder, "STOCK", "ST_NO", "PA" + six(held.number));
    ASSERT_TRUE(other.held());
    RepairLog log("Purchase Reposting");
    const PurchaseRepostResult done = repost_purchases(october_purchases(), log);
    ASSERT_TRUE(done) << done.stopped;
    EXPECT_EQ(done.skipped, 1) << journal();
    EXPECT_EQ(done.reposted + done.removed, static_cast<long>(month.size()) - 1);
  }
  EXPECT_NEAR(voucher_party(held.number, "1PA"), party, 0.005);
  dbf::Table st;
  ASSERT_TRUE(st.open(company_.folder + "STOCK.DBF", {.shared = true, .read_only = true}));
  bool held_stray = false;
  for (st.go_top(); !st.eof(); st.skip()) {
    if (st.deleted() || st.field_get("STSR").str() != "P") continue;
    const long n = st.field_get("STSEQNO").as_long();
    if (n == held.number && st.field_get("STDATE").as_date() == held.date + 3) held_stray = true;
    if (n == mended.number) EXPECT_EQ(st.field_get("STDATE").as_date(), mended.date);
  }
  EXPECT_TRUE(held_stray);
  const std::string j = journal();
  EXPECT_NE(j.find("skipped PA" + six(held.number)), std::string::npos) << j;
  EXPECT_NE(j.find("locked by another station"), std::string::npos) << j;
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

// The names, kinds and balance check every document run shares.
TEST(DocumentRunParts, KeysKindsAndTheBalanceCheck) {
  struct Key {
    const char* kind;
    const char* series;
    long number;
    const char* key;
  };
  for (const Key& k : std::vector<Key>{{"S", "A", 12, "SA000012"},
                                       {"P", "", 7, "P 000007"},
                                       {"o", "BC", 1234567, "oB1234567"}})
    EXPECT_EQ(document_key(k.kind, k.series, k.number), k.key);
  EXPECT_EQ(kind_letter(Usual(" Ix "), "P"), "I");
  EXPECT_EQ(kind_letter(Usual("  "), "P"), "P");
  EXPECT_EQ(kind_letter(Usual(), "o"), "o");
  // Each amount counts as the ledger keeps it (two decimals).
  EXPECT_EQ(imbalance_refusal({100.004, -100.0}), "");
  EXPECT_EQ(imbalance_refusal({}), "");
  EXPECT_EQ(imbalance_refusal({100.0, -99.5}), "its voucher does not balance (0.50 left over); the old voucher stays");
}

}  // namespace
}  // namespace quim::maintenance::reposting
