// The account statement: its lines worked out from a small ledger, the
// printed statement in its forms, and the statement over a schedule's
// accounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/statement/acst.h"
#include "accounting/statement/acstsch.h"
#include "accounting/statement/statementlines.h"
#include "accounting/vocabulary.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "platform/gui/host.h"
#include "platform/gui/window.h"
#include "report/gridwindow.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "util/messages.h"
#include "platform/runtime/usual.h"
#include "util/dates.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"

namespace {

using namespace quim;
using test::joined_lines;
using test::line_of;
using namespace quim::accounting::statement;
using data::accounting::GRLEDGER;
using rt::Date;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

TEST(StatementRules, WhichLedgerLinesAStatementTakes) {
  struct Case {
    const char* series;
    const char* number;
    const char* selection;
    bool takes;
  } cases[] = {
      {"JV ", "000001", "", true},
      {"JV ", " 00001", "", false},     // an opening bill
      {"CB ", " 00001", "", true},      // the cash book's own lines
      {"CB ", " 00001", "CB/", false},  // ... only without a selection
      {"JV ", "000001", "JV/", true},
      {"JV ", "000001", "DP/WD/", false},
      {"SI ", "000001", "ASIP/", false},  // a unit, never a part of one
      {"1SS", "000001", "1SS/JV/", true},
      {"SS ", "000001", "1SS/", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(statement_takes(c.series, c.number, c.selection), c.takes)
        << "'" << c.series << "' '" << c.number << "' in '" << c.selection << "'";
}

TEST(StatementRules, MonthsOfAPeriodAndTheClosingText) {
  const auto months = statement_months(d(2024, 4, 15), d(2024, 6, 10));
  ASSERT_EQ(months.size(), 3u);
  EXPECT_EQ(months[0], std::make_pair(d(2024, 4, 15), d(2024, 4, 30)));
  EXPECT_EQ(months[1], std::make_pair(d(2024, 5, 1), d(2024, 5, 31)));
  EXPECT_EQ(months[2], std::make_pair(d(2024, 6, 1), d(2024, 6, 10)));
  EXPECT_TRUE(statement_months(d(2024, 5, 2), d(2024, 5, 1)).empty());
  EXPECT_EQ(month_name(d(2024, 9, 3)), "September");
  EXPECT_EQ(closing_text(d(2024, 10, 7), -1234.5), "Balance as on Oct  7,2024 :      1234.50 Dr");
  EXPECT_EQ(closing_text(d(2024, 10, 7), 0), "Balance as on Oct  7,2024 :         0.00 Cr");
}

TEST(StatementRules, ANarrationWrapsAt51) {
  const std::string words = "Cheque received against the bills of April and May for the shop at the "
                            "market road, less the discount agreed on the telephone";
  const auto lines = wrapped_lines(words, 51);
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& l : lines) EXPECT_LE(l.size(), 51u);
  EXPECT_EQ(lines[0].substr(0, 6), "Cheque");
  EXPECT_TRUE(wrapped_lines("   ", 51).empty());
}

class StatementBooks : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "GLPART", "LINK", "ACADDRES", "SCHEDULE", "VHEADER", "VNTYPE"});
    folder_.rows<data::accounting::ACCOUNT>({
        {{"ACISNO", Usual("ASHA")}, {"ACNAME", Usual("ASHA MEDICALS")}, {"ACPNAME", Usual("Asha Medicals")},
         {"ACSTATION", Usual("PUNE")}, {"ACOPBAL", Usual(-1000.0)}, {"ACSCISNO", Usual(7L)}},
        {{"ACISNO", Usual("ASHA2")}, {"ACNAME", Usual("ASHA MEDICALS SHOP 2")}, {"ACPNAME", Usual("Asha Shop 2")},
         {"ACOPBAL", Usual(-200.0)}, {"ACSCISNO", Usual(7L)}},
        {{"ACISNO", Usual("IDLE")}, {"ACNAME", Usual("IDLE PARTY")}, {"ACPNAME", Usual("Idle Party")}},
    });
  }
  void line(const char* series, const char* no, const char* item, const char* account, Date date, double amount,
            const char* narration = "") {
    folder_.rows<GRLEDGER>({{{"GLVTSERIES", Usual(series)}, {"GLVHNO", Usual(no)}, {"GLISNO", Usual(item)},
                             {"GLDATE", Usual(date)}, {"GLACISNO", Usual(account)}, {"GLAMOUNT", Usual(amount)}}});
    if (*narration) {
      auto g = open<GRLEDGER>("GL_SR");
      g->PUTNARRATION(series, no, item, narration);
      g->close_with_narrations();
    }
  }
  // The year's lines of ASHA: one before the period, two in April, one
  // in May, one after, and an opening bill.
  void asha_year() {
    line("JV ", "000001", "01", "ASHA", d(2024, 3, 20), -500, "Old bill");
    line("JV ", "000002", "01", "ASHA", d(2024, 4, 2), -300, "Sales of April");
    line("DP ", "000003", "01", "ASHA", d(2024, 4, 9), 800, "Cheque received");
    line("DP ", "000004", "01", "ASHA", d(2024, 4, 20), 0.0);  // nothing to show
    line("JV ", " 00005", "01", "ASHA", d(2024, 4, 21), -75);  // an opening bill: not a posting
    line("JV ", "000006", "01", "ASHA", d(2024, 5, 3), -250, "Sales of May");
    line("JV ", "000007", "01", "ASHA", d(2024, 6, 30), -999, "After the period");
  }

  std::vector<std::string> run(const rt::Ref<report::TBWINREPORT>& r) {
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    EXPECT_TRUE(r->DIRECTRUN());
    std::vector<std::string> out = test::plain_lines(*capture_);
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  rt::Ref<ACST> statement(const char* code, Date from, Date to, bool monthwise = false, gui::Window* owner = nullptr) {
    auto r = rt::make_ref<ACST>();
    r->INIT(owner, false, true, false);
    r->LREADPARAM = false;
    r->MACISNO = data::accounting::padded(code, 7);
    r->DATEFROM = from;
    r->DATEUPTO = to;
    r->LMONTHWISE = monthwise;
    r->OPENDB();
    return r;
  }

  test::ReportSettings report_settings_;
  test::CodeLoaderScope codes_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
};

TEST_F(StatementBooks, DetailedLinesCarryTheRunningBalanceAndLeaveOutWhatDoesNotCount) {
  asha_year();
  auto g = open<GRLEDGER>("GL_AC");
  StatementWalk w;
  w.account = "ASHA";
  w.from = d(2024, 4, 1);
  w.to = d(2024, 5, 31);
  w.opening = statement_opening(*g, "ASHA", -1000, w.from, "");
  EXPECT_DOUBLE_EQ(w.opening, -1500);
  const Statement s = detailed_statement(*g, w);
  ASSERT_EQ(s.lines.size(), 4u);  // b/f and the three postings of at least 0.01
  EXPECT_EQ(s.lines[0].kind, StatementLine::Kind::BroughtForward);
  EXPECT_EQ(s.lines[0].particulars, "Balance b/f");
  EXPECT_EQ(s.lines[0].prefix, "To");
  EXPECT_DOUBLE_EQ(s.lines[0].debit, 1500);
  EXPECT_EQ(s.lines[1].particulars, "Sales of April");
  EXPECT_DOUBLE_EQ(s.lines[1].balance, -1800);
  EXPECT_EQ(s.lines[2].prefix, "By");
  EXPECT_DOUBLE_EQ(s.lines[2].credit, 800);
  EXPECT_EQ(s.lines[2].series, "DP ");
  EXPECT_EQ(s.lines[2].number, "000003");
  EXPECT_EQ(s.lines[2].item, "01");
  EXPECT_DOUBLE_EQ(s.lines[3].balance, -1250);
  EXPECT_DOUBLE_EQ(s.closing, -1250);

  // A series selection: only its lines, and the stored opening left out
  // (the earlier lines count as the ledger's report balance counts them).
  w.series = "DP/";
  w.opening = statement_opening(*g, "ASHA", -1000, w.from, w.series);
  EXPECT_DOUBLE_EQ(w.opening, -500);
  const Statement dp = detailed_statement(*g, w);
  ASSERT_EQ(dp.lines.size(), 2u);
  EXPECT_EQ(dp.lines[1].number, "000003");
  g->close_with_narrations();
}

TEST_F(StatementBooks, MonthSumsSplitBySignAndTheBroughtForwardLineNamesNothing) {
  asha_year();
  auto g = open<GRLEDGER>("GL_AC");
  StatementWalk w;
  w.account = "ASHA";
  w.from = d(2024, 4, 1);
  w.to = d(2024, 6, 10);
  w.opening = -1500;
  const Statement s = monthly_statement(*g, w);
  g->close_with_narrations();
  ASSERT_EQ(s.lines.size(), 3u);  // b/f, April, May; nothing moved in June's first ten days
  EXPECT_TRUE(s.lines[0].series.empty());
  EXPECT_TRUE(s.lines[0].month_account.empty());
  const StatementLine& april = s.lines[1];
  EXPECT_EQ(april.particulars, "April");
  EXPECT_DOUBLE_EQ(april.debit, 300);
  EXPECT_DOUBLE_EQ(april.credit, 800);
  EXPECT_EQ(april.month_start, d(2024, 4, 1));
  EXPECT_EQ(april.month_account, "ASHA   ");
  EXPECT_EQ(s.lines[2].particulars, "May");
  EXPECT_DOUBLE_EQ(s.closing, -1250);
}

TEST_F(StatementBooks, ThePrintedStatement) {
  asha_year();
  auto r = statement("ASHA", d(2024, 4, 1), d(2024, 5, 31));
  const auto out = run(r);
  const std::string all = joined_lines(out);
  EXPECT_EQ(r->REPONAME, "Account Statement from " + d(2024, 4, 1).dtoc() + " to " + d(2024, 5, 31).dtoc());
  const int head = line_of(out, "Asha Medicals(ASHA),PUNE");
  const int bf = line_of(out, "Balance b/f");
  const int april = line_of(out, "Sales of April");
  const int cheque = line_of(out, "Cheque received");
  const int may = line_of(out, "Sales of May");
  const int total = line_of(out, "      Total");
  const int closing = line_of(out, "Balance as on May 31,2024 :      1250.00 Dr");
  ASSERT_TRUE(head >= 0 && bf > head && april > bf && cheque > april && may > cheque && total > may &&
              closing > total)
      << all;
  EXPECT_NE(out[bf].find("To  Balance b/f"), std::string::npos) << out[bf];
  EXPECT_NE(out[bf].find("1500.00"), std::string::npos) << out[bf];
  EXPECT_NE(out[bf].find("1500.00 Dr"), std::string::npos) << out[bf];
  EXPECT_NE(out[april].find("02/04/24"), std::string::npos) << out[april];
  EXPECT_NE(out[april].find("1800.00 Dr"), std::string::npos) << out[april];
  EXPECT_NE(out[cheque].find("By  Cheque received"), std::string::npos) << out[cheque];
  // Dr total: 1500 b/f + 300 + 250; Cr total: 800.
  EXPECT_NE(out[total].find("2050.00"), std::string::npos) << out[total];
  EXPECT_NE(out[total].find("800.00"), std::string::npos) << out[total];
  EXPECT_EQ(all.find("After the period"), std::string::npos);
}

TEST_F(StatementBooks, WhatAnAccountWithoutEntriesPrints) {
  // Detailed: nothing at all; month-wise: heading, zero totals, closing.
  auto idle = statement("IDLE", d(2024, 4, 1), d(2024, 5, 31));
  const auto nothing = run(idle);
  EXPECT_EQ(line_of(nothing, "Idle Party"), -1) << joined_lines(nothing);
  EXPECT_EQ(line_of(nothing, "Balance as on"), -1);

  auto monthly = statement("IDLE", d(2024, 4, 1), d(2024, 5, 31), true);
  const auto out = run(monthly);
  EXPECT_GE(line_of(out, "Idle Party(IDLE)"), 0) << joined_lines(out);
  EXPECT_GE(line_of(out, "      Total"), 0);
  EXPECT_GE(line_of(out, "Balance as on May 31,2024 :         0.00 Cr"), 0);
}

TEST_F(StatementBooks, AdjustmentDetailAndContinuationRows) {
  line("DP ", "000009", "01", "ASHA", d(2024, 4, 9), 800,
       "Cheque received against the bills of April and May for the shop at the market road, less the discount");
  folder_.rows<data::accounting::LINK>({
      {{"LINKGLSR", Usual("DP ")}, {"LINKGLVN", Usual("000009")}, {"LINKGLIS", Usual("01")},
       {"LINKEDGLSR", Usual("JV ")}, {"LINKEDGLVN", Usual("000002")}},
      {{"LINKGLSR", Usual("DP ")}, {"LINKGLVN", Usual("000009")}, {"LINKGLIS", Usual("02")},
       {"LINKEDGLSR", Usual("JV ")}, {"LINKEDGLVN", Usual("000006")}},
  });
  auto r = statement("ASHA", d(2024, 4, 1), d(2024, 5, 31));
  r->MPRINTADJDTL = true;
  const auto out = run(r);
  const int entry = line_of(out, "By  Cheque received");
  ASSERT_GE(entry, 0) << joined_lines(out);
  // The continuation rows, indented by five, carry the rest and the bills.
  EXPECT_EQ(out[entry + 1].find_first_not_of(' '), out[entry].find(" By  Cheque") + 5) << out[entry + 1];
  EXPECT_GE(line_of(out, "Against JV 000002,JV 000006,"), entry) << joined_lines(out);
  // The amount is counted once: Dr 1000 b/f, Cr 800.
  const int total = line_of(out, "      Total");
  ASSERT_GT(total, entry);
  EXPECT_NE(out[total].find("1000.00"), std::string::npos) << out[total];
}

TEST_F(StatementBooks, TheListOfAccountsGivesOneStatementEach) {
  asha_year();
  line("JV ", "000010", "01", "ASHA2", d(2024, 4, 5), -40, "Shop two");
  auto r = statement("", d(2024, 4, 1), d(2024, 5, 31));
  r->REPORTFLAG = false;
  r->ACARRAY = rt::Array{Usual(rt::Array{Usual("ASHA")}), Usual(rt::Array{Usual("IDLE")}), Usual(rt::Array{Usual("ASHA2")})};
  const auto out = run(r);
  const int first = line_of(out, "Asha Medicals(ASHA)");
  const int second = line_of(out, "Asha Shop 2(ASHA2)");
  ASSERT_TRUE(first >= 0 && second > first) << joined_lines(out);
  EXPECT_GE(line_of(out, "Balance as on May 31,2024 :       240.00 Dr", second), 0) << joined_lines(out);
  EXPECT_EQ(line_of(out, "Idle Party"), -1);
}

TEST_F(StatementBooks, TheScheduleStatementMergesTheChosenAccounts) {
  asha_year();
  line("JV ", "000010", "01", "ASHA2", d(2024, 4, 5), -40, "Shop two");
  line("JV ", "000011", "01", "IDLE", d(2024, 4, 6), -99, "Not chosen");
  auto r = rt::make_ref<ACSTSCH>();
  r->INIT(nullptr, false, true, false);
  r->LREADPARAM = false;
  r->DATEFROM = d(2024, 4, 1);
  r->DATEUPTO = d(2024, 5, 31);
  r->PRINTACNAME = true;
  r->open_tables();
  // No master account: the heading is the first chosen account's.
  r->ACFLGARRAY = rt::Array{Usual(rt::Array{Usual("ASHA2  "), Usual(true), Usual(-200.0)}),
                            Usual(rt::Array{Usual("ASHA   "), Usual(true), Usual(-1000.0)}),
                            Usual(rt::Array{Usual("IDLE   "), Usual(false), Usual(0.0)})};
  const auto out = run(r);
  const int head = line_of(out, "Asha Shop 2");
  const int bf = line_of(out, "Balance b/f");
  const int shop = line_of(out, "Shop two");
  ASSERT_TRUE(head >= 0 && bf > head && shop > bf) << joined_lines(out);
  EXPECT_NE(out[bf].find("1700.00 Dr"), std::string::npos) << out[bf];
  EXPECT_GE(line_of(out, "[ ASHA MEDICALS SHOP 2"), shop);
  EXPECT_EQ(line_of(out, "Not chosen"), -1);
  // -1700 - 300 - 40 + 800 - 250
  EXPECT_GE(line_of(out, "Balance as on May 31,2024 :      1490.00 Dr"), 0) << joined_lines(out);
}

TEST_F(StatementBooks, TheParameterWindowRefusesWhatItCannotRun) {
  auto owner = rt::make_ref<gui::Window>();
  util::BoxRecorder boxes;
  {
    auto r = rt::make_ref<ACST>();
    r->INIT(owner.get(), false, false);
    r->EXPOSE(Usual(), Usual(), Usual(true));
    ASSERT_NE(r->param_window_as_window(), nullptr);
    EXPECT_FALSE(rt::is_true(r->UPDATEPARAM(r->PARAMWINDOW())));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Empty Account Name ");
    if (gui::Window* p = r->param_window_as_window()) p->DESTROY();
  }
  {
    auto r = rt::make_ref<ACST>();
    r->INIT(owner.get(), false, false);
    r->EXPOSE(Usual(), Usual(), Usual(true), Usual(), Usual(true));
    ASSERT_NE(r->param_window_as_window(), nullptr);
    ASSERT_NE(r->GETCONTROL(rt::Symbol("PBSERIES")), nullptr);
    r->GETCONTROL(rt::Symbol("MACNAME"))->set_value(Usual("ASHA MEDICALS"));
    EXPECT_FALSE(rt::is_true(r->UPDATEPARAM(r->PARAMWINDOW())));
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].text, "Select Series");
    // A selection with nothing ticked is still no selection.
    r->series_selection("", rt::Array{Usual(rt::Array{Usual("JV"), Usual(false), Usual(0L), Usual("Journal")})});
    EXPECT_FALSE(rt::is_true(r->UPDATEPARAM(r->PARAMWINDOW())));
    EXPECT_EQ(boxes.boxes().size(), 3u);
    if (gui::Window* p = r->param_window_as_window()) p->DESTROY();
  }
}

TEST_F(StatementBooks, TheGridsDateChangeShowsBalancesToTheEndDate) {
  asha_year();
  auto owner = rt::make_ref<gui::Window>();
  auto r = rt::make_ref<ACST>();
  r->INIT(owner.get(), false, false);
  r->EXPOSE(Usual(), Usual(true), Usual(true));
  ASSERT_NE(r->param_window_as_window(), nullptr);
  EXPECT_TRUE(r->LMONTHWISE);
  EXPECT_EQ(r->PRINTOPT, report::kGrid);
  ui::TBBROWSER* b = r->account_browser();
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->GETOPENCOLUMN(rt::Symbol("ACDRCURBAL")), nullptr);
  EXPECT_EQ(b->GETOPENCOLUMN(rt::Symbol("ACREPDRBAL")), nullptr);
  r->PBCDATE();
  r->GETCONTROL(rt::Symbol("ZZDATEFROM"))->set_value(Usual(d(2024, 4, 1)));
  r->GETCONTROL(rt::Symbol("ZZDATEUPTO"))->set_value(Usual(d(2024, 4, 30)));
  r->TBVALID_ZZDATEUPTO();
  EXPECT_EQ(r->PDATEUPTO, d(2024, 4, 30));
  EXPECT_EQ(b->GETOPENCOLUMN(rt::Symbol("ACDRCURBAL")), nullptr);
  EXPECT_NE(b->GETOPENCOLUMN(rt::Symbol("ACREPDRBAL")), nullptr);
  data::accounting::ACCOUNT& a = *r->account_server();
  a.SETORDER(Usual("AC_SR"));
  ASSERT_TRUE(a.SEEK(Usual("ASHA   ")));
  // -1000 stored, -500 in March, -300 + 800 in April.
  EXPECT_DOUBLE_EQ(a.report_balance(), -1000);
  if (gui::Window* p = r->param_window_as_window()) p->DESTROY();
}

TEST_F(StatementBooks, TheMonthGridDrillsDownAndItsBroughtForwardLineOpensNothing) {
  asha_year();
  auto owner = rt::make_ref<gui::Window>();
  auto r = statement("ASHA", d(2024, 4, 1), d(2024, 5, 31), true, owner.get());
  r->PRINTOPT = report::kGrid;
  ASSERT_TRUE(r->DIRECTRUN());
  auto* grid = dynamic_cast<report::GRIDWINDOW*>(r->grid_window());
  ASSERT_NE(grid, nullptr);
  util::TableServer& rows = *grid->server();
  auto go_to = [&rows](const char* particulars) {
    for (rows.GOTOP(); !rows.EOF_(); rows.SKIP(1)) {
      const Usual v = rows.FIELDGET(rt::Symbol("DESCCOL"));
      if (v.is_string() && v.str().find(particulars) != std::string::npos) return true;
    }
    return false;
  };
  util::BoxRecorder boxes;
  const std::size_t shown_before = host_.windows_shown().size();
  ASSERT_TRUE(go_to("Balance b/f"));
  r->GRIDCELLDOUBLECLICK(rows);
  EXPECT_EQ(host_.windows_shown().size(), shown_before);
  EXPECT_TRUE(boxes.boxes().empty());
  // A month opens that month's detailed statement in a grid of its own.
  ASSERT_TRUE(go_to("April"));
  r->GRIDCELLDOUBLECLICK(rows);
  report::GRIDWINDOW* detail = nullptr;
  for (std::size_t i = shown_before; i < host_.windows_shown().size(); ++i)
    if (auto* g = dynamic_cast<report::GRIDWINDOW*>(host_.windows_shown()[i].lock()); g && g != grid) detail = g;
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->caption(), "Account Statement from " + d(2024, 4, 1).dtoc() + " to " + d(2024, 4, 30).dtoc());
  bool cheque = false;
  for (detail->server()->GOTOP(); !detail->server()->EOF_(); detail->server()->SKIP(1)) {
    const Usual v = detail->server()->FIELDGET(rt::Symbol("DESCCOL"));
    cheque = cheque || (v.is_string() && v.str().find("Cheque received") != std::string::npos);
  }
  EXPECT_TRUE(cheque);
  detail->DESTROY();
  grid->DESTROY();
}

TEST_F(StatementBooks, TheMasterAccountJoinsTheScheduleStatementByItsExactCode) {
  asha_year();
  line("JV ", "000010", "01", "ASHA2", d(2024, 4, 5), -40, "Shop two");
  auto owner = rt::make_ref<gui::Window>();
  auto r = rt::make_ref<ACSTSCH>();
  r->INIT(owner.get(), false, false);
  r->EXPOSE();
  ASSERT_NE(r->param_window_as_window(), nullptr);
  r->GETCONTROL(rt::Symbol("ZZDATEFROM"))->set_value(Usual(d(2024, 4, 1)));
  r->GETCONTROL(rt::Symbol("ZZDATEUPTO"))->set_value(Usual(d(2024, 5, 31)));
  r->GETCONTROL(rt::Symbol("MACNAME"))->set_value(Usual("ASHA MEDICALS"));
  // Only the second shop ticked; its code begins with the master's.
  r->ACARRAY = rt::Array{Usual(rt::Array{Usual("Asha Shop 2")})};
  r->ACFLGARRAY = rt::Array{Usual(rt::Array{Usual("ASHA2  "), Usual(true), Usual(-200.0)})};
  r->use_device(capture_);
  r->UPDATEPARAM(r->PARAMWINDOW());
  EXPECT_EQ(r->MACISNO, "ASHA");
  ASSERT_EQ(r->ACFLGARRAY.size(), 2u);
  EXPECT_EQ(data::accounting::padded(r->ACFLGARRAY[2].as_array()[1].str(), 7), "ASHA   ");
  std::vector<std::string> out;
  for (const std::string& page : capture_->pages())
    for (const std::string& l : report::CaptureDevice::lines(page)) out.push_back(l);
  EXPECT_GE(line_of(out, "Asha Medicals"), 0) << joined_lines(out);
  EXPECT_GE(line_of(out, "Shop two"), 0) << joined_lines(out);
  EXPECT_GE(line_of(out, "Sales of April"), 0) << joined_lines(out);
  if (gui::Window* p = r->param_window_as_window()) p->DESTROY();
}

TEST_F(StatementBooks, VerificationAndAccountInformationFrameTheStatement) {
  asha_year();
  folder_.rows<data::accounting::ACADDRES>({{{"ACISNO", Usual("ASHA")}, {"ACPERSON", Usual("Asha Kulkarni")},
                                              {"ACADDRESS1", Usual("12 Laxmi Road")}, {"ACADDRESS2", Usual("Sadashiv Peth")},
                                              {"ACPINCODE", Usual("411030")}, {"ACPHONE1", Usual("020 2445 1234")},
                                              {"ACTIN", Usual("27450012345")}, {"ACPAN", Usual("AAKPK1234F")},
                                              {"ACCRLIMIT", Usual(50000.0)}}});
  auto r = statement("ASHA", d(2024, 4, 1), d(2024, 5, 31));
  r->PRINTVAR = true;
  r->MPRINTACINFO = true;
  const auto out = run(r);
  const char* const heading[] = {"Asha Medicals(ASHA),PUNE",
                                 "Address  :12 Laxmi Road ,Sadashiv Peth",
                                 "Pin Code :411030  Phone : 020 2445 1234",
                                 "Tin No   :27450012345  PAN : AAKPK1234F",
                                 "Cont.Person:Asha Kulkarni  Cr.Limit:50000.00 Cr.Days:0",
                                 "Please Confirm the following Statement & above mentioned your PAN"};
  int at = -1;
  for (const char* h : heading) {
    const int next = line_of(out, h, at + 1);
    EXPECT_GT(next, at) << h << "\n" << joined_lines(out);
    at = std::max(at, next);
  }
  const int closing = line_of(out, "Balance as on May 31,2024");
  ASSERT_GT(closing, at);
  EXPECT_GT(line_of(out, "If no comments or confirmation is received with in 15 days of this", closing),
            closing);
  EXPECT_GT(line_of(out, "statement then it will be treated as confirmed.", closing), closing);
}

}  // namespace
