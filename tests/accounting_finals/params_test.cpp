// The statement's parameter window: its rows for each statement type, the
// period it keeps in step with its controls, the comparison with last year
// (on only where last year's company is found) and the output choice of the
// T format.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "accounting/finals/statement.h"
#include "accounting/finals/stock.h"
#include "data/accounting/account.h"
#include "data/accounting/schedule.h"
#include "platform/gui/host.h"
#include "platform/gui/window.h"
#include "ui/dialogs/paramwindow.h"
#include "accounting/finals/servers.h"
#include "util/messages.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"
#include "support/global_standin.h"

namespace {

using namespace quim;
using namespace quim::accounting::finals;
using rt::Date;
using rt::Symbol;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }
Date date_of(const Usual& v) { return v.is_date() ? v.as_date() : Date(); }

class StatementParams : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "SCHEDULE", "VNTYPE", "CLDTL"});
    report_settings_["STARTFY"] = Usual(d(2024, 4, 1));
    report_settings_["ENDFY"] = Usual(d(2025, 3, 31));
    report_settings_["OPSTKSNO"] = Usual(14L);
    owner_ = rt::make_ref<gui::Window>();
    gui::Window::construct(*owner_, {});
    owner_->set_geometry({0, 0}, {1000, 700});
  }
  void TearDown() override {
    if (r_ && r_->PARAMWINDOW()) r_->PARAMWINDOW()->PUSHEXITBUTTON();
    r_ = {};
    AccountingTables::TearDown();
  }
  // The statement of that type with its parameter window open.
  STATEMENT& open(long type) {
    if (r_ && r_->PARAMWINDOW()) r_->PARAMWINDOW()->PUSHEXITBUTTON();
    r_ = rt::make_ref<STATEMENT>();
    r_->INIT(owner_.get(), false, false);
    r_->EXPOSE(Usual(), Usual(type), Usual(), Usual("Statement"), Usual("Statement"));
    EXPECT_NE(r_->PARAMWINDOW(), nullptr);
    return *r_;
  }
  gui::Control* control(const char* name) const { return r_->GETCONTROL(Symbol(name)); }
  void click(const char* name, const Usual& value) {
    gui::Control* c = control(name);
    ASSERT_NE(c, nullptr) << name;
    c->set_value(value);
    r_->BUTTONCLICK(c, r_->PARAMWINDOW());
  }
  void leave(const char* name) { r_->EDITFOCUSCHANGE(r_->PARAMWINDOW(), control(name), false); }
  void last_year_found() {
    found_.emplace([](std::string*) {
      return std::optional<LastYearCompany>(LastYearCompany{"/nowhere/", d(2023, 4, 1), d(2024, 3, 31)});
    });
  }

  test::ReportSettings report_settings_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  rt::Ref<gui::Window> owner_;
  rt::Ref<STATEMENT> r_;
  LastYearFinderOverride none_{[](std::string*) { return std::optional<LastYearCompany>(); }};
  std::optional<LastYearFinderOverride> found_;
};

TEST_F(StatementParams, EachTypeHasItsOwnRows) {
  struct Case {
    long type;
    bool date, period, layout, compare, stock, tformat, schedule;
  } cases[] = {
      {kTrading, false, true, true, true, true, true, false},
      {kProfitLoss, false, true, true, true, true, true, false},
      {kBalanceSheet, true, false, true, true, true, true, false},
      {kScheduleAll, true, false, false, false, true, false, false},
      {kScheduleTrading, true, false, false, false, false, false, false},
      {kScheduleProfitLoss, true, false, false, false, false, false, false},
      {kScheduleBalanceSheet, true, false, false, false, false, false, false},
      {kScheduleOne, true, false, false, false, true, false, true},
      {kFundFlow, false, true, true, true, true, false, false},
      {0, true, false, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    open(c.type);
    SCOPED_TRACE("type " + std::to_string(c.type));
    EXPECT_EQ(control("FDATE") != nullptr, c.date);
    EXPECT_EQ(control("ZZDATEFROM") != nullptr, c.period);
    EXPECT_EQ(control("MSUMMARY") != nullptr, c.layout);
    EXPECT_EQ(control("COMPLASTYEAR") != nullptr, c.compare);
    EXPECT_EQ(control("PBCLOSINGSTOCK") != nullptr, c.stock);
    EXPECT_EQ(control("TFORMAT") != nullptr, c.tformat);
    EXPECT_EQ(control("MSCNAME") != nullptr, c.schedule);
    EXPECT_EQ(control("MGENLEDGER") != nullptr, c.type == 0);
    if (c.date) EXPECT_EQ(date_of(r_->GETPARAMVALUE(Symbol("FDATE"))), d(2025, 3, 31)) << "the year's last day";
    if (c.period) {
      EXPECT_EQ(date_of(r_->GETPARAMVALUE(Symbol("ZZDATEFROM"))), d(2024, 4, 1));
      EXPECT_EQ(date_of(r_->GETPARAMVALUE(Symbol("ZZDATEUPTO"))), d(2025, 3, 31));
    }
    if (c.layout) EXPECT_EQ(r_->MSELECT, c.type == 0 ? 2 : 1);
    EXPECT_EQ(r_->MDATEFROM, d(2024, 4, 1)) << "the period is in step from the start";
    EXPECT_EQ(r_->MDATEUPTO, d(2025, 3, 31));
  }
}

TEST_F(StatementParams, TheSubLedgerNameWaitsForSubLedger) {
  open(0);
  ASSERT_NE(control("MSCNAME"), nullptr);
  EXPECT_FALSE(control("MSCNAME")->enabled());
  click("MDETAILED", Usual(false));
  click("MSUBLEDGER", Usual(true));
  EXPECT_TRUE(control("MSCNAME")->enabled());
  click("MSUBLEDGER", Usual(false));
  EXPECT_FALSE(control("MSCNAME")->enabled());
}

TEST_F(StatementParams, TheComparisonIsOnOnlyWhereLastYearsCompanyIsFound) {
  // Not found: the box ticked leaves it off, and so does leaving a date.
  open(kTrading);
  EXPECT_FALSE(r_->LFOUND);
  click("COMPLASTYEAR", Usual(true));
  EXPECT_FALSE(r_->LLASTFLAG);
  leave("ZZDATEUPTO");
  EXPECT_FALSE(r_->LLASTFLAG);

  // Found: on with the box, last year's period following this year's.
  last_year_found();
  open(kTrading);
  EXPECT_TRUE(r_->LFOUND);
  control("ZZDATEUPTO")->set_value(Usual(d(2025, 2, 28)));
  click("COMPLASTYEAR", Usual(true));
  EXPECT_TRUE(r_->LLASTFLAG);
  EXPECT_EQ(r_->MLASTDATEFROM, d(2023, 4, 1));
  EXPECT_EQ(r_->MLASTDATEUPTO, d(2024, 2, 29));
  control("ZZDATEUPTO")->set_value(Usual(d(2024, 12, 31)));
  leave("ZZDATEUPTO");
  EXPECT_EQ(r_->MDATEUPTO, d(2024, 12, 31));
  EXPECT_EQ(r_->MLASTDATEUPTO, d(2023, 12, 31));
  click("COMPLASTYEAR", Usual(false));
  EXPECT_FALSE(r_->LLASTFLAG);

  // The fund flow compares at any click, box or not; leaving a date takes
  // the box again.
  open(kFundFlow);
  click("MDETAILED", Usual(true));
  EXPECT_TRUE(r_->LLASTFLAG);
  leave("ZZDATEFROM");
  EXPECT_FALSE(r_->LLASTFLAG);
}

TEST_F(StatementParams, TheTFormatChoosesTheGridAndBack) {
  open(kBalanceSheet);
  click("TFORMAT", Usual(true));
  EXPECT_EQ(util::trim(r_->GETPARAMVALUE(Symbol("ZZPRINTOPT")).str()), "G");
  EXPECT_TRUE(rt::is_true(r_->GETPARAMVALUE(Symbol("ZZONGRID"))));
  click("TFORMAT", Usual(false));
  EXPECT_EQ(util::trim(r_->GETPARAMVALUE(Symbol("ZZPRINTOPT")).str()), "D");
  EXPECT_TRUE(rt::is_true(r_->GETPARAMVALUE(Symbol("ZZONSCREEN"))));
}

TEST_F(StatementParams, TheBalanceSheetsDateIsItsPeriodsEnd) {
  open(kBalanceSheet);
  control("FDATE")->set_value(Usual(d(2024, 9, 30)));
  leave("FDATE");
  EXPECT_EQ(r_->MDATEFROM, d(2024, 4, 1));
  EXPECT_EQ(r_->MDATEUPTO, d(2024, 9, 30));
  EXPECT_EQ(r_->FDATE, d(2024, 9, 30));
}

TEST_F(StatementParams, AComparisonRowWithoutScheduleOrAccountOpensNothing) {
  open(kBalanceSheet);
  auto lines = rt::make_ref<BALANCESHEETSERVER>();
  ComparisonLine line;
  line.text = "TOTAL";
  lines->add(line);
  lines->GOTOP();
  const std::size_t windows = host_.windows_shown().size();
  EXPECT_TRUE(r_->SHOWLASTSTATEMENTDETAIL(*lines));
  EXPECT_EQ(host_.windows_shown().size(), windows);
}

}  // namespace
