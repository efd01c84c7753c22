// The four-column trial balance and the schedule list on the sample
// company: every account's four columns agree with its ledger and its
// balance, the period's debits and credits balance, and the printed totals
// say the same.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "accounting/summaries/figures.h"
#include "accounting/summaries/summaryreports.h"
#include "app/appid.h"
#include "app/globalconst.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/registry.h"
#include "data/inventory/registry.h"
#include "data/opened_table.h"
#include "data/settings_store.h"
#include "platform/gui/host.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "support/program_sample.h"
#include "support/sample_books.h"
#include "support/temp_dir.h"
#include "util/paths.h"
#include "util/strings.h"

#include "report/report_support.h"

namespace {

using namespace quim;
using namespace quim::accounting::summaries;
using data::accounting::number_at;
using data::accounting::text_at;
using rt::Date;
using rt::Usual;

class SampleSummaries : public test::SampleBooksTest<SampleSummaries> {
 public:
  static constexpr const char* kFolder = "tbsum-sample";
};

TEST_F(SampleSummaries, FourColumnsOfEveryAccountAgreeForSeveralPeriods) {
  data::OpenedTable<data::accounting::ACCOUNT> accounts({.access = data::Access::ReadOnly, .order = Usual("AC_SR")});
  data::OpenedTable<data::accounting::GRLEDGER> ledger({.access = data::Access::ReadOnly, .order = Usual("GL_AC")});
  ASSERT_TRUE(accounts && ledger);
  const std::pair<Date, Date> periods[] = {
      {Date::from_ymd(2025, 4, 1), Date::from_ymd(2026, 3, 31)},
      {Date::from_ymd(2025, 4, 1), Date::from_ymd(2025, 9, 30)},
      {Date::from_ymd(2025, 10, 1), Date::from_ymd(2026, 3, 31)},
      {Date::from_ymd(2025, 12, 1), Date::from_ymd(2025, 12, 31)},
  };
  for (const auto& [from, upto] : periods) {
    double debit = 0, credit = 0, closing = 0;
    int moved = 0;
    for (accounts->GOTOP(); !accounts->EOF_(); accounts->SKIP(1)) {
      const std::string code = text_at(*accounts, "ACISNO");
      const PeriodSums s = period_sums(*ledger, code, number_at(*accounts, "ACOPBAL"), from, upto);
      EXPECT_LE(s.debit, 0) << code;
      EXPECT_GE(s.credit, 0) << code;
      // The next period's opening is this period's closing.
      const PeriodSums next = period_sums(*ledger, code, number_at(*accounts, "ACOPBAL"), upto + 1, upto + 1);
      EXPECT_NEAR(next.opening, s.closing(), 0.005) << code << " " << upto.dtoc();
      debit += s.debit;
      credit += s.credit;
      closing += s.closing();
      if (s.debit != 0 || s.credit != 0) ++moved;
    }
    EXPECT_GT(moved, 0) << from.dtoc();
    // Every voucher balances: the period's debits and credits agree, and
    // so do the closing balances of all the accounts.
    EXPECT_NEAR(-debit, credit, 0.01) << from.dtoc() << " - " << upto.dtoc();
    EXPECT_NEAR(closing, 0, 0.01) << upto.dtoc();
  }
}

TEST_F(SampleSummaries, TheYearsClosingIsEachAccountsBalance) {
  data::OpenedTable<data::accounting::ACCOUNT> accounts({.access = data::Access::ReadOnly, .order = Usual("AC_SR")});
  data::OpenedTable<data::accounting::GRLEDGER> ledger({.access = data::Access::ReadOnly, .order = Usual("GL_AC")});
  ASSERT_TRUE(accounts && ledger);
  int checked = 0;
  for (accounts->GOTOP(); !accounts->EOF_(); accounts->SKIP(1)) {
    const std::string code = text_at(*accounts, "ACISNO");
    const PeriodSums s =
        period_sums(*ledger, code, number_at(*accounts, "ACOPBAL"), Date::from_ymd(2025, 4, 1), Date::from_ymd(2030, 1, 1));
    EXPECT_NEAR(s.closing(), number_at(*accounts, "ACCURBAL"), 0.005) << code;
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

TEST_F(SampleSummaries, ThePrintedTotalLineBalances) {
  auto r = rt::make_ref<TRIALBALDETAIL>();
  r->INIT(nullptr, false, true, false);
  r->LREADPARAM = false;
  r->DATEFROM = Date::from_ymd(2025, 4, 1);
  r->DATEUPTO = Date::from_ymd(2026, 3, 31);
  ASSERT_TRUE(r->open_tables());
  r->PRINTOPT = report::kScreen;
  auto capture = std::make_shared<report::CaptureDevice>();
  r->use_device(capture);
  ASSERT_TRUE(r->DIRECTRUN());
  std::string total;
  for (const std::string& page : capture->pages())
    for (const std::string& l : report::CaptureDevice::lines(page))
      if (l.find("Total") != std::string::npos) total = l;
  ASSERT_FALSE(total.empty());
  // The debit and credit columns print the same sum.
  std::vector<std::string> words;
  for (std::size_t i = 0; i < total.size();) {
    while (i < total.size() && total[i] == ' ') ++i;
    std::size_t j = i;
    while (j < total.size() && total[j] != ' ') ++j;
    if (j > i) words.push_back(total.substr(i, j - i));
    i = j;
  }
  ASSERT_GE(words.size(), 5u) << total;
  EXPECT_EQ(words[words.size() - 3], words[words.size() - 2]) << total;
}

}  // namespace
