// The trial balance of the sample company on several dates of its year:
// in every listing the debit and credit totals agree.
#include <gtest/gtest.h>

#include <string>

#include "accounting/trialbal/balances.h"
#include "accounting/trialbal/trialbalance.h"
#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "data/accounting/registry.h"
#include "data/accounting/schedule.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "util/messages.h"

#include "report/report_support.h"
#include "support/program_sample.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using namespace quim::accounting::trialbal;
using rt::Date;
using rt::Usual;

TEST(SampleTrialBalance, DebitsAndCreditsAgreeOnSeveralDates) {
  test::SampleCompanyFolder company("trialbal_sample");
  ASSERT_TRUE(company.written.ok) << company.written.error;
  test::ReportSettings settings;
  settings["EPSILON"] = Usual(0.01);
  gui::ScriptedHost host;
  gui::HostGuard guard(host);

  data::OpenedTable<data::accounting::ACCOUNT> accounts({.access = data::Access::ReadOnly, .order = Usual("AC_SR")});
  data::OpenedTable<data::accounting::GRLEDGER> ledger({.access = data::Access::ReadOnly, .order = Usual("GL_DV")});
  data::OpenedTable<data::accounting::SCHEDULE> schedules({.access = data::Access::ReadOnly, .order = Usual("SC_SR")});
  ASSERT_TRUE(accounts && ledger && schedules);
  const Date dates[] = {Date::from_ymd(2025, 4, 1), Date::from_ymd(2025, 6, 30), Date::from_ymd(2025, 9, 15),
                        Date::from_ymd(2025, 12, 31), Date::from_ymd(2026, 3, 31)};
  bool some_before_the_end = false;
  for (const Date& date : dates) {
    SCOPED_TRACE(date.dtos());
    const BalanceSnapshot s = balances_as_on(date, *accounts, *ledger, schedules.get());
    ASSERT_GT(s.accounts.size(), 100u);
    some_before_the_end = some_before_the_end || !s.current;
    for (const auto& [name, rows] : {std::pair{"detailed", detailed_rows(s, true, 0)},
                                      std::pair{"summary", summary_rows(s, true, 0)},
                                      std::pair{"general ledger", general_ledger_rows(s, false, 0)}}) {
      const Totals t = totals_of(rows);
      EXPECT_FALSE(totals_disagree(t, 0.01)) << name << ": " << t.debit << " against " << t.credit;
      EXPECT_GT(t.debit, 0) << name;
    }
  }
  EXPECT_TRUE(some_before_the_end) << "the dates should reach before the last posting";
}

TEST(SampleTrialBalance, ARunOnTheSampleAsksNoQuestion) {
  test::SampleCompanyFolder company("trialbal_sample_run");
  ASSERT_TRUE(company.written.ok) << company.written.error;
  test::ReportSettings settings;
  settings["EPSILON"] = Usual(0.01);
  gui::ScriptedHost host;
  gui::HostGuard guard(host);
  for (long type : {1L, 2L}) {
    util::BoxRecorder boxes;
    auto capture = std::make_shared<report::CaptureDevice>();
    auto r = rt::make_ref<STTRIALBALANCE>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture);
    ASSERT_TRUE(r->EXPOSE());
    r->FDATE = Date::from_ymd(2025, 10, 31);
    r->MSELECT = type;
    EXPECT_TRUE(r->DIRECTRUN());
    EXPECT_FALSE(r->last_run().failed) << r->last_run().error;
    EXPECT_TRUE(boxes.boxes().empty()) << (boxes.boxes().empty() ? "" : boxes.boxes()[0].text);
    EXPECT_NEAR(r->run_totals().debit, r->run_totals().credit, 0.011);
    EXPECT_GT(r->run_totals().debit, 0);
    r->DESTROY(nullptr);
  }
}

}  // namespace
