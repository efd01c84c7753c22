// The second collector's text exports over October of the sample company:
// every group chosen for the plain file, the rural files from the same
// books. The packed files are kept in the build folder (text-sample/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/dbf/table.h"
#include "sample/sample.h"
#include "transfer/ruralexport.h"
#include "transfer/textexport.h"
#include "transfer/transfer_support.h"
#include "util/scramble.h"

namespace {

using namespace quim;
using namespace quim::test;
using namespace quim::transfer;
namespace fs = std::filesystem;

TEST(SampleCompanyText, PlainAndRuralFilesOfOctober) {
  const fs::path root = fs::path(QUIM_BUILD_DIR) / "text-sample";
  fs::remove_all(root);
  fs::create_directories(root / "out");
  fs::create_directories(root / "packed");
  const sample::Summary written = sample::write_sample((root / "company").string());
  ASSERT_TRUE(written.ok) << written.error;
  const std::string data = (root / "company" / sample::kSampleAlias).string();

  std::string groups = "/";
  {
    dbf::Table t;
    ASSERT_TRUE(t.open(data + "/GROUP.DBF", {true, true, false}));
    for (t.go_top(); !t.eof(); t.skip()) groups += t.field_get("GPCODE").str() + "/";
  }

  // Keeps a copy of every member instead of packing it.
  const ArchiveMaker old = archive_maker();
  std::vector<std::string> members;
  archive_maker() = [&](const std::string&, const std::vector<PackMember>& list, std::string&) {
    for (const auto& m : list) {
      const fs::path copy = root / "packed" / fs::path(m.name).filename();
      fs::copy_file(m.path, copy, fs::copy_options::overwrite_existing);
      members.push_back(copy.string());
    }
    return true;
  };
  const RuralLineTax old_tax = rural_line_tax();
  rural_line_tax() = [](const RuralTaxQuery&) { return 0.0; };

  TextExportRequest r;
  r.data_folder = data;
  r.path = (root / "out").string();
  r.stockist_code = "K25            ";
  r.period = {rt::Date::from_ymd(2025, 10, 1), rt::Date::from_ymd(2025, 10, 31)};
  r.groups = groups;
  const TextExportResult plain = export_plain_text(r);
  const RuralExportResult rural = export_rural_text(r);
  archive_maker() = old;
  rural_line_tax() = old_tax;

  ASSERT_TRUE(plain.ok) << plain.error;
  ASSERT_TRUE(rural.ok) << rural.error;
  EXPECT_GT(plain.products, 0);
  EXPECT_GT(plain.batches, 0);
  EXPECT_GT(rural.customers, 0);
  EXPECT_GT(rural.products, 0);
  EXPECT_GT(rural.lines, 0);
  ASSERT_EQ(members.size(), 4u);
  std::ifstream f(members[0], std::ios::binary);
  const std::string text = util::ENCRYPT(std::string(std::istreambuf_iterator<char>(f), {}));
  EXPECT_EQ(text.substr(0, 7), "H1|1.0|");
  EXPECT_EQ(text.substr(text.size() - 10), "FF|QEV03\r\n");
  EXPECT_TRUE(plain.warnings.empty()) << plain.warnings.front();
  // The text files and the rural folders are gone from the destination.
  EXPECT_TRUE(fs::is_empty(root / "out"));
}

}  // namespace
