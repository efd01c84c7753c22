// Posting vouchers: line numbers, rewrites in place, adjustment lines, the
// balances that follow every line, and what a held row or a missing
// account stops. Every test ends on the ledger's invariants.
#include <gtest/gtest.h>

#include "accounting/ledger_support.h"
#include "platform/runtime/functions.h"

namespace {

using namespace quim;
using namespace quim::test;
using accounting::GETCURBAL;
using accounting::LEDGERDEL;
using accounting::LEDGERPOST;
using accounting::LEDGERPOSTSIR;
using rt::Usual;

class LedgerPost : public PostingBooks {
 protected:
  void TearDown() override {
    EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
    PostingBooks::TearDown();
  }
};

TEST_F(LedgerPost, ANewVoucherIsNumberedFromTheMainLineAndMovesItsAccounts) {
  accounting::Voucher v = voucher("JV", "123", {"R12", "S1", "B1"}, {-100, 60, 40});
  v.narration = "Sale of scrap";
  v.due = ymd(2024, 6, 1);
  ASSERT_TRUE(LEDGERPOST(v));
  EXPECT_EQ(lines("JV", "000123"),
            (std::vector<LedgerLine>{{L1, "R12", -100}, {L2, "S1", 60}, {L3, "B1", 40}}));
  EXPECT_EQ(line_field(line_key("JV", "000123", L1), "GLDUEDATE").as_date(), ymd(2024, 6, 1));
  EXPECT_TRUE(line_field(line_key("JV", "000123", L2), "GLDUEDATE").as_date().empty());
  EXPECT_EQ(narration("JV", "000123", "  "), "Sale of scrap");
  EXPECT_DOUBLE_EQ(balance("R12"), -100);
  EXPECT_DOUBLE_EQ(balance("B1"), -1960);

  // The same key again rewrites the same lines.
  v.amounts = {-250, 200, 50};
  ASSERT_TRUE(LEDGERPOST(v));
  EXPECT_EQ(lines("JV", "000123"),
            (std::vector<LedgerLine>{{L1, "R12", -250}, {L2, "S1", 200}, {L3, "B1", 50}}));
  EXPECT_DOUBLE_EQ(balance("R12"), -250);
  EXPECT_DOUBLE_EQ(balance("B1"), -1950);
}

TEST_F(LedgerPost, TinyAmountsAreNotPostedAndLineNarrationsAreKeptOnlyWhenTheyDiffer) {
  accounting::Voucher v = voucher("JV", "7", {"R12", "S1", "B1", "C1"}, {100, 0.004, -60, -40});
  v.narration = "cash paid";
  v.line_narrations = std::vector<std::string>{"Cash Paid ", "", "To bank", " CASH PAID"};
  ASSERT_TRUE(LEDGERPOST(v));
  EXPECT_EQ(lines("JV", "000007"),
            (std::vector<LedgerLine>{{L1, "R12", 100}, {L2, "B1", -60}, {L3, "C1", -40}}));
  EXPECT_EQ(narration("JV", "000007", L1), "");
  EXPECT_EQ(narration("JV", "000007", L2), "To bank");
  EXPECT_EQ(narration("JV", "000007", L3), "");

  // The caller's tables: every line without its own narration repeats the voucher's.
  auto a = open<data::accounting::ACCOUNT>("AC_SR");
  auto g = open<data::accounting::GRLEDGER>("GL_SR");
  accounting::Voucher w = voucher("JV", "8", {"R12", "S1"}, {10, -10});
  w.narration = "Rent";
  w.line_narrations = std::vector<std::string>{"", "April"};
  ASSERT_TRUE(LEDGERPOSTSIR(w, *a, *g));
  // Tables in other orders are refused, not read wrongly.
  a->SETORDER(Usual("AC_NM"));
  EXPECT_FALSE(LEDGERPOSTSIR(w, *a, *g));
  a->CLOSE();
  g->CLOSE();
  EXPECT_EQ(narration("JV", "000008", L1), "Rent");
  EXPECT_EQ(narration("JV", "000008", L2), "April");
}

TEST_F(LedgerPost, ARepostKeepsLinkTotalsOfRewrittenLinesAndTakesTheLinksOfDroppedOnes) {
  ASSERT_TRUE(LEDGERPOST(voucher("SS", "10", {"R12", "S1"}, {-1000, 1000})));
  ASSERT_TRUE(LEDGERPOST(voucher("SS", "11", {"R13", "S1"}, {-500, 500})));
  // A receipt of four lines; its first line settles bill 10, its third bill 11.
  ASSERT_TRUE(LEDGERPOST(voucher("CR", "20", {"R12", "B1", "R13", "B1"}, {600, -600, 300, -300})));
  link(line_key("CR", "000020", L1), line_key("SS", "000010", L1), -600);
  link(line_key("CR", "000020", L3), line_key("SS", "000011", L1), -300);

  // Two lines now: the first two are rewritten in place, the others go with their links.
  ASSERT_TRUE(LEDGERPOST(voucher("CR", "20", {"R12", "B1"}, {700, -700})));
  EXPECT_EQ(lines("CR", "000020"), (std::vector<LedgerLine>{{L1, "R12", 700, -600, 0}, {L2, "B1", -700}}));
  EXPECT_EQ(lines("SS", "000011"), (std::vector<LedgerLine>{{L1, "R13", -500, 0, 0}, {L2, "S1", 500}}));
  EXPECT_DOUBLE_EQ(balance("R13"), -500);
  EXPECT_DOUBLE_EQ(balance("B1"), -2700);

  // Three lines: the third is appended after the second's number.
  ASSERT_TRUE(LEDGERPOST(voucher("CR", "20", {"R12", "B1", "C1"}, {700, -600, -100})));
  EXPECT_EQ(lines("CR", "000020"),
            (std::vector<LedgerLine>{{L1, "R12", 700, -600, 0}, {L2, "B1", -600}, {L3, "C1", -100}}));
}

TEST_F(LedgerPost, AdjustmentLinesSurviveARepostAndTheMainLineAbsorbsThem) {
  ASSERT_TRUE(LEDGERPOST(voucher("BP", "5", {"R12", "B1"}, {1000, -1000})));
  adjust(line_key("BP", "000005", L1), "ADJ", 50, A1);
  EXPECT_EQ(lines("BP", "000005"),
            (std::vector<LedgerLine>{{L1, "R12", 950}, {L2, "B1", -1000}, {A1, "ADJ", 50}}));

  accounting::Voucher v = voucher("BP", "5", {"R12", "B1"}, {1000, -1000});
  v.date = ymd(2024, 5, 9);
  ASSERT_TRUE(LEDGERPOST(v));
  EXPECT_EQ(lines("BP", "000005"),
            (std::vector<LedgerLine>{{L1, "R12", 950}, {L2, "B1", -1000}, {A1, "ADJ", 50}}));
  EXPECT_EQ(line_field(line_key("BP", "000005", A1), "GLDATE").as_date(), ymd(2024, 5, 9));
  EXPECT_DOUBLE_EQ(balance("R12"), 950);
  EXPECT_DOUBLE_EQ(balance("ADJ"), 50);
}

TEST_F(LedgerPost, GivenLineNumbersMergeWithTheLinesThere) {
  struct Case {
    const char* number;
    std::vector<std::string> before_lines, before_accounts;
    std::vector<double> before_amounts;
    std::vector<std::string> given;
    std::vector<LedgerLine> after;
  };
  const Case cases[] = {
      // The middle line goes, its amount taken off once.
      {"1", {L1, L2, L3}, {"R12", "R12", "S1"}, {-10, -20, 30}, {L1, L3}, {{L1, "C1", -70}, {L3, "S1", 70}}},
      // A line is put before the one there, whose old amount is taken off
      // once, when it is rewritten; the line past the given ones goes.
      {"2", {L2, L4}, {"S1", "R12"}, {5, -5}, {L1, L2}, {{L1, "C1", -70}, {L2, "S1", 70}}},
  };
  for (const Case& c : cases) {
    accounting::Voucher v = voucher("DP", c.number, c.before_accounts, c.before_amounts);
    v.line_numbers = c.before_lines;
    ASSERT_TRUE(LEDGERPOST(v)) << c.number;
    accounting::Voucher w = voucher("DP", c.number, {"C1", "S1"}, {-70, 70});
    w.line_numbers = c.given;
    ASSERT_TRUE(LEDGERPOST(w)) << c.number;
    EXPECT_EQ(lines("DP", std::string("00000") + c.number), c.after) << c.number;
  }
  EXPECT_DOUBLE_EQ(balance("R12"), 0);
  EXPECT_DOUBLE_EQ(balance("S1"), 140);
}

TEST_F(LedgerPost, NewLinesNeverTakeANumberTheVoucherHas) {
  accounting::Voucher v = voucher("JV", "9", {"R12"}, {-10});
  v.line_numbers = std::vector<std::string>{L3};
  ASSERT_TRUE(LEDGERPOST(v));
  // Without numbers the first input rewrites L3 and counts on from the
  // main line: L2, then L3 again, which the voucher has; L4 instead.
  ASSERT_TRUE(LEDGERPOST(voucher("JV", "9", {"R12", "S1", "B1"}, {-10, 5, 5})));
  EXPECT_EQ(lines("JV", "000009"),
            (std::vector<LedgerLine>{{L2, "S1", 5}, {L3, "R12", -10}, {L4, "B1", 5}}));
}

TEST_F(LedgerPost, AnAccountNotInTheTableIsRefusedAndNothingIsWrittenForIt) {
  accounting::Posted p = LEDGERPOST(voucher("JV", "3", {"R12", "NOPE", "S1"}, {-10, 4, 6}));
  EXPECT_FALSE(p);
  EXPECT_NE(p.reason.find("\"NOPE\""), std::string::npos) << p.reason;
  // The posting stopped and took back what it had written.
  EXPECT_EQ(lines("JV", "000003"), std::vector<LedgerLine>{});
  EXPECT_DOUBLE_EQ(balance("R12"), 0);
  ASSERT_TRUE(LEDGERPOST(voucher("JV", "3", {"R12", "S1"}, {-10, 10})));
}

TEST_F(LedgerPost, ARowHeldAtAnotherStationStopsThePostingWithItsReason) {
  ASSERT_TRUE(LEDGERPOST(voucher("JV", "4", {"R12", "S1"}, {-10, 10})));
  auto a = open<data::accounting::ACCOUNT>("AC_SR");
  ASSERT_TRUE(a->SEEK(Usual("S1     ")));
  const std::int64_t s1 = a->RECNO();
  a->CLOSE();
  {
    OtherStation other(folder_.path("ACCOUNT.DBF"), s1);
    ASSERT_TRUE(other.holding());
    accounting::Posted p = LEDGERPOST(voucher("JV", "4", {"R12", "S1"}, {-30, 30}));
    EXPECT_FALSE(p);
    EXPECT_NE(p.reason.find("in use at another station"), std::string::npos) << p.reason;
    // The voucher and its balances are wholly as they were.
    EXPECT_EQ(lines("JV", "000004"), (std::vector<LedgerLine>{{L1, "R12", -10}, {L2, "S1", 10}}));
    EXPECT_DOUBLE_EQ(balance("R12"), -10);
    EXPECT_EQ(ledger_faults(false), std::vector<std::string>{});
  }
  ASSERT_TRUE(LEDGERPOST(voucher("JV", "4", {"R12", "S1"}, {-30, 30})));
  EXPECT_DOUBLE_EQ(balance("S1"), 30);
}

TEST_F(LedgerPost, DeletingAVoucherTakesItsLinksAdjustmentsAndAmountsAway) {
  ASSERT_TRUE(LEDGERPOST(voucher("SS", "10", {"R12", "S1"}, {-1000, 1000})));
  ASSERT_TRUE(LEDGERPOST(voucher("SS", "11", {"R12", "S1"}, {-400, 400})));
  accounting::Voucher r = voucher("CR", "21", {"R12", "B1"}, {1200, -1200});
  r.narration = "Cheque 1234";
  ASSERT_TRUE(LEDGERPOST(r));
  adjust(line_key("CR", "000021", L1), "ADJ", 100, A1);
  link(line_key("CR", "000021", L1), line_key("SS", "000010", L1), -1000);
  link(line_key("CR", "000021", L1), line_key("SS", "000011", L1), -100);

  ASSERT_TRUE(LEDGERDEL("CR", "21"));
  EXPECT_EQ(lines("CR", "000021"), std::vector<LedgerLine>{});
  EXPECT_EQ(narration("CR", "000021", "  "), "");
  EXPECT_EQ(lines("SS", "000010")[0], (LedgerLine{L1, "R12", -1000, 0, 0}));
  EXPECT_EQ(lines("SS", "000011")[0], (LedgerLine{L1, "R12", -400, 0, 0}));
  EXPECT_DOUBLE_EQ(balance("ADJ"), 0);
  EXPECT_DOUBLE_EQ(balance("B1"), -2000);
  EXPECT_DOUBLE_EQ(balance("R12"), -1400);
  EXPECT_EQ(accounting::GETLINKSTR("CR", "21", L1), "");
}

TEST_F(LedgerPost, AccountNamesAndBalancesByCode) {
  ASSERT_TRUE(accounting::ACNAMEPOST(nullptr, "R14", "NEW PARTY", 9, "KOTA", 30, ""));
  auto a = open<data::accounting::ACCOUNT>("AC_NM");
  struct Case {
    const char* name;
    int schedule;
    const char* print;
    const char* expect_name;
    const char* expect_print;
    long expect_schedule;
  };
  for (const Case& c : {Case{"NEW PARTY", 0, "", "NEW PARTY", "NEW PARTY", 9},   // same name: print name kept
                        Case{"RENAMED", 0, "", "RENAMED", "RENAMED", 9},         // new name: print name follows
                        Case{"RENAMED", 12, "M/S RENAMED", "RENAMED", "M/S RENAMED", 12}}) {
    ASSERT_TRUE(accounting::ACNAMEPOST(a.get(), "R14", c.name, c.schedule, "", 0, c.print));
    EXPECT_EQ(a->INDEXORD(), 1);  // the table's order is given back
    a->SETORDER(Usual("AC_SR"));
    ASSERT_TRUE(a->SEEK(Usual("R14    ")));
    EXPECT_EQ(util::trim(text(*a, "ACNAME")), c.expect_name);
    EXPECT_EQ(util::trim(text(*a, "ACPNAME")), c.expect_print);
    EXPECT_EQ(a->FIELDGET(Usual("ACSCISNO")).as_long(), c.expect_schedule);
    EXPECT_EQ(util::trim(text(*a, "ACSTATION")), "KOTA");
    a->SETORDER(Usual("AC_NM"));
  }
  a->SETORDER(Usual("AC_SR"));
  EXPECT_DOUBLE_EQ(GETCURBAL("B1", a.get()), -2000);
  EXPECT_DOUBLE_EQ(GETCURBAL("NOPE"), 0);
  a->CLOSE();

  // By name, as stored text calls them.
  accounting::register_posting_functions();
  const rt::FunctionInfo* post = rt::find_function(rt::Symbol("LEDGERPOST"));
  ASSERT_NE(post, nullptr);
  std::vector<Usual> args{Usual("JV"), Usual(55L), Usual(ymd(2024, 5, 3)), Usual(rt::Array{Usual("C1"), Usual("S1")}),
                          Usual(rt::Array{Usual(-5.0), Usual(5.0)})};
  EXPECT_TRUE(post->fn(args).as_logic());
  EXPECT_EQ(lines("JV", "000055").size(), 2u);
  std::vector<Usual> refused{Usual("JV"), Usual(56L), Usual(ymd(2024, 5, 3)), Usual(rt::Array{Usual("XX")}),
                             Usual(rt::Array{Usual(5.0)})};
  EXPECT_FALSE(post->fn(refused).as_logic());
  EXPECT_NE(folder_.log().back().find("\"XX\""), std::string::npos);
}

}  // namespace
