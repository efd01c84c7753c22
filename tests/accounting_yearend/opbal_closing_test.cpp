// The sample company closed, then the new year's opening balances taken
// from the closed year: the balance-sheet openings and the opening stock
// equal the old year's closing, and the books of both years stay whole.
#include "accounting_yearend/close_support.h"

#include "accounting/yearend/opbal.h"
#include "accounting/yearend/opbal_common.h"
#include "support/ledger_invariants.h"

namespace quim::test {
namespace {

using accounting::yearend::OpBalRow;
using rt::Usual;

TEST_F(ClosingTest, TheNewYearOpensWithTheClosedYearsBalancesAndStock) {
  TempDir prog("opbal_after_close");
  write_sample(prog.path());
  util::BoxRecorder boxes({true, true, true, true, true, true});
  const accounting::yearend::ClosingOutcome out = accounting::yearend::close_financial_year(request());
  ASSERT_TRUE(out.completed) << out.failure.step << " / " << out.failure.file << " / " << out.failure.reason;
  const std::string fresh = prog_ + "/" + out.new_id + "/";
  const std::string closed = old_ + "/";

  // The new year is the company the program works in.
  rt::SettingGuard<std::string> in_new(&rt::RunSettings::default_dir, fresh);
  const rt::Date start = rt::Date::from_ymd(2026, 4, 1);
  util::working_dates().STARTFY = util::working_dates().SDATE = start;
  util::working_dates().ENDFY = rt::Date::from_ymd(2027, 3, 31);
  for (const char* f : {"STARTFY", "SDATE"}) settings::set_global(f, Usual(start));
  settings::set_global("ENDFY", Usual(util::working_dates().ENDFY));

  // The closed year is the one the window offers.
  const auto current = accounting::yearend::current_company_row();
  ASSERT_TRUE(current.has_value());
  EXPECT_EQ(current->code, out.new_id);
  int offered = 0;
  for (const auto& r : accounting::yearend::company_rows())
    if (accounting::yearend::is_previous_year(r, accounting::yearend::accounts_start(current), current, false)) {
      EXPECT_EQ(r.code, sample::kSampleAlias);
      ++offered;
    }
  EXPECT_EQ(offered, 1);

  accounting::yearend::update_accounts(accounting::yearend::difference_rows(closed));
  const std::vector<OpBalRow> stock = accounting::yearend::opening_stock_rows(closed);
  accounting::yearend::update_opening_stock(stock, closed);
  // Nothing is left to carry.
  for (const OpBalRow& r : accounting::yearend::difference_rows(closed))
    ADD_FAILURE() << "still differs: " << r.lcode << " " << r.lbalance << " / " << r.code << " " << r.balance;

  std::map<long, std::string> codes;
  dbf::Table s;
  ASSERT_TRUE(s.open(closed + "SCHEDULE.DBF", {.shared = true, .read_only = true}));
  for (s.go_top(); !s.eof(); s.skip()) codes[static_cast<long>(s.field_get("SCISNO").as_long())] = util::trim(s.field_get("SCCODE").str());
  s.close();
  std::map<std::string, double> closing;
  dbf::Table a;
  ASSERT_TRUE(a.open(closed + "ACCOUNT.DBF", {.shared = true, .read_only = true}));
  for (a.go_top(); !a.eof(); a.skip()) {
    const long schedule = static_cast<long>(a.field_get("ACSCISNO").as_long());
    if (!a.deleted() && codes[schedule] == "B" && schedule != settings::global_long("CLSTKSNO"))
      closing[util::trim(a.field_get("ACISNO").str())] = a.field_get("ACCURBAL").as_double();
  }
  a.close();
  ASSERT_GT(closing.size(), 5u);
  dbf::Table n;
  ASSERT_TRUE(n.open(fresh + "ACCOUNT.DBF", {.shared = true, .read_only = true}));
  std::size_t compared = 0;
  for (n.go_top(); !n.eof(); n.skip()) {
    const std::string code = util::trim(n.field_get("ACISNO").str());
    if (n.deleted() || !closing.count(code) || code == "ZZZZZZZ") continue;
    EXPECT_NEAR(n.field_get("ACOPBAL").as_double(), closing[code], 0.005) << code;
    ++compared;
  }
  n.close();
  EXPECT_GT(compared, 5u);
  // The opening stock is the closing stock of the year's last day.
  for (const OpBalRow& r : stock) {
    if (util::trim(r.code).empty()) continue;
    dbf::Table c;
    ASSERT_TRUE(c.open(fresh + "ACCOUNT.DBF", {.shared = true, .read_only = true}));
    for (c.go_top(); !c.eof(); c.skip())
      if (util::trim(c.field_get("ACISNO").str()) == util::trim(r.code))
        EXPECT_NEAR(c.field_get("ACOPBAL").as_double(), r.lbalance, 0.005) << r.code;
    c.close();
  }
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{}) << "new company";
  rt::SettingGuard<std::string> in_old(&rt::RunSettings::default_dir, closed);
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{}) << "closed company";
}

}  // namespace
}  // namespace quim::test
