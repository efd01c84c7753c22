// Printing the final statements: the columns of the two layouts, the
// lines of a statement built by hand in its line server (plain and side by
// side), the result lines, a grid run's hidden keys, and the schedule
// print runs on a small company.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accounting/finals/schedruns.h"
#include "accounting/finals/statement.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/schedule.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "util/messages.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"

namespace quim::accounting::finals {
namespace {

using rt::Date;
using rt::Symbol;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

std::string pad(const std::string& s, std::size_t w) { return data::accounting::padded(s, w); }
std::string right(const std::string& s, std::size_t w) { return util::pad_left(s, w); }

StatementLine heading(const char* text) {
  StatementLine l;
  l.text = text;
  return l;
}
StatementLine account(const char* schedule, const char* text, double amount, const char* code) {
  StatementLine l;
  l.schedule = schedule;
  l.text = text;
  l.amount = Amount::of(amount);
  l.account = code;
  return l;
}
StatementLine schedule_total(const char* schedule, const char* text, double total) {
  StatementLine l;
  l.schedule = schedule;
  l.text = text;
  l.total = Amount::of(total);
  return l;
}
StatementLine rule_line() {
  StatementLine l;
  l.total = Amount::rule();
  return l;
}
StatementLine section_total(double total) {
  StatementLine l;
  l.total = Amount::of(total);
  return l;
}

class StatementPrint : public ::testing::Test {
 protected:
  StatementPrint() {
    settings_["EPSILON"] = Usual(0.01);
    settings_["PGMARGIN"] = Usual(0L);
  }
  rt::Ref<STATEMENT> statement(long type, long option = report::kScreen) {
    auto r = rt::make_ref<STATEMENT>();
    r->INIT(nullptr, false, true, false);
    r->COMPANY = "KAVYA TRADERS";
    r->PRINTOPT = option;
    r->use_device(capture_);
    r->FSELECT = type;
    r->MSELECT = 2;
    r->OPRINT = "P";
    r->FDATE = d(2025, 3, 31);
    r->MDATEFROM = d(2024, 4, 1);
    r->MDATEUPTO = d(2025, 3, 31);
    r->OSSERVER = rt::make_ref<SCACARRAYSERVER>();
    return r;
  }
  std::vector<std::string> run(STATEMENT& r) {
    EXPECT_TRUE(r.DIRECTRUN());
    EXPECT_FALSE(r.last_run().failed) << r.last_run().error;
    std::vector<std::string> out = test::plain_lines(*capture_);
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  // A detailed trading account: sales against purchases and wages.
  static void trading_lines(SCACARRAYSERVER& s) {
    s.add(heading("I - INCOME"));
    s.add(account("1", "SALES A/C", 1000, "SAL"));
    s.add(rule_line());
    s.add(section_total(1000));
    s.add(heading("II - EXPENSES"));
    s.add(account("2", "PURCHASE A/C", 600, "PUR"));
    s.add(account("3", "WAGES", 0, "WAG"));
    s.add(schedule_total("3", "FREIGHT", 50));
    s.add(account("4", "CARTAGE", 30, "CAR"));
    s.add(account("4", "PACKING", 20, "PAC"));
    s.add(rule_line());
    s.add(section_total(700));
  }

  test::ReportSettings settings_;
  test::CodeLoaderScope codes_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_;
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
};

std::string caption_of(const rt::Ref<report::TBREPORTCOL>& c) {
  if (!c || c->TOTCAP <= 0) return "<none>";
  const Usual v = c->CAPTION(1).VALUE;
  return v.is_string() ? v.str() : std::string();
}

TEST_F(StatementPrint, TheNameColumnIsTitledByTypeAndLayout) {
  struct Case {
    long type, layout;
    std::string caption;
  } cases[] = {
      {kTrading, 1, util::NPADC(Usual("Particular"), 45)},
      {kTrading, 2, "Account Name"},
      {kBalanceSheet, 1, util::NPADC(Usual("Particular"), 45)},
      {kScheduleOne, 1, "Account Name"},
      {kScheduleAll, 1, "Account Name"},
      {kScheduleTrading, 1, util::NPADC(Usual("Particular"), 45)},
      {kScheduleBalanceSheet, 1, util::NPADC(Usual("Particular"), 45)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 10 + c.layout);
    auto r = statement(c.type);
    r->MSELECT = c.layout;
    ASSERT_TRUE(r->DEFINECOLUMNS());
    EXPECT_EQ(caption_of(r->NAMECOL), c.caption);
    EXPECT_EQ(caption_of(r->LNAMECOL), c.caption);
  }
}

TEST_F(StatementPrint, ThePlainLayoutPrintsLastYearOnlyWhenCompared) {
  for (bool compare : {false, true}) {
    SCOPED_TRACE(compare);
    auto r = statement(kBalanceSheet);
    r->COMPLASTYEAR = compare;
    ASSERT_TRUE(r->DEFINECOLUMNS());
    std::vector<std::string> names, printed;
    for (long i = 2; i <= r->column_count(); ++i) {
      names.emplace_back(r->column(i).SYMNAME.name());
      if (r->column(i).LPRINTABLE) printed.emplace_back(r->column(i).SYMNAME.name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"LNAMECOL", "LTOTAMTCOL", "LAMTCOL", "LACISNOCOL", "LSCHNOCOL", "NAMECOL",
                                               "AMTCOL", "TOTAMTCOL", "ACISNOCOL", "SCHNOCOL"}));
    if (compare)
      EXPECT_EQ(printed, (std::vector<std::string>{"LTOTAMTCOL", "LAMTCOL", "NAMECOL", "AMTCOL", "TOTAMTCOL"}));
    else
      EXPECT_EQ(printed, (std::vector<std::string>{"NAMECOL", "AMTCOL", "TOTAMTCOL"}));
    EXPECT_EQ(caption_of(r->LTOTAMTCOL), "LastYr.(Total)");
    EXPECT_EQ(caption_of(r->LAMTCOL), "LastYr.(Detail)");
    EXPECT_EQ(caption_of(r->AMTCOL), "Detail");
    EXPECT_EQ(caption_of(r->TOTAMTCOL), "Total");
    // A zero amount prints as blanks of the picture's width.
    r->AMTCOL->VALUE(Usual(0.0));
    EXPECT_EQ(r->AMTCOL->TEXTVALUE(), std::string(16, ' '));
    r->AMTCOL->VALUE(Usual(-12.5));
    EXPECT_EQ(util::trim(r->AMTCOL->TEXTVALUE()), "-12.50");
  }
}

TEST_F(StatementPrint, TheTFormatSetsTwoSidesWithHiddenKeys) {
  auto r = statement(kProfitLoss);
  r->TFORMAT = true;
  ASSERT_TRUE(r->DEFINECOLUMNS());
  std::vector<std::string> names, printed;
  for (long i = 2; i <= r->column_count(); ++i) {
    names.emplace_back(r->column(i).SYMNAME.name());
    if (r->column(i).LPRINTABLE) printed.emplace_back(r->column(i).SYMNAME.name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"LBNAMECOL", "LBAMTCOL", "ACISNOCOL", "SCHNOCOL", "SPCCOL", "ASNAMECOL",
                                             "ASAMTCOL", "ACISNO1COL", "SCHNO1COL"}));
  EXPECT_EQ(printed, (std::vector<std::string>{"LBNAMECOL", "LBAMTCOL", "SPCCOL", "ASNAMECOL", "ASAMTCOL"}));
  // The same captions on a profit and loss account as on a balance sheet.
  EXPECT_EQ(caption_of(r->LBNAMECOL), "LIBILITES");
  EXPECT_EQ(caption_of(r->ASNAMECOL), "ASSETS");
  r->ASAMTCOL->VALUE(Usual(0.0));
  EXPECT_EQ(r->ASAMTCOL->TEXTVALUE(), std::string(13, ' '));
  EXPECT_FALSE(r->NAMECOL) << "no plain columns in the T format";

  // Last year's figures print beside this year's: the plain layout.
  auto compared = statement(kProfitLoss);
  compared->TFORMAT = true;
  compared->COMPLASTYEAR = true;
  ASSERT_TRUE(compared->DEFINECOLUMNS());
  EXPECT_TRUE(compared->NAMECOL);
  EXPECT_TRUE(compared->LTOTAMTCOL);
  EXPECT_FALSE(compared->LBNAMECOL);
}

TEST_F(StatementPrint, APlainTradingAccountPrintsEveryLineAndItsResult) {
  auto r = statement(kTrading);
  trading_lines(*r->OSSERVER);
  r->PAMT = 300;
  r->HEAD3 = "GROSS PROFIT";
  const auto out = run(*r);
  const std::string text = test::joined_lines(out);
  auto row = [](const std::string& name, const std::string& detail, const std::string& total) {
    return util::rtrim(pad(name, 45) + " " + right(detail, 16) + " " + right(total, 16));
  };
  EXPECT_GE(test::line_of(out, "Trading Account for the period From " + d(2024, 4, 1).dtoc() + " Upto " +
                                   d(2025, 3, 31).dtoc()),
            0)
      << text;
  // The page heading carries the captions of the printed columns.
  EXPECT_GE(test::line_of(out, row("Account Name", "Detail", "Total")), 0) << text;
  const int income = test::line_of(out, "I - INCOME");
  ASSERT_GE(income, 0) << text;
  const std::vector<std::string> expected = {
      row("I - INCOME", "", ""),
      row("SALES A/C", "1000.00", ""),
      row("", "", "____________"),
      row("", "", "1000.00"),
      row("II - EXPENSES", "", ""),
      row("PURCHASE A/C", "600.00", ""),
      row("WAGES", "0.00", ""),  // a zero amount prints the text it carries
      row("FREIGHT", "", "50.00"),
      row("CARTAGE", "30.00", ""),
      row("PACKING", "20.00", ""),
      row("", "", "____________"),
      row("", "", "700.00"),
      // The result lines.
      row("", "", "____________"),
      row("GROSS PROFIT", "", "300.00"),
      row("", "", "____________"),
  };
  ASSERT_GE(out.size(), income + expected.size()) << text;
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(out[income + i], expected[i]) << text;
}

TEST_F(StatementPrint, TheResultLinesPrintOnlyWhenDue) {
  struct Case {
    const char* name;
    std::string oprint, head3;
    double pamt, plamt;
    bool with_last_year, printed;
  } cases[] = {
      {"a result", "P", "NET PROFIT", 250, 0, false, true},
      {"a result of epsilon", "P", "NET PROFIT", 0.01, 0, false, false},
      {"a loss", "P", "NET LOSS", -0.02, 0, false, true},
      {"to the screen", "D", "NET PROFIT", 250, 0, false, false},
      {"no caption", "P", "   ", 250, 0, false, false},
      {"last year's result only", "P", "NET PROFIT", 0, 80, true, true},
      {"neither year's result", "P", "NET PROFIT", 0.005, -0.01, true, false},
      {"last year ignored without it", "P", "NET PROFIT", 0, 80, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = statement(kProfitLoss);
    r->OPRINT = c.oprint;
    r->HEAD3 = c.head3;
    r->PAMT = c.pamt;
    r->PLAMT = c.plamt;
    r->COMPLASTYEAR = c.with_last_year;
    const auto out = run(*r);
    const int at = test::line_of(out, "____________");
    EXPECT_EQ(at >= 0, c.printed) << test::joined_lines(out);
    if (!c.printed || at < 0) continue;
    ASSERT_GE(out.size(), at + 3u);
    EXPECT_NE(out[at + 1].find(util::trim(c.head3)), std::string::npos);
    EXPECT_NE(out[at + 2].find("____________"), std::string::npos);
    if (c.with_last_year) {
      // Both years' rules and both results: last year's before the name.
      const std::string rule = "____________";
      EXPECT_NE(out[at].find(rule, out[at].find(rule) + rule.size()), std::string::npos) << out[at];
      EXPECT_LT(out[at + 1].find("80.00"), out[at + 1].find(util::trim(c.head3)));
    }
  }
}

TEST_F(StatementPrint, TheTFormatPairsTheSectionsLineByLine) {
  auto r = statement(kProfitLoss);
  r->TFORMAT = true;
  r->PAMT = 150;
  auto& s = *r->OSSERVER;
  s.add(heading("  "));
  s.add(heading("I - INCOME"));
  s.add(account("1", "DISCOUNT RECEIVED", 100, "DIS"));
  s.add(schedule_total("2", "GROSS PROFIT", 400));  // nothing in its detail: its total shows
  s.add(account("5", "COMMISSION", 50, "COM"));
  s.add(section_total(550));
  s.add(heading("II - EXPENSES"));
  for (const char* name : {"RENT", "SALARY", "POSTAGE", "TRAVEL", "INTEREST"}) s.add(account("7", name, 80, "EXP"));
  s.add(section_total(400));
  const auto out = run(*r);
  const std::string text = test::joined_lines(out);
  auto row = [](const std::string& left, const std::string& la, const std::string& rt_, const std::string& ra) {
    return util::rtrim(pad(left, 26) + " " + right(la, 13) + " " + pad("", 2) + " " + pad(rt_, 26) + " " + right(ra, 13));
  };
  EXPECT_GE(test::line_of(out, row("LIBILITES", "Amount", "ASSETS", "Amount")), 0) << text;
  const int first = test::line_of(out, "DISCOUNT RECEIVED");
  ASSERT_GE(first, 0) << text;
  const std::vector<std::string> expected = {
      row("DISCOUNT RECEIVED", "100.00", "RENT", "80.00"), row("GROSS PROFIT", "400.00", "SALARY", "80.00"),
      row("COMMISSION", "50.00", "POSTAGE", "80.00"),      row("", "", "TRAVEL", "80.00"),
      row("", "", "INTEREST", "80.00"),
  };
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(out[first + i], expected[i]) << text;
  // The totals of both amount columns, then the result on the right.
  EXPECT_GE(test::line_of(out, row("", "550.00", "", "400.00"), first), 0) << text;
  const int result = test::line_of(out, "NET PROFIT(+)/LOSS(-)", first);
  ASSERT_GE(result, 0) << text;
  EXPECT_EQ(out[result], row("", "", "NET PROFIT(+)/LOSS(-)", "150.00"));
  EXPECT_EQ(test::line_of(out, "I - INCOME"), -1) << "section markers are not lines";
}

TEST_F(StatementPrint, ABalanceSheetInTheTFormatHasNoResultLine) {
  auto r = statement(kBalanceSheet);
  r->TFORMAT = true;
  r->PAMT = 150;
  r->HEAD3 = "NET PROFIT";
  auto& s = *r->OSSERVER;
  s.add(heading("I - SOURCES OF FUNDS"));
  s.add(schedule_total("1", "CAPITAL ACCOUNT", 1000));
  s.add(heading("II - APPLICATION OF FUNDS"));
  s.add(schedule_total("3", "CASH & BANK", 1000));
  const auto out = run(*r);
  const std::string text = test::joined_lines(out);
  EXPECT_GE(test::line_of(out, "Balance Sheet as on " + d(2025, 3, 31).dtoc()), 0) << text;
  const int line = test::line_of(out, "CAPITAL ACCOUNT");
  ASSERT_GE(line, 0) << text;
  EXPECT_NE(out[line].find("CASH & BANK"), std::string::npos);
  EXPECT_EQ(test::line_of(out, "PROFIT"), -1) << text;
}

TEST_F(StatementPrint, AnEmptyStatementPrintsItsTitleAndResultOnly) {
  auto r = statement(kProfitLoss);
  r->PAMT = 20;
  r->HEAD3 = "NET PROFIT";
  const auto out = run(*r);
  EXPECT_GE(test::line_of(out, "Profit & Loss Account for the period From"), 0);
  EXPECT_GE(test::line_of(out, "NET PROFIT"), 0);
  // Nothing at all for no statement type.
  auto none = statement(0);
  none->OSSERVER->add(heading("I - INCOME"));
  const auto nothing = run(*none);
  EXPECT_EQ(test::line_of(nothing, "I - INCOME"), -1);
  EXPECT_EQ(test::line_of(nothing, "KAVYA TRADERS"), -1);
}

TEST_F(StatementPrint, AGridRunKeepsTheHiddenKeysInItsRows) {
  auto r = statement(kTrading, report::kGrid);
  trading_lines(*r->OSSERVER);
  run(*r);
  ASSERT_TRUE(r->GRIDDATALIST);
  // Each data row: its code, then the ten columns in their order.
  const long acisno = 9, schno = 10, name = 6;
  bool found = false;
  for (long i = 1; i <= r->GRIDDATALIST->COUNT(); ++i) {
    const rt::Array row = r->GRIDDATALIST->GET(i).as_array();
    if (row.size() < 11 || row[1].str() != "D") continue;
    if (util::trim(row[static_cast<std::size_t>(name + 1)].str()) != "PURCHASE A/C") continue;
    found = true;
    EXPECT_EQ(util::trim(row[static_cast<std::size_t>(acisno + 1)].str()), "PUR");
    EXPECT_EQ(util::trim(row[static_cast<std::size_t>(schno + 1)].str()), "2");
  }
  EXPECT_TRUE(found);
}

// ---- the schedule print runs ----------------------------------------------------------

// Schedules: 1 CAPITAL (B), 2 SUNDRY DEBTORS (B) with 5 BOMBAY DEBTORS
// under it, 3 EXPENSES (P, no balance), 4 SALES (T, kept in summary),
// 8 CLOSING STOCK and 9 OPENING STOCK (T); the stock rows of the year's
// start and its end.
class SchedulePrintRuns : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "SCHEDULE", "CLDTL"});
    settings_r_["EPSILON"] = Usual(0.01);
    settings_r_["CLSTKSNO"] = Usual(8L);
    settings_r_["OPSTKSNO"] = Usual(9L);
    settings_r_["STARTFY"] = Usual(d(2024, 4, 1));
    settings_r_["PGMARGIN"] = Usual(0L);
    auto schedule = [](long n, const char* name, const char* code, bool detail, long master) {
      return test::Values{{"SCISNO", Usual(n)},  {"SCNAME", Usual(name)},   {"SCCODE", Usual(code)},
                          {"SCSDFLAG", Usual(detail)}, {"SCMISNO", Usual(master)}};
    };
    folder_.rows<data::accounting::SCHEDULE>({
        schedule(1, "CAPITAL", "B", false, 0),
        schedule(2, "SUNDRY DEBTORS", "B", false, 0),
        schedule(3, "EXPENSES", "P", false, 0),
        schedule(4, "SALES", "T", true, 0),
        schedule(5, "BOMBAY DEBTORS", "B", false, 2),
        schedule(8, "CLOSING STOCK", "T", false, 0),
        schedule(9, "OPENING STOCK", "T", false, 0),
    });
    auto account = [](const char* code, const char* name, const char* place, long schedule) {
      return test::Values{{"ACISNO", Usual(code)}, {"ACNAME", Usual(name)}, {"ACPNAME", Usual(name)},
                          {"ACSTATION", Usual(place)}, {"ACSCISNO", Usual(schedule)}};
    };
    folder_.rows<data::accounting::ACCOUNT>({
        account("CAP", "OWNER CAPITAL", "", 1),
        account("RMS", "RAMESH MEDICAL", "PUNE", 2),
        account("ASHA", "ASHA STORES", "", 2),
        account("BOM", "BOMBAY AGENCY", "", 5),
        account("STK1", "STOCK OF DRUGS", "", 9),
        account("STK2", "STOCK OF SUNDRIES", "", 9),
    });
    data::OpenedTable<data::DBFSERVER> stock(data::create_table(Symbol("CLDTL"), data::unopened()), {});
    ASSERT_TRUE(stock);
    auto row = [](Date date, const char* code, double value) {
      return test::Values{{"ACDATE", Usual(date)}, {"ACISNO", Usual(code)}, {"ACBAL", Usual(value)}};
    };
    test::add(*stock, row(d(2024, 3, 31), "STK1", -700));
    test::add(*stock, row(d(2025, 3, 31), "STK1", -900));
    test::add(*stock, row(d(2025, 3, 31), "STK2", -100));
    test::add(*stock, row(d(2024, 12, 31), "STK2", -55));
  }
  // The run's figures: amounts by account code, rolled totals by schedule.
  RunFigures run_figures() {
    RunFigures f;
    f.account = [this](data::accounting::ACCOUNT& a) {
      const std::string code = util::trim(test::text(a, "ACISNO"));
      auto it = amounts_.find(code);
      return it == amounts_.end() ? 0.0 : it->second;
    };
    f.own = [](long) { return 0.0; };
    f.rolled = [this](long n) {
      auto it = rolled_.find(n);
      return it == rolled_.end() ? 0.0 : it->second;
    };
    return f;
  }
  rt::Ref<STATEMENT> report(long type) {
    auto r = rt::make_ref<STATEMENT>();
    r->INIT(nullptr, false, true, false);
    r->COMPANY = "KAVYA TRADERS";
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    r->FSELECT = type;
    r->FDATE = d(2025, 3, 31);
    return r;
  }
  // Runs `body` as the report's run and gives back what it printed.
  std::vector<std::string> run(STATEMENT& r, std::function<void(STATEMENT&)> body) {
    r.PRINTON();
    r.DEFINECOLUMNS();
    r.RESETCAPTIONS();
    body(r);
    std::vector<std::string> out = test::plain_lines(*capture_);
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }

  std::map<std::string, double> amounts_{{"CAP", 5000}, {"RMS", -1200}, {"ASHA", 0}, {"BOM", -300}};
  std::map<long, double> rolled_{{1, 5000}, {2, -1500}, {5, -300}, {4, 900}};
  test::ReportSettings settings_r_;
  test::CodeLoaderScope codes_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
};

TEST_F(SchedulePrintRuns, EverySchedulePrintsOnAPageOfItsOwnWithItsAccountsAndATotal) {
  auto r = report(kScheduleAll);
  r->PRINTMODE = "D";
  const RunFigures figures = run_figures();
  const auto out = run(*r, [&](STATEMENT& s) {
    PRSCHEDULEWIN(s, 0, {}, figures, d(2025, 3, 31), 1000, "S", 700);
  });
  const std::string text = test::joined_lines(out);
  auto row = [](const std::string& name, const std::string& amount) {
    return util::rtrim(pad(name, 45) + " " + right(amount, 16));
  };
  // Every schedule, sub-schedules and those without accounts included.
  int at = 0;
  for (const char* title : {"Schedule No.   1 : CAPITAL", "Schedule No.   2 : SUNDRY DEBTORS",
                            "Schedule No.   3 : EXPENSES", "Schedule No.   4 : SALES",
                            "Schedule No.   5 : BOMBAY DEBTORS", "Schedule No.   8 : CLOSING STOCK",
                            "Schedule No.   9 : OPENING STOCK"}) {
    const int found = test::line_of(out, title, at);
    EXPECT_GT(found, at - 1) << title << "\n" << text;
    if (found >= 0) at = found + 1;
  }
  // Accounts by name, zero amounts included, the place after the name;
  // no empty lines between them in draft mode.
  const int debtors = test::line_of(out, "Schedule No.   2 : SUNDRY DEBTORS");
  ASSERT_GE(debtors, 0);
  const int asha = test::line_of(out, "ASHA STORES", debtors);
  ASSERT_GE(asha, 0) << text;
  EXPECT_EQ(out[asha], row("ASHA STORES", ""));
  EXPECT_EQ(out[asha + 1], row("RAMESH MEDICAL, PUNE", "-1200.00"));
  const int total = test::line_of(out, "Total", asha);
  ASSERT_GE(total, 0) << text;
  EXPECT_EQ(out[total], row(std::string(21, ' ') + "Total", "-1200.00"));
  EXPECT_EQ(test::line_of(out, "BOMBAY AGENCY", debtors), test::line_of(out, "Schedule No.   5", debtors) + 2)
      << "a sub-schedule's accounts are its own page's";
  // The closing stock lists the stock accounts on the stock date; the
  // opening stock those on the day before the year, whatever was asked.
  const int closing = test::line_of(out, "Schedule No.   8");
  const int opening = test::line_of(out, "Schedule No.   9");
  ASSERT_GE(closing, 0);
  ASSERT_GT(opening, closing);
  EXPECT_EQ(out[test::line_of(out, "STOCK OF DRUGS", closing)], row("STOCK OF DRUGS", "-900.00"));
  EXPECT_EQ(out[test::line_of(out, "STOCK OF SUNDRIES", closing)], row("STOCK OF SUNDRIES", "-100.00"));
  EXPECT_EQ(out[test::line_of(out, "STOCK OF DRUGS", opening)], row("STOCK OF DRUGS", "-700.00"));
  EXPECT_EQ(test::line_of(out, "STOCK OF SUNDRIES", opening), -1) << text;
}

TEST_F(SchedulePrintRuns, TheStandardModeSpacesTheAccountsAndAReportNameShortensTheHeading) {
  auto r = report(kScheduleAll);
  r->PRINTMODE = "S";
  r->REPONAME = "Schedules as on 31/03/2025";
  const RunFigures figures = run_figures();
  const auto out = run(*r, [&](STATEMENT& s) { PRSCHEDULEWIN(s, 0, {}, figures, d(2025, 3, 31), 0, "S", 0); });
  const std::string text = test::joined_lines(out);
  EXPECT_EQ(test::line_of(out, "Schedule No."), -1) << text;
  const int title = test::line_of(out, "SUNDRY DEBTORS");
  ASSERT_GE(title, 0) << text;
  const int asha = test::line_of(out, "ASHA STORES", title);
  ASSERT_GE(asha, 2) << text;
  EXPECT_EQ(out[asha - 1], "");
  EXPECT_EQ(out[asha + 1], "");
  EXPECT_NE(out[asha + 2].find("RAMESH MEDICAL"), std::string::npos) << text;
}

TEST_F(SchedulePrintRuns, AStatementsSchedulePrintChoosesItsTopSchedules) {
  const RunFigures figures = run_figures();
  data::OpenedTable<data::accounting::SCHEDULE> s({.access = data::Access::ReadOnly, .order = Usual("SC_SR")});
  ASSERT_TRUE(s);
  struct Case {
    const char* code;
    std::vector<long> chosen;
  } cases[] = {
      {"B", {1, 2}},     // the sub-schedule 5 is its master's
      {"P", {}},         // a zero total leaves it out
      {"T", {8, 9}},     // stock schedules whatever their total; a summary schedule never
      {"X", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(statement_schedules(*s, c.code, figures), c.chosen);
  }
  // A profit and loss print with nothing to show prints no heading.
  auto r = report(kScheduleProfitLoss);
  r->HEAD1 = "PROFIT & LOSS A/C : SCHEDULES";
  r->HEAD2 = "For the period ending on 31/03/2025";
  const auto none = run(*r, [&](STATEMENT& x) { PRSCRPRINTWIN(x, "P", figures, x.FDATE, 0, "P", 0); });
  EXPECT_EQ(test::line_of(none, "SCHEDULES"), -1) << test::joined_lines(none);
  // A balance sheet print has its two heading lines and no column captions.
  auto b = report(kScheduleBalanceSheet);
  b->HEAD1 = "BALANCE SHEET : SCHEDULES";
  b->HEAD2 = "As on 31/03/2025";
  const auto out = run(*b, [&](STATEMENT& x) { PRSCRPRINTWIN(x, "B", figures, x.FDATE, 0, "B", 0); });
  const std::string text = test::joined_lines(out);
  const int head = test::line_of(out, "BALANCE SHEET : SCHEDULES");
  ASSERT_GE(head, 0) << text;
  EXPECT_EQ(test::line_of(out, "As on 31/03/2025"), head + 1) << text;
  EXPECT_EQ(test::line_of(out, "Account Name"), -1) << text;
  EXPECT_EQ(test::line_of(out, "Detail"), -1) << text;
}

TEST_F(SchedulePrintRuns, AStatementPrintsItsColumnCaptionsUnderItsHeading) {
  auto r = report(kBalanceSheet);
  r->OSSERVER = rt::make_ref<SCACARRAYSERVER>();
  r->MSELECT = 2;
  const auto out = run(*r, [](STATEMENT& x) { x.START(); });
  EXPECT_GE(test::line_of(out, "Account Name"), 0) << test::joined_lines(out);
}

TEST_F(SchedulePrintRuns, TheOpeningStockOfOneScheduleIsDatedTheDayBeforeThePeriod) {
  struct Case {
    long schedule;
    Date period_start, expected;
  } cases[] = {
      {9, d(2024, 4, 1), d(2024, 3, 31)},
      {9, d(2024, 10, 1), d(2024, 9, 30)},
      {9, Date(), d(2024, 3, 31)},  // no period: the day before the year
      {8, d(2024, 4, 1), d(2025, 3, 31)},
      {2, d(2024, 4, 1), d(2025, 3, 31)},
      {0, d(2024, 4, 1), d(2025, 3, 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.schedule);
    EXPECT_EQ(one_schedule_stock_date(c.schedule, d(2025, 3, 31), c.period_start), c.expected);
  }
}

TEST_F(SchedulePrintRuns, AScheduleNumberThatDoesNotExistPrintsNothing) {
  auto r = report(kScheduleOne);
  const RunFigures figures = run_figures();
  const auto out = run(*r, [&](STATEMENT& s) { PRSCHEDULEWIN(s, 77, "NOWHERE", figures); });
  EXPECT_EQ(test::line_of(out, "KAVYA TRADERS"), -1) << test::joined_lines(out);
}

// A company whose schedule table is missing: the schedule print says which
// table it could not open, and the run counts as failed.
class ScheduleTableMissing : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "CLDTL"});
  }
  test::ReportSettings settings_r_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_;
};

TEST_F(ScheduleTableMissing, TheSchedulePrintFailsWithTheTableNamed) {
  auto r = rt::make_ref<STATEMENT>();
  r->INIT(nullptr, false, true, false);
  r->PRINTOPT = report::kScreen;
  auto capture = std::make_shared<report::CaptureDevice>();
  r->use_device(capture);
  r->FSELECT = kScheduleAll;
  r->FDATE = d(2025, 3, 31);
  EXPECT_FALSE(r->DIRECTRUN());
  EXPECT_TRUE(r->last_run().failed);
  std::string error = r->last_run().error;
  for (char& c : error) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_NE(error.find("SCHEDULE"), std::string::npos) << r->last_run().error;
  ASSERT_FALSE(boxes_.boxes().empty());
}

TEST_F(SchedulePrintRuns, AStoppedListingEndsAtItsNextScheduleAndStillEndsTheOutput) {
  auto r = report(kScheduleAll);
  r->PRINTMODE = "D";
  RunFigures figures = run_figures();
  const auto amount = figures.account;
  STATEMENT* stopped = r.get();
  // The user stops the output while the debtors are listed.
  figures.account = [&](data::accounting::ACCOUNT& a) {
    if (util::trim(test::text(a, "ACISNO")) == "RMS") stopped->CONTINUED = false;
    return amount(a);
  };
  const auto out = run(*r, [&](STATEMENT& s) { PRSCHEDULEWIN(s, 0, {}, figures, d(2025, 3, 31), 0, "S", 0); });
  const std::string text = test::joined_lines(out);
  // The line being read still prints; nothing after it does.
  EXPECT_GE(test::line_of(out, "RAMESH MEDICAL"), 0) << text;
  EXPECT_EQ(test::line_of(out, "Schedule No.   3"), -1) << text;
  EXPECT_EQ(test::line_of(out, "BOMBAY AGENCY"), -1) << text;
  EXPECT_FALSE(r->ISPRINTERON()) << "the output was ended";
}

}  // namespace
}  // namespace quim::accounting::finals
