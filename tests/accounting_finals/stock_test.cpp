// The stock values of the statements: which row gives a value, the look
// back for an opening value, last year's dates, the collection on OK and the
// entry window that stores what the user typed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "accounting/finals/statement.h"
#include "accounting/finals/stock.h"
#include "accounting/finals/stockwindow.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/schedule.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/gui/window.h"
#include "platform/runtime/settings.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"
#include "support/global_standin.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using namespace quim::accounting::finals;
using rt::Date;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

// ---- the rules -------------------------------------------------------------------------

TEST(StockRules, LastYearsDatesKeepTheEndOfFebruary) {
  struct Case {
    Date given, end, start;
  } cases[] = {
      {d(2025, 2, 28), d(2024, 2, 29), d(2024, 2, 28)},
      {d(2024, 2, 29), d(2023, 2, 28), d(2023, 2, 28)},
      {d(2025, 3, 29), d(2024, 3, 29), d(2024, 3, 29)},
      {d(2024, 4, 1), d(2023, 4, 1), d(2023, 4, 1)},
      {d(2025, 3, 31), d(2024, 3, 31), d(2024, 3, 31)},
      {d(2024, 2, 28), d(2023, 2, 28), d(2023, 2, 28)},
      {Date(), Date(), Date()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(previous_year_end(c.given), c.end) << c.given.dtos();
    EXPECT_EQ(previous_year_start(c.given), c.start) << c.given.dtos();
  }
}

TEST(StockRules, TheClosingValueIsTheLatestRowOnOrBeforeTheEnd) {
  const std::vector<StockRow> rows = {{d(2025, 3, 31), -500}, {d(2024, 12, 31), -300}, {d(2025, 6, 30), 900}};
  struct Case {
    Date end;
    std::optional<double> value;
  } cases[] = {
      {d(2025, 3, 31), 500},        // the row of the day itself
      {d(2025, 3, 30), 300},        // the latest earlier row
      {d(2024, 12, 30), std::nullopt},  // none on or before
      {d(2026, 3, 31), 900},        // stored positive, read as it is
  };
  for (const Case& c : cases) EXPECT_EQ(closing_value(rows, c.end), c.value) << c.end.dtos();
  EXPECT_EQ(closing_value({}, d(2025, 3, 31)), std::nullopt);
}

TEST(StockRules, TheOpeningValueLooksBackAndSaysWhenARowIsToBeAdded) {
  const Date year_start = d(2024, 4, 1);
  const std::vector<StockRow> rows = {{d(2024, 3, 31), -700}, {d(2024, 6, 30), -450}, {d(2024, 9, 30), -650}};
  struct Case {
    const char* what;
    std::vector<StockRow> rows;
    Date start;
    double value;
    bool add_row;
  } cases[] = {
      {"a row the day before", rows, d(2024, 7, 1), 450, false},
      {"the latest earlier row", rows, d(2024, 9, 1), 450, true},
      {"after the last row", rows, d(2025, 1, 1), 650, true},
      {"no earlier row: the opening balance", {{d(2024, 9, 30), -650}}, d(2024, 8, 1), 1000, true},
      {"no rows at all", {}, d(2024, 8, 1), 1000, true},
      {"year start with its row: the opening balance", rows, year_start, 1000, false},
      {"year start without its row", {}, year_start, 1000, true},
      {"year start beside an older row", {{d(2023, 3, 31), -90}}, year_start, 1000, true},
  };
  for (const Case& c : cases) {
    const OpeningValue v = opening_value(c.rows, c.start, year_start, -1000);
    EXPECT_DOUBLE_EQ(v.value, c.value) << c.what;
    EXPECT_EQ(v.add_row, c.add_row) << c.what;
  }
}

// ---- on a company -------------------------------------------------------------------------

// Two stock accounts under the opening-stock schedule 14 (opening balances
// 800 and 200 Dr), a cash account elsewhere whose CLDTL row must never be
// read, and the year 2024-25.
class StockCompany : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "SCHEDULE", "CLDTL"});
    report_settings_["STARTFY"] = Usual(d(2024, 4, 1));
    report_settings_["ENDFY"] = Usual(d(2025, 3, 31));
    report_settings_["OPSTKSNO"] = Usual(14L);
    folder_.rows<data::accounting::SCHEDULE>({
        {{"SCISNO", Usual(2L)}, {"SCNAME", Usual("CASH & BANK")}, {"SCCODE", Usual("B")}},
        {{"SCISNO", Usual(14L)}, {"SCNAME", Usual("OPENING STOCK")}, {"SCCODE", Usual("T")}, {"SCMISNO", Usual(2L)}},
    });
    folder_.rows<data::accounting::ACCOUNT>({
        account("STK1", "FINISHED GOODS", 14, -800),
        account("STK2", "RAW MATERIAL", 14, -200),
        account("CASH", "CASH", 2, -50),
    });
  }
  static test::Values account(const char* code, const char* name, long schedule, double opening) {
    return {{"ACISNO", Usual(code)}, {"ACNAME", Usual(name)}, {"ACSCISNO", Usual(schedule)}, {"ACOPBAL", Usual(opening)}};
  }
  void stock(const char* code, Date date, double amount) {
    auto t = data::create_table(rt::Symbol("CLDTL"));
    ASSERT_TRUE(t && t->USED());
    test::add(*t, {{"ACDATE", Usual(date)}, {"ACISNO", Usual(code)}, {"ACBAL", Usual(amount)}});
    t->CLOSE();
  }
  struct Row {
    std::string code;
    Date date;
    double amount;
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> rows() {
    std::vector<Row> out;
    auto t = data::create_table(rt::Symbol("CLDTL"), test::in_order(Usual("CL_AC")));
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
      out.push_back({util::trim(test::text(*t, "ACISNO")), data::accounting::date_at(*t, "ACDATE"),
                     test::number(*t, "ACBAL")});
    t->CLOSE();
    return out;
  }
  rt::Ref<STATEMENT> statement(Date from, Date upto, long type = kBalanceSheet) {
    auto r = rt::make_ref<STATEMENT>();
    r->INIT(owner_.get(), false, true, false);
    r->FSELECT = type;
    r->MDATEFROM = from;
    r->MDATEUPTO = upto;
    return r;
  }
  // Last year's company: a folder of its own with its account table.
  void last_year(std::initializer_list<test::Values> accounts) {
    {
      rt::SettingGuard<std::string> there(&rt::RunSettings::default_dir, last_dir_.path() + "/");
      make({"ACCOUNT"});
      folder_.rows<data::accounting::ACCOUNT>(accounts);
    }
    finder_.emplace([this](std::string*) {
      return std::optional<LastYearCompany>(LastYearCompany{last_dir_.path() + "/", d(2023, 4, 1), d(2024, 3, 31)});
    });
  }

  test::ReportSettings report_settings_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  rt::Ref<gui::Window> owner_ = [] {
    auto w = rt::make_ref<gui::Window>();
    gui::Window::construct(*w, {});
    w->set_geometry({0, 0}, {1000, 700});
    return w;
  }();
  test::TempDir last_dir_{"lastyear"};
  LastYearFinderOverride none_{[](std::string* why) {
    if (why) *why = "Path For Last Year Company Not Found";
    return std::optional<LastYearCompany>();
  }};
  std::optional<LastYearFinderOverride> finder_;
};

TEST_F(StockCompany, AYearFromItsFirstDayOpensWithTheBooksBalancesAndClosesWithTheLatestRows) {
  stock("STK1", d(2025, 3, 31), -1500);
  stock("STK2", d(2024, 12, 31), -400);  // nothing on the day itself: the latest earlier row counts
  stock("CASH", d(2025, 3, 31), -99999);
  auto r = statement(d(2024, 4, 1), d(2025, 3, 31));
  ASSERT_TRUE(r->PBCOLLECTDIRECT());
  EXPECT_DOUBLE_EQ(r->COPBAL, 1000);
  EXPECT_DOUBLE_EQ(r->CCLBAL, 1900);
  EXPECT_FALSE(r->LFOUND);
  EXPECT_DOUBLE_EQ(r->CLASTOPBAL, 0);
  EXPECT_DOUBLE_EQ(r->CLASTCLBAL, 0);
  const std::vector<Row> after = rows();
  const std::vector<Row> expected = {{"CASH", d(2025, 3, 31), -99999},
                                     {"STK1", d(2024, 3, 31), -800},
                                     {"STK1", d(2025, 3, 31), -1500},
                                     {"STK2", d(2024, 3, 31), -200},
                                     {"STK2", d(2024, 12, 31), -400}};
  EXPECT_EQ(after, expected) << "opening rows are added, closing rows never empty";
  ASSERT_TRUE(r->PBCOLLECTDIRECT());
  EXPECT_EQ(rows(), after) << "a second run adds nothing";
  EXPECT_DOUBLE_EQ(r->COPBAL, 1000);
  EXPECT_DOUBLE_EQ(r->CCLBAL, 1900);
}

TEST_F(StockCompany, ALaterPeriodOpensWithTheLatestEarlierRowOrTheOpeningBalance) {
  stock("STK1", d(2024, 6, 30), -1200);
  stock("STK1", d(2024, 9, 30), -1300);
  auto r = statement(d(2024, 8, 1), d(2024, 12, 31));
  ASSERT_TRUE(r->PBCOLLECTDIRECT());
  EXPECT_DOUBLE_EQ(r->COPBAL, 1200 + 200);
  EXPECT_DOUBLE_EQ(r->CCLBAL, 1300) << "STK2 has no row on or before the end";
  const std::vector<Row> expected = {{"STK1", d(2024, 6, 30), -1200},
                                     {"STK1", d(2024, 7, 31), -1200},
                                     {"STK1", d(2024, 9, 30), -1300},
                                     {"STK2", d(2024, 7, 31), -200}};
  EXPECT_EQ(rows(), expected);
}

TEST_F(StockCompany, TheComparisonReadsLastYearsCompanyWithoutWritingIt) {
  stock("STK1", d(2025, 3, 31), -1500);
  last_year({account("STK1", "FINISHED GOODS", 14, -600)});  // STK2 is new this year
  auto r = statement(d(2024, 4, 1), d(2025, 3, 31));
  r->COMPLASTYEAR = true;
  ASSERT_TRUE(r->PBCOLLECTDIRECT());
  EXPECT_TRUE(r->LFOUND);
  EXPECT_EQ(r->MLASTDATEFROM, d(2023, 4, 1));
  EXPECT_EQ(r->MLASTDATEUPTO, d(2024, 3, 31));
  EXPECT_DOUBLE_EQ(r->CLASTCLBAL, 1000) << "last year closed with this year's opening balances";
  EXPECT_DOUBLE_EQ(r->CLASTOPBAL, 600) << "last year's company's opening balance; none for a missing account";

  double opening = 0, last = -1;
  ASSERT_TRUE(r->PBCOLLECT("STK2", opening, true, &last));
  EXPECT_DOUBLE_EQ(opening, 200);
  EXPECT_DOUBLE_EQ(last, 0);
  ASSERT_TRUE(r->PBCOLLECT("STK1", opening, true, &last));
  EXPECT_DOUBLE_EQ(last, 600);
  EXPECT_DOUBLE_EQ(r->MLASTOPBAL, 600);
}

TEST_F(StockCompany, TheEntryWindowStoresTheTypedValuesNegatedOnlyOnOK) {
  stock("STK1", d(2025, 3, 31), -1500);
  stock("STK2", d(2024, 9, 30), -350);
  auto r = statement(d(2024, 7, 1), d(2025, 3, 31));
  std::map<std::string, std::string> shown;
  bool op_enabled = false;
  host_.answer_modal([&](gui::Window& w) {
    gui::Driver m(w);
    for (const char* name : {"OpSTK1", "STK1", "OpSTK2", "STK2"}) shown[name] = util::trim(m.text(name));
    op_enabled = m.enabled("OpSTK1");
    EXPECT_THROW(m.control("CASH"), std::exception) << "only the stock accounts have lines";
    m.set_value("STK1", Usual(1000.0)).set_value("OpSTK1", Usual(500.0));
    m.click("PUSHOKBUTTON");
    EXPECT_TRUE(w.destroyed());
    return Usual();
  });
  const std::vector<Row> before = rows();
  auto accounts = folder_.open<data::accounting::ACCOUNT>("AC_NM");
  r->ACCOUNT = accounts;
  ASSERT_TRUE(r->PBCLOSINGSTOCK());
  EXPECT_EQ(accounts->INDEXORD(), 1) << "the account table keeps its order";
  EXPECT_EQ(shown["STK1"], "1500.00");
  EXPECT_EQ(shown["STK2"], "350.00") << "pre-filled with the latest earlier row";
  EXPECT_EQ(shown["OpSTK1"], "800.00") << "no row before 1 July: the opening balance";
  EXPECT_EQ(shown["OpSTK2"], "200.00");
  EXPECT_TRUE(op_enabled) << "a period after the year's first day may change its opening";
  EXPECT_DOUBLE_EQ(r->CCLBAL, 1000 + 350);
  EXPECT_DOUBLE_EQ(r->COPBAL, 500 + 200);
  std::vector<Row> expected = {{"STK1", d(2024, 6, 30), -500},
                               {"STK1", d(2025, 3, 31), -1000},
                               {"STK2", d(2024, 6, 30), -200},
                               {"STK2", d(2024, 9, 30), -350},
                               {"STK2", d(2025, 3, 31), -350}};
  EXPECT_EQ(rows(), expected);
  EXPECT_NE(before, expected);

  // The same values confirmed again: the same totals, the same rows.
  host_.answer_modal([&](gui::Window& w) {
    gui::Driver m(w);
    EXPECT_EQ(util::trim(m.text("STK1")), "1000.00");
    EXPECT_EQ(util::trim(m.text("OpSTK1")), "500.00");
    m.click("PUSHOKBUTTON");
    return Usual();
  });
  ASSERT_TRUE(r->PBCLOSINGSTOCK());
  EXPECT_DOUBLE_EQ(r->CCLBAL, 1350);
  EXPECT_DOUBLE_EQ(r->COPBAL, 700);
  EXPECT_EQ(rows(), expected);
  r->ACCOUNT = {};
  accounts->CLOSE();

  // Cancel stores nothing.
  host_.answer_modal([&](gui::Window& w) {
    gui::Driver m(w);
    m.set_value("STK1", Usual(7.0));
    m.click("PUSHEXITBUTTON");
    return Usual();
  });
  ASSERT_TRUE(r->PBCLOSINGSTOCK());
  EXPECT_EQ(rows(), expected);

  // The opening-stock schedule has become top-level.
  auto schedules = folder_.open<data::accounting::SCHEDULE>("SC_SR");
  ASSERT_TRUE(schedules->SEEK(Usual(14L)));
  EXPECT_EQ(test::number(*schedules, "SCMISNO"), 0);
  schedules->CLOSE();
}

TEST_F(StockCompany, AtTheYearsFirstDayTheOpeningFieldsShowTheBooksAndAreLocked) {
  last_year({account("STK1", "FINISHED GOODS", 14, -600)});
  auto r = statement(d(2024, 4, 1), d(2025, 3, 31));
  r->LLASTFLAG = true;
  std::map<std::string, bool> enabled;
  std::map<std::string, std::string> shown;
  host_.answer_modal([&](gui::Window& w) {
    gui::Driver m(w);
    for (const char* name : {"OpSTK1", "STK1", "LASTOPSTK1", "LASTCLSTK1"}) {
      enabled[name] = m.enabled(name);
      shown[name] = util::trim(m.text(name));
    }
    m.set_value("STK1", Usual(900.0)).set_value("LASTOPSTK1", Usual(650.0));
    m.click("PUSHOKBUTTON");
    return Usual();
  });
  ASSERT_TRUE(r->PBCLOSINGSTOCK());
  EXPECT_FALSE(enabled["OpSTK1"]);
  EXPECT_FALSE(enabled["LASTOPSTK1"]);
  EXPECT_FALSE(enabled["LASTCLSTK1"]) << "last year ended the day before this year began";
  EXPECT_TRUE(enabled["STK1"]);
  EXPECT_EQ(shown["OpSTK1"], "800.00");
  EXPECT_EQ(shown["LASTOPSTK1"], "600.00");
  EXPECT_EQ(shown["LASTCLSTK1"], "800.00");
  EXPECT_DOUBLE_EQ(r->COPBAL, 1000);
  EXPECT_DOUBLE_EQ(r->CCLBAL, 900);
  EXPECT_DOUBLE_EQ(r->CLASTCLBAL, 1000);
  EXPECT_DOUBLE_EQ(r->CLASTOPBAL, 650 + 0);
}

TEST_F(StockCompany, WithoutLastYearsCompanyTheWindowSaysSoAndLeavesLastYearOut) {
  auto r = statement(d(2024, 4, 1), d(2025, 3, 31));
  r->LLASTFLAG = true;
  bool has_last = true;
  host_.answer_modal([&](gui::Window& w) {
    gui::Driver m(w);
    has_last = dynamic_cast<ui::PARAMETERWINDOW&>(w).GETCONTROL(rt::Symbol("LASTOPSTK1")) != nullptr;
    m.click("PUSHOKBUTTON");
    return Usual();
  });
  util::BoxRecorder boxes;
  ASSERT_TRUE(r->PBCLOSINGSTOCK());
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Information");
  EXPECT_EQ(boxes.boxes()[0].text, "Path For Last Year Company Not Found");
  EXPECT_FALSE(has_last);
  EXPECT_FALSE(r->LFOUND);
  EXPECT_DOUBLE_EQ(r->CLASTOPBAL, 0);
  EXPECT_DOUBLE_EQ(r->CLASTCLBAL, 0);
}

TEST_F(StockCompany, AValueWhoseRowStaysLockedIsNotSavedAndTheWindowStaysOpen) {
  stock("STK1", d(2025, 3, 31), -1500);  // record 1
  auto r = statement(d(2024, 4, 1), d(2025, 3, 31));
  test::OtherStation other(folder_.path("CLDTL.DBF"), 1);
  ASSERT_TRUE(other.holding());
  bool open_after_ok = false;
  util::BoxRecorder boxes;
  host_.answer_modal([&](gui::Window& w) {
    gui::Driver m(w);
    m.set_value("STK1", Usual(1000.0)).set_value("STK2", Usual(300.0));
    m.click("PUSHOKBUTTON");
    open_after_ok = !w.destroyed();
    if (!w.destroyed()) m.click("PUSHEXITBUTTON");
    return Usual();
  });
  ASSERT_TRUE(r->PBCLOSINGSTOCK());
  EXPECT_TRUE(open_after_ok);
  bool told = false;
  for (const util::Box& b : boxes.boxes()) told = told || b.text == "Stock value of FINISHED GOODS not saved";
  EXPECT_TRUE(told);
  EXPECT_DOUBLE_EQ(r->CCLBAL, 300) << "the value not saved does not count";
}

TEST_F(StockCompany, NoOpeningStockScheduleShowsNothing) {
  report_settings_["OPSTKSNO"] = Usual(0L);
  auto r = statement(d(2024, 4, 1), d(2025, 3, 31));
  bool shown = false;
  host_.answer_modal([&](gui::Window&) {
    shown = true;
    return Usual();
  });
  ASSERT_TRUE(r->PBCLOSINGSTOCK());
  EXPECT_FALSE(shown);
  ASSERT_TRUE(r->PBCOLLECTDIRECT());
  EXPECT_DOUBLE_EQ(r->COPBAL + r->CCLBAL, 0);
  EXPECT_TRUE(rows().empty());
}

}  // namespace
