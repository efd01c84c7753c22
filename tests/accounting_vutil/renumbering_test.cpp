// Copying, changing and resequencing voucher numbers, without a window.
#include <gtest/gtest.h>

#include <filesystem>

#include "accounting/vouchers/renumbering.h"
#include "platform/dbf/table.h"

#include "accounting_vutil/vutil_support.h"

namespace quim::test {
namespace {

using namespace accounting::vouchers;
using rt::Usual;
using Strings = std::vector<std::string>;

data::PeriodLock no_lock() { return {}; }
data::PeriodLock locked_until(rt::Date d) {
  data::PeriodLock p;
  p.lock = d;
  return p;
}

class RenumberingTest : public VoucherBooks {};
using accounting::Posted;

TEST_F(RenumberingTest, TypedNumbersAreTrimmedAndFilledToSixDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {"5", "000005"}, {"000005", "000005"}, {" 12 ", "000012"}, {"999999", "999999"},
      {"", ""},        {"0", ""},            {"1234567", ""},    {"12a", ""},
  };
  for (const auto& [typed, stored] : cases) EXPECT_EQ(typed_voucher_number(typed), stored) << typed;
}

TEST_F(RenumberingTest, ChecksRefuseInTheirOrderBeforeAnythingIsWritten) {
  voucher_on("JV", "000005", ymd(2024, 5, 3), {"C1", "S1"}, {-100, 100});
  header("JV", "000007", ymd(2024, 5, 4));  // a header without lines still holds its number
  voucher_on("CB", "000001", ymd(2024, 5, 3), {"C1", "S1"}, {-10, 10});
  struct Case {
    const char *series, *old_no, *new_no;
    data::PeriodLock lock;
    std::string why;
  };
  const Case cases[] = {
      {"JV", "5", "6", no_lock(), ""},
      {"JV", "000005", "000006", no_lock(), ""},
      {"JV", "4", "6", no_lock(), "Voucher No.4 Doesn't Exists"},
      {"WD", "5", "6", no_lock(), "Voucher No.5 Doesn't Exists"},
      {"JV", "5", "000005", no_lock(), "Invalid New Voucher No."},
      {"JV", "5", "", no_lock(), "Invalid New Voucher No."},
      {"JV", "5", "7", no_lock(), "Voucher No. Already Exists"},
      {"JV", "5", "6", locked_until(ymd(2024, 5, 3)), "Invalid Date.  Date <= Data Lock Date."},
      {"JV", "5", "6", locked_until(ymd(2024, 5, 2)), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.series) + " " + c.old_no + " -> " + c.new_no);
    EXPECT_EQ(number_change_refusal(c.series, c.old_no, c.new_no, c.lock), c.why);
    if (!c.why.empty()) {
      EXPECT_EQ(change_voucher_number(c.series, c.old_no, c.new_no, {}, c.lock).reason, c.why);
      EXPECT_EQ(copy_voucher_number(c.series, c.old_no, c.new_no, {}, c.lock).reason, c.why);
    }
  }
  // The cash book numbers its entries by their day: never offered here.
  EXPECT_NE(number_change_refusal("CB", "1", "2", no_lock()).find("CASH BOOK ENTRIES"), std::string::npos);
  EXPECT_FALSE(change_voucher_number("CB", "1", "2", {}, no_lock()));
  EXPECT_EQ(column("GRLEDGER", "GLVHNO"), (Strings{"000005", "000005", "000001", "000001"}));
  EXPECT_EQ(column("VHEADER", "VHNO"), (Strings{"000005", "000007", "000001"}));
}

TEST_F(RenumberingTest, ACopyIsANewVoucherWithoutLinksAndMovesTheBalances) {
  accounting::Voucher v = voucher("JV ", "000005", {"C1", "R12", "S1"}, {-300, -200, 500});
  v.date = ymd(2024, 5, 3);
  v.narration = "MAY RENT AND DEPOSIT";
  v.line_narrations = std::vector<std::string>{"", "DEPOSIT FOR MAY", ""};
  v.references = std::vector<std::string>{"CHQ 17", "", ""};
  ASSERT_TRUE(LEDGERPOST(v));
  header("JV", "000005", ymd(2024, 5, 3), "C1");
  voucher_on("JV", "000009", ymd(2024, 5, 4), {"S1", "R12"}, {-50, 50});
  link(line_key("JV ", "000009", L2), line_key("JV ", "000005", L2), 50);  // the source is settled in part
  {
    data::OpenAs how;
    how.order = Usual("GL_SR");
    data::OpenedTable<data::accounting::GRLEDGER> g(how);
    ASSERT_TRUE(g->SEEK(Usual(line_key("JV ", "000005", L1))));
    g->FIELDPUT(Usual("GLEXPORTED"), Usual("Y"));
    ASSERT_TRUE(g->COMMITANDUNLOCK());
  }
  const double c1 = balance("C1"), r12 = balance("R12"), s1 = balance("S1");
  Strings steps;
  ASSERT_TRUE(copy_voucher_number("JV", "5", "6", [&](int step, int steps_, const std::string& m) {
    steps.push_back(std::to_string(step) + "/" + std::to_string(steps_) + " " + m);
  }, no_lock()));
  EXPECT_EQ(steps, (Strings{"1/2 Copying Voucher No. in Voucher", "2/2 Copying Voucher No. in GrLedger and Account"}));

  EXPECT_EQ(lines("JV", "000006"),
            (std::vector<LedgerLine>{{L1, "C1", -300}, {L2, "R12", -200}, {L3, "S1", 500}}));
  EXPECT_EQ(line_field(line_key("JV ", "000006", L1), "GLREFVNO").str().substr(0, 6), "CHQ 17");
  EXPECT_EQ(line_field(line_key("JV ", "000006", L1), "GLDATE").as_date(), ymd(2024, 5, 3));
  EXPECT_EQ(util::trim(line_field(line_key("JV ", "000006", L1), "GLEXPORTED").str()), "");
  EXPECT_EQ(narration("JV ", "000006", "  "), "MAY RENT AND DEPOSIT");
  EXPECT_EQ(narration("JV ", "000006", L2), "DEPOSIT FOR MAY");
  EXPECT_DOUBLE_EQ(balance("C1"), c1 - 300);
  EXPECT_DOUBLE_EQ(balance("R12"), r12 - 200);
  EXPECT_DOUBLE_EQ(balance("S1"), s1 + 500);
  EXPECT_EQ(keys("VHEADER", "VHVTSERIES", "VHNO"), (Strings{"JV:000005", "JV:000009", "JV:000006"}));
  EXPECT_EQ(column("VHEADER", "VHACISNO"), (Strings{"C1", "", "C1"}));
  // The source keeps its link; the copy has none.
  EXPECT_EQ(lines("JV", "000005")[1], (LedgerLine{L2, "R12", -200, 0, -50}));
  EXPECT_EQ(column("LINK", "LINKEDGLVN"), Strings{"000005"});
  EXPECT_EQ(ledger_faults(), Strings{});
}

TEST_F(RenumberingTest, AChangeCarriesEveryRecordThatNamesTheVoucherAndNoOther) {
  voucher_on("WD", "000003", ymd(2024, 5, 3), {"B1", "R12"}, {500, -500}, "PAID BY CHEQUE");
  voucher_on("JV", "000003", ymd(2024, 5, 3), {"R12", "S1"}, {-400, 400}, "SAME NUMBER, OTHER SERIES");
  voucher_on("JV", "000004", ymd(2024, 5, 4), {"S1", "R12"}, {-100, 100});
  // The payment settles the journal's bill; another journal settles the payment.
  link(line_key("WD ", "000003", L2), line_key("JV ", "000003", L1), 300);
  link(line_key("JV ", "000004", L2), line_key("WD ", "000003", L1), -100);
  put("PDCHDR", {{"PDCSR", Usual("Ip ")}, {"PDCSEQNO", Usual(1L)}, {"PDCPRESENT", Usual(true)},
                 {"PDCGLVTSR", Usual("WD ")}, {"PDCGLVHNO", Usual("000003")}, {"PDCGLISNO", Usual(L1)}});
  put("PDCDTL", {{"PD2SR", Usual("Rp ")}, {"PD2SEQNO", Usual(1L)}, {"PD2BILLSR", Usual("WD ")},
                 {"PD2GLVHNO", Usual("000003")}, {"PD2GLISNO", Usual(L2)}});
  put("CHQISSUE", {{"CHQSEQNO", Usual(1L)}, {"CHQNO", Usual("004411")}, {"CHQFORPDC", Usual(true)},
                   {"CHQVHSR", Usual("WD ")}, {"CHQVHNO", Usual("000003")}});
  put("CHQISSUE", {{"CHQSEQNO", Usual(2L)}, {"CHQNO", Usual("004412")}, {"CHQVHSR", Usual("JV ")},
                   {"CHQVHNO", Usual("000003")}});
  put("TDSDTL", {{"TDSSEQNO", Usual(1L)}, {"TDSVHVTSR", Usual("WD ")}, {"TDSVHNO", Usual("000003")}});
  const double r12 = balance("R12");

  ASSERT_TRUE(change_voucher_number("WD", "3", "000012", {}, no_lock()));
  EXPECT_EQ(keys("VHEADER", "VHVTSERIES", "VHNO"), (Strings{"WD:000012", "JV:000003", "JV:000004"}));
  EXPECT_EQ(lines("WD", "000003"), std::vector<LedgerLine>{});
  EXPECT_EQ(lines("WD", "000012"),
            (std::vector<LedgerLine>{{L1, "B1", 500, 0, 100}, {L2, "R12", -500, 300, 0}}));
  EXPECT_EQ(narration("WD ", "000012", "  "), "PAID BY CHEQUE");
  EXPECT_EQ(narration("JV ", "000003", "  "), "SAME NUMBER, OTHER SERIES");
  EXPECT_EQ(keys("LINK", "LINKGLSR", "LINKGLVN"), (Strings{"WD:000012", "JV:000004"}));
  EXPECT_EQ(keys("LINK", "LINKEDGLSR", "LINKEDGLVN"), (Strings{"JV:000003", "WD:000012"}));
  EXPECT_EQ(keys("PDCHDR", "PDCGLVTSR", "PDCGLVHNO"), Strings{"WD:000012"});
  EXPECT_EQ(keys("PDCDTL", "PD2BILLSR", "PD2GLVHNO"), Strings{"WD:000012"});
  EXPECT_EQ(keys("CHQISSUE", "CHQVHSR", "CHQVHNO"), (Strings{"WD:000012", "JV:000003"}));
  EXPECT_EQ(keys("TDSDTL", "TDSVHVTSR", "TDSVHNO"), Strings{"WD:000012"});
  EXPECT_DOUBLE_EQ(balance("R12"), r12);
  // Links, their copies and balances agree (the copies name the new number).
  EXPECT_EQ(ledger_faults(), Strings{});
}

TEST_F(RenumberingTest, ATableInUseElsewhereRefusesTheRunAndNothingIsWritten) {
  voucher_on("JV", "000005", ymd(2024, 5, 3), {"C1", "S1"}, {-100, 100});
  for (const char* busy : {"VHEADER.DBF", "GLPART.DBF", "TDSDTL.DBF"}) {
    SCOPED_TRACE(busy);
    dbf::Table other;
    ASSERT_TRUE(other.open(folder_.path(busy)));
    const Posted change = change_voucher_number("JV", "5", "6", {}, no_lock());
    EXPECT_NE(change.reason.find(std::string(busy) + " is in use"), std::string::npos) << change.reason;
    EXPECT_FALSE(resequence_voucher_numbers("JV", {}, no_lock()));
    other.close();
  }
  EXPECT_EQ(column("GRLEDGER", "GLVHNO"), (Strings{"000005", "000005"}));
  EXPECT_EQ(column("VHEADER", "VHNO"), Strings{"000005"});
}

// ---- resequencing

class Resequencing : public VoucherBooks {
 protected:
  // Series JV: 000001 of 5 April, 000002 of 3 April, 000003 of 4 April,
  // each with a narration, and links across them and to another series.
  void three_out_of_order() {
    voucher_on("JV", "000001", ymd(2024, 4, 5), {"R12", "S1"}, {-100, 100}, "FIFTH");
    voucher_on("JV", "000002", ymd(2024, 4, 3), {"S1", "R12"}, {-40, 40}, "THIRD");
    voucher_on("JV", "000003", ymd(2024, 4, 4), {"R13", "S1"}, {-70, 70}, "FOURTH");
    voucher_on("WD", "000002", ymd(2024, 4, 6), {"B1", "R13"}, {-30, 30});
    link(line_key("JV ", "000002", L2), line_key("JV ", "000001", L1), 40);
    link(line_key("WD ", "000002", L2), line_key("JV ", "000003", L1), 30);
  }
};

TEST_F(Resequencing, VouchersAreNumberedByDateInEveryRecordThatNamesThem) {
  three_out_of_order();
  const ResequencePlan plan = plan_resequence("JV", no_lock());
  ASSERT_EQ(plan.refusal, "");
  EXPECT_EQ(plan.numbers, (Renumbering{{"000001", "000003"}, {"000002", "000001"}, {"000003", "000002"}}));
  EXPECT_EQ(plan.changed, 3);

  ASSERT_TRUE(resequence_voucher_numbers("JV", {}, no_lock()));
  EXPECT_EQ(keys("VHEADER", "VHVTSERIES", "VHNO"), (Strings{"JV:000003", "JV:000001", "JV:000002", "WD:000002"}));
  EXPECT_EQ(lines("JV", "000001"), (std::vector<LedgerLine>{{L1, "S1", -40}, {L2, "R12", 40, 40, 0}}));
  EXPECT_EQ(lines("JV", "000003"), (std::vector<LedgerLine>{{L1, "R12", -100, 0, -40}, {L2, "S1", 100}}));
  EXPECT_EQ(narration("JV ", "000001", "  "), "THIRD");
  EXPECT_EQ(narration("JV ", "000002", "  "), "FOURTH");
  EXPECT_EQ(narration("JV ", "000003", "  "), "FIFTH");
  // Only the side of a link that belongs to the series moves.
  EXPECT_EQ(keys("LINK", "LINKGLSR", "LINKGLVN"), (Strings{"JV:000001", "WD:000002"}));
  EXPECT_EQ(keys("LINK", "LINKEDGLSR", "LINKEDGLVN"), (Strings{"JV:000003", "JV:000002"}));
  EXPECT_EQ(lines("WD", "000002").size(), 2u);
  EXPECT_EQ(ledger_faults(), Strings{});

  // The work table stays behind with a row per ledger line of the series.
  ASSERT_TRUE(std::filesystem::exists(folder_.path("VT.DBF")));
  EXPECT_TRUE(std::filesystem::exists(folder_.path("VT.CDX")));
  dbf::Table vt;
  ASSERT_TRUE(vt.open(folder_.path("VT.DBF")));
  EXPECT_EQ(vt.lastrec(), 6);
  vt.go_top();  // in date order (VT_DT)
  EXPECT_EQ(vt.field_get("GLVHNO").str(), "000002");
  EXPECT_EQ(vt.field_get("GLNEWVHNO").str(), "000001");
  EXPECT_EQ(vt.field_get("GLDATE").as_date(), ymd(2024, 4, 3));
}

TEST_F(Resequencing, SameDatesKeepTheirOrderAndGapsClose) {
  voucher_on("JV", "000007", ymd(2024, 4, 3), {"R12", "S1"}, {-1, 1});
  voucher_on("JV", "000004", ymd(2024, 4, 3), {"R12", "S1"}, {-2, 2});
  voucher_on("JV", "000009", ymd(2024, 4, 8), {"R12", "S1"}, {-3, 3});
  ASSERT_TRUE(resequence_voucher_numbers("JV", {}, no_lock()));
  EXPECT_EQ(column("VHEADER", "VHNO"), (Strings{"000002", "000001", "000003"}));
  EXPECT_EQ(lines("JV", "000001")[1].amount, 2);
  // Run again: nothing to change.
  EXPECT_EQ(plan_resequence("JV", no_lock()).changed, 0);
  ASSERT_TRUE(resequence_voucher_numbers("JV", {}, no_lock()));
  EXPECT_EQ(column("VHEADER", "VHNO"), (Strings{"000002", "000001", "000003"}));
}

TEST_F(Resequencing, RecordsNoLineCarriesOrTheLockDateRefuseTheRun) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    data::PeriodLock lock;
    std::string refusal;
  };
  const Case cases[] = {
      {"a line without a header",
       [this] {
         accounting::Voucher v = voucher("JV", "000008", {"R12", "S1"}, {-5, 5});
         ASSERT_TRUE(accounting::LEDGERPOST(v));
       },
       no_lock(), kNoHeaderText},
      {"a header without lines", [this] { header("JV", "000008", ymd(2024, 4, 1)); }, no_lock(),
       "Voucher No. 000008 of the Selected Series has no Entries in the Ledger."},
      {"a narration of no voucher",
       [this] {
         put("GLPART", {{"GPVTSERIES", Usual("JV ")}, {"GPVHNO", Usual("000008")}, {"GPISNO", Usual("  ")},
                          {"GPSEQNO", Usual("001")}, {"GPPART", Usual("LOST")}});
       },
       no_lock(), "A narration names Voucher No. 000008, which has no Entries in the Ledger."},
      {"a link to no voucher",
       [this] {
         put("LINK", {{"LINKGLSR", Usual("WD ")}, {"LINKGLVN", Usual("000002")}, {"LINKGLIS", Usual(L2)},
                        {"LINKEDGLSR", Usual("JV ")}, {"LINKEDGLVN", Usual("000008")}, {"LINKEDGLIS", Usual(L1)}});
       },
       no_lock(), "A bill link names Voucher No. 000008, which has no Entries in the Ledger."},
      {"a voucher on the lock date that would move", [] {}, locked_until(ymd(2024, 4, 4)),
       "Voucher No. 000002 dated " + ymd(2024, 4, 3).dtoc() +
           " lies on or before the Data Lock Date; its number can not be changed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A clean copy of the three vouchers for each case.
    {
      for (const char* t : {"VHEADER", "GRLEDGER", "GLPART", "LINK", "GLLINK"}) {
        data::OpenAs how;
        how.access = data::Access::Exclusive;
        data::OpenedTable<data::DBFSERVER> z(table(t), how);
        ASSERT_TRUE(z);
        z->ZAP();
      }
    }
    three_out_of_order();
    c.damage();
    const Strings before = column("GRLEDGER", "GLVHNO");
    EXPECT_EQ(plan_resequence("JV", c.lock).refusal, c.refusal);
    const Posted p = resequence_voucher_numbers("JV", {}, c.lock);
    EXPECT_EQ(p.reason, std::string(kResequenceRefused) + ": " + c.refusal);
    EXPECT_EQ(column("GRLEDGER", "GLVHNO"), before);
  }
  // A lock date before every voucher that moves holds nothing back.
  EXPECT_EQ(plan_resequence("JV", locked_until(ymd(2024, 4, 2))).refusal, "");
  EXPECT_NE(resequence_voucher_numbers("CB", {}, no_lock()).reason.find("CASH BOOK ENTRIES"), std::string::npos);
}

}  // namespace
}  // namespace quim::test
