// The four-column trial balance and the schedule summaries on a small
// company: the period sums of an account, the month list of the financial
// year, the balance filter, and the printed reports in their forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/summaries/figures.h"
#include "accounting/summaries/summaryreports.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "platform/gui/host.h"
#include "platform/gui/window.h"
#include "report/gridwindow.h"
#include "util/messages.h"
#include "platform/runtime/usual.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"

namespace {

using namespace quim;
using namespace quim::accounting::summaries;
using data::accounting::GRLEDGER;
using rt::Date;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

TEST(SummaryFigures, TheMonthsOfTheFinancialYear) {
  const auto april = financial_months(d(2024, 4, 1));
  ASSERT_EQ(april.size(), 12u);
  EXPECT_EQ(april[0].label, "APR 2024");
  EXPECT_EQ(april[0].first, d(2024, 4, 1));
  EXPECT_EQ(april[0].last, d(2024, 4, 30));
  EXPECT_EQ(april[10].label, "FEB 2025");
  EXPECT_EQ(april[10].last, d(2025, 2, 28));
  EXPECT_EQ(april[11].label, "MAR 2025");
  for (const auto& m : april) EXPECT_TRUE(m.selected);
  const auto january = financial_months(d(2024, 1, 1));
  EXPECT_EQ(january.front().label, "JAN 2024");
  EXPECT_EQ(january.back().label, "DEC 2024");
  EXPECT_EQ(january[1].last, d(2024, 2, 29));
  EXPECT_TRUE(financial_months(Date()).empty());
  EXPECT_EQ(month_full_name(9), "September");
  EXPECT_EQ(month_full_name(13), "");
}

TEST(SummaryFigures, TheBalanceFilterAndTheScheduleKey) {
  struct Case {
    double balance;
    const char* filter;
    bool printed;
  } cases[] = {
      {-10, "D", true}, {-10, "C", false}, {-10, "B", true}, {10, "D", false}, {10, "C", true},
      {10, "B", true},  {0, "B", false},   {0, "D", false},  {0, "C", false},  {-10, "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(balance_admitted(c.balance, c.filter), c.printed) << c.balance << " " << c.filter;
  EXPECT_EQ(three_digits(5), "005");
  EXPECT_EQ(three_digits(123), "123");
  EXPECT_EQ(three_digits(0), "000");
}

class SummaryBooks : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "GLPART", "SCHEDULE", "LINK", "ACADDRES", "VHEADER", "VNTYPE"});
    report_settings_["CLSTKSNO"] = Usual(9L);
    report_settings_["STARTFY"] = Usual(d(2024, 4, 1));
    folder_.rows<data::accounting::SCHEDULE>({
        {{"SCISNO", Usual(5L)}, {"SCNAME", Usual("SUNDRY DEBTORS")}},
        {{"SCISNO", Usual(7L)}, {"SCNAME", Usual("EXPENSES")}},
        {{"SCISNO", Usual(9L)}, {"SCNAME", Usual("CLOSING STOCK")}},
    });
    folder_.rows<data::accounting::ACCOUNT>({
        {{"ACISNO", Usual("ASHA")}, {"ACNAME", Usual("ASHA MEDICALS")}, {"ACSTATION", Usual("PUNE")},
         {"ACOPBAL", Usual(-1000.0)}, {"ACSCISNO", Usual(5L)}},
        {{"ACISNO", Usual("BINA")}, {"ACNAME", Usual("BINA STORES")}, {"ACOPBAL", Usual(400.0)},
         {"ACSCISNO", Usual(5L)}},
        {{"ACISNO", Usual("IDLE")}, {"ACNAME", Usual("IDLE PARTY")}, {"ACSCISNO", Usual(5L)}},
        {{"ACISNO", Usual("RENT")}, {"ACNAME", Usual("RENT")}, {"ACSCISNO", Usual(7L)}},
        {{"ACISNO", Usual("STOCK")}, {"ACNAME", Usual("CLOSING STOCK A/C")}, {"ACOPBAL", Usual(-700.0)},
         {"ACSCISNO", Usual(9L)}},
    });
  }
  void line(const char* no, const char* account, Date date, double amount, const char* series = "JV ") {
    folder_.rows<GRLEDGER>({{{"GLVTSERIES", Usual(series)}, {"GLVHNO", Usual(no)}, {"GLISNO", Usual("01")},
                             {"GLDATE", Usual(date)}, {"GLACISNO", Usual(account)}, {"GLAMOUNT", Usual(amount)}}});
  }
  // ASHA: one line before the period, a debit, a credit of exactly 0.01,
  // a zero line and a credit in it, one after. RENT: a debit and a credit
  // that cancel in May.
  void year() {
    line("000001", "ASHA", d(2024, 3, 20), -500);
    line("000002", "ASHA", d(2024, 4, 2), -300);
    line("000003", "ASHA", d(2024, 4, 5), 0.01);
    line("000004", "ASHA", d(2024, 4, 6), 0.0);
    line("000005", "ASHA", d(2024, 5, 9), 800);
    line("000006", "ASHA", d(2024, 7, 1), -999);
    line(" 00009", "ASHA", d(2024, 4, 3), -1000);  // the opening bill behind ACOPBAL
    line("000007", "RENT", d(2024, 5, 1), -250);
    line("000008", "RENT", d(2024, 5, 2), 250);
  }
  std::vector<std::string> run(const rt::Ref<report::TBWINREPORT>& r) {
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    EXPECT_TRUE(r->DIRECTRUN());
    std::vector<std::string> out = test::plain_lines(*capture_);
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  template <class R>
  rt::Ref<R> report_of() {
    auto r = rt::make_ref<R>();
    r->INIT(nullptr, false, true, false);
    r->LREADPARAM = false;
    r->DATEFROM = d(2024, 4, 1);
    r->DATEUPTO = d(2024, 6, 30);
    EXPECT_TRUE(r->open_tables());
    return r;
  }
  static int find(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    for (std::size_t i = static_cast<std::size_t>(from); i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  static std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
  static bool has(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

  test::ReportSettings report_settings_;
  test::CodeLoaderScope codes_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
};

TEST_F(SummaryBooks, PeriodSumsSplitAtOneCent) {
  year();
  auto g = open<GRLEDGER>("GL_DV");
  const PeriodSums s = period_sums(*g, "ASHA", -1000, d(2024, 4, 1), d(2024, 6, 30));
  EXPECT_DOUBLE_EQ(s.opening, -1500);
  EXPECT_DOUBLE_EQ(s.debit, -300);        // the zero line counts as a debit and changes nothing
  EXPECT_NEAR(s.credit, 800.01, 1e-9);    // 0.01 is a credit
  EXPECT_NEAR(s.closing(), -999.99, 1e-9);
  EXPECT_EQ(g->INDEXORD(), open<GRLEDGER>("GL_DV")->INDEXORD());  // the caller's order is given back
  // One period's closing is the next one's opening.
  EXPECT_NEAR(period_sums(*g, "ASHA", -1000, d(2024, 5, 1), d(2024, 6, 30)).opening,
              period_sums(*g, "ASHA", -1000, d(2024, 4, 1), d(2024, 4, 30)).closing(), 1e-9);
  const PeriodSums idle = period_sums(*g, "IDLE", 0, d(2024, 4, 1), d(2024, 6, 30));
  EXPECT_TRUE(idle.nil());
  const PeriodSums rent = period_sums(*g, "RENT", 0, d(2024, 4, 1), d(2024, 6, 30));
  EXPECT_FALSE(rent.nil());
  EXPECT_DOUBLE_EQ(rent.closing(), 0);
}

TEST_F(SummaryBooks, TheDetailedTrialBalance) {
  year();
  auto r = report_of<TRIALBALDETAIL>();
  const auto out = run(r);
  const std::string all = joined(out);
  const int asha = find(out, "ASHA MEDICALS");
  const int bina = find(out, "BINA STORES");
  const int rent = find(out, "RENT");
  const int total = find(out, "Total");
  ASSERT_TRUE(asha >= 0 && bina > asha && rent > bina && total > rent) << all;
  EXPECT_EQ(find(out, "IDLE PARTY"), -1) << all;          // nil: left out
  EXPECT_EQ(find(out, "CLOSING STOCK A/C"), -1) << all;   // the closing-stock schedule never shows
  EXPECT_TRUE(has(out[asha], "PUNE")) << out[asha];
  EXPECT_TRUE(has(out[asha], "1500.00Dr")) << out[asha];
  EXPECT_TRUE(has(out[asha], "300.00")) << out[asha];
  EXPECT_TRUE(has(out[asha], "800.01")) << out[asha];
  EXPECT_TRUE(has(out[asha], "999.99Dr")) << out[asha];
  EXPECT_TRUE(has(out[bina], "400.00Cr")) << out[bina];
  EXPECT_TRUE(has(out[rent], "250.00")) << out[rent];  // cancelling lines: listed, closing zero
  // Totals: opening -1100, debits 550, credits 1050.01, closing -599.99.
  EXPECT_TRUE(has(out[total], "1100.00Dr")) << out[total];
  EXPECT_TRUE(has(out[total], "550.00")) << out[total];
  EXPECT_TRUE(has(out[total], "1050.01")) << out[total];
  EXPECT_TRUE(has(out[total], "599.99Dr")) << out[total];

  r->PRINTNILBAL = true;
  EXPECT_NE(find(run(r), "IDLE PARTY"), -1);
}

TEST_F(SummaryBooks, ADetailedTrialBalanceOfOneSchedule) {
  year();
  auto r = report_of<TRIALBALDETAIL>();
  r->SCISNO = 7;
  const auto out = run(r);
  EXPECT_NE(find(out, "RENT"), -1) << joined(out);
  EXPECT_EQ(find(out, "ASHA MEDICALS"), -1) << joined(out);
  // A schedule without accounts: only the total line.
  r->SCISNO = 6;
  const auto none = run(r);
  EXPECT_EQ(find(none, "RENT"), -1) << joined(none);
  EXPECT_NE(find(none, "Total"), -1) << joined(none);
}

TEST_F(SummaryBooks, TheSummaryTrialBalanceHasALinePerSchedule) {
  year();
  auto r = report_of<TRIALBALDETAIL>();
  r->SUMMARY = true;
  r->DETAIL = false;
  const auto out = run(r);
  const std::string all = joined(out);
  const int debtors = find(out, "SUNDRY DEBTORS");
  const int expenses = find(out, "EXPENSES");
  const int stock = find(out, "CLOSING STOCK");
  const int total = find(out, "Total");
  ASSERT_TRUE(debtors >= 0 && expenses > debtors && stock > expenses && total > stock) << all;
  EXPECT_TRUE(has(out[debtors], "005")) << out[debtors];
  EXPECT_TRUE(has(out[debtors], "1100.00Dr")) << out[debtors];
  EXPECT_TRUE(has(out[debtors], "599.99Dr")) << out[debtors];
  EXPECT_TRUE(has(out[stock], "009")) << out[stock];
  EXPECT_FALSE(has(out[stock], "700.00")) << out[stock];  // its accounts are left out
  EXPECT_EQ(find(out, "ASHA MEDICALS"), -1) << all;
  EXPECT_TRUE(has(out[total], "599.99Dr")) << out[total];
  EXPECT_TRUE(has(out[total], "1050.01")) << out[total];
}

TEST_F(SummaryBooks, ADoubleClickOpensTheAccountsStatementForThePeriod) {
  year();
  auto owner = rt::make_ref<gui::Window>();
  for (bool summary : {false, true}) {
    auto r = rt::make_ref<TRIALBALDETAIL>();
    r->INIT(owner.get(), false, true, false);
    r->LREADPARAM = false;
    r->DATEFROM = d(2024, 4, 1);
    r->DATEUPTO = d(2024, 6, 30);
    r->SUMMARY = summary;
    r->DETAIL = !summary;
    ASSERT_TRUE(r->open_tables());
    r->PRINTOPT = report::kGrid;
    ASSERT_TRUE(r->DIRECTRUN());
    auto* grid = dynamic_cast<report::GRIDWINDOW*>(r->grid_window());
    ASSERT_NE(grid, nullptr);
    util::TableServer& rows = *grid->server();
    auto go_to = [&rows](const char* name) {
      for (rows.GOTOP(); !rows.EOF_(); rows.SKIP(1)) {
        const Usual v = rows.FIELDGET(rt::Symbol("ACNAMECOL"));
        if (v.is_string() && v.str().find(name) != std::string::npos) return true;
      }
      return false;
    };
    util::BoxRecorder boxes;
    const std::size_t shown_before = host_.windows_shown().size();
    auto opened = [&]() -> report::GRIDWINDOW* {
      for (std::size_t i = shown_before; i < host_.windows_shown().size(); ++i)
        if (auto* g = dynamic_cast<report::GRIDWINDOW*>(host_.windows_shown()[i].lock()); g && g != grid) return g;
      return nullptr;
    };
    if (!summary) {
      ASSERT_TRUE(go_to("ASHA MEDICALS"));
      r->GRIDCELLDOUBLECLICK(rows);
      report::GRIDWINDOW* statement = opened();
      ASSERT_NE(statement, nullptr);
      EXPECT_EQ(statement->caption(),
                "Account Statement from " + d(2024, 4, 1).dtoc() + " to " + d(2024, 6, 30).dtoc());
      EXPECT_TRUE(boxes.boxes().empty());
      statement->DESTROY();
    } else {
      // A schedule line waits for the statement view; nothing else opens.
      ASSERT_TRUE(go_to("SUNDRY DEBTORS"));
      r->GRIDCELLDOUBLECLICK(rows);
      EXPECT_EQ(opened(), nullptr);
      ASSERT_EQ(boxes.boxes().size(), 1u);
      EXPECT_NE(boxes.boxes()[0].text.find("not available in this version"), std::string::npos);
    }
    grid->DESTROY();
  }
}

TEST_F(SummaryBooks, TheMonthlySummaryOfASchedule) {
  year();
  auto r = report_of<ACCSUM>();
  r->MSCISNO = 5;
  ASSERT_TRUE(r->PBMONTHLIST(false));
  ASSERT_EQ(r->MNTHRNGARRAY.size(), 12u);
  r->MNTHRNGARRAY[2].selected = false;  // June
  const auto out = run(r);
  const std::string all = joined(out);
  const int head = find(out, "Account Name: ASHA MEDICALS");
  const int april = find(out, "April", head);
  const int may = find(out, "May", april);
  ASSERT_TRUE(head >= 0 && april > head && may > april) << all;
  EXPECT_EQ(find(out, "June"), -1) << all;
  EXPECT_TRUE(has(out[april], "1500.00 Dr")) << out[april];
  EXPECT_TRUE(has(out[april], "300.00")) << out[april];
  EXPECT_TRUE(has(out[april], "1799.99 Dr")) << out[april];
  // May's opening is computed from all earlier lines.
  EXPECT_TRUE(has(out[may], "1799.99 Dr")) << out[may];
  EXPECT_TRUE(has(out[may], "999.99 Dr")) << out[may];
  // BINA has no lines: the opening stands as opening and closing each month.
  const int bina = find(out, "Account Name: BINA STORES");
  ASSERT_GE(bina, 0) << all;
  EXPECT_TRUE(has(out[find(out, "April", bina)], "400.00 Cr")) << all;
  // IDLE prints no head line.
  EXPECT_EQ(find(out, "IDLE PARTY"), -1) << all;
}

TEST_F(SummaryBooks, AStopEndsTheMonthlySummary) {
  year();
  auto r = report_of<ACCSUM>();
  r->MSCISNO = 5;
  r->PBMONTHLIST(false);
  // The user stops the run as soon as it lets events through.
  host_.on_process_events([&] { r->CONTINUED = false; });
  const auto out = run(r);
  host_.on_process_events({});
  EXPECT_EQ(find(out, "April"), -1) << joined(out);
}

TEST_F(SummaryBooks, TheScheduleListFiltersByBalance) {
  year();
  auto r = report_of<MULTISCH>();
  ASSERT_TRUE(r->PBSCHEDULE(false));
  ASSERT_EQ(r->SCRNGARRAY.size(), 3u);
  for (std::size_t i : {1u, 2u}) r->SCRNGARRAY[i] = Usual(rt::Array{r->SCRNGARRAY[i].as_array()[1], Usual(true),
                                                                       r->SCRNGARRAY[i].as_array()[3]});
  EXPECT_EQ(r->PRINTCRDR, "B");
  struct Case {
    const char* filter;
    bool asha, bina;
    const char* total;  // and how many lines carry it: the account's and the total's
    int carrying;
  } cases[] = {{"B", true, true, "599.99Dr", 1}, {"D", true, false, "999.99Dr", 2}, {"C", false, true, "400.00Cr", 2}};
  for (const Case& c : cases) {
    r->PRINTCRDR = c.filter;
    const auto out = run(r);
    const std::string all = joined(out);
    EXPECT_NE(find(out, "Schedule Wise Account Wise Summary from"), -1) << all;
    EXPECT_EQ(find(out, "ASHA MEDICALS") >= 0, c.asha) << c.filter << "\n" << all;
    EXPECT_EQ(find(out, "BINA STORES") >= 0, c.bina) << c.filter << "\n" << all;
    EXPECT_EQ(find(out, "IDLE PARTY"), -1) << all;  // a zero balance never prints
    EXPECT_EQ(find(out, "EXPENSES"), -1) << all;    // nothing passed: no name, no total
    EXPECT_NE(find(out, "SUNDRY DEBTORS"), -1) << all;
    int carrying = 0;
    for (const std::string& l : out) carrying += has(l, c.total) ? 1 : 0;
    EXPECT_EQ(carrying, c.carrying) << c.filter << "\n" << all;
  }
}

}  // namespace
