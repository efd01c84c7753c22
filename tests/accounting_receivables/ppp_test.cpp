// The party payment performance: the interest caption, the choice of bills,
// the figures of a payment and of an overdue balance, the rows of a bill,
// and the printed report on a small ledger.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "accounting/receivables/ppp.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "data/accounting/vntype.h"
#include "data/dbfcreate.h"
#include "data/inventory/masters/usertables.h"
#include "platform/gui/host.h"
#include "util/messages.h"
#include "util/savedparams.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"
#include "support/global_standin.h"

namespace {

using namespace quim;
using namespace quim::accounting::receivables;
using rt::Date;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

PppOptions annual(double rate) {
  PppOptions o;
  o.basis = "A";
  o.rate = rate;
  return o;
}
PppOptions monthly(double rate) {
  PppOptions o;
  o.basis = "M";
  o.rate = rate;
  return o;
}

// ---- the rules -----------------------------------------------------------------------------

TEST(PppCaption, FitsTheRateIntoTwelveCharacters) {
  EXPECT_EQ(ppp_interest_caption(2), " Int@2.0000%");
  EXPECT_EQ(ppp_interest_caption(18), "Int@18.0000%");
  EXPECT_EQ(ppp_interest_caption(0), "    Int.@  %");
  EXPECT_EQ(ppp_interest_caption(1.5), " Int@1.5000%");
}

TEST(PppBills, TheOptionsChooseWhichBillsAreTaken) {
  struct Case {
    const char* what;
    bool due, late, on_time;
    PppBills selector;
    // taken: unpaid (due 500), settled through links, settled without links
    bool unpaid, linked, settled;
  };
  const Case cases[] = {
      {"late payments alone (the default)", false, true, false, PppBills::SettledThroughLinks, false, true, false},
      {"nothing ticked", false, false, false, PppBills::SettledThroughLinks, false, true, false},
      {"timely with late", false, true, true, PppBills::Settled, false, true, true},
      {"due alone", true, false, false, PppBills::Unpaid, true, false, false},
      {"due with late", true, true, false, PppBills::Every, true, true, true},
      {"due with timely", true, false, true, PppBills::Every, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PppOptions o;
    o.due = c.due;
    o.late = c.late;
    o.on_time = c.on_time;
    const PppBills s = ppp_bill_selector(o);
    EXPECT_EQ(s, c.selector);
    EXPECT_EQ(ppp_bill_taken(s, -500, 0), c.unpaid);
    EXPECT_EQ(ppp_bill_taken(s, 0, 1000), c.linked);
    EXPECT_EQ(ppp_bill_taken(s, 0.004, 0.005), c.settled) << "a link total below a paisa is no link";
  }
}

TEST(PppFigures, PaymentsAndOverdueBalancesOnEitherBasis) {
  struct Case {
    const char* what;
    bool overdue;
    double amount;
    Date at, due;
    PppOptions o;
    long days;
    double product, interest;
  };
  const Case cases[] = {
      {"annual 24%, paid 31 days late", false, -10000, d(2024, 2, 15), d(2024, 1, 15), annual(24), 31, -310000,
       -203.835616},
      {"monthly 2%, paid a month late", false, -10000, d(2024, 2, 15), d(2024, 1, 15), monthly(2), 31, -10000, -200},
      {"annual, paid 5 days early", false, -10000, d(2024, 1, 10), d(2024, 1, 15), annual(24), -5, 50000, 32.876712},
      {"paid on the due date", false, -10000, d(2024, 1, 15), d(2024, 1, 15), annual(24), 0, 0, 0},
      {"annual 24%, 5000 overdue 21 days", true, -5000, d(2024, 2, 21), d(2024, 1, 31), annual(24), 21, -105000,
       -69.041096},
      {"monthly 2%, 5000 overdue 21 days", true, -5000, d(2024, 2, 21), d(2024, 1, 31), monthly(2), 21, -3500, -70},
      {"a supplier's bill is a credit", true, 5000, d(2024, 2, 21), d(2024, 1, 31), annual(24), 21, 105000, 69.041096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PppFigures f = c.overdue ? ppp_overdue_figures(c.amount, c.at, c.due, c.o)
                                   : ppp_payment_figures(c.amount, c.at, c.due, c.o);
    EXPECT_EQ(f.days, c.days);
    EXPECT_NEAR(f.product, c.product, 1e-6);
    EXPECT_NEAR(f.interest, c.interest, 1e-6);
  }
  EXPECT_EQ(ppp_due_date({}, d(2024, 1, 10), 30), d(2024, 2, 9)) << "the series' credit days";
  EXPECT_EQ(ppp_due_date(d(2024, 1, 20), d(2024, 1, 10), 30), d(2024, 1, 20)) << "the bill's own due date";
  EXPECT_EQ(ppp_due_date({}, d(2024, 1, 10), 0), d(2024, 1, 10)) << "no credit days: due on its date";
}

TEST(PppRows, EachBillGetsItsPaymentRowsAndItsUnpaidPart) {
  const Date due = d(2024, 1, 31), upto = d(2024, 2, 21);
  auto bill = [&](double net, std::vector<PppPayment> pays) {
    PppBill b;
    b.number = "SS -000001";
    b.date = d(2024, 1, 20);
    b.due = due;
    b.net = net;
    for (const PppPayment& p : pays) b.paid -= p.amount;
    b.payments = std::move(pays);
    return b;
  };
  const PppPayment late{"RC -000011", d(2024, 2, 10), -3000}, early{"RC -000012", d(2024, 1, 25), -2000},
      on_due{"RC -000013", due, -1000};
  auto opts = [](bool due, bool interest, bool late_, bool on_time) {
    PppOptions o = annual(24);
    o.due = due;
    o.interest_due = interest;
    o.late = late_;
    o.on_time = on_time;
    return o;
  };
  struct Case {
    const char* what;
    PppBill b;
    PppOptions o;
    // per row: P payment, O overdue with interest, T "Over Due", B bill columns only
    std::string kinds;
  };
  const Case cases[] = {
      {"late only: the late payment, not the early one nor the one on the due date",
       bill(-6000, {late, early, on_due}), opts(false, false, true, false), "P"},
      {"timely too: every payment", bill(-6000, {late, early, on_due}), opts(false, false, true, true), "PPP"},
      {"nothing ticked: no row", bill(-6000, {late, early}), opts(false, false, false, false), ""},
      {"partly paid, due with interest: the payment and the overdue part", bill(-8000, {late}),
       opts(true, true, true, false), "PO"},
      {"partly paid, due without interest: the payment only", bill(-8000, {late}), opts(true, false, true, false), "P"},
      {"unpaid and overdue without interest: \"Over Due\"", bill(-8000, {}), opts(true, false, false, false), "T"},
      {"unpaid and overdue with interest", bill(-8000, {}), opts(true, true, false, false), "O"},
      {"paid in full with due ticked: every payment shows", bill(-3000, {late}), opts(true, true, false, false), "P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<PppRow> rows = ppp_bill_rows(c.b, c.o, upto);
    std::string kinds;
    for (const PppRow& r : rows)
      kinds += r.payment ? 'P' : r.overdue_text ? 'T' : r.interest ? 'O' : 'B';
    EXPECT_EQ(kinds, c.kinds);
    for (std::size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(rows[i].bill_columns, i == 0) << "the bill's columns on its first row only";
  }
  // The figures of a payment row and of the overdue part.
  const std::vector<PppRow> rows = ppp_bill_rows(bill(-8000, {early, late}), opts(true, true, true, true), upto);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(*rows[0].days, 6) << "days without sign";
  EXPECT_NEAR(*rows[0].product, 12000, 1e-6) << "product without sign";
  EXPECT_GT(*rows[0].interest, 0) << "an early payment earns the party interest";
  EXPECT_LT(*rows[1].interest, 0);
  EXPECT_DOUBLE_EQ(*rows[2].amount, -3000) << "the balance left";
  EXPECT_EQ(*rows[2].days, 21);
  EXPECT_NEAR(*rows[2].product, 63000, 1e-6);
  // Not yet due at the end of the period: the bill's columns alone.
  PppBill later = bill(-2000, {});
  later.due = d(2024, 3, 31);
  const std::vector<PppRow> open = ppp_bill_rows(later, opts(true, true, true, false), upto);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_TRUE(open[0].bill_columns);
  EXPECT_FALSE(open[0].amount);
  EXPECT_FALSE(open[0].overdue_text);
}

// ---- the report on a small ledger ----------------------------------------------------------

// Sundry debtors (schedule 2, with schedule 5 under it). RAMESH MEDICAL has
// five bills of series "SS " (30 credit days): paid 31 days late, paid 5
// days early, part paid late, unpaid and not yet due, and one whose only
// link names a receipt that is no longer in the ledger. NASIK AGENCIES
// (schedule 5) has one late-paid bill.
class SmallPerformance : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "GLPART", "SCHEDULE", "LINK", "VNTYPE"});
    report_settings_["EPSILON"] = Usual(0.01);
    report_settings_["INTRATE"] = Usual(18.0);
    folder_.rows<data::accounting::SCHEDULE>({
        {{"SCISNO", Usual(2L)}, {"SCNAME", Usual("SUNDRY DEBTORS")}, {"SCCODE", Usual("B")}},
        {{"SCISNO", Usual(5L)}, {"SCNAME", Usual("UP-COUNTRY DEBTORS")}, {"SCMISNO", Usual(2L)}},
    });
    folder_.rows<data::accounting::VNTYPE>({
        {{"VTSERIES", Usual("SS ")}, {"VTNAME", Usual("SALES")}, {"VTCREDITDY", Usual(30L)}},
        {{"VTSERIES", Usual("RC ")}, {"VTNAME", Usual("RECEIPTS")}},
    });
    auto account = [](const char* code, const char* name, long schedule) {
      return test::Values{{"ACISNO", Usual(code)}, {"ACNAME", Usual(name)}, {"ACPNAME", Usual(name)},
                          {"ACSTATION", Usual("PUNE")}, {"ACSCISNO", Usual(schedule)}};
    };
    folder_.rows<data::accounting::ACCOUNT>({
        account("RMS", "RAMESH MEDICAL", 2),
        account("NASIK", "NASIK AGENCIES", 5),
    });
    const std::string L1 = "\x80\x81";
    line("SS ", "000001", "RMS", d(2024, 1, 5), -10000, 0, 10000, d(2024, 1, 15), "INV/1");
    line("SS ", "000002", "RMS", d(2024, 1, 10), -5000, 0, 5000, {}, "");
    line("SS ", "000003", "RMS", d(2024, 1, 20), -8000, 0, 3000, d(2024, 1, 31), "INV/3");
    line("SS ", "000004", "RMS", d(2024, 2, 1), -2000, 0, 0, d(2024, 3, 31), "INV/4");
    line("SS ", "000005", "RMS", d(2024, 2, 2), -1000, 0, 1000, d(2024, 2, 3), "INV/5");
    line("RC ", "000011", "RMS", d(2024, 2, 15), 10000, -10000, 0, {}, "");
    line("RC ", "000012", "RMS", d(2024, 2, 4), 5000, -5000, 0, {}, "");
    line("RC ", "000013", "RMS", d(2024, 2, 10), 3000, -3000, 0, {}, "");
    line("SS ", "000006", "NASIK", d(2024, 1, 6), -4000, 0, 4000, d(2024, 1, 16), "INV/6");
    line("RC ", "000014", "NASIK", d(2024, 1, 26), 4000, -4000, 0, {}, "");
    link("RC ", "000011", "SS ", "000001", -10000);
    link("RC ", "000012", "SS ", "000002", -5000);
    link("RC ", "000013", "SS ", "000003", -3000);
    link("RC ", "000099", "SS ", "000005", -1000);  // the receipt is gone
    link("RC ", "000014", "SS ", "000006", -4000);
  }
  void line(const char* series, const char* no, const char* account, Date date, double amount, double link,
            double linked, Date due, const char* reference) {
    folder_.rows<data::accounting::GRLEDGER>({{{"GLVTSERIES", Usual(series)},
                                               {"GLVHNO", Usual(no)},
                                               {"GLISNO", Usual("\x80\x81")},
                                               {"GLDATE", Usual(date)},
                                               {"GLACISNO", Usual(account)},
                                               {"GLAMOUNT", Usual(amount)},
                                               {"GLLINK", Usual(link)},
                                               {"GLLINKED", Usual(linked)},
                                               {"GLDUEDATE", Usual(due)},
                                               {"GLREFVNO", Usual(reference)}}});
  }
  void link(const char* series, const char* no, const char* bill_series, const char* bill, double amount) {
    folder_.rows<data::accounting::LINK>({{{"LINKGLSR", Usual(series)},
                                           {"LINKGLVN", Usual(no)},
                                           {"LINKGLIS", Usual("\x80\x81")},
                                           {"LINKEDGLSR", Usual(bill_series)},
                                           {"LINKEDGLVN", Usual(bill)},
                                           {"LINKEDGLIS", Usual("\x80\x81")},
                                           {"LINKAMOUNT", Usual(amount)}}});
  }
  std::vector<std::string> run(const std::function<void(PPP&)>& options = {}, const Usual& title = {},
                               const Usual& bill = {}, const Usual& after = {}) {
    auto r = rt::make_ref<PPP>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    EXPECT_TRUE(r->EXPOSE(title, bill, after));
    r->DATEFROM = d(2024, 1, 1);
    r->DATEUPTO = d(2024, 2, 21);
    r->MVTSERIES = "SS ";
    r->NCREDITDAYS = 30;
    r->MSCISNO = 2;
    r->MINTBASIS = "A";
    r->MINTRATE = 24;
    if (options) options(*r);
    EXPECT_TRUE(r->DIRECTRUN());
    EXPECT_FALSE(r->last_run().failed) << r->last_run().error;
    last_ = r;
    r->DESTROY(nullptr);
    std::vector<std::string> out;
    for (const std::string& page : capture_->pages())
      for (const std::string& l : report::CaptureDevice::lines(page)) out.push_back(util::rtrim(l));
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  static std::vector<const std::string*> find_all(const std::vector<std::string>& lines, const std::string& text) {
    std::vector<const std::string*> out;
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) out.push_back(&l);
    return out;
  }
  static std::string dump(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }

  test::ReportSettings report_settings_;
  test::InstalledGlobals globals_{{{"FLAGG", Usual(true)}}};
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_;
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
  rt::Ref<PPP> last_;
};

TEST_F(SmallPerformance, TheDefaultRunShowsTheLatePaymentsOnly) {
  const auto lines = run();
  const std::string all = dump(lines);
  EXPECT_NE(all.find("Party Payment Performance From 01/01/24 Upto 21/02/24"), std::string::npos) << all;
  EXPECT_NE(all.find("Int@24.0000%"), std::string::npos) << "the caption of 24%: " << all;
  const auto late = find_all(lines, "INV/1");
  ASSERT_EQ(late.size(), 1u) << all;
  for (const char* part : {"Jan  5", "10000.00 Dr", "10000.00 Cr", "0.00 Cr", "Jan 15", "RC -000011", "Feb 15", "31",
                           "310000", "203.84 Dr"})
    EXPECT_NE(late[0]->find(part), std::string::npos) << part << " in " << *late[0];
  EXPECT_TRUE(find_all(lines, "SS -000002").empty()) << "paid before its due date: " << all;
  EXPECT_TRUE(find_all(lines, "INV/3").empty()) << "still due, not taken: " << all;
  EXPECT_TRUE(find_all(lines, "INV/4").empty()) << all;
  EXPECT_TRUE(find_all(lines, "INV/5").empty()) << "its receipt is gone: " << all;
  const auto nasik = find_all(lines, "INV/6");
  ASSERT_EQ(nasik.size(), 0u) << "a schedule below is left out unless asked: " << all;
}

TEST_F(SmallPerformance, EverythingTickedShowsEachPaymentAndTheOverdueParts) {
  const auto lines = run([](PPP& r) {
    r.INCLUDEDUE = r.INTDUE = r.INCLUDEONTIME = true;
    r.INCLSUBSCH = true;
  });
  const std::string all = dump(lines);
  const auto early = find_all(lines, "SS -000002");
  ASSERT_EQ(early.size(), 1u) << all;
  EXPECT_NE(early[0]->find("Feb  9"), std::string::npos) << "due after the 30 credit days: " << *early[0];
  EXPECT_NE(early[0]->find("    5 "), std::string::npos) << *early[0];
  EXPECT_NE(early[0]->find("Cr"), std::string::npos) << *early[0];
  const auto part = find_all(lines, "INV/3");
  ASSERT_EQ(part.size(), 2u) << "the payment and the overdue part: " << all;
  EXPECT_NE(part[0]->find("RC -000013"), std::string::npos) << *part[0];
  EXPECT_NE(part[1]->find("5000.00 Dr"), std::string::npos) << *part[1];
  EXPECT_NE(part[1]->find("105000"), std::string::npos) << *part[1];
  EXPECT_NE(part[1]->find("69.04 Dr"), std::string::npos) << *part[1];
  EXPECT_EQ(part[1]->find("Jan 20"), std::string::npos) << "the bill's date on its first row only: " << *part[1];
  const auto open = find_all(lines, "INV/4");
  ASSERT_EQ(open.size(), 1u) << all;
  EXPECT_NE(open[0]->find("Mar 31"), std::string::npos) << *open[0];
  EXPECT_EQ(open[0]->find("Over Due"), std::string::npos) << "not yet due: " << *open[0];
  const auto gone = find_all(lines, "INV/5");
  ASSERT_EQ(gone.size(), 1u) << "the bill itself, settled: " << all;
  EXPECT_EQ(gone[0]->find("RC -000099"), std::string::npos) << "no row for a receipt that is gone: " << *gone[0];
  EXPECT_EQ(find_all(lines, "INV/6").size(), 1u) << "the schedule below, asked for: " << all;
}

TEST_F(SmallPerformance, OverdueWithoutInterestSaysSo) {
  const auto lines = run([](PPP& r) {
    r.INCLUDEDUE = true;
    r.INCLUDELATE = false;
    r.DATEUPTO = d(2024, 4, 5);
  });
  const std::string all = dump(lines);
  const auto unpaid = find_all(lines, "INV/4");
  ASSERT_EQ(unpaid.size(), 1u) << all;
  for (const char* part : {"Mar 31", "2000.00 Dr    5", "Over Due"})
    EXPECT_NE(unpaid[0]->find(part), std::string::npos) << part << " in " << *unpaid[0];
  const auto part = find_all(lines, "INV/3");
  ASSERT_EQ(part.size(), 1u) << "with due bills every payment shows, and no unpaid row follows it: " << all;
  EXPECT_NE(part[0]->find("RC -000013"), std::string::npos) << *part[0];
  EXPECT_TRUE(find_all(lines, "INV/1").empty()) << "settled bills are not taken: " << all;
}

TEST_F(SmallPerformance, AChosenAccountIsReportedAloneWithoutReportTotals) {
  const auto lines = run([](PPP& r) {
    r.MACISNO = "NASIK  ";  // outside schedule 2
  });
  const std::string all = dump(lines);
  EXPECT_EQ(find_all(lines, "INV/6").size(), 1u) << all;
  EXPECT_TRUE(find_all(lines, "INV/1").empty()) << all;
  // One totals line for the account (the amount 4000 twice and the product 40000).
  EXPECT_EQ(find_all(lines, "40000").size(), 2u) << "the row and the account total, no report total: " << all;
  EXPECT_EQ(last_->MACISNO, "NASIK  ");
}

TEST_F(SmallPerformance, ThePrintedPageOfOneAccount) {
  const auto lines = run([](PPP& r) { r.MACISNO = "NASIK  "; });
  // From the account heading to the totals.
  std::vector<std::string> body;
  bool in = false;
  for (const std::string& l : lines) {
    if (l.find("NASIK AGENCIES") != std::string::npos) in = true;
    if (in && !l.empty()) body.push_back(l);
  }
  const std::vector<std::string> expected = {
      "NASIK AGENCIES(NASIK),PUNE",
      "INV/6       Jan  6     4000.00 Dr     4000.00 Cr        0.00 Cr Jan 16 RC -000014 Jan 26     4000.00 Dr   10   "
      "     40000     26.30 Dr",
      "                   -------------- -------------- --------------                          --------------      "
      "------------ ------------",
      "                       4000.00 Dr     4000.00 Cr        0.00 Cr                              4000.00 Dr       "
      "      40000     26.30 Dr",
      "                   ============== ============== ==============                          ==============      "
      "============ ============",
      "--------------------------------------------------------------------------------",
  };
  EXPECT_EQ(body.size(), expected.size()) << "nothing after the account's totals: " << dump(lines);
  ASSERT_GE(body.size(), expected.size()) << dump(lines);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(body[i], expected[i]) << dump(lines);
}

TEST_F(SmallPerformance, APeriodEndingBeforeItStartsPrintsNothing) {
  const auto lines = run([](PPP& r) { r.DATEFROM = d(2024, 3, 1); });
  EXPECT_TRUE(find_all(lines, "Party Payment Performance").empty()) << dump(lines);
  EXPECT_TRUE(find_all(lines, "INV/").empty()) << dump(lines);
}

TEST_F(SmallPerformance, TheHooksGiveATitleChooseTheBillsAndFollowTheRun) {
  int after_runs = 0;
  const Usual title(rt::make_block([](std::span<const Usual>) { return Usual("OVERDUE PARTIES"); }, "title"));
  const Usual bill(rt::make_block([](std::span<const Usual>) { return Usual(true); }, "bills"));
  const Usual after(rt::make_block(
      [&after_runs](std::span<const Usual>) {
        ++after_runs;
        return Usual();
      },
      "after"));
  const auto lines = run({}, title, bill, after);
  EXPECT_FALSE(find_all(lines, "OVERDUE PARTIES").empty()) << dump(lines);
  EXPECT_EQ(find_all(lines, "INV/1").size(), 1u) << "the bills the condition takes: " << dump(lines);
  EXPECT_EQ(after_runs, 1);
  const Usual none(rt::make_block([](std::span<const Usual>) { return Usual(false); }, "no bills"));
  const auto nothing = run({}, {}, none);
  EXPECT_TRUE(find_all(nothing, "INV/").empty()) << "the bill condition refuses every bill: " << dump(nothing);
}

TEST_F(SmallPerformance, ReopeningRestoresTheNineSavedParameters) {
  // The user's saved parameters, in the user-parameter table of the folder.
  struct UserParams {
    UserParams() {
      util::services().user_code = [] { return std::string("ADMIN"); };
      util::services().open_user_param_table = []() -> rt::Ref<util::TableServer> {
        rt::Ref<data::inventory::URFILE> t = data::open_made_table<data::inventory::URFILE>("UR_CN");
        if (!t || !t->USED()) return {};
        return t;
      };
    }
    ~UserParams() {
      util::services().open_user_param_table = nullptr;
      util::services().user_code = nullptr;
    }
  } user_params;
  run([](PPP& r) {
    r.INCLUDEDUE = r.INTDUE = true;
    r.INCLUDELATE = false;
    r.MINTRATE = 1.5;
    r.MSCISNO = 5;
    r.MACISNO = "NASIK  ";
    r.INCLSUBSCH = true;
  });
  auto again = rt::make_ref<PPP>();
  again->INIT(nullptr, false, true, false);
  ASSERT_TRUE(again->EXPOSE());
  EXPECT_EQ(again->MVTSERIES, "SS ");
  EXPECT_TRUE(again->INCLUDEDUE);
  EXPECT_TRUE(again->INTDUE);
  EXPECT_FALSE(again->INCLUDELATE);
  EXPECT_FALSE(again->INCLUDEONTIME);
  EXPECT_EQ(again->MINTBASIS, "A");
  EXPECT_DOUBLE_EQ(again->MINTRATE, 1.5);
  EXPECT_EQ(again->MSCISNO, 5);
  EXPECT_EQ(again->MACISNO, "NASIK  ");
  EXPECT_FALSE(again->INCLSUBSCH) << "never saved";
  again->DESTROY(nullptr);
}

TEST_F(SmallPerformance, NothingSavedGivesTheDefaults) {
  auto r = rt::make_ref<PPP>();
  r->INIT(nullptr, false, true, false);
  ASSERT_TRUE(r->EXPOSE());
  EXPECT_EQ(r->MVTSERIES, "   ");
  EXPECT_FALSE(r->INCLUDEDUE);
  EXPECT_TRUE(r->INCLUDELATE);
  EXPECT_EQ(r->MINTBASIS, "M");
  EXPECT_DOUBLE_EQ(r->MINTRATE, 1.5) << "the yearly interest rate of the settings, a month";
  EXPECT_EQ(r->MACISNO, "       ");
  r->DESTROY(nullptr);
}

}  // namespace
