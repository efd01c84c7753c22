// The PARTY table written by another xBase implementation, read through the
// work area: every tag walked with and without deleted records, seeks, and
// the same table rebuilt through the work area giving the same orders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/dbf/table.h"
#include "platform/runtime/settings.h"

namespace fs = std::filesystem;
using quim::dbf::Table;
using quim::dbf::TableOpen;
using quim::rt::Array;
using quim::rt::Date;
using quim::rt::RunSettings;
using quim::rt::SettingGuard;
using quim::rt::Usual;

#include "support/fixture_records.h"

namespace {

const char* const kTags[] = {"PT_CD", "PT_NM", "PT_AMT", "PT_FOR", "PT_DT", "PT_TWN", "PT_TC"};

std::string data(const std::string& name) { return std::string(QUIM_TEST_DATA) + "/" + name; }
// The recorded orders live with the expression compiler's copies.
std::string order_file(const std::string& tag) {
  return std::string(QUIM_TEST_DATA) + "/../../runtime/data/PARTY." + tag + ".order";
}

std::vector<std::int64_t> read_order(const std::string& tag) { return quim::test::read_fixture_order(order_file(tag)); }

std::vector<std::vector<std::string>> read_records() {
  return quim::test::read_fixture_records(std::string(QUIM_TEST_DATA) + "/../../runtime/data/PARTY.records.txt");
}

class PartyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quim_party_XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    for (const char* f : {"PARTY.DBF", "PARTY.CDX", "PARTY.FPT"}) fs::copy_file(data(f), dir_ + "/" + f);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static std::vector<std::int64_t> walk(Table& t) {
    std::vector<std::int64_t> out;
    for (t.go_top(); !t.eof(); t.skip()) out.push_back(t.recno());
    return out;
  }
  std::string dir_;
};

TEST_F(PartyFixture, EveryTagWalksAsRecordedWithAndWithoutDeletedRecords) {
  Table t;
  ASSERT_TRUE(t.open(dir_ + "/party.dbf", TableOpen{true, true}));
  ASSERT_EQ(t.order_count(), 7);
  EXPECT_EQ(t.order_for(4), "Left( PTCODE, 2 ) <> Chr( 128 ) + Chr( 128 )");
  EXPECT_TRUE(t.order_descending(5));
  EXPECT_TRUE(t.order_unique(6));
  std::vector<bool> deleted(t.lastrec() + 1);
  {
    SettingGuard off(&RunSettings::deleted, false);
    for (std::int64_t r = 1; r <= t.lastrec(); ++r) {
      t.go_to(r);
      deleted[static_cast<std::size_t>(r)] = t.deleted();
    }
  }
  for (const char* tag : kTags) {
    SCOPED_TRACE(tag);
    ASSERT_TRUE(t.set_order(tag));
    std::vector<std::int64_t> expect = read_order(tag);
    {
      SettingGuard off(&RunSettings::deleted, false);
      EXPECT_EQ(walk(t), expect);
    }
    std::erase_if(expect, [&](std::int64_t r) { return deleted[static_cast<std::size_t>(r)]; });
    EXPECT_EQ(walk(t), expect);
    // Backwards gives the same, reversed.
    std::vector<std::int64_t> back;
    for (t.go_bottom(); !t.bof() && !t.eof(); t.skip(-1)) back.push_back(t.recno());
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, expect);
  }
}

TEST_F(PartyFixture, SeeksFindTheFirstVisibleRecordOfEachKey) {
  Table t;
  ASSERT_TRUE(t.open(dir_ + "/PARTY.DBF", TableOpen{true, true}));
  for (const char* tag : {"PT_CD", "PT_NM", "PT_TC"}) {
    SCOPED_TRACE(tag);
    ASSERT_TRUE(t.set_order(tag));
    // Key of every visible record, in order; the first of each key is what a seek finds.
    std::map<std::string, std::int64_t> first, last;
    for (t.go_top(); !t.eof(); t.skip()) {
      std::string k(t.order_key_val().as_string());
      first.try_emplace(k, t.recno());
      last[k] = t.recno();
    }
    int n = 0;
    for (const auto& [k, r] : first) {
      if (n++ % 37) continue;
      EXPECT_TRUE(t.seek(Usual(k)));
      EXPECT_EQ(t.recno(), r);
      EXPECT_TRUE(t.seek(Usual(k), false, true));
      EXPECT_EQ(t.recno(), last[k]);
    }
  }
  // Keys with bytes above 127 compare as bytes: two CHR(128) sort after every letter.
  ASSERT_TRUE(t.set_order("PT_CD"));
  EXPECT_TRUE(t.seek(Usual(std::string("\x80\x80", 2))));
  EXPECT_EQ(static_cast<unsigned char>(t.field_get("PTCODE").as_string()[0]), 0x80);
  t.go_bottom();
  EXPECT_EQ(static_cast<unsigned char>(t.field_get("PTCODE").as_string()[0]), 0x80);
  // The FOR tag leaves them out.
  ASSERT_TRUE(t.set_order("PT_FOR"));
  EXPECT_FALSE(t.seek(Usual(std::string("\x80\x80", 2))));
}

TEST_F(PartyFixture, RebuiltThroughTheWorkAreaGivesTheSameOrders) {
  auto rows = read_records();
  ASSERT_EQ(rows.size(), 3000u);
  Array s{Array{"PTCODE", "C", 6, 0},  Array{"PTNAME", "C", 30, 0}, Array{"PTTOWN", "C", 12, 0},
          Array{"PTQTY", "N", 8, 2},   Array{"PTAMT", "F", 12, 2},  Array{"PTCOUNT", "N", 5, 0},
          Array{"PTDATE", "D", 8, 0},  Array{"PTFLAG", "L", 1, 0},  Array{"PTNOTE", "M", 10, 0},
          Array{"PTLONG", "C", 300, 0}};
  std::string path = Table::create(dir_ + "/newparty.dbf", s);
  Table src;
  ASSERT_TRUE(src.open(dir_ + "/PARTY.DBF", TableOpen{true, true}));
  Table t;
  ASSERT_TRUE(t.open(path, TableOpen{false}));
  for (const auto& f : rows) {
    ASSERT_EQ(f.size(), 12u);
    ASSERT_TRUE(t.append());
    t.field_put("PTCODE", Usual(quim::test::unescape_fixture_text(f[2])));
    t.field_put("PTNAME", Usual(quim::test::unescape_fixture_text(f[3])));
    t.field_put("PTTOWN", Usual(quim::test::unescape_fixture_text(f[4])));
    t.field_put("PTQTY", Usual(std::stod(f[5])));
    t.field_put("PTAMT", Usual(std::stod(f[6])));
    t.field_put("PTCOUNT", Usual(std::stoll(f[7])));
    t.field_put("PTDATE", Usual(Date::stod(f[8])));
    t.field_put("PTFLAG", Usual(f[9] == "T"));
    t.field_put("PTNOTE", Usual(quim::test::unescape_fixture_text(f[10])));
    t.field_put("PTLONG", Usual(quim::test::unescape_fixture_text(f[11])));
    if (f[1] == "*") t.delete_();
  }
  t.commit();
  // Field by field, the records equal those the other implementation wrote.
  SettingGuard off(&RunSettings::deleted, false);
  for (std::int64_t r = 1; r <= 3000; r += 7) {
    t.go_to(r);
    src.go_to(r);
    for (int i = 1; i <= t.field_count(); ++i) {
      Usual a = t.field_get(i), b = src.field_get(i);
      EXPECT_EQ(a.to_text(), b.to_text()) << "record " << r << " field " << i;
    }
    EXPECT_EQ(t.deleted(), src.deleted());
  }
  for (int o = 1; o <= src.order_count(); ++o) {
    Table::OrderSpec spec{src.order_name(o), src.order_key(o), src.order_for(o), src.order_unique(o),
                          src.order_descending(o)};
    t.create_order(spec);
  }
  for (const char* tag : kTags) {
    SCOPED_TRACE(tag);
    ASSERT_TRUE(t.set_order(tag));
    EXPECT_EQ(walk(t), read_order(tag));
  }
  // Reopened, each tag's texts read back as created.
  t.close();
  ASSERT_TRUE(t.open(path, TableOpen{true, true}));
  ASSERT_EQ(t.order_count(), 7);
  for (int o = 1; o <= 7; ++o) {
    EXPECT_EQ(t.order_name(o), src.order_name(o));
    EXPECT_EQ(t.order_key(o), src.order_key(o));
    EXPECT_EQ(t.order_for(o), src.order_for(o));
  }
  EXPECT_EQ(walk(t), read_order("PT_CD"));
}

}  // namespace
