// Index keys and FOR conditions of a table written by another xBase
// implementation, evaluated by our compiler record by record: sorting the
// records by the keys must give exactly the orders that implementation's
// index walks gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "expr_test_support.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/settings.h"

using namespace quim::rt;
using quim::rt::testing::RowSource;

#include "support/fixture_records.h"

namespace {

std::string data_path(const std::string& name) { return std::string(QUIM_TEST_DATA) + "/" + name; }

// PARTY: PTCODE C6, PTNAME C30, PTTOWN C12, PTQTY N8.2, PTAMT F12.2,
// PTCOUNT N5, PTDATE D, PTFLAG L, PTNOTE M, PTLONG C300.
RowSource load_party() {
  RowSource rs(
      {"PTCODE", "PTNAME", "PTTOWN", "PTQTY", "PTAMT", "PTCOUNT", "PTDATE", "PTFLAG", "PTNOTE", "PTLONG"});
  std::size_t expect_recno = 1;
  for (const auto& f : quim::test::read_fixture_records(data_path("PARTY.records.txt"))) {
    EXPECT_EQ(f.size(), 12u) << f[0];
    if (f.size() != 12) continue;
    EXPECT_EQ(std::stoul(f[0]), expect_recno++);
    std::vector<Usual> row;
    row.push_back(Usual(quim::test::unescape_fixture_text(f[2])));
    row.push_back(Usual(quim::test::unescape_fixture_text(f[3])));
    row.push_back(Usual(quim::test::unescape_fixture_text(f[4])));
    row.push_back(Usual::number(std::stod(f[5]), 8, 2));
    row.push_back(Usual::number(std::stod(f[6]), 12, 2));
    row.push_back(Usual(std::stoll(f[7])));
    row.push_back(Usual(Date::stod(f[8])));
    row.push_back(Usual(f[9] == "T"));
    row.push_back(Usual(quim::test::unescape_fixture_text(f[10])));
    row.push_back(Usual(quim::test::unescape_fixture_text(f[11])));
    rs.add(std::move(row), f[1] == "*");
  }
  return rs;
}

std::vector<std::size_t> read_order(const std::string& name) {
  return quim::test::read_fixture_order<std::size_t>(data_path(name));
}

bool bytes_less(const std::string& a, const std::string& b) {
  int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  return c != 0 ? c < 0 : a.size() < b.size();
}

struct Tag {
  const char* name;
  const char* key;
  const char* for_;
  bool descending;
  bool unique;
};

std::vector<std::size_t> build_order(RowSource& rs, const Tag& tag) {
  Expression key = Expression::compile(tag.key);
  std::optional<Expression> cond;
  if (tag.for_) cond = Expression::compile(tag.for_);
  struct Entry {
    std::string key;
    std::size_t recno;
  };
  std::vector<Entry> entries;
  RecordScope scope(&rs);
  for (std::size_t r = 1; r <= rs.count(); ++r) {
    rs.go(r);
    if (cond && !cond->eval().as_logic()) continue;
    Usual k = key.eval();
    EXPECT_TRUE(k.is_string()) << tag.name << " record " << r;
    entries.push_back({k.str(), r});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return bytes_less(a.key, b.key); });
  if (tag.unique) {
    auto last = std::unique(entries.begin(), entries.end(),
                            [](const Entry& a, const Entry& b) { return a.key == b.key; });
    entries.erase(last, entries.end());
  }
  // A descending tag is the ascending one walked backwards, records of one
  // key included (the record number is the last part of an index key).
  if (tag.descending) std::reverse(entries.begin(), entries.end());
  std::vector<std::size_t> out;
  for (auto& e : entries) out.push_back(e.recno);
  return out;
}

}  // namespace

TEST(ExprFixture, PartyTagOrdersMatchTheOtherImplementation) {
  SettingGuard deleted(&RunSettings::deleted, false);
  RowSource rs = load_party();
  ASSERT_EQ(rs.count(), 3000u);
  const Tag tags[] = {
      {"PT_CD", "PTCODE", nullptr, false, false},
      {"PT_NM", "Upper( PTNAME ) + DToS( PTDATE )", nullptr, false, false},
      {"PT_AMT", "Str( PTAMT, 12, 2 )", nullptr, false, false},
      {"PT_FOR", "PTCODE", "Left( PTCODE, 2 ) != Chr( 128 ) + Chr( 128 )", false, false},
      {"PT_DT", "DToS( PTDATE ) + PTCODE", nullptr, true, false},
      {"PT_TWN", "PTTOWN", nullptr, false, true},
      {"PT_TC", "PTTOWN + StrZero( PTCOUNT, 5 )", nullptr, false, false},
  };
  for (const Tag& t : tags) {
    SCOPED_TRACE(t.name);
    std::vector<std::size_t> want = read_order(std::string("PARTY.") + t.name + ".order");
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(build_order(rs, t), want);
  }
}

TEST(ExprFixture, ForConditionAsABlockAgreesWithThePlainText) {
  RowSource rs = load_party();
  Usual block = macro_eval("{|| Left( PTCODE, 2 ) != Chr( 128 ) + Chr( 128 ) }");
  ASSERT_TRUE(block.is_block());
  Expression plain = Expression::compile("Left( PTCODE, 2 ) != Chr( 128 ) + Chr( 128 )");
  RecordScope scope(&rs);
  int dropped = 0;
  for (std::size_t r = 1; r <= rs.count(); ++r) {
    rs.go(r);
    bool a = block.eval().as_logic();
    ASSERT_EQ(a, plain.eval().as_logic()) << r;
    if (!a) ++dropped;
  }
  EXPECT_EQ(dropped, 30);  // every 97th code starts with two CHR(128)
}
