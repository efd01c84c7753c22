// The final statements of the sample company on several dates of its year:
// the balance sheet's two sides agree with the net result carried, and the
// trading and profit and loss accounts give the results it carries.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "accounting/finals/statement.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/registry.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "util/messages.h"

#include "report/report_support.h"
#include "support/global_standin.h"
#include "support/program_sample.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using namespace quim::accounting::finals;
using rt::Date;
using rt::Usual;

constexpr long kClosingStock = 15, kOpeningStock = 14;

class SampleStatements : public ::testing::Test {
 protected:
  void SetUp() override {
    const sample::Summary written = test::write_program_sample(prog_.path());
    ASSERT_TRUE(written.ok) << written.error;
    dir_.emplace(&rt::RunSettings::default_dir, prog_.path() + "/" + sample::kSampleAlias + "/");
    data::accounting::register_accounting_tables();
    globals_.emplace(test::GlobalConstants::Fields{{"STMTDATE", Usual(start_)}});
    settings_.emplace();
    auto& settings = *settings_;
    settings["EPSILON"] = Usual(0.01);
    settings["CLSTKSNO"] = Usual(kClosingStock);
    settings["OPSTKSNO"] = Usual(kOpeningStock);
    settings["STARTFY"] = Usual(start_);
    settings["LASTYEARCOIS"] = Usual("     ");
    read_stock();
  }
  // The stock accounts' opening balances and their stock values by date,
  // which a statement is given as its stock values.
  void read_stock() {
    data::OpenedTable<data::accounting::ACCOUNT> a({.access = data::Access::ReadOnly, .order = Usual("AC_SR")});
    ASSERT_TRUE(a);
    for (a->GOTOP(); !a->EOF_(); a->SKIP(1))
      if (static_cast<long>(data::accounting::number_at(*a, "ACSCISNO")) == kOpeningStock) {
        opening_ += std::fabs(data::accounting::number_at(*a, "ACOPBAL"));
        stock_accounts_[data::accounting::padded(data::accounting::text_at(*a, "ACISNO"), 7)] = {};
      }
    data::OpenedTable<data::DBFSERVER> cl(data::create_table(rt::Symbol("CLDTL"), data::unopened()),
                                          {.access = data::Access::ReadOnly, .optional = true});
    if (!cl) return;
    for (cl->GOTOP(); !cl->EOF_(); cl->SKIP(1)) {
      const auto it = stock_accounts_.find(data::accounting::padded(data::accounting::text_at(*cl, "ACISNO"), 7));
      if (it != stock_accounts_.end())
        it->second[data::accounting::date_at(*cl, "ACDATE")] = data::accounting::number_at(*cl, "ACBAL");
    }
  }
  // The closing stock on a date: each account's latest value on or before it.
  double closing_on(Date date) const {
    double sum = 0;
    for (const auto& [code, values] : stock_accounts_) {
      auto it = values.upper_bound(date);
      if (it != values.begin()) sum += std::fabs(std::prev(it)->second);
    }
    return sum;
  }
  rt::Ref<STATEMENT> run(long type, Date upto, long layout) {
    auto st = rt::make_ref<STATEMENT>();
    st->INIT(nullptr, false, true, false);
    EXPECT_TRUE(st->EXPOSE({}, Usual(type)));
    st->MDATEFROM = start_;
    st->MDATEUPTO = upto;
    st->FDATE = upto;
    st->MSELECT = layout;
    st->OPRINT = "G";
    st->HEAD1 = type == kBalanceSheet ? "I - SOURCES OF FUNDS" : "I - INCOME";
    st->HEAD2 = type == kBalanceSheet ? "II - APPLICATION OF FUNDS" : "II - EXPENSES";
    st->OSSERVER = rt::make_ref<SCACARRAYSERVER>();
    st->recompute_figures(type != kBalanceSheet);
    const double closing = closing_on(upto);
    EXPECT_TRUE(st->FINAL(type == kTrading ? "T" : type == kProfitLoss ? "P" : "B", upto, closing, opening_));
    return st;
  }

  test::TempDir prog_{"finals_sample"};
  std::optional<rt::SettingGuard<std::string>> dir_;
  // Put in place once the sample is written, which reads settings of its own.
  std::optional<test::ReportSettings> settings_;
  std::optional<test::InstalledGlobals> globals_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  const Date start_ = Date::from_ymd(2025, 4, 1);
  double opening_ = 0;
  std::map<std::string, std::map<Date, double>> stock_accounts_;
};

TEST_F(SampleStatements, BalanceSheetSidesAgreeOnSeveralDates) {
  const Date dates[] = {Date::from_ymd(2025, 6, 30), Date::from_ymd(2025, 9, 15), Date::from_ymd(2025, 12, 31),
                        Date::from_ymd(2026, 3, 31)};
  for (const Date& date : dates)
    for (long layout : {1L, 2L}) {
      SCOPED_TRACE(date.dtos() + " layout " + std::to_string(layout));
      auto sheet = run(kBalanceSheet, date, layout);
      EXPECT_GT(sheet->MCTOTAL, 0);
      EXPECT_NEAR(sheet->MCTOTAL, sheet->MDTOTAL, 0.01);
      // The net result it carries is the profit and loss account's, which
      // in turn carries the trading account's gross result.
      auto trading = run(kTrading, date, layout);
      auto pl = run(kProfitLoss, date, layout);
      EXPECT_NEAR(trading->MCTOTAL - trading->MDTOTAL, trading->PAMT, 0.01);
      EXPECT_NEAR(pl->MCTOTAL - pl->MDTOTAL, pl->PAMT, 0.01);
      EXPECT_NEAR(pl->PAMT, sheet->PAMT, 0.01);
      EXPECT_NE(trading->PAMT, 0);
      for (auto* st : {sheet.get(), trading.get(), pl.get()}) st->DESTROY(nullptr);
    }
}

TEST_F(SampleStatements, AComparisonWithoutLastYearsCompanyStillCompletes) {
  auto st = rt::make_ref<STATEMENT>();
  st->INIT(nullptr, false, true, false);
  ASSERT_TRUE(st->EXPOSE({}, Usual(static_cast<long>(kBalanceSheet))));
  st->FDATE = st->MDATEUPTO = Date::from_ymd(2026, 3, 31);
  st->MDATEFROM = start_;
  st->COMPLASTYEAR = true;
  st->OPRINT = "G";
  util::BoxRecorder boxes;
  ASSERT_TRUE(st->make_statement());
  bool said = false;
  for (const auto& b : boxes.boxes()) said = said || b.text == "Path For Last Year Company Not Found";
  EXPECT_TRUE(said);
  EXPECT_EQ(st->OASERVER->RECCOUNT(), 0);
  EXPECT_GT(st->OSSERVER->RECCOUNT(), 4);
  st->DESTROY(nullptr);
}

}  // namespace
