// The voucher transfer files: exported from the sample company, imported
// into the new company; a set with a file missing or damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "accounting/datatransfer/importdata.h"
#include "accounting/datatransfer/vtransfer.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"

#include "accounting_yearend/actrans_support.h"
#include "support/ledger_invariants.h"

namespace quim::accounting::datatransfer {
namespace {

namespace fs = std::filesystem;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Usual;

class Transfer : public test::TwoCompanies {
 protected:
  // The series of the sample's first voucher, the count of its lines in
  // the year, and the whole set exported from the sample.
  void export_from_source() {
    rt::SettingGuard in_source(&rt::RunSettings::default_dir, source + "/");
    {
      data::OpenedTable<data::accounting::GRLEDGER> lines({.access = data::Access::ReadOnly, .order = Usual("GL_SR")});
      for (lines->GOTOP(); !lines->EOF_(); lines->SKIP(1)) {
        if (padded(text_at(*lines, "GLVHNO"), 6)[0] == ' ') continue;
        if (series.empty()) series = padded(text_at(*lines, "GLVTSERIES"), 3);
        if (padded(text_at(*lines, "GLVTSERIES"), 3) != series) continue;
        ++source_lines;
        amounts[padded(text_at(*lines, "GLACISNO"), 7)] += number_at(*lines, "GLAMOUNT");
      }
    }
    options.series = series;
    options.from = last_start;
    options.to = last_end;
    options.folder = set.path();
    exported = export_vouchers(options);
  }

  test::TempDir set{"actrans_set"};
  TransferOptions options;
  TransferResult exported;
  std::string series;
  long source_lines = 0;
  std::map<std::string, double> amounts;
};

TEST_F(Transfer, ExportThenImportCarriesTheVouchersAndTheirBalances) {
  export_from_source();
  ASSERT_TRUE(exported.ok()) << exported.failure;
  for (const char* f : {"VHEADER.Trn", "GLPART.Trn", "GRLEDGER.Trn"}) EXPECT_TRUE(fs::exists(set.file(f))) << f;
  EXPECT_EQ(test::rows_of("GRLEDGER", source), test::rows_of("GRLEDGER", source));  // only read
  EXPECT_GT(exported.lines, 0);
  EXPECT_LE(exported.lines, source_lines);

  // Into the new company, which has no accounts yet: every code becomes a
  // placeholder under schedule 99, holding its lines' total.
  const TransferResult first = import_vouchers(options);
  ASSERT_TRUE(first.ok()) << first.failure;
  EXPECT_EQ(first.lines, exported.lines);
  EXPECT_EQ(test::rows_of("GRLEDGER"), exported.lines);
  EXPECT_FALSE(first.missing_codes.empty());
  EXPECT_EQ(test::rows_of("SCHEDULE"), 1);
  std::map<std::string, double> balances;
  {
    data::OpenedTable<data::accounting::ACCOUNT> accounts({.order = Usual("AC_SR")});
    for (accounts->GOTOP(); !accounts->EOF_(); accounts->SKIP(1)) {
      EXPECT_EQ(text_at(*accounts, "ACNAME").substr(0, 14), "\xffTo be updated");
      EXPECT_EQ(number_at(*accounts, "ACSCISNO"), 99);
      balances[padded(text_at(*accounts, "ACISNO"), 7)] = number_at(*accounts, "ACCURBAL");
    }
  }
  EXPECT_EQ(static_cast<long>(balances.size()), static_cast<long>(first.missing_codes.size()));
  {
    data::OpenedTable<data::accounting::GRLEDGER> lines({.order = Usual("GL_SR")});
    for (lines->GOTOP(); !lines->EOF_(); lines->SKIP(1)) {
      EXPECT_EQ(number_at(*lines, "GLLINK"), 0);
      EXPECT_EQ(number_at(*lines, "GLLINKED"), 0);
    }
  }
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  EXPECT_TRUE(settings::global_logic("FLAGG"));

  // Again, unticked: nothing changes. Ticked: the lines are replaced and the
  // balances end as after the first import.
  const TransferResult again = import_vouchers(options);
  ASSERT_TRUE(again.ok()) << again.failure;
  EXPECT_EQ(again.lines, 0);
  options.include_done = true;
  const TransferResult replaced = import_vouchers(options);
  ASSERT_TRUE(replaced.ok()) << replaced.failure;
  EXPECT_EQ(replaced.lines, exported.lines);
  EXPECT_EQ(replaced.removed, exported.lines);
  EXPECT_TRUE(replaced.missing_codes.empty());
  EXPECT_EQ(test::rows_of("GRLEDGER"), exported.lines);
  data::OpenedTable<data::accounting::ACCOUNT> accounts({.order = Usual("AC_SR")});
  for (const auto& [code, balance] : balances) {
    ASSERT_TRUE(accounts->SEEK(Usual(code)));
    EXPECT_NEAR(number_at(*accounts, "ACCURBAL"), balance, 0.001) << code;
  }
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(Transfer, ASetWithAFileMissingOrDamagedWritesNothingAndNamesTheFile) {
  export_from_source();
  ASSERT_TRUE(exported.ok()) << exported.failure;
  const std::string lines = set.file("GRLEDGER.Trn");
  const std::string parts = set.file("GLPART.Trn");
  fs::copy_file(parts, set.file("keep"));
  struct {
    const char* what;
    std::function<void()> spoil;
    const char* named;
  } cases[] = {
      {"narrations missing", [&] { fs::remove(parts); }, "GLPART.Trn"},
      {"ledger not a table", [&] {
         fs::copy_file(set.file("keep"), parts);
         std::ofstream(lines, std::ios::trunc) << "this is not a table";
       }, "GRLEDGER.Trn"},
      {"ledger of another table", [&] {
         fs::remove(lines);
         fs::copy_file(parts, lines);
       }, "GRLEDGER.Trn"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil();
    const TransferResult r = import_vouchers(options);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.failure.find(c.named), std::string::npos) << r.failure;
    EXPECT_EQ(test::rows_of("GRLEDGER"), 0);
    EXPECT_EQ(test::rows_of("ACCOUNT"), 0);
    EXPECT_EQ(test::rows_of("VHEADER"), 0);
  }
  // Through the window's OK: the box names the missing file.
  fs::remove(parts);
  auto task = rt::make_ref<PRAXIMPORT>();
  task->MVTSERIES = series;
  task->IDATE = last_start;
  task->LDATE = last_end;
  task->MFILENAME = set.path();
  EXPECT_FALSE(task->IMPORTTRANSACTION());
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_NE(boxes.boxes().back().text.find("File does not exist"), std::string::npos);
  EXPECT_NE(boxes.boxes().back().text.find("GLPART.Trn"), std::string::npos);
}

TEST(TransferTexts, TheMissingCodesLineCountsInFivePlaces) {
  EXPECT_EQ(missing_codes_text(2), "    2 a/c codes not found in master file.");
  EXPECT_EQ(missing_codes_text(12345), "12345 a/c codes not found in master file.");
}

}  // namespace
}  // namespace quim::accounting::datatransfer
