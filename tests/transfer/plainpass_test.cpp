// The plain sales export reads the stock table in one pass; its file is the
// one the seek-per-row walk of before writes (plain_reference.h), byte for
// byte, over the sample company and over books changed to hold what the
// pass must order or leave out itself: rows appended out of date order,
// rows without a date, rows after the period, deleted rows, holds, rows of
// a batch the batch table does not know, expiry notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/dbf/table.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "transfer/plain_reference.h"
#include "transfer/telva/textexport.h"
#include "util/scramble.h"

namespace {

using namespace quim;
using namespace quim::transfer;
namespace fs = std::filesystem;

struct Case {
  const char* what;
  TextPeriod period;
  bool all_groups;
};

// Every group of the company, "/G1/G2/", or the first `n` of them.
std::string group_list(const std::string& data, std::size_t n = 0) {
  std::string groups = "/";
  dbf::Table t;
  EXPECT_TRUE(t.open(data + "/GROUP.DBF", {true, true, false}));
  std::size_t count = 0;
  for (t.go_top(); !t.eof() && (n == 0 || count < n); t.skip(), ++count) groups += t.field_get("GPCODE").str() + "/";
  return groups;
}

// The plain file the export writes for `r`, taken from the archive maker.
std::string exported(TextExportRequest r, const fs::path& out) {
  fs::create_directories(out);
  r.path = out.string();
  std::string bytes;
  const ArchiveMaker old = archive_maker();
  archive_maker() = [&](const std::string&, const std::vector<PackMember>& list, std::string&) {
    std::ifstream f(list.front().path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(f), {});
    return true;
  };
  const TextExportResult res = export_plain_text(r);
  archive_maker() = old;
  EXPECT_TRUE(res.ok) << res.error;
  return bytes;
}

void expect_same_files(const std::string& data, const fs::path& out, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    TextExportRequest r;
    r.data_folder = data;
    r.stockist_code = "K25            ";
    r.period = c.period;
    r.groups = c.all_groups ? group_list(data) : group_list(data, 3);
    const std::string want = test::reference_plain_text(r);
    const std::string got = exported(r, out);
    ASSERT_GT(want.size(), 200u) << c.what;
    if (got != want) {
      // The first line that differs, unscrambled.
      const std::string a = util::ENCRYPT(got), b = util::ENCRYPT(want);
      std::size_t at = 0;
      while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
      const std::size_t line = b.rfind('\n', at) == std::string::npos ? 0 : b.rfind('\n', at) + 1;
      ADD_FAILURE() << c.what << ": the files differ from byte " << at << "\nwritten:  "
                    << a.substr(line, a.find('\n', line) - line) << "\nexpected: "
                    << b.substr(line, b.find('\n', line) - line);
    }
  }
}

rt::Date ymd(int y, int m, int d) { return rt::Date::from_ymd(y, m, d); }

const std::vector<Case> kCases = {
    {"October, every group", {ymd(2025, 10, 1), ymd(2025, 10, 31)}, true},
    {"the first days of the year, three groups", {ymd(2025, 4, 1), ymd(2025, 4, 10)}, false},
    {"mid-June to mid-August", {ymd(2025, 6, 15), ymd(2025, 8, 14)}, true},
    {"the whole year", {ymd(2025, 4, 1), ymd(2026, 3, 31)}, true},
    {"a day after the year", {ymd(2026, 4, 2), ymd(2026, 4, 2)}, true},
};

// Copies `count` stock rows from the middle of the table to its end with
// their fields changed by `change` (the index follows the appends).
void append_copies(dbf::Table& t, std::int64_t from, int count,
                   const std::function<void(dbf::Table&, int)>& change) {
  for (int i = 0; i < count; ++i) {
    t.go_to(from + i * 7);
    std::vector<rt::Usual> values;
    for (int f = 1; f <= t.field_count(); ++f) values.push_back(t.field_get(f));
    ASSERT_TRUE(t.append());
    for (int f = 1; f <= t.field_count(); ++f) t.field_put(f, values[static_cast<std::size_t>(f - 1)]);
    change(t, i);
  }
  t.commit();
}

// Scale 1 here; QUIM_PLAIN_PASS_SCALE=10 runs the same comparison over a
// larger company by hand (it takes minutes under the sanitizers).
TEST(PlainExportPass, WritesTheFileOfTheWalkOnTheSampleCompany) {
  const fs::path root = fs::path(QUIM_BUILD_DIR) / "plain-pass";
  fs::remove_all(root);
  sample::Options o;
  if (const char* scale = std::getenv("QUIM_PLAIN_PASS_SCALE")) o.scale = std::max(1, std::atoi(scale));
  o.post = false;  // the export reads the documents only
  const sample::Summary written = test::write_program_sample((root / "company").string(), o);
  ASSERT_TRUE(written.ok) << written.error;
  const std::string data = (root / "company" / sample::kSampleAlias).string();
  expect_same_files(data, root / "out", kCases);
}

TEST(PlainExportPass, OrdersAndLeavesOutRowsAsTheIndexesDo) {
  const fs::path root = fs::path(QUIM_BUILD_DIR) / "plain-pass-changed";
  fs::remove_all(root);
  sample::Options o;
  o.post = false;
  const sample::Summary written = test::write_program_sample((root / "company").string(), o);
  ASSERT_TRUE(written.ok) << written.error;
  const std::string data = (root / "company" / sample::kSampleAlias).string();
  {
    dbf::Table stock;
    ASSERT_TRUE(stock.open(data + "/STOCK.DBF", {false, false, true}));
    const std::int64_t rows = stock.lastrec();
    ASSERT_GT(rows, 400);
    const int date = stock.field_pos(rt::Symbol("STDATE")), kind = stock.field_pos(rt::Symbol("STSR")),
              batch = stock.field_pos(rt::Symbol("STBHNO")), qty = stock.field_pos(rt::Symbol("STQTYIN"));
    // Early dates appended last: the pass meets them after later rows.
    append_copies(stock, rows / 2, 40, [&](dbf::Table& t, int i) {
      t.field_put(date, rt::Usual(ymd(2025, 4 + i % 9, 1 + i % 28)));
      t.field_put(qty, rt::Usual(3.0 + i));
    });
    // No date, a date after the year, holds, a batch no table knows.
    append_copies(stock, rows / 3, 12, [&](dbf::Table& t, int i) { t.field_put(date, rt::Usual(rt::Date())); });
    append_copies(stock, rows / 4, 12, [&](dbf::Table& t, int) { t.field_put(date, rt::Usual(ymd(2027, 1, 5))); });
    append_copies(stock, rows / 5, 12, [&](dbf::Table& t, int i) {
      t.field_put(kind, rt::Usual(std::string(i % 2 ? "D" : "N")));
      t.field_put(date, rt::Usual(ymd(2025, 10, 1 + i)));
    });
    append_copies(stock, rows / 6, 12, [&](dbf::Table& t, int i) {
      t.field_put(batch, rt::Usual("ZZ" + std::to_string(i % 3)));
      t.field_put(date, rt::Usual(ymd(2025, 10, 2 + i)));
    });
    // Deleted rows, in and before the period.
    for (std::int64_t r = rows / 7; r < rows / 7 + 60; r += 3) {
      stock.go_to(r);
      stock.delete_();
    }
    stock.commit();
  }
  expect_same_files(data, root / "out", kCases);
  {
    // With deleted rows shown, they count again.
    rt::SettingGuard<bool> shown{&rt::RunSettings::deleted, false};
    expect_same_files(data, root / "out", {kCases[0], kCases[3]});
  }
}

}  // namespace
