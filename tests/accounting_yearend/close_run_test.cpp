// The closing of the sample company: the new company is made and opens, the
// old one keeps its year, and the books of both pass the ledger checks.
#include "accounting/yearend/newcompany.h"
#include "accounting_yearend/close_support.h"
#include "data/praxconst.h"
#include "support/ledger_invariants.h"

namespace quim::test {
namespace {

TEST_F(ClosingTest, TheSampleCompanyClosesIntoTheNextYear) {
  TempDir prog("close_sample");
  write_sample(prog.path());
  util::BoxRecorder boxes({true, true, true, true});
  const auto before = company_rows(prog_);
  ASSERT_EQ(before.count(sample::kSampleAlias), 1u);

  const accounting::yearend::ClosingOutcome out = accounting::yearend::close_financial_year(request());
  ASSERT_TRUE(out.completed) << out.failure.step << " / " << out.failure.file << " / " << out.failure.reason;
  EXPECT_EQ(out.new_id, new_id());
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().back().text, "Completed");

  const auto rows = company_rows(prog_);
  ASSERT_EQ(rows.count(new_id()), 1u);
  const CompanyListRow& fresh = rows.at(new_id());
  EXPECT_EQ(fresh.name, sample::kSampleName);
  EXPECT_EQ(fresh.start, rt::Date::from_ymd(2026, 4, 1));
  EXPECT_EQ(fresh.end, rt::Date::from_ymd(2027, 3, 31));
  EXPECT_EQ(fresh.password, before.at(sample::kSampleAlias).password)
      << "the passwords keep their stored form";
  EXPECT_EQ(rows.at(sample::kSampleAlias).name, std::string(sample::kSampleName) + " 25");

  const std::string fresh_dir = prog_ + "/" + new_id();
  ASSERT_TRUE(fs::is_directory(fresh_dir));
  for (const auto& e : fs::directory_iterator(prog_))
    EXPECT_NE(e.path().filename().string().rfind("_YECLOSE_", 0), 0u) << "a temporary folder was left behind";
  // The masters came whole, the ledger empty, the balances zero.
  EXPECT_EQ(record_count(fresh_dir + "/ACCOUNT.DBF"), record_count(old_ + "/ACCOUNT.DBF"));
  EXPECT_EQ(record_count(fresh_dir + "/GRLEDGER.DBF"), 0u);
  EXPECT_TRUE(fs::exists(fresh_dir + "/ACCOUNT.CDX")) << "the new company's tables are indexed";
  // The new company's settings: its books start with its year, and the
  // closed year heads its chain of earlier years.
  {
    rt::SettingGuard<std::string> in_new(&rt::RunSettings::default_dir, fresh_dir + "/");
    data::RESVXPARAM();
    data::GETPRAXPARAM();
    EXPECT_EQ(settings::global_date("SDATE"), rt::Date::from_ymd(2026, 4, 1));
    EXPECT_EQ(util::trim(settings::sysconst().LASTYEARCOIS), sample::kSampleAlias);
    EXPECT_EQ(util::trim(settings::sysconst().SLASTYEARCO), "2025-2026");
  }
  accounting::yearend::restore_settings_from(old_, "");
  EXPECT_NE(settings::global_date("SDATE"), rt::Date::from_ymd(2026, 4, 1))
      << "the old company's settings are back";
  EXPECT_TRUE(ledger_faults().empty()) << "old company";
  {
    rt::SettingGuard<std::string> in_new(&rt::RunSettings::default_dir, fresh_dir + "/");
    EXPECT_TRUE(ledger_faults().empty()) << "new company";
  }
}

}  // namespace
}  // namespace quim::test
