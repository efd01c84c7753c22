// Rebuilding the tags of a table large enough that the keys, the sorts and
// the pages are shared out among threads: the orders come out as the records
// give them, and a failure on another thread is reported as on the caller's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf/dbf_format.h"
#include "platform/dbf/fork_join.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_internal.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "support/table_structure.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using quim::dbf::Table;
using quim::dbf::TableOpen;
using quim::rt::Array;
using quim::rt::Date;
using quim::rt::RuntimeError;
using quim::rt::Usual;

using quim::test::field_row;

namespace {

// More records than one part of a rebuild's keys takes, and than a sort
// keeps on one thread.
constexpr int kRecords = 40000;

struct Source {
  std::string code;  // C6, 300 values: long runs of equal keys
  std::string name;  // C12, mixed case
  Date dt;
  long long qty;
};

Source source(int i) {
  static const char* const names[] = {"aspirin", "Aspirin", "ZINC", "ors", "Cal", "vita", "", "amoxi"};
  char code[8];
  std::snprintf(code, sizeof code, "K%04d", (i * 7) % 300);
  return {code, names[(i * 13) % 8], Date::from_ymd(2024, 1 + i % 12, 1 + (i / 12) % 28), (i * 31) % 977};
}

std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

struct TagCase {
  const char* tag;
  const char* key;
  const char* cond;
  bool unique;
  bool descending;
  // The key of record i (1-based) as the tag sorts it; records the
  // condition leaves out give nothing.
  std::optional<std::string> (*key_of)(int i);
};

// Numbers sort as their order: zero-padded digits do here.
std::string digits(long long v) {
  char b[16];
  std::snprintf(b, sizeof b, "%010lld", v);
  return b;
}

const TagCase kTags[] = {
    {"CODE", "CODE", "", false, false, [](int i) -> std::optional<std::string> { return source(i - 1).code; }},
    {"UCODE", "CODE", "", true, false, [](int i) -> std::optional<std::string> { return source(i - 1).code; }},
    {"NMDT", "UPPER(NAME)+DTOS(DT)", "", false, false,
     [](int i) -> std::optional<std::string> {
       const Source s = source(i - 1);
       return upper(padded(s.name, 12)) + s.dt.dtos();
     }},
    {"DNAME", "NAME", "", false, true,
     [](int i) -> std::optional<std::string> { return padded(source(i - 1).name, 12); }},
    {"QTY", "QTY", "", false, false, [](int i) -> std::optional<std::string> { return digits(source(i - 1).qty); }},
    {"BIGCODE", "CODE", "QTY > 500", false, false,
     [](int i) -> std::optional<std::string> {
       const Source s = source(i - 1);
       if (s.qty <= 500) return std::nullopt;
       return s.code;
     }},
};

// Record numbers in the tag's order as computed from the source.
std::vector<std::int64_t> expected(const TagCase& c) {
  std::vector<std::pair<std::string, std::int64_t>> keys;
  for (int i = 1; i <= kRecords; ++i)
    if (auto k = c.key_of(i)) keys.emplace_back(*k, i);
  std::sort(keys.begin(), keys.end());
  if (c.unique)
    keys.erase(std::unique(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first == b.first; }),
               keys.end());
  std::vector<std::int64_t> r;
  for (auto& k : keys) r.push_back(k.second);
  if (c.descending) std::reverse(r.begin(), r.end());
  return r;
}

std::vector<std::int64_t> walk(Table& t, const char* tag) {
  EXPECT_TRUE(t.set_order(tag)) << tag;
  std::vector<std::int64_t> r;
  for (t.go_top(); !t.eof(); t.skip()) r.push_back(t.recno());
  return r;
}

class RebuildTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new quim::test::TempDir("quim_rebuild");
    path_ = Table::create(dir_->file("stock.dbf"),
                          Array{Usual(field_row("CODE", "C", 6, 0)), Usual(field_row("NAME", "C", 12, 0)),
                                Usual(field_row("DT", "D", 8, 0)), Usual(field_row("QTY", "N", 6, 0))});
    Table t;
    ASSERT_TRUE(t.open(path_, TableOpen{false}));
    for (int i = 0; i < kRecords; ++i) {
      const Source s = source(i);
      ASSERT_TRUE(t.append());
      t.field_put("CODE", Usual(s.code));
      t.field_put("NAME", Usual(s.name));
      t.field_put("DT", Usual(s.dt));
      t.field_put("QTY", Usual(s.qty));
    }
    t.commit();
    for (const TagCase& c : kTags) t.create_order({c.tag, c.key, c.cond, c.unique, c.descending, "", false});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void TearDown() override {
    quim::dbf::g_rebuild_part = nullptr;
    quim::dbf::g_rebuild_window_bytes = kWindowBytes;
  }
  static inline const std::size_t kWindowBytes = quim::dbf::g_rebuild_window_bytes;

  static std::vector<std::string> files() {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(dir_->path())) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }

  static quim::test::TempDir* dir_;
  static std::string path_;
};

quim::test::TempDir* RebuildTest::dir_ = nullptr;
std::string RebuildTest::path_;

TEST_F(RebuildTest, EveryTagComesOutInTheRecordsOrderSharedAndExclusive) {
  for (bool shared : {true, false}) {
    SCOPED_TRACE(shared ? "shared open" : "exclusive open");
    // Records read a window of 8,192 at a time, the last window short.
    quim::dbf::g_rebuild_window_bytes = shared ? 1 : kWindowBytes;
    {
      Table t;
      ASSERT_TRUE(t.open(path_, TableOpen{shared}));
      t.reindex();
      for (const TagCase& c : kTags) EXPECT_EQ(walk(t, c.tag), expected(c)) << c.tag;
    }
    // And as another open reads the file.
    Table t;
    ASSERT_TRUE(t.open(path_, TableOpen{true}));
    for (const TagCase& c : kTags) EXPECT_EQ(walk(t, c.tag), expected(c)) << c.tag;
  }
}

TEST_F(RebuildTest, FailureOnAnotherThreadIsReportedAsOnTheCallersAndKeepsTheIndex) {
  if (quim::dbf::rebuild_threads() < 2) GTEST_SKIP() << "one processor: no part runs on another thread";
  const std::vector<std::string> before = files();
  auto fail_in = [](std::size_t part) {
    static std::size_t failing;
    failing = part;
    quim::dbf::g_rebuild_part = [](std::size_t p) {
      if (p == failing) throw quim::dbf::dbf_error(quim::rt::EG_READ, "Cannot read the records", "STOCK.DBF");
    };
  };
  for (bool shared : {true, false}) {
    SCOPED_TRACE(shared ? "shared open" : "exclusive open");
    std::vector<std::string> seen;
    for (std::size_t part : {std::size_t(0), std::size_t(1)}) {
      Table t;
      ASSERT_TRUE(t.open(path_, TableOpen{shared}));
      fail_in(part);
      try {
        t.reindex();
        ADD_FAILURE() << "no error raised";
      } catch (const RuntimeError& e) {
        seen.push_back(e.info().DESCRIPTION + " | " + e.info().FILENAME);
      }
      quim::dbf::g_rebuild_part = nullptr;
      // The tags as they were, usable at once.
      for (const TagCase& c : kTags) EXPECT_EQ(walk(t, c.tag), expected(c)) << c.tag;
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_NE(seen[0].find("Cannot read the records"), std::string::npos) << seen[0];
    EXPECT_EQ(files(), before);
  }
  Table t;
  ASSERT_TRUE(t.open(path_, TableOpen{false}));
  t.reindex();
  for (const TagCase& c : kTags) EXPECT_EQ(walk(t, c.tag), expected(c)) << c.tag;
}

}  // namespace

// A rebuilt index file and a packed table file take the place of the old
// ones with their permission bits and group, so that the stations of other
// users keep their access.
TEST(RebuildModes, ARebuiltIndexAndAPackedTableKeepModeAndGroup) {
  quim::test::TempDir dir("quim_modes");
  const std::string path = Table::create(dir / "MODES.DBF", Array{field_row("CODE", "C", 6, 0)});
  {
    Table t;
    ASSERT_TRUE(t.open(path, TableOpen{false}));
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(t.append());
      t.field_put("CODE", Usual("C" + std::to_string(i)));
      if (i == 2) t.delete_();
    }
    t.create_order({"CODE", "CODE", "", false, false, "", false});
  }
  const std::string cdx = dir / "MODES.CDX";
  // Another group than our own, where we may give one (as root any).
  const gid_t group = ::getuid() == 0 ? 4321 : ::getgid();
  for (const std::string& f : {path, cdx}) {
    ASSERT_EQ(::chown(f.c_str(), static_cast<uid_t>(-1), group), 0) << f;
    ASSERT_EQ(::chmod(f.c_str(), 02660), 0) << f;
  }
  {
    Table t;
    ASSERT_TRUE(t.open(path, TableOpen{false}));
    t.reindex();
    t.pack();
  }
  for (const std::string& f : {path, cdx}) {
    struct stat st;
    ASSERT_EQ(::stat(f.c_str(), &st), 0) << f;
    EXPECT_EQ(st.st_mode & 07777, 02660u) << f;
    EXPECT_EQ(st.st_gid, group) << f;
  }
}
