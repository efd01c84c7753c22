// The date-wise posting of cash memos: one voucher per series and date,
// the vouchers of dates without memos removed, the pending marks, the line
// numbers of the customer lines, dates that would not balance left pending,
// the refusals of the run, and a second run that changes nothing.
#include "accounting/posting/postingrun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "accounting/ledger_support.h"
#include "accounting/posting/dayvoucher.h"
#include "data/accounting/registers.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/documents/invhdr.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/stock/stock.h"
#include "settings/constants.h"
#include "settings/vxconst.h"
#include "util/dates.h"

namespace {

using namespace quim;
using namespace quim::test;
using accounting::CMPOST;
using accounting::PostingRunRequest;
using accounting::PostingRunResult;
using rt::Date;
using rt::Usual;

class CashMemoPosting : public PostingBooks {
 protected:
  void SetUp() override {
    PostingBooks::SetUp();
    make({"CMHDR", "STOCK", "TAXTYPE", "CUSTOMER", "BATCH", "CASHDTL", "POSTDUE", "SPMAS"});
    settings_.set("CASH", Usual("C1"));
    settings::SYSCONSTCLASS& s = folder_.sys();
    s.WPOSTMETHOD = "D";
    s.DISC_AC = s.OTH_AC = s.FREIGHT_AC = s.OCT_AC = "";
    s.CDISC_AC = "";
    s.ROUND_AC = "RO";
    s.ROUNDIT = false;
    for (const char* code : {"SALES", "OUTVAT", "RO"})
      ASSERT_TRUE(accounting::ACNAMEPOST(nullptr, code, code, 13, "", 0, ""));
    folder_.rows<data::inventory::TAXTYPE>({{{"TXSEQNO", Usual("V5")},
                                             {"TXFLAG", Usual("S")},
                                             {"TXRSTRATE", Usual(5.0)},
                                             {"TXPOSTAC", Usual("SALES")},
                                             {"TXTAXAC", Usual("OUTVAT")}}});
    folder_.rows<data::inventory::CUSTOMER>({{{"CUCODE", Usual("R12")}, {"CUNAME", Usual("RETAILER")}},
                                             {{"CUCODE", Usual("NOAC")}, {"CUNAME", Usual("NO ACCOUNT")}}});
    util::working_dates().CURRENTDATE = ymd(2024, 5, 10);
    util::working_dates().LOCKDATE = Date();
  }
  void TearDown() override {
    util::working_dates().LOCKDATE = Date();
    PostingBooks::TearDown();
  }

  // A memo of `qty` at `rate` under 5% tax, paid `cash` (all of it when
  // negative); `net` given overrides the amount the items make.
  void memo(long no, Date d, const char* customer, double qty, double rate, double cash = -1,
            std::optional<double> net = std::nullopt) {
    const double bill = std::round(qty * rate * 1.05 * 100) / 100;
    const double stored = net.value_or(bill);
    folder_.rows<data::inventory::CMHDR>({{{"SISERIES", Usual("A")},
                                           {"SINO", Usual(no)},
                                           {"SIDATE", Usual(d)},
                                           {"SISTOCKIST", Usual(customer)},
                                           {"SINETAMT", Usual(stored)},
                                           {"SICASHAMT", Usual(cash < 0 ? stored : cash)},
                                           {"SIDUEDATE", Usual(d + 15)}}});
    folder_.rows<data::inventory::STOCK>({{{"STSR", Usual("C")},
                                           {"STSERIES", Usual("A")},
                                           {"STSEQNO", Usual(no)},
                                           {"STDATE", Usual(d)},
                                           {"STPDCODE", Usual("P1")},
                                           {"STBHNO", Usual("B1")},
                                           {"STRATE", Usual(rate)},
                                           {"STQTYIN", Usual(qty)},
                                           {"STQTYOUT", Usual(qty)},
                                           {"STTXSEQNO", Usual("V5")},
                                           {"STBOXSIZE", Usual(1L)}}});
  }

  PostingRunResult post(Date from, Date to, bool repost = false) {
    PostingRunRequest r;
    r.ranges = {{from, to}};
    r.series = {"A"};
    r.repost = repost;
    r.ask = ask;
    return CMPOST(r);
  }

  std::map<Date, std::string> marks() {
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("POSTDUE"), data::unopened()), {});
    std::map<Date, std::string> out;
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) out[t->FIELDGET(Usual("PPDATE")).as_date()] = text(*t, "PPSR");
    return out;
  }
  void mark(Date d) {
    data::OpenAs how;
    how.order = Usual("PP_SR");
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("POSTDUE"), data::unopened()), how);
    data::accounting::update_posting_status(*t, d, "P");
  }

  // Every ledger line and account balance, to see that a run changed nothing.
  using Snapshot = std::vector<std::tuple<std::string, std::string, double, Date>>;
  Snapshot snapshot() {
    Snapshot out;
    data::OpenedTable<data::accounting::GRLEDGER> g;
    for (g->GOTOP(); !g->EOF_(); g->SKIP(1))
      if (!g->DELETED())
        out.emplace_back(text(*g, "GLVTSERIES") + text(*g, "GLVHNO") + text(*g, "GLISNO"),
                         text(*g, "GLACISNO"), number(*g, "GLAMOUNT"),
                         g->FIELDGET(Usual("GLDATE")).as_date());
    data::OpenedTable<data::accounting::ACCOUNT> a;
    for (a->GOTOP(); !a->EOF_(); a->SKIP(1))
      out.emplace_back(text(*a, "ACISNO"), "", number(*a, "ACCURBAL"), Date());
    return out;
  }

  std::function<std::string(const std::string&, const std::vector<std::pair<std::string, std::string>>&,
                            const std::string&)>
      ask;
};

TEST_F(CashMemoPosting, MemosOnTwoDatesOfARangeMakeTwoVouchersAndEveryDateIsMarked) {
  memo(123, ymd(2024, 5, 3), "R12", 10, 100, 0);  // on credit
  memo(124, ymd(2024, 5, 3), "R12", 2, 50);       // paid in cash
  memo(130, ymd(2024, 5, 7), "R12", 4, 25);
  // A voucher left from an earlier posting on a day that has no memos now.
  ASSERT_TRUE(accounting::LEDGERPOST(voucher("1CA", "240505", {"C1", "SALES"}, {-10, 10})));
  mark(ymd(2024, 5, 4));

  const PostingRunResult r = post(ymd(2024, 5, 1), ymd(2024, 5, 10));
  ASSERT_TRUE(r) << r.stopped;
  EXPECT_EQ(r.refused, std::vector<std::string>{});
  EXPECT_EQ(r.vouchers, 2);
  EXPECT_EQ(r.cleared, 8);

  // Memo 123 as "   123": Chr(129 + 1) + Chr(129 + 23).
  EXPECT_EQ(lines("1CA", "240503"),
            (std::vector<LedgerLine>{
                {L1, "C1", -105}, {L2, "SALES", 1100}, {L3, "OUTVAT", 55}, {"\x82\x98", "R12", -1050}}));
  EXPECT_EQ(util::trim(line_field(line_key("1CA", "240503", "\x82\x98"), "GLREFVNO").str()), "CA000123");
  EXPECT_EQ(line_field(line_key("1CA", "240503", "\x82\x98"), "GLDUEDATE").as_date(), ymd(2024, 5, 18));
  EXPECT_EQ(narration("1CA", "240503", "  "), "Sales Invoice Dated " + util::DTWORDS(ymd(2024, 5, 3)));
  EXPECT_EQ(lines("1CA", "240507"),
            (std::vector<LedgerLine>{{L1, "C1", -105}, {L2, "SALES", 100}, {L3, "OUTVAT", 5}}));
  EXPECT_EQ(lines("1CA", "240505"), std::vector<LedgerLine>{});
  // The pending day is marked posted; days that were never pending get no mark.
  EXPECT_EQ(marks(), (std::map<Date, std::string>{{ymd(2024, 5, 4), "F"}}));
  EXPECT_EQ(accounting::stored_posting_date(), ymd(2024, 5, 7));
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});

  // Posting the same range again changes nothing.
  const Snapshot before = snapshot();
  ASSERT_TRUE(post(ymd(2024, 5, 1), ymd(2024, 5, 10)));
  EXPECT_EQ(snapshot(), before);
}

TEST_F(CashMemoPosting, CustomerLinesTakeTheirNumbersFromTheMemoAndNeverShareOne) {
  // Memos 1 and 101: their customer lines are Chr(129)+Chr(130) and Chr(130)+Chr(130).
  memo(1, ymd(2024, 5, 2), "R12", 1, 100, 0);
  memo(101, ymd(2024, 5, 2), "R12", 1, 200, 0);
  // 10005 and 20005 on a day opened by memo 5 would both be Chr(229)+Chr(134).
  memo(5, ymd(2024, 5, 3), "R12", 1, 100, 0);
  memo(10005, ymd(2024, 5, 3), "R12", 1, 200, 0);
  memo(20005, ymd(2024, 5, 3), "R12", 1, 300, 0);
  ASSERT_TRUE(post(ymd(2024, 5, 2), ymd(2024, 5, 3)));
  // Nothing was paid in cash: the cash line carries nothing and is not written.
  EXPECT_EQ(
      lines("1CA", "240502"),
      (std::vector<LedgerLine>{
          {L2, "SALES", 300}, {L3, "OUTVAT", 15}, {"\x81\x82", "R12", -105}, {"\x82\x82", "R12", -210}}));
  const std::vector<LedgerLine> day3 = lines("1CA", "240503");
  ASSERT_EQ(day3.size(), 5u);
  EXPECT_EQ(day3[2].line, "\x81\x86");
  EXPECT_EQ(day3[3].line, "\xe5\x86");
  EXPECT_EQ(day3[4].line, "\xe5\x87");  // the next free number
  EXPECT_EQ(day3[3].amount + day3[4].amount, -525);
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
}

TEST_F(CashMemoPosting, ADateThatWouldNotBalanceKeepsItsVoucherAndStaysPending) {
  // The 2nd: a stored net amount the items do not make; the 3rd: paid more
  // than the bill; the 4th: a customer without an account; the 6th is fine.
  memo(1, ymd(2024, 5, 2), "R12", 1, 100, 0, 110.0);
  memo(2, ymd(2024, 5, 3), "R12", 1, 100, 200);
  memo(3, ymd(2024, 5, 4), "NOAC", 1, 100, 0);
  memo(4, ymd(2024, 5, 6), "R12", 1, 100);
  ASSERT_TRUE(accounting::LEDGERPOST(voucher("1CA", "240502", {"C1", "SALES"}, {-7, 7})));
  const PostingRunResult r = post(ymd(2024, 5, 2), ymd(2024, 5, 6));
  ASSERT_TRUE(r) << r.stopped;
  ASSERT_EQ(r.refused.size(), 3u);
  EXPECT_EQ(r.refused[0].substr(0, 8), ymd(2024, 5, 2).dtoc()) << r.refused[0];
  EXPECT_NE(r.refused[0].find("is for 110.00 and its items come to 105.00"), std::string::npos)
      << r.refused[0];
  EXPECT_NE(r.refused[1].find("is paid 200.00 against a bill of 105.00"), std::string::npos) << r.refused[1];
  EXPECT_NE(r.refused[2].find("no account \"NOAC\""), std::string::npos) << r.refused[2];
  EXPECT_EQ(lines("1CA", "240502"), (std::vector<LedgerLine>{{L1, "C1", -7}, {L2, "SALES", 7}}));
  EXPECT_EQ(lines("1CA", "240503"), std::vector<LedgerLine>{});
  EXPECT_EQ(lines("1CA", "240506").size(), 3u);
  std::map<Date, std::string> m = marks();
  EXPECT_EQ(m[ymd(2024, 5, 2)], "P");
  EXPECT_EQ(m[ymd(2024, 5, 3)], "P");
  EXPECT_EQ(m[ymd(2024, 5, 4)], "P");
  EXPECT_EQ(m.count(ymd(2024, 5, 6)), 0u);  // posted days that were never pending get no mark
  EXPECT_EQ(accounting::pending_posting_dates(),
            (std::vector<Date>{ymd(2024, 5, 2), ymd(2024, 5, 3), ymd(2024, 5, 4)}));
  bool warned = false;
  for (const util::Box& b : folder_.boxes()) warned |= b.caption == "Diff.in Bill Amount";
  EXPECT_TRUE(warned);
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
  EXPECT_NE(accounting::posting_run_summary(r).find("stay pending"), std::string::npos);
}

TEST_F(CashMemoPosting, RepostingASingleDayRepairsTheMemoAsTheUserChooses) {
  memo(1, ymd(2024, 5, 2), "R12", 1, 100, -1, 110.0);  // paid in full at the wrong amount
  std::vector<std::string> offered;
  ask = [&](const std::string&, const std::vector<std::pair<std::string, std::string>>& choices,
            const std::string&) {
    for (const auto& c : choices) offered.push_back(c.second);
    return std::string("C");
  };
  ASSERT_TRUE(post(ymd(2024, 5, 2), ymd(2024, 5, 2), true));
  EXPECT_EQ(offered, (std::vector<std::string>{"N", "O", "C"}));
  auto m = folder_.open<data::inventory::CMHDR>("CM_DT");
  ASSERT_TRUE(m->SEEK(Usual(ymd(2024, 5, 2).dtos())));
  EXPECT_EQ(number(*m, "CMNETAMT"), 105);
  EXPECT_EQ(number(*m, "CMCASHAMT"), 105);
  m->CLOSE();
  EXPECT_EQ(lines("1CA", "240502"),
            (std::vector<LedgerLine>{{L1, "C1", -105}, {L2, "SALES", 100}, {L3, "OUTVAT", 5}}));

  // A box left without OK changes nothing, and is not asked again for the date.
  memo(3, ymd(2024, 5, 5), "R12", 1, 100, 0, 100.0);
  memo(4, ymd(2024, 5, 5), "R12", 1, 100, 0, 100.0);
  int asked = 0;
  ask = [&](const std::string&, const std::vector<std::pair<std::string, std::string>>&, const std::string&) {
    ++asked;
    return std::string();
  };
  const PostingRunResult left = post(ymd(2024, 5, 5), ymd(2024, 5, 5), true);
  ASSERT_TRUE(left) << left.stopped;
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(left.refused.size(), 1u);
  EXPECT_EQ(lines("1CA", "240505"), std::vector<LedgerLine>{});

  // Over several days the only choice is the other adjustment.
  memo(2, ymd(2024, 5, 3), "R12", 1, 100, 0, 100.0);
  offered.clear();
  ask = [&](const std::string&, const std::vector<std::pair<std::string, std::string>>& choices,
            const std::string&) {
    for (const auto& c : choices) offered.push_back(c.second);
    return std::string("O");
  };
  ASSERT_TRUE(post(ymd(2024, 5, 2), ymd(2024, 5, 4), true));
  EXPECT_EQ(offered, std::vector<std::string>{"O"});
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
}

TEST_F(CashMemoPosting, TheRunIsRefusedOnTheLockDateAndWhileAnotherRunHoldsTheCompany) {
  memo(1, ymd(2024, 5, 3), "R12", 1, 100);
  util::working_dates().LOCKDATE = ymd(2024, 5, 3);
  PostingRunResult r = post(ymd(2024, 5, 3), ymd(2024, 5, 4));
  EXPECT_FALSE(r);
  EXPECT_EQ(r.stopped, "Invalid Date.  Date <= Data Lock Date.");
  EXPECT_EQ(lines("1CA", "240503"), std::vector<LedgerLine>{});
  util::working_dates().LOCKDATE = ymd(2024, 5, 2);

  // A second run started while the first works is refused.
  PostingRunResult inner;
  PostingRunRequest outer;
  outer.ranges = {{ymd(2024, 5, 3), ymd(2024, 5, 3)}};
  outer.series = {"A"};
  outer.progress = [&](const std::string&) {
    if (!inner.stopped.empty()) return;
    inner = post(ymd(2024, 5, 3), ymd(2024, 5, 3));
  };
  ASSERT_TRUE(CMPOST(outer));
  EXPECT_FALSE(inner);
  EXPECT_EQ(inner.stopped, "The invoice posting of this company is running already.");
  EXPECT_EQ(lines("1CA", "240503").size(), 3u);
}

TEST_F(CashMemoPosting, ADateWhoseMemosAreAllAtTheCounterIsADateWithoutMemos) {
  folder_.sys().CASHCOUNTER = true;
  memo(7, ymd(2024, 5, 3), "R12", 1, 100);
  memo(8, ymd(2024, 5, 4), "R12", 1, 100);
  {
    data::OpenedTable<data::DBFSERVER> c(data::create_table(rt::Symbol("CASHDTL"), data::unopened()), {});
    add(*c, {{"INVNO", Usual("000C000007")}});
  }
  ASSERT_TRUE(accounting::LEDGERPOST(voucher("1CA", "240503", {"C1", "SALES"}, {-105, 105})));
  mark(ymd(2024, 5, 3));
  ASSERT_TRUE(post(ymd(2024, 5, 3), ymd(2024, 5, 4)));
  EXPECT_EQ(lines("1CA", "240503"), std::vector<LedgerLine>{});
  EXPECT_EQ(marks()[ymd(2024, 5, 3)], "F");
  EXPECT_EQ(lines("1CA", "240504").size(), 3u);
}

TEST_F(CashMemoPosting, TheKeptPostingDateNeverMovesBack) {
  memo(1, ymd(2024, 5, 3), "R12", 1, 100);
  memo(2, ymd(2024, 5, 8), "R12", 1, 100);
  ASSERT_TRUE(post(ymd(2024, 5, 8), ymd(2024, 5, 8)));
  EXPECT_EQ(accounting::stored_posting_date(), ymd(2024, 5, 8));
  ASSERT_TRUE(post(ymd(2024, 5, 3), ymd(2024, 5, 3)));
  EXPECT_EQ(accounting::stored_posting_date(), ymd(2024, 5, 8));
}

}  // namespace

namespace {

TEST_F(CashMemoPosting, TheHistoryChecksHoldForTheEnteredRangeOutsideRepostOnly) {
  auto vx = rt::make_ref<settings::VXCONSTCLASS>();
  vx->HISTORY = true;
  settings::set_vxconst(vx);
  folder_.sys().HISTORYDT = ymd(2024, 5, 3);
  const struct {
    Date from, to;
    bool repost, entered;
    std::string why;
  } cases[] = {
      {ymd(2024, 5, 3), ymd(2024, 5, 4), false, true, "Data Is Locked Till " + ymd(2024, 5, 3).dtoc()},
      {ymd(2024, 5, 3), ymd(2024, 5, 4), true, true, ""},
      {ymd(2024, 5, 3), ymd(2024, 5, 3), false, false, ""},  // a pending date offered beside the range
      {ymd(2024, 5, 6), ymd(2024, 5, 5), false, true, "Last Date Should Be Greater Than First Date"},
      {ymd(2024, 5, 6), ymd(2024, 5, 5), true, true, ""},
      {ymd(2024, 5, 4), ymd(2024, 5, 5), false, true, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(accounting::range_refusal(c.from, c.to, c.repost, c.entered), c.why)
        << c.from.dtoc() << "-" << c.to.dtoc() << " repost " << c.repost;
  settings::set_vxconst({});
}

}  // namespace

namespace {

TEST_F(CashMemoPosting, ARowHeldAtAnotherStationLeavesTheDatePendingUntilARunCanHaveIt) {
  memo(1, ymd(2024, 5, 3), "R12", 1, 100);
  memo(2, ymd(2024, 5, 4), "R12", 1, 100);
  auto a = open<data::accounting::ACCOUNT>("AC_SR");
  ASSERT_TRUE(a->SEEK(Usual("SALES  ")));
  const std::int64_t sales = a->RECNO();
  a->CLOSE();
  mark(ymd(2024, 5, 3));
  mark(ymd(2024, 5, 4));
  {
    OtherStation other(folder_.path("ACCOUNT.DBF"), sales);
    ASSERT_TRUE(other.holding());
    const PostingRunResult r = post(ymd(2024, 5, 3), ymd(2024, 5, 4));
    ASSERT_TRUE(r) << r.stopped;
    ASSERT_EQ(r.refused.size(), 2u);
    EXPECT_NE(r.refused[0].find("in use at another station"), std::string::npos) << r.refused[0];
    EXPECT_EQ(marks(), (std::map<Date, std::string>{{ymd(2024, 5, 3), "P"}, {ymd(2024, 5, 4), "P"}}));
    EXPECT_EQ(ledger_faults(false), std::vector<std::string>{});  // lines and balances agree
  }
  ASSERT_TRUE(post(ymd(2024, 5, 3), ymd(2024, 5, 4)));
  EXPECT_EQ(marks(), (std::map<Date, std::string>{{ymd(2024, 5, 3), "F"}, {ymd(2024, 5, 4), "F"}}));
  EXPECT_EQ(lines("1CA", "240503"),
            (std::vector<LedgerLine>{{L1, "C1", -105}, {L2, "SALES", 100}, {L3, "OUTVAT", 5}}));
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
}

}  // namespace

namespace {

TEST_F(CashMemoPosting, ACreditNoteAgainstAMemoIsFoldedIntoTheDaysReturnLine) {
  make({"CRDRDTL", "CRDRHDR"});
  ASSERT_TRUE(accounting::ACNAMEPOST(nullptr, "SALRET", "SALES RETURNS", 13, "", 0, ""));
  {
    auto t = folder_.open<data::inventory::TAXTYPE>("TX_NO");
    ASSERT_TRUE(t->SEEK(Usual("V5     ")));
    ASSERT_TRUE(t->RECLOCK());
    t->FIELDPUT(Usual("TXRPOSTAC"), Usual("SALRET"));
    ASSERT_TRUE(t->COMMITANDUNLOCK());
    t->CLOSE();
  }
  memo(1, ymd(2024, 5, 2), "R12", 10, 100, 0);
  folder_.rows<data::inventory::CRDRDTL>({{{"CDSSR", Usual("A")},
                                           {"CDSERIES", Usual("c")},
                                           {"CDSEQNO", Usual(1L)},
                                           {"CDDATE", Usual(ymd(2024, 5, 2))},
                                           {"CDTYPE", Usual("R")},
                                           {"CDPDCODE", Usual("P1")},
                                           {"CDBHNO", Usual("B1")},
                                           {"CDQTY", Usual(2.0)},
                                           {"CDBOXSIZE", Usual(1L)},
                                           {"CDAMOUNT", Usual(200.0)},
                                           {"CDPRICE", Usual(100.0)},
                                           {"CDTXSEQNO", Usual("V5")},
                                           {"CDSICMSR", Usual("C")},
                                           {"CDSICMSERI", Usual("A")},
                                           {"CDSICMNO", Usual(1L)}}});
  // The memo's stored amount is the items' alone: the note makes a difference.
  const PostingRunResult first = post(ymd(2024, 5, 2), ymd(2024, 5, 2));
  ASSERT_TRUE(first) << first.stopped;
  ASSERT_EQ(first.refused.size(), 1u);
  // Reposting revises the memo's net amount to what the items less the note make.
  ask = [](const std::string&, const std::vector<std::pair<std::string, std::string>>&, const std::string&) {
    return std::string("N");
  };
  const PostingRunResult repost = post(ymd(2024, 5, 2), ymd(2024, 5, 2), true);
  ASSERT_TRUE(repost) << repost.stopped;
  EXPECT_EQ(repost.refused, std::vector<std::string>{});
  const std::vector<LedgerLine> day = lines("1CA", "240502");
  bool returned = false;
  double customer = 0;
  for (const LedgerLine& l : day) {
    if (l.account == "SALRET") returned = l.amount < 0;
    if (l.account == "R12") customer = l.amount;
  }
  EXPECT_TRUE(returned) << ::testing::PrintToString(day);
  EXPECT_GT(customer, -1050);  // less than the memo's items: the note is taken off
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
}

}  // namespace

namespace {

TEST_F(CashMemoPosting, ACompanyWithoutItsCashAccountIsToldWhichAccountIsMissing) {
  settings_.set("CASH", Usual("NOCASH"));
  memo(1, ymd(2024, 5, 2), "R12", 1, 100);     // paid in cash
  memo(2, ymd(2024, 5, 3), "R12", 1, 100, 0);  // on credit: no cash to post
  const PostingRunResult r = post(ymd(2024, 5, 2), ymd(2024, 5, 3));
  ASSERT_TRUE(r) << r.stopped;
  ASSERT_EQ(r.refused.size(), 1u);
  EXPECT_NE(r.refused[0].find("no account \"NOCASH\" for 105.00"), std::string::npos) << r.refused[0];
  EXPECT_EQ(lines("1CA", "240502"), std::vector<LedgerLine>{});
  EXPECT_EQ(lines("1CA", "240503").size(), 3u);
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
}

}  // namespace
