// The records of the new year: they reach the new company, and the old
// company gives them up only once the new one is registered.
#include "accounting_yearend/close_support.h"

namespace quim::test {
namespace {

TEST_F(ClosingTest, RecordsDatedAfterTheClosingMoveAndTheRestStay) {
  TempDir prog("close_moves");
  write_sample(prog.path());
  add_new_year_records(old_, closing_);
  const std::size_t old_stock = record_count(old_ + "/STOCK.DBF");
  const std::size_t old_invoices = record_count(old_ + "/SIHDR.DBF");
  util::BoxRecorder boxes({true, true, true});
  std::vector<std::string> asked;
  accounting::yearend::ClosingRequest r = request();
  r.ask = [&](const std::string& caption, const std::string& text) {
    asked.push_back(caption + ": " + text);
    return true;
  };
  const accounting::yearend::ClosingOutcome out = accounting::yearend::close_financial_year(r);
  ASSERT_TRUE(out.completed) << out.failure.step << " / " << out.failure.file << " / " << out.failure.reason;
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].rfind("Continue: Transaction Exist for New Financial Year in Old Company", 0), 0u)
      << asked[0];

  const std::string fresh = prog_ + "/" + new_id();
  EXPECT_EQ(record_count(fresh + "/STOCK.DBF"), 1u);
  EXPECT_EQ(record_count(fresh + "/STOCK.DBF", "STDATE", closing_), 1u);
  EXPECT_EQ(record_count(fresh + "/SIHDR.DBF"), 1u);
  EXPECT_EQ(record_count(old_ + "/STOCK.DBF"), old_stock - 1) << "the line of the closing date stays";
  EXPECT_EQ(record_count(old_ + "/STOCK.DBF", "STDATE", closing_), 0u);
  EXPECT_EQ(record_count(old_ + "/SIHDR.DBF"), old_invoices - 1);
  EXPECT_FALSE(fs::exists(old_ + "/YECLOSE.JNL")) << "the journal goes once the removals are done";
  // The new company's stock history is the old year's stock file.
  EXPECT_TRUE(fs::exists(fresh + "/STHIST.DBF"));
}

TEST_F(ClosingTest, NoToTheNewYearQuestionStopsBeforeAnythingIsWritten) {
  TempDir prog("close_no");
  write_sample(prog.path());
  add_new_year_records(old_, closing_);
  const auto before = folder_bytes(old_);
  const auto list_before = file_bytes(prog_ + "/COMPANY.DBF");
  util::BoxRecorder boxes;
  accounting::yearend::ClosingRequest r = request();
  r.ask = [](const std::string&, const std::string&) { return false; };
  const accounting::yearend::ClosingOutcome out = accounting::yearend::close_financial_year(r);
  EXPECT_FALSE(out.completed);
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().back().text,
            "Please Delete Transactions\nFor Date > 31/03/26\nFrom Existing Data\nand Run Closing again");
  EXPECT_EQ(folder_bytes(old_), before);
  EXPECT_EQ(file_bytes(prog_ + "/COMPANY.DBF"), list_before);
  for (const auto& e : fs::directory_iterator(prog_))
    EXPECT_FALSE(e.is_directory() && e.path().filename() != sample::kSampleAlias) << e.path();
}

}  // namespace
}  // namespace quim::test
