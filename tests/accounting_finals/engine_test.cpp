// The final accounts computed on a small company: the period balances, the
// lines of each statement in both layouts, last year's figures read from a
// company of its own, and the hand-off to the statement view.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "accounting/finals/lastyear.h"
#include "accounting/finals/statement.h"
#include "accounting/trialbal/balances.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "util/messages.h"
#include "util/strings.h"
#include "util/tablestate.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"
#include "support/global_standin.h"
#include "support/temp_dir.h"
#include "util/tablestate_fake.h"

namespace {

using namespace quim;
using namespace quim::accounting::finals;
using data::accounting::GRLEDGER;
using rt::Date;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

using util::testing::FakeTable;

// The company list with one company.
rt::Ref<FakeTable> company_list(const char* number, const std::string& folder) {
  auto t = rt::make_ref<FakeTable>(
      std::vector<std::string>{"COISNO", "CONAME", "CODIR", "COSTARTDT", "COENDDT"},
      std::vector<Usual>{Usual("     "), Usual(std::string(40, ' ')), Usual(std::string(60, ' ')), Usual(Date()),
                         Usual(Date())});
  t->add_row({Usual(number), Usual("LAST YEAR"), Usual(folder), Usual(Date::from_ymd(2023, 4, 1)),
              Usual(Date::from_ymd(2024, 3, 31))});
  t->add_order("CO_SR", [](const FakeTable::Row& r) { return r[0].str(); });
  return t;
}

struct Row {
  std::string schedule, text, amount, total, account;
};

std::vector<Row> rows_of(SCACARRAYSERVER& s) {
  std::vector<Row> out;
  for (s.GOTOP(); !s.EOF_(); s.SKIP(1)) {
    const StatementLine l = s.line();
    out.push_back({util::trim(l.schedule), util::trim(l.text), util::trim(l.amount.text), util::trim(l.total.text),
                   util::trim(l.account)});
  }
  return out;
}

std::string dump(const std::vector<Row>& rows) {
  std::ostringstream o;
  for (const Row& r : rows)
    o << "[" << r.schedule << "|" << r.text << "|" << r.amount << "|" << r.total << "|" << r.account << "]\n";
  return o.str();
}

// The texts of the rows, each as "text amount total" with what it has.
std::vector<std::string> texts(const std::vector<Row>& rows) {
  std::vector<std::string> v;
  for (const Row& r : rows) {
    std::string t = r.text;
    for (const std::string* part : {&r.amount, &r.total})
      if (!part->empty()) t += (t.empty() ? "" : " ") + *part;
    v.push_back(t);
  }
  return v;
}

// A trading company's year 2024-25: sales 1000 and purchases 700 through
// the bank, rent 100 from the petty cash (a sub-schedule of the bank), a
// capital of 1200 against the bank and an opening stock of 200; the stock
// is valued 200 at the start of the year and 300 at its end.
class SmallCompany : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    write_company(1.0);
    report_settings_["EPSILON"] = Usual(0.01);
    report_settings_["CLSTKSNO"] = Usual(3L);
    report_settings_["OPSTKSNO"] = Usual(4L);
    report_settings_["STARTFY"] = Usual(d(2024, 4, 1));
    report_settings_["ENDFY"] = Usual(d(2025, 3, 31));
    report_settings_["STMTDATE"] = Usual(d(2024, 6, 30));
    report_settings_["LASTYEARCOIS"] = Usual("     ");
  }
  void TearDown() override {
    util::services().open_company_table = nullptr;
    AccountingTables::TearDown();
  }
  // The tables of the company in the default folder; `scale` multiplies
  // every amount (last year's company is the same at another scale).
  void write_company(double scale, int year = 2024) {
    make({"ACCOUNT", "GRLEDGER", "SCHEDULE", "VNTYPE", "CLDTL"});
    auto schedule = [](long n, const char* name, const char* code, long master = 0) {
      return test::Values{{"SCISNO", Usual(n)}, {"SCNAME", Usual(name)}, {"SCCODE", Usual(code)},
                          {"SCMISNO", Usual(master)}};
    };
    folder_.rows<data::accounting::SCHEDULE>({
        schedule(1, "SALES", "T"),
        schedule(2, "PURCHASE", "T"),
        schedule(3, "CLOSING STOCK", "T"),
        schedule(4, "OPENING STOCK", "T"),
        schedule(5, "EXPENSES", "P"),
        schedule(6, "CAPITAL", "B"),
        schedule(7, "CASH & BANK", "B"),
        schedule(8, "PETTY CASH", "", 7),
    });
    auto account = [](const char* code, const char* name, long schedule, double opening) {
      return test::Values{{"ACISNO", Usual(code)},       {"ACNAME", Usual(name)},       {"ACPNAME", Usual(name)},
                          {"ACSCISNO", Usual(schedule)}, {"ACOPBAL", Usual(opening)}, {"ACCURBAL", Usual(opening)}};
    };
    folder_.rows<data::accounting::ACCOUNT>({
        account("SALES", "SALES A/C", 1, 0),
        account("PURCH", "PURCHASE A/C", 2, 0),
        account("STK", "STOCK OF GOODS", 4, -200 * scale),
        account("RENT", "RENT", 5, 0),
        account("CAP", "CAPITAL", 6, 1200 * scale),
        account("BANK", "STATE BANK", 7, -1000 * scale),
        account("PETTY", "PETTY CASH", 8, 0),
    });
    line("SL ", "000001", "\x80\x81", "SALES", d(year, 5, 5), 1000 * scale);
    line("SL ", "000001", "\x80\x82", "BANK", d(year, 5, 5), -1000 * scale);
    line("PR ", "000002", "\x80\x81", "PURCH", d(year, 6, 6), -700 * scale);
    line("PR ", "000002", "\x80\x82", "BANK", d(year, 6, 6), 700 * scale);
    line("JV ", "000003", "\x80\x81", "RENT", d(year, 7, 7), -100 * scale);
    line("JV ", "000003", "\x80\x82", "PETTY", d(year, 7, 7), 100 * scale);
  }
  void stock_row(const char* account, Date date, double value) {
    data::OpenedTable<data::DBFSERVER> cl(data::create_table(rt::Symbol("CLDTL"), data::unopened()), {});
    ASSERT_TRUE(cl);
    ASSERT_TRUE(cl->APPEND());
    cl->FIELDPUT(Usual("ACDATE"), Usual(date));
    cl->FIELDPUT(Usual("ACISNO"), Usual(data::accounting::padded(account, 7)));
    cl->FIELDPUT(Usual("ACBAL"), Usual(value));
    cl->COMMIT();
    cl->UNLOCK();
  }
  void line(const char* series, const char* no, const char* item, const char* account, Date date, double amount) {
    auto gl = open<GRLEDGER>("GL_SR");
    ASSERT_TRUE(gl->UPDATERECORD(true, series, no, item, date, account, amount, "", "", {}));
    gl->CLOSE();
  }
  // A statement of `type` for from..upto, its tables open, without a window.
  rt::Ref<STATEMENT> statement(long type, Date from, Date upto, long layout = 1) {
    auto st = rt::make_ref<STATEMENT>();
    st->INIT(nullptr, false, true, false);
    EXPECT_TRUE(st->EXPOSE({}, Usual(type)));
    st->MDATEFROM = from;
    st->MDATEUPTO = upto;
    st->FDATE = upto;
    st->MSELECT = layout;
    st->OPRINT = "D";
    st->CCLBAL = 300;
    st->COPBAL = 200;
    return st;
  }
  double number(data::DBFSERVER& s, const char* field) { return data::accounting::number_at(s, field); }

  test::ReportSettings report_settings_;
  test::InstalledGlobals globals_{{{"STMTDATE", Usual(d(2024, 6, 30))}, {"FLAGG", Usual(true)}, {"CFLAGG", Usual(false)}}};
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
};

// ---- the balances of a period ----------------------------------------------------------

TEST_F(SmallCompany, PeriodBalancesAreTheMovementOrTheBalanceAndLeaveStockOut) {
  auto a = open<data::accounting::ACCOUNT>("AC_SR");
  auto gl = open<GRLEDGER>("GL_DV");
  auto sc = open<data::accounting::SCHEDULE>("SC_SR");
  const auto moved = accounting::trialbal::period_balances(d(2024, 6, 1), d(2025, 3, 31), true, *a, *gl, sc.get(), 3, 4);
  const auto held = accounting::trialbal::period_balances(d(2024, 4, 1), d(2024, 6, 30), false, *a, *gl, sc.get(), 3, 4);
  struct Case {
    const char* account;
    double moved, held;
  } cases[] = {{"SALES", 0, 1000}, {"PURCH", -700, -700}, {"RENT", -100, 0},
               {"BANK", 700, -1300}, {"CAP", 0, 1200},   {"STK", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    ASSERT_TRUE(moved.find(c.account) && held.find(c.account));
    EXPECT_DOUBLE_EQ(moved.find(c.account)->amount, c.moved);
    EXPECT_DOUBLE_EQ(held.find(c.account)->amount, c.held);
  }
  // The petty cash reads with the bank's statement, and counts in its total.
  EXPECT_EQ(held.schedules.at(8).code, "B");
  EXPECT_DOUBLE_EQ(moved.rolled_total(7), 800);
  EXPECT_EQ(moved.from, d(2024, 6, 1));
  EXPECT_EQ(moved.date, d(2025, 3, 31));
}

// A balance sheet's figure is the opening balance and the lines of the year:
// a line left in the ledger from before the year's first day is already in
// the opening balance, and one dated after the statement date is not yet in it.
TEST_F(SmallCompany, BalanceFiguresCountOnlyTheLinesOfThePeriod) {
  line("JV ", "000004", "\x80\x81", "CAP", d(2024, 3, 25), 500);
  line("JV ", "000004", "\x80\x82", "BANK", d(2024, 3, 25), -500);
  line("JV ", "000005", "\x80\x81", "CAP", d(2025, 4, 2), 40);
  line("JV ", "000005", "\x80\x82", "BANK", d(2025, 4, 2), -40);
  auto a = open<data::accounting::ACCOUNT>("AC_SR");
  auto gl = open<GRLEDGER>("GL_DV");
  auto sc = open<data::accounting::SCHEDULE>("SC_SR");
  const auto held = accounting::trialbal::period_balances(d(2024, 4, 1), d(2025, 3, 31), false, *a, *gl, sc.get(), 3, 4);
  ASSERT_TRUE(held.find("CAP") && held.find("BANK"));
  EXPECT_DOUBLE_EQ(held.find("CAP")->amount, 1200);
  EXPECT_DOUBLE_EQ(held.find("BANK")->amount, -1300);
  EXPECT_DOUBLE_EQ(held.find("SALES")->amount, 1000);
}

TEST_F(SmallCompany, TheSharedColumnsAreWrittenFromTheRunsOwnFigures) {
  {
    // A stale figure in a stock account and a sub-schedule without its code.
    auto a = open<data::accounting::ACCOUNT>("AC_SR");
    ASSERT_TRUE(a->SEEK(Usual("STK    ")));
    ASSERT_TRUE(a->write_field(rt::Symbol("ACREPBAL"), Usual(55.0)));
    a->CLOSE();
  }
  auto st = statement(kBalanceSheet, d(2024, 4, 1), d(2025, 3, 31));
  st->recompute_figures(false);
  auto a = open<data::accounting::ACCOUNT>("AC_SR");
  auto sc = open<data::accounting::SCHEDULE>("SC_SR");
  for (const auto& [code, expected] : {std::pair{"BANK   ", -1300.0}, {"PETTY  ", 100.0}, {"STK    ", 0.0}}) {
    ASSERT_TRUE(a->SEEK(Usual(code)));
    EXPECT_DOUBLE_EQ(number(*a, "ACREPBAL"), expected) << code;
  }
  ASSERT_TRUE(sc->SEEK(Usual(7L)));
  EXPECT_DOUBLE_EQ(number(*sc, "SCREPBAL"), -1300);
  EXPECT_DOUBLE_EQ(number(*sc, "SCCURBAL"), -1200);
  ASSERT_TRUE(sc->SEEK(Usual(8L)));
  EXPECT_EQ(util::trim(data::accounting::text_at(*sc, "SCCODE")), "B");
  // The report amount block reads the run's figures.
  ASSERT_TRUE(a->SEEK(Usual("CAP    ")));
  EXPECT_DOUBLE_EQ(st->CBREPAMT(*a), 1200);
  st->DESTROY(nullptr);
}

// ---- the statements ------------------------------------------------------------------------

TEST_F(SmallCompany, TradingAccountOfTheWorkedExample) {
  auto st = statement(kTrading, d(2024, 4, 1), d(2025, 3, 31));
  st->recompute_figures(true);
  st->OSSERVER = rt::make_ref<SCACARRAYSERVER>();
  st->HEAD1 = "I - INCOME";
  st->HEAD2 = "II - EXPENSES";
  ASSERT_TRUE(st->FINAL("T", d(2025, 3, 31), 300, 200));
  EXPECT_DOUBLE_EQ(st->PAMT, 400);
  EXPECT_DOUBLE_EQ(st->MCTOTAL, 1300);
  EXPECT_DOUBLE_EQ(st->MDTOTAL, 900);
  const auto rows = rows_of(*st->OSSERVER);
  const auto t = texts(rows);
  // The stock rows carry the schedule and its value; the sales and
  // purchase blocks come from the schedule walker.
  auto has = [&](const std::string& s) { return std::find(t.begin(), t.end(), s) != t.end(); };
  EXPECT_TRUE(has("CLOSING STOCK 300.00")) << dump(rows);
  EXPECT_TRUE(has("OPENING STOCK 200.00")) << dump(rows);
  EXPECT_TRUE(has("1300.00") && has("900.00")) << dump(rows);
  EXPECT_EQ(t.front(), "I - INCOME");
  const auto head2 = std::find(t.begin(), t.end(), "II - EXPENSES");
  ASSERT_NE(head2, t.end());
  EXPECT_LT(std::find(t.begin(), t.end(), "CLOSING STOCK 300.00"), head2);
  EXPECT_GT(std::find(t.begin(), t.end(), "OPENING STOCK 200.00"), head2);
  EXPECT_EQ(st->MCTOTAL - st->MDTOTAL, st->PAMT);
  st->DESTROY(nullptr);
}

TEST_F(SmallCompany, TradingAccountInDetailShowsStockAccountsFromTheirValues) {
  stock_row("STK", d(2024, 3, 31), 200);
  stock_row("STK", d(2025, 3, 20), 300);  // the latest value on or before the date counts
  auto st = statement(kTrading, d(2024, 4, 1), d(2025, 3, 31), 2);
  st->recompute_figures(true);
  st->OSSERVER = rt::make_ref<SCACARRAYSERVER>();
  st->HEAD1 = "I - INCOME";
  st->HEAD2 = "II - EXPENSES";
  ASSERT_TRUE(st->FINAL("T", d(2025, 3, 31), 300, 200));
  const auto rows = rows_of(*st->OSSERVER);
  EXPECT_EQ(texts(rows), (std::vector<std::string>{"I - INCOME", "SALES A/C 1000.00", "STOCK OF GOODS(Cl) 300.00",
                                                   "____________", "1300.00", "____________", "II - EXPENSES",
                                                   "PURCHASE A/C 700.00", "STOCK OF GOODS(Op) 200.00",
                                                   "____________", "900.00", "____________"}))
      << dump(rows);
  EXPECT_EQ(rows[1].account, "SALES");
  EXPECT_EQ(rows[1].schedule, "1");
  EXPECT_DOUBLE_EQ(st->PAMT, 400);
  st->DESTROY(nullptr);
}

TEST_F(SmallCompany, EveryStatementBalancesInBothLayouts) {
  stock_row("STK", d(2024, 3, 31), 200);
  stock_row("STK", d(2025, 3, 31), 300);
  struct Case {
    long type;
    Date from, upto;
    double result, first;
  } cases[] = {
      {kTrading, d(2024, 4, 1), d(2025, 3, 31), 400, 1300},
      {kProfitLoss, d(2024, 4, 1), d(2025, 3, 31), 300, 400},
      {kBalanceSheet, d(2024, 4, 1), d(2025, 3, 31), 300, 0},
      {kFundFlow, d(2024, 4, 1), d(2025, 3, 31), 300, 0},
  };
  for (const Case& c : cases)
    for (long layout : {1L, 2L}) {
      SCOPED_TRACE("type " + std::to_string(c.type) + " layout " + std::to_string(layout));
      auto st = statement(c.type, c.from, c.upto, layout);
      st->recompute_figures(c.type != kBalanceSheet);
      ASSERT_TRUE(st->build_lines());
      const auto rows = rows_of(*st->OSSERVER);
      EXPECT_NEAR(st->PAMT, c.result, 0.001) << dump(rows);
      if (c.first != 0) EXPECT_NEAR(st->MCTOTAL, c.first, 0.001) << dump(rows);
      if (c.type == kBalanceSheet || c.type == kFundFlow) {
        // The result is carried into a section: the two sides are equal.
        EXPECT_NEAR(st->MCTOTAL, st->MDTOTAL, 0.001) << dump(rows);
      } else {
        EXPECT_NEAR(st->MCTOTAL - st->MDTOTAL, st->PAMT, 0.001) << dump(rows);
      }
      EXPECT_EQ(st->F_CODE, c.type == kTrading ? "T" : c.type == kProfitLoss ? "P" : "B");
      st->DESTROY(nullptr);
    }
}

TEST_F(SmallCompany, ResultsAtTheToleranceAreNotCarried) {
  // A gross result of exactly the tolerance: no gross profit row, but the
  // net result still includes it.
  auto st = statement(kProfitLoss, d(2024, 4, 1), d(2025, 3, 31));
  st->recompute_figures(true);
  st->OSSERVER = rt::make_ref<SCACARRAYSERVER>();
  st->HEAD1 = "I - INCOME";
  st->HEAD2 = "II - EXPENSES";
  ASSERT_TRUE(st->FINAL("P", d(2025, 3, 31), 0, 299.99));
  const auto t = texts(rows_of(*st->OSSERVER));
  for (const std::string& s : t) EXPECT_EQ(s.find("GROSS"), std::string::npos) << s;
  EXPECT_NEAR(st->PAMT, -99.99, 1e-9);
  // Nothing above the tolerance in the first section: no total rows.
  EXPECT_EQ(t[0], "I - INCOME");
  EXPECT_EQ(t[1], "II - EXPENSES");
  EXPECT_DOUBLE_EQ(st->MCTOTAL, 0);
  st->DESTROY(nullptr);
}

TEST_F(SmallCompany, FundFlowShowsTheChangeOfStock) {
  struct Case {
    double opening, closing;
    const char* shown;
  } cases[] = {{200, 300, "CLOSING STOCK 100.00"}, {300, 200, "CLOSING STOCK 100.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opening);
    auto st = statement(kFundFlow, d(2024, 4, 1), d(2025, 3, 31));
    st->COPBAL = c.opening;
    st->CCLBAL = c.closing;
    st->recompute_figures(st->FSELECT != kBalanceSheet);
    ASSERT_TRUE(st->build_lines());
    const auto rows = rows_of(*st->OSSERVER);
    const auto t = texts(rows);
    EXPECT_NE(std::find(t.begin(), t.end(), c.shown), t.end()) << dump(rows);
    // An increase raises the second section, a decrease lowers it.
    EXPECT_NEAR(st->MCTOTAL, st->MDTOTAL, 0.001) << dump(rows);
    st->DESTROY(nullptr);
  }
}

TEST_F(SmallCompany, BalanceSheetShowsStockOnlyThroughTheClosingStock) {
  auto st = statement(kBalanceSheet, d(2024, 4, 1), d(2025, 3, 31), 2);
  st->recompute_figures(st->FSELECT != kBalanceSheet);
  ASSERT_TRUE(st->build_lines());
  const auto rows = rows_of(*st->OSSERVER);
  for (const Row& r : rows) EXPECT_NE(r.text, "STOCK OF GOODS") << dump(rows);
  EXPECT_EQ(rows.front().text, "I - SOURCES OF FUNDS");
  EXPECT_EQ(rows[1].text, "NET PROFIT");
  EXPECT_EQ(rows[1].total, "300.00");
  st->DESTROY(nullptr);
}

// ---- last year -------------------------------------------------------------------------------

TEST(PreviousYear, DatesMoveBackOneYear) {
  struct Case {
    Date given, end, start;
  } cases[] = {
      {d(2025, 3, 31), d(2024, 3, 31), d(2024, 3, 31)}, {d(2024, 2, 29), d(2023, 2, 28), d(2023, 2, 28)},
      {d(2025, 2, 28), d(2024, 2, 29), d(2024, 2, 28)}, {d(2025, 3, 29), d(2024, 3, 29), d(2024, 3, 29)},
      {d(2024, 4, 1), d(2023, 4, 1), d(2023, 4, 1)},     {Date(), Date(), Date()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given.dtos());
    EXPECT_EQ(previous_year_end(c.given), c.end);
    EXPECT_EQ(previous_year_start(c.given), c.start);
  }
}

TEST_F(SmallCompany, WithoutLastYearsCompanyTheComparisonIsEmpty) {
  auto companies = company_list("00007", folder_.path("no-such-folder"));
  util::services().open_company_table = [&] { return rt::Ref<util::TableServer>(companies); };
  struct Case {
    const char* number;
    bool answer;
  } cases[] = {{"     ", false}, {"00007", true}, {"00008", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    report_settings_["LASTYEARCOIS"] = Usual(c.number);
    auto st = statement(kBalanceSheet, d(2024, 4, 1), d(2025, 3, 31));
    st->COMPLASTYEAR = true;
    util::BoxRecorder boxes;
    st->recompute_figures(st->FSELECT != kBalanceSheet);
    ASSERT_TRUE(st->build_lines());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Information");
    EXPECT_EQ(boxes.boxes()[0].text, "Path For Last Year Company Not Found");
    EXPECT_EQ(st->OASERVER->RECCOUNT(), 0);
    EXPECT_GT(st->OSSERVER->RECCOUNT(), 0);
    EXPECT_EQ(st->FINALLAST("B"), c.answer);
    st->DESTROY(nullptr);
  }
}

TEST_F(SmallCompany, LastYearsCompanyIsReadByItsPathAndNotWritten) {
  test::TempDir last("finals_lastyear");
  {
    rt::SettingGuard<std::string> there{&rt::RunSettings::default_dir, last.path() + "/"};
    write_company(2.0, 2023);
  }
  auto companies = company_list("00009", last.path());
  util::services().open_company_table = [&] { return rt::Ref<util::TableServer>(companies); };
  report_settings_["LASTYEARCOIS"] = Usual("00009");
  auto bytes = [&](const char* file) {
    std::ifstream in(last.path() + "/" + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string accounts_before = bytes("ACCOUNT.DBF"), schedules_before = bytes("SCHEDULE.DBF");
  const std::string folder_before = rt::settings().default_dir;

  auto st = statement(kTrading, d(2024, 4, 1), d(2025, 3, 31));
  st->COMPLASTYEAR = true;
  st->CLASTCLBAL = 600;
  st->CLASTOPBAL = 400;
  util::BoxRecorder boxes;
  st->recompute_figures(st->FSELECT != kBalanceSheet);
  ASSERT_TRUE(st->build_lines());
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(st->MLASTDATEFROM, d(2023, 4, 1));
  EXPECT_EQ(st->MLASTDATEUPTO, d(2024, 3, 31));
  // Twice this year's figures: sales 2000, purchases 1400, stocks 600/400.
  EXPECT_DOUBLE_EQ(st->PLAMT, 800);
  EXPECT_DOUBLE_EQ(st->MLCTOTAL, 2600);
  EXPECT_DOUBLE_EQ(st->MLDTOTAL, 1800);
  EXPECT_DOUBLE_EQ(st->PAMT, 400);
  const auto rows = rows_of(*st->OASERVER);
  const auto t = texts(rows);
  EXPECT_NE(std::find(t.begin(), t.end(), "CLOSING STOCK 600.00"), t.end()) << dump(rows);
  EXPECT_DOUBLE_EQ(st->last_figures.find("SALES")->amount, 2000);
  // Nothing written there, and this company's tables are opened here again.
  EXPECT_EQ(bytes("ACCOUNT.DBF"), accounts_before);
  EXPECT_EQ(bytes("SCHEDULE.DBF"), schedules_before);
  EXPECT_EQ(rt::settings().default_dir, folder_before);
  st->DESTROY(nullptr);
}

TEST_F(SmallCompany, LastYearsSectionWithoutRowsStillGetsItsTotals) {
  test::TempDir last("finals_lastyear_empty");
  {
    rt::SettingGuard<std::string> there{&rt::RunSettings::default_dir, last.path() + "/"};
    make({"ACCOUNT", "GRLEDGER", "SCHEDULE"});
  }
  auto companies = company_list("00009", last.path());
  util::services().open_company_table = [&] { return rt::Ref<util::TableServer>(companies); };
  report_settings_["LASTYEARCOIS"] = Usual("00009");
  auto st = statement(kProfitLoss, d(2024, 4, 1), d(2025, 3, 31));
  st->COMPLASTYEAR = true;
  st->recompute_figures(st->FSELECT != kBalanceSheet);
  ASSERT_TRUE(st->build_lines());
  EXPECT_EQ(texts(rows_of(*st->OASERVER)),
            (std::vector<std::string>{"I - INCOME", "____________", "0.00", "____________", "II - EXPENSES",
                                      "____________", "0.00", "____________"}));
  st->DESTROY(nullptr);
}

// ---- the class ---------------------------------------------------------------------------------

TEST_F(SmallCompany, ExposeTakesTheStatementDateAndOpensTheTablesThatDestroyCloses) {
  auto st = rt::make_ref<STATEMENT>();
  st->INIT(nullptr, false, true, false);
  ASSERT_TRUE(st->EXPOSE({}, Usual(7L)));
  EXPECT_EQ(st->FSELECT, 7);
  EXPECT_EQ(st->TRIALDATE, d(2024, 6, 30));
  ASSERT_TRUE(st->ACCOUNT && st->GRLEDGER && st->SCHEDULE);
  const auto account = st->ACCOUNT;
  const auto ledger = st->GRLEDGER;
  const auto schedule = st->SCHEDULE;
  EXPECT_TRUE(account->USED() && ledger->USED() && schedule->USED());
  st->DESTROY(nullptr);
  EXPECT_FALSE(account->USED() || ledger->USED() || schedule->USED());
}

TEST_F(SmallCompany, ParametersThatDoNotPassLeaveTheStatementDate) {
  auto st = statement(kBalanceSheet, Date(), Date());
  util::BoxRecorder boxes;
  const Usual answer = st->UPDATEPARAM(nullptr);
  EXPECT_TRUE(answer.is_logic() && !answer.as_logic());
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(globals_->get(rt::Symbol("STMTDATE")).as_date(), d(2024, 6, 30));
  st->DESTROY(nullptr);
}

TEST_F(SmallCompany, TheScreenHandOffGivesTheViewItsLines) {
  struct Case {
    long type;
    bool compare;
    std::size_t size;
    const char* letter;
  } cases[] = {{kTrading, false, 13, "T"}, {kProfitLoss, false, 13, "P"}, {kBalanceSheet, true, 10, "B"},
               {kBalanceSheet, false, 10, "B"}, {kFundFlow, false, 10, "F"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    auto st = statement(c.type, d(2024, 4, 1), d(2025, 3, 31));
    st->COMPLASTYEAR = c.compare;
    util::BoxRecorder boxes;
    st->recompute_figures(c.type != kBalanceSheet);
    ASSERT_TRUE(st->build_lines());
    switch (c.type) {
      case kTrading: EXPECT_TRUE(st->TRLASTYEAR()); break;
      case kProfitLoss: EXPECT_TRUE(st->PLLASTYEAR()); break;
      case kBalanceSheet: EXPECT_TRUE(st->BLLASTYEAR()); break;
      default: EXPECT_TRUE(st->FFLASTYEAR()); break;
    }
    // Counted from 1, as the view reads them.
    const rt::Array& a = st->view_arguments();
    ASSERT_EQ(a.size(), c.size);
    EXPECT_EQ(a[1].as_date(), d(2024, 4, 1));
    EXPECT_EQ(a[2].as_date(), d(2025, 3, 31));
    EXPECT_EQ(a[3].str(), c.letter);
    EXPECT_DOUBLE_EQ(a[4].as_double(), 200);
    EXPECT_DOUBLE_EQ(a[5].as_double(), 300);
    EXPECT_EQ(a[8].as_logic(), c.compare);
    const rt::Object* first = a[9].as_object().get();
    const rt::Object* second = a[10].as_object().get();
    EXPECT_EQ(first, c.compare ? static_cast<rt::Object*>(st->OBALSERVER.get()) : st->OS1SERVER.get());
    EXPECT_EQ(second, c.compare ? static_cast<rt::Object*>(st->OBALSERVER1.get()) : st->OS2SERVER.get());
    if (c.size == 13) {
      EXPECT_DOUBLE_EQ(a[11].as_double(), st->PAMT);
      EXPECT_EQ(a[13].str(), c.type == kTrading ? "III - GROSS PROFIT(+)/LOSS(-)" : "III - NET PROFIT(+)/LOSS(-)");
    }
    // The view opens on them: nothing is said.
    // The view opens on them; only the missing last year is said.
    for (const auto& b : boxes.boxes())
      if (!c.compare || b.text != "Path For Last Year Company Not Found") ADD_FAILURE() << b.caption << ": " << b.text;
    st->DESTROY(nullptr);
  }
}

TEST_F(SmallCompany, ADoubleClickInTFormatOpensNothing) {
  auto st = statement(kBalanceSheet, d(2024, 4, 1), d(2025, 3, 31));
  st->TFORMAT = true;
  auto grid = rt::make_ref<SCACARRAYSERVER>();
  grid->add(StatementLine{"7", "CASH & BANK", {}, Amount::of(1200), {}, 0});
  grid->GOTOP();
  util::BoxRecorder boxes;
  EXPECT_FALSE(st->GRIDCELLDOUBLECLICK(*grid));
  EXPECT_TRUE(boxes.boxes().empty());
  st->DESTROY(nullptr);
}

}  // namespace

namespace {

TEST_F(SmallCompany, ADirectRunOfOneScheduleOpensAndClosesItsOwnTables) {
  util::BoxRecorder boxes;
  // The grid of the schedule belongs to the window it was opened from.
  auto owner = rt::make_ref<gui::Window>();
  EXPECT_TRUE(run_schedule_print(owner.get(), 7, "CASH & BANK", d(2024, 4, 1), d(2025, 3, 31), 300, 200));
  int grids = 0;
  for (const auto& shown : host_.windows_shown())
    if (gui::Window* w = shown.lock(); w && !w->destroyed() && w->class_name() == rt::Symbol("GRIDWINDOW")) {
      ++grids;
      w->DESTROY();
    }
  EXPECT_EQ(grids, 1);
  for (const auto& b : boxes.boxes()) ADD_FAILURE() << b.caption << ": " << b.text;
  // Nothing is left open: the tables can be had alone at once.
  data::OpenedTable<data::accounting::ACCOUNT> alone({.access = data::Access::Exclusive});
  EXPECT_TRUE(alone);
  // The run's figures went to the shared columns.
  alone->SETORDER(Usual("AC_SR"));
  ASSERT_TRUE(alone->SEEK(Usual("BANK   ")));
  EXPECT_DOUBLE_EQ(data::accounting::number_at(*alone, "ACREPBAL"), -1300);
}

}  // namespace
