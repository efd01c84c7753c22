// The work area against a small table built in a temporary folder: moves,
// visibility, fields, locks, orders, seeks, scopes, filters, relations and
// the bulk operations.
#include "platform/dbf/table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "platform/dbf/cdx.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/settings.h"
#include "support/table_structure.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using quim::dbf::Table;
using quim::dbf::TableExpr;
using quim::dbf::TableOpen;
using quim::dbf::TableScope;
using quim::rt::Array;
using quim::rt::Date;
using quim::rt::RunSettings;
using quim::rt::RuntimeError;
using quim::rt::SettingGuard;
using quim::rt::Usual;

using quim::test::field_row;

namespace {

class TempDir : public quim::test::TempDir {
 public:
  TempDir() : quim::test::TempDir("quim_table") {}
};

RuntimeError error_of(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const RuntimeError& e) {
    return e;
  }
  ADD_FAILURE() << "no error raised";
  return RuntimeError({});
}

Array party_structure() {
  return Array{field_row("CODE", "C", 6, 0), field_row("NAME", "C", 20, 0), field_row("AMT", "N", 10, 2),
               field_row("DT", "D", 8, 0),   field_row("FLAG", "L", 1, 0),  field_row("NOTE", "M", 10, 0)};
}

struct Rec {
  const char* code;
  const char* name;
  double amt;
  const char* dt;
  bool del;
};

// Ten records; 3 and 7 deleted; names repeat so that orders have equal keys.
const Rec kRecs[] = {
    {"C005", "delta", 50, "20240105", false},    {"C002", "alpha", 20, "20240102", false},
    {"C009", "echo", 90, "20240109", true},      {"C001", "Alpha", 10, "20240101", false},
    {"C007", "charlie", 70, "20240107", false},  {"C003", "bravo", 30, "20240103", false},
    {"C008", "delta", 80, "20240108", true},     {"C004", "charlie", 40, "20240104", false},
    {"C010", "foxtrot", 100, "20240110", false}, {"C006", "alpha", 60, "20240106", false},
};

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = Table::create(dir_ / "party.dbf", party_structure());
    Table t;
    ASSERT_TRUE(t.open(path_, TableOpen{false}));
    for (const Rec& r : kRecs) {
      ASSERT_TRUE(t.append());
      t.field_put("CODE", Usual(r.code));
      t.field_put("NAME", Usual(r.name));
      t.field_put("AMT", Usual(r.amt));
      t.field_put("DT", Usual(Date::stod(r.dt)));
      t.field_put("FLAG", Usual(r.amt > 50));
      if (r.del) t.delete_();
    }
    t.create_order({"CODE", "CODE"});
    t.create_order({"NAME", "UPPER(NAME)+DTOS(DT)"});
    t.close();
  }

  // Record numbers in the current order from top to bottom.
  static std::vector<std::int64_t> walk(Table& t) {
    std::vector<std::int64_t> out;
    for (t.go_top(); !t.eof(); t.skip()) out.push_back(t.recno());
    return out;
  }
  static std::vector<std::int64_t> walk_back(Table& t) {
    std::vector<std::int64_t> out;
    for (t.go_bottom(); !t.bof(); t.skip(-1)) {
      out.push_back(t.recno());
      if (out.size() > 100) break;
    }
    return out;
  }

  TempDir dir_;
  std::string path_;
  SettingGuard<bool> deleted_{&RunSettings::deleted, true};
};

TEST_F(TableTest, CreatesUpperCaseAndOpensWhateverTheCase) {
  EXPECT_EQ(fs::path(path_).filename(), "PARTY.DBF");
  EXPECT_TRUE(fs::exists(dir_ / "PARTY.CDX"));
  EXPECT_TRUE(fs::exists(dir_ / "PARTY.FPT"));
  Table t;
  ASSERT_TRUE(t.open(dir_ / "Party.Dbf"));
  Array s = t.dbstruct();
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(s[3].as_array()[1].str(), "AMT");
  EXPECT_EQ(s[3].as_array()[2].str(), "N");
  EXPECT_EQ(s[3].as_array()[3].as_long(), 10);
  EXPECT_EQ(s[3].as_array()[4].as_long(), 2);
  // The production index opened with it, first tag controlling.
  EXPECT_EQ(t.order_count(), 2);
  EXPECT_EQ(t.index_ord(), 1);
  EXPECT_EQ(t.order_name(), "CODE");
  EXPECT_EQ(t.order_key(2), "UPPER(NAME)+DTOS(DT)");
  EXPECT_TRUE(t.set_order("name"));
  EXPECT_EQ(t.index_ord(), 2);
  EXPECT_FALSE(t.set_order("NOSUCH"));
  EXPECT_EQ(t.index_ord(), 2);
  EXPECT_FALSE(t.set_order(3));
}

TEST_F(TableTest, RecordOrderHidesDeletedOnlyWhileDeletedIsOn) {
  Table t;
  ASSERT_TRUE(t.open(path_));
  t.set_order(0);
  EXPECT_EQ(walk(t), (std::vector<std::int64_t>{1, 2, 4, 5, 6, 8, 9, 10}));
  EXPECT_EQ(walk_back(t), (std::vector<std::int64_t>{10, 9, 8, 6, 5, 4, 2, 1}));
  EXPECT_EQ(t.count(), 8);
  {
    SettingGuard g(&RunSettings::deleted, false);
    EXPECT_EQ(walk(t).size(), 10u);
    EXPECT_EQ(t.count(), 10);
  }
  // GOTO reaches a hidden record; LASTREC counts them all.
  t.go_to(3);
  EXPECT_EQ(t.recno(), 3);
  EXPECT_TRUE(t.deleted());
  EXPECT_EQ(t.lastrec(), 10);
}

TEST_F(TableTest, PhantomRecordPastTheEndReadsEmptyValues) {
  Table t;
  ASSERT_TRUE(t.open(path_));
  t.go_bottom();
  t.skip();
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.recno(), 11);
  EXPECT_EQ(t.field_get("CODE").str(), "      ");
  EXPECT_EQ(t.field_get("AMT").as_double(), 0.0);
  EXPECT_TRUE(t.field_get("DT").as_date().empty());
  EXPECT_FALSE(t.field_get("FLAG").as_logic());
  EXPECT_EQ(t.field_get("NOTE").str(), "");
  // Skipping on stays; skipping back returns to the last record.
  t.skip();
  EXPECT_TRUE(t.eof());
  t.skip(-1);
  EXPECT_FALSE(t.eof());
  EXPECT_EQ(t.field_get("CODE").str(), "C010  ");
  // Beyond the first record: BOF, standing on the first.
  t.go_top();
  t.skip(-1);
  EXPECT_TRUE(t.bof());
  EXPECT_EQ(t.field_get("CODE").str(), "C001  ");
  t.go_to(99);
  EXPECT_TRUE(t.eof());
  t.go_to(0);
  EXPECT_TRUE(t.eof());
}

TEST_F(TableTest, EmptyViewIsBothBofAndEof) {
  Table t;
  ASSERT_TRUE(t.open(path_));
  t.set_filter("1=2");
  t.go_top();
  EXPECT_TRUE(t.eof());
  EXPECT_TRUE(t.bof());
  t.go_bottom();
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.count(), 0);
}

TEST_F(TableTest, OrdersWalkInKeyOrderBothWays) {
  Table t;
  ASSERT_TRUE(t.open(path_));
  EXPECT_EQ(walk(t), (std::vector<std::int64_t>{4, 2, 6, 8, 1, 10, 5, 9}));
  EXPECT_EQ(walk_back(t), (std::vector<std::int64_t>{9, 5, 10, 1, 8, 6, 2, 4}));
  t.set_order("NAME");
  // UPPER(NAME)+DTOS(DT): ALPHA 0101, 0102, 0106, BRAVO, CHARLIE 0104, 0107, DELTA, FOXTROT.
  EXPECT_EQ(walk(t), (std::vector<std::int64_t>{4, 2, 10, 6, 8, 5, 1, 9}));
  t.skip(-3);
  EXPECT_FALSE(t.bof());
  SettingGuard g(&RunSettings::deleted, false);
  EXPECT_EQ(walk(t), (std::vector<std::int64_t>{4, 2, 10, 6, 8, 5, 1, 7, 3, 9}));
  // ORDKEYVAL on a record.
  t.go_to(6);
  EXPECT_EQ(t.order_key_val().str(), "BRAVO               20240103");
}

TEST_F(TableTest, SeekExactPartialSoftAndLast) {
  SettingGuard soft(&RunSettings::softseek, false);
  Table t;
  ASSERT_TRUE(t.open(path_));
  t.set_order("NAME");
  struct Case {
    const char* key;
    bool soft;
    bool last;
    bool found;
    std::int64_t recno;  // 11: the phantom
  } cases[] = {
      {"ALPHA", false, false, true, 4},
      {"ALPHA", false, true, true, 10},
      {"CHARLIE             20240107", false, false, true, 5},
      {"DELTA", false, true, true, 1},    // record 7 is deleted
      {"ECHO", false, false, false, 11},  // only a deleted record has it
      {"ECHO", true, false, false, 9},    // soft: the next key
      {"ECHO", true, true, false, 9},
      {"B", false, false, true, 6},
      {"ZULU", true, false, false, 11},
      {"", false, false, true, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.soft ? " soft" : "") + (c.last ? " last" : ""));
    EXPECT_EQ(t.seek(Usual(c.key), c.soft, c.last), c.found);
    EXPECT_EQ(t.found(), c.found);
    EXPECT_EQ(t.recno(), c.recno);
    EXPECT_EQ(t.eof(), c.recno == 11);
  }
  // The run-wide soft seek setting applies when no argument is given.
  SettingGuard on(&RunSettings::softseek, true);
  EXPECT_FALSE(t.seek(Usual("ECHO")));
  EXPECT_EQ(t.recno(), 9);
  // A move clears FOUND.
  t.seek(Usual("ALPHA"));
  EXPECT_TRUE(t.found());
  t.skip();
  EXPECT_FALSE(t.found());
  // A value of another type than the key finds nothing.
  EXPECT_FALSE(t.seek(Usual(5)));
  EXPECT_TRUE(t.eof());
}

TEST_F(TableTest, ScopesLimitTheViewAndInvertedScopesEmptyIt) {
  Table t;
  ASSERT_TRUE(t.open(path_));
  t.set_order("NAME");
  t.set_scope_top(Usual("B"));
  t.set_scope_bottom(Usual("D"));
  EXPECT_EQ(walk(t), (std::vector<std::int64_t>{6, 8, 5, 1}));
  EXPECT_EQ(walk_back(t), (std::vector<std::int64_t>{1, 5, 8, 6}));
  EXPECT_EQ(t.count(), 4);
  EXPECT_FALSE(t.seek(Usual("ALPHA")));
  EXPECT_TRUE(t.eof());
  EXPECT_TRUE(t.seek(Usual("CHARLIE")));
  t.set_scope_top(Usual("D"));
  t.set_scope_bottom(Usual("B"));
  t.go_top();
  EXPECT_TRUE(t.eof());
  EXPECT_TRUE(t.bof());
  // Changing the order clears the scopes.
  t.set_order("CODE");
  EXPECT_TRUE(t.scope_top().is_nil());
  EXPECT_EQ(walk(t).size(), 8u);
}

TEST_F(TableTest, FiltersByTextOrBlockAndReadBack) {
  Table t;
  ASSERT_TRUE(t.open(path_));
  t.set_filter("AMT > 45 .AND. AMT < 95");
  EXPECT_EQ(t.filter_text(), "AMT > 45 .AND. AMT < 95");
  EXPECT_EQ(walk(t), (std::vector<std::int64_t>{1, 10, 5}));
  EXPECT_TRUE(t.seek(Usual("C007")));
  EXPECT_FALSE(t.seek(Usual("C002")));
  Table* self = &t;
  t.set_filter(TableExpr(
      Usual(quim::rt::make_block([self](std::span<const Usual>) { return Usual(self->recno() % 2 == 0); })),
      "RECNO() % 2 = 0"));
  EXPECT_EQ(t.filter_text(), "RECNO() % 2 = 0");
  EXPECT_EQ(walk(t), (std::vector<std::int64_t>{4, 2, 6, 8, 10}));
  t.clear_filter();
  EXPECT_EQ(t.filter_text(), "");
  EXPECT_EQ(walk(t).size(), 8u);
  // A filter that does not give a logical value is an error, not a guess.
  t.set_filter("NAME");
  EXPECT_EQ(error_of([&] { t.go_top(); }).info().GENCODE, quim::rt::EG_DATATYPE);
  // Bad text is refused when it is set.
  EXPECT_THROW(t.set_filter("AMT >"), RuntimeError);
}

TEST_F(TableTest, WritesNeedTheRecordLockOnSharedOpens) {
  Table a, b;
  ASSERT_TRUE(a.open(path_));
  ASSERT_TRUE(b.open(path_));
  a.set_order(0);
  b.set_order(0);
  a.go_to(2);
  b.go_to(2);
  auto e = error_of([&] { a.field_put("NAME", Usual("zed")); });
  EXPECT_EQ(e.info().GENCODE, quim::rt::EG_UNLOCKED);
  EXPECT_EQ(e.info().SUBSYSTEM, "DBFCDX");
  EXPECT_EQ(a.field_get("NAME").str(), "alpha               ");
  ASSERT_TRUE(a.rlock());
  // Another cursor, even in this process, cannot have the same lock.
  EXPECT_FALSE(b.rlock(0, 1));
  EXPECT_EQ(b.status().GENCODE, quim::rt::EG_LOCK);
  EXPECT_FALSE(b.flock(1));
  a.field_put("NAME", Usual("zed"));
  a.unlock();
  ASSERT_TRUE(b.rlock(0, 1));
  EXPECT_EQ(b.field_get("NAME").str(), "zed                 ");
  b.unlock();
  // The order saw the new key.
  b.set_order("NAME");
  b.go_bottom();
  EXPECT_EQ(b.recno(), 2);
  // Read-only opens refuse writes.
  Table r;
  ASSERT_TRUE(r.open(path_, TableOpen{true, true}));
  r.go_top();
  r.rlock();
  EXPECT_EQ(error_of([&] { r.field_put("NAME", Usual("x")); }).info().GENCODE, quim::rt::EG_READONLY);
}

TEST_F(TableTest, NumbersThatDoNotFitAreRefusedAndTheRecordKept) {
  Table t;
  ASSERT_TRUE(t.open(path_, TableOpen{false}));
  t.set_order(0);
  t.go_to(1);
  auto e = error_of([&] { t.field_put("AMT", Usual(123456789.5)); });
  EXPECT_EQ(e.info().GENCODE, quim::rt::EG_DATAWIDTH);
  EXPECT_EQ(t.field_get("AMT").as_double(), 50.0);
  t.field_put("AMT", Usual(-9999.994));
  t.commit();
  t.go_to(1);
  EXPECT_DOUBLE_EQ(t.field_get("AMT").as_double(), -9999.99);
  // Text is cut to the field; bytes above 127 and 0 stay as they are.
  t.field_put("CODE", Usual(std::string("\x80\x80\x00XYZW", 7)));
  t.commit();
  t.go_to(1);
  EXPECT_EQ(t.field_get("CODE").str(), std::string("\x80\x80\x00XYZ", 6));
}

TEST_F(TableTest, CommitMovesKeysAndHonoursForConditionsUniqueAndDescending) {
  Table t;
  ASSERT_TRUE(t.open(path_, TableOpen{false}));
  t.create_order({"BIG", "CODE", "AMT >= 50"});
  EXPECT_EQ(walk(t), (std::vector<std::int64_t>{1, 10, 5, 9}));
  t.create_order({"UNAME", "UPPER(NAME)", "", true});
  EXPECT_EQ(walk(t), (std::vector<std::int64_t>{2, 6, 5, 1, 9}));  // first record of each name
  t.create_order({"DESC", "DT", "", false, true});
  EXPECT_EQ(walk(t), (std::vector<std::int64_t>{9, 5, 10, 1, 8, 6, 2, 4}));
  EXPECT_TRUE(t.order_descending());
  EXPECT_TRUE(t.seek(Usual(Date::stod("20240106"))));
  EXPECT_EQ(t.recno(), 10);
  t.skip();
  EXPECT_EQ(t.recno(), 1);

  // Record 2 leaves the FOR tag's condition; record 4 enters it.
  t.set_order("BIG");
  t.go_to(1);
  t.field_put("AMT", Usual(5.0));
  t.go_to(4);
  t.field_put("AMT", Usual(55.0));
  t.field_put("CODE", Usual("C999"));
  t.commit();
  EXPECT_EQ(walk(t), (std::vector<std::int64_t>{10, 5, 9, 4}));
  // A new record shows in every order once committed.
  ASSERT_TRUE(t.append());
  t.field_put("CODE", Usual("C000"));
  t.field_put("NAME", Usual("aardvark"));
  t.field_put("AMT", Usual(500.0));
  t.set_order("CODE");
  EXPECT_EQ(walk(t).front(), 11);
  t.set_order("BIG");
  EXPECT_EQ(walk(t).front(), 11);
  t.set_order("NAME");
  EXPECT_EQ(walk(t).front(), 11);

  // Everything as a rebuild from the records gives it.
  std::vector<std::vector<std::int64_t>> before;
  for (int o = 1; o <= t.order_count(); ++o) {
    t.set_order(o);
    before.push_back(walk(t));
  }
  t.reindex();
  for (int o = 1; o <= t.order_count(); ++o) {
    t.set_order(o);
    EXPECT_EQ(walk(t), before[static_cast<std::size_t>(o - 1)]) << t.order_name();
  }
  EXPECT_TRUE(t.delete_order("UNAME"));
  EXPECT_FALSE(t.delete_order("UNAME"));
  EXPECT_FALSE(t.set_order("UNAME"));
}

// Under the file lock the keys of new records go into the tags together, yet
// every move, seek and later change of this cursor sees them at once, and
// other stations see the same tags when the lock ends.
TEST_F(TableTest, RecordsAppendedUnderTheFileLockShowInEveryOrderAtOnce) {
  {
    Table x;
    ASSERT_TRUE(x.open(path_, TableOpen{false}));
    x.create_order({"UNAME", "UPPER(NAME)", "", true});
  }
  Table t;
  ASSERT_TRUE(t.open(path_));
  ASSERT_TRUE(t.flock());
  auto add = [&](const char* code, const char* name) {
    ASSERT_TRUE(t.append());
    t.field_put("CODE", Usual(code));
    t.field_put("NAME", Usual(name));
  };
  add("C0045", "golf");   // 11
  add("C0000", "alpha");  // 12: a name already there (record 2 keeps it)
  add("C0085", "golf");   // 13: the same name as 11 in this run
  add("C0100", "hotel");  // 14: given another code below
  add("C0065", "india");  // 15
  t.go_to(14);
  t.field_put("CODE", Usual("C0020"));
  ASSERT_TRUE(t.set_order("CODE"));
  const std::vector<std::int64_t> by_code{12, 4, 2, 14, 6, 8, 11, 1, 10, 15, 5, 13, 9};
  EXPECT_EQ(walk(t), by_code);
  EXPECT_TRUE(t.seek(Usual("C0020")));
  EXPECT_EQ(t.recno(), 14);
  EXPECT_FALSE(t.seek(Usual("C0100")));
  ASSERT_TRUE(t.set_order("UNAME"));
  const std::vector<std::int64_t> by_name{2, 6, 5, 1, 9, 11, 14, 15};
  EXPECT_EQ(walk(t), by_name);
  // A record appended and changed again before any move keeps only its last key.
  ASSERT_TRUE(t.set_order("CODE"));
  add("C0099", "juliet");  // 16
  t.field_put("CODE", Usual("C0001"));
  t.go_top();
  EXPECT_EQ(t.recno(), 12);
  t.skip();
  EXPECT_EQ(t.recno(), 16);
  t.unlock_all();

  Table other;
  ASSERT_TRUE(other.open(path_));
  ASSERT_TRUE(other.set_order("CODE"));
  std::vector<std::int64_t> want = by_code;
  want.insert(want.begin() + 1, 16);
  EXPECT_EQ(walk(other), want);
  ASSERT_TRUE(other.set_order("UNAME"));
  want = by_name;
  want.push_back(16);
  EXPECT_EQ(walk(other), want);
  other.close();
  t.close();
  // The same tags as a rebuild from the records gives.
  ASSERT_TRUE(t.open(path_, TableOpen{false}));
  t.reindex();
  ASSERT_TRUE(t.set_order("UNAME"));
  EXPECT_EQ(walk(t), want);
}

TEST_F(TableTest, BadKeyTextChangesNothing) {
  Table t;
  ASSERT_TRUE(t.open(path_, TableOpen{false}));
  EXPECT_THROW(t.create_order({"BAD", "NOSUCHFUNC(CODE)"}), RuntimeError);
  EXPECT_THROW(t.create_order({"BAD", "CODE +"}), RuntimeError);
  EXPECT_THROW(t.create_order({"TOOLONGNAME1", "CODE"}), RuntimeError);
  EXPECT_EQ(t.order_count(), 2);
  // A key that a program-only function would give is refused: keys are user text.
  EXPECT_THROW(t.create_order({"BAD", "FERASE(CODE)"}), RuntimeError);
}

TEST_F(TableTest, AnIndexWhoseKeyCannotBeEvaluatedBlocksWritesNotReads) {
  // A tag written by another program with a key this system does not know.
  {
    auto cdx = quim::dbf::CdxFile::open(dir_ / "PARTY.CDX");
    quim::dbf::CdxTagSpec spec;
    spec.name = "ODD";
    spec.key_expr = "NOSUCHFN(CODE)";
    spec.key_length = 6;
    cdx->add_tag(spec, {});
  }
  Table t;
  ASSERT_TRUE(t.open(path_));
  EXPECT_EQ(t.order_count(), 3);
  EXPECT_EQ(walk(t).size(), 8u);
  auto e = error_of([&] { t.set_order("ODD") && (t.go_top(), true); });
  EXPECT_EQ(e.info().GENCODE, quim::rt::EG_CORRUPTION);
  EXPECT_NE(e.info().DESCRIPTION.find("ODD"), std::string::npos);
  EXPECT_EQ(fs::path(e.info().FILENAME).filename(), "PARTY.CDX");
  t.set_order(0);
  t.go_to(1);
  ASSERT_TRUE(t.rlock());
  t.field_put("CODE", Usual("NEW"));
  EXPECT_EQ(error_of([&] { t.commit(); }).info().GENCODE, quim::rt::EG_CORRUPTION);
  // Nothing reached the file.
  Table check;
  ASSERT_TRUE(check.open(path_, TableOpen{true, true, false}));
  check.go_to(1);
  EXPECT_EQ(check.field_get("CODE").str(), "C005  ");
}

TEST_F(TableTest, ADamagedIndexIsNamedAndTheTableStillOpensWithoutIt) {
  fs::resize_file(dir_ / "PARTY.CDX", 700);
  Table t;
  auto e = error_of([&] { t.open(path_); });
  EXPECT_EQ(e.info().SUBSYSTEM, "DBFCDX");
  EXPECT_EQ(fs::path(e.info().FILENAME).filename(), "PARTY.CDX");
  EXPECT_FALSE(t.used());
  ASSERT_TRUE(t.open(path_, TableOpen{false, false, false}));
  EXPECT_EQ(t.order_count(), 0);
  EXPECT_EQ(walk(t).size(), 8u);
  // The tags made again from the records replace the damaged file.
  fs::remove(dir_ / "PARTY.CDX");
  t.create_order({"CODE", "CODE"});
  EXPECT_EQ(walk(t), (std::vector<std::int64_t>{4, 2, 6, 8, 1, 10, 5, 9}));
}

TEST_F(TableTest, OtherIndexFilesOpenByNameBesideTheTablesOwn) {
  {
    Table t;
    ASSERT_TRUE(t.open(path_));
    Table::OrderSpec spec{"BYAMT", "AMT", "", false, true};
    spec.cdx_path = "Extra";
    t.create_order(spec);
    EXPECT_EQ(t.order_count(), 3);
    EXPECT_EQ(walk(t).front(), 9);
  }
  EXPECT_TRUE(fs::exists(dir_ / "EXTRA.CDX"));
  Table t;
  ASSERT_TRUE(t.open(path_));
  EXPECT_EQ(t.order_count(), 2);
  EXPECT_FALSE(t.set_order("BYAMT"));
  t.set_index("extra.cdx");
  EXPECT_EQ(t.order_count(), 3);
  EXPECT_FALSE(t.set_order("BYAMT", "PARTY.CDX"));
  ASSERT_TRUE(t.set_order("byamt", "EXTRA.CDX"));
  EXPECT_EQ(walk(t), (std::vector<std::int64_t>{9, 5, 10, 1, 8, 6, 2, 4}));
  EXPECT_TRUE(t.seek(Usual(70.0)));
  EXPECT_EQ(t.recno(), 5);
  EXPECT_TRUE(t.seek(Usual(60.0)));
  EXPECT_EQ(t.recno(), 10);
  EXPECT_FALSE(t.seek(Usual(65.0), true));
  EXPECT_EQ(t.recno(), 10);
  // A scope on a descending order runs in the order's own direction.
  t.set_scope_top(Usual(70.0));
  t.set_scope_bottom(Usual(30.0));
  EXPECT_EQ(walk(t), (std::vector<std::int64_t>{5, 10, 1, 8, 6}));
  // Committed changes reach the tags of both files.
  t.clear_scope();
  t.go_to(4);
  ASSERT_TRUE(t.rlock());
  t.field_put("AMT", Usual(1000.0));
  t.field_put("CODE", Usual("C999"));
  t.unlock();
  EXPECT_EQ(walk(t).front(), 4);
  t.set_order("CODE");
  EXPECT_EQ(walk(t).back(), 4);
  EXPECT_THROW(t.set_index("nothere"), RuntimeError);
  // Index files named without a folder go to the run-wide default folder.
  TempDir other;
  SettingGuard dir(&RunSettings::default_dir, other.path());
  t.create_order({"SIDE", "NAME", "", false, false, "side"});
  EXPECT_TRUE(fs::exists(other / "SIDE.CDX"));
  EXPECT_FALSE(fs::exists(dir_ / "SIDE.CDX"));
}

TEST_F(TableTest, ANewTableDoesNotInheritTheReplacedTablesIndex) {
  std::string again = Table::create(dir_ / "PARTY.DBF", party_structure());
  EXPECT_EQ(again, path_);
  EXPECT_FALSE(fs::exists(dir_ / "PARTY.CDX"));
  Table t;
  ASSERT_TRUE(t.open(path_));
  EXPECT_EQ(t.order_count(), 0);
  EXPECT_EQ(t.lastrec(), 0);
}

TEST_F(TableTest, RelationsPositionTheChildOnEveryMove) {
  std::string child_path =
      Table::create(dir_ / "town.dbf", Array{field_row("TCODE", "C", 6, 0), field_row("TNAME", "C", 10, 0)});
  {
    Table c;
    ASSERT_TRUE(c.open(child_path, TableOpen{false}));
    for (const char* code : {"C002", "C001", "C005"}) {
      c.append();
      c.field_put("TCODE", Usual(code));
      c.field_put("TNAME", Usual(std::string("town ") + code));
    }
    c.create_order({"TCODE", "TCODE"});
  }
  Table parent, child;
  ASSERT_TRUE(parent.open(path_));
  ASSERT_TRUE(child.open(child_path));
  parent.set_relation(child, "CODE");
  parent.go_top();  // C001
  EXPECT_TRUE(child.found());
  EXPECT_EQ(child.field_get("TNAME").str(), "town C001 ");
  parent.skip();  // C002
  EXPECT_EQ(child.field_get("TNAME").str(), "town C002 ");
  parent.skip();  // C003: no child
  EXPECT_TRUE(child.eof());
  EXPECT_EQ(child.field_get("TNAME").str(), "          ");
  parent.go_bottom();
  parent.skip();
  EXPECT_TRUE(child.eof());
  parent.clear_relations();
  parent.go_top();
  EXPECT_TRUE(child.eof());
}

TEST_F(TableTest, CountLocateAndSumOverScopes) {
  Table t;
  ASSERT_TRUE(t.open(path_));
  t.set_order(0);
  TableScope big;
  big.for_ = "AMT > 50";
  EXPECT_EQ(t.count(big), 3);  // 60, 70, 100 (80 and 90 deleted)
  auto sums = t.sum({"AMT", "1"}, big);
  EXPECT_DOUBLE_EQ(sums[0], 230);
  EXPECT_DOUBLE_EQ(sums[1], 3);

  // NEXT from the current record; WHILE stops at the first failing record.
  t.go_to(2);
  TableScope next3;
  next3.next = 3;
  EXPECT_EQ(t.count(next3), 3);  // 2, 4, 5
  EXPECT_EQ(t.recno(), 5);
  t.go_to(4);
  TableScope upto;
  upto.while_ = "AMT < 75";
  EXPECT_EQ(t.count(upto), 4);  // 4, 5, 6, 8 (7 is hidden); stops at 9
  EXPECT_EQ(t.recno(), 9);
  TableScope one;
  one.record = 9;
  EXPECT_EQ(t.count(one), 1);

  TableScope loc;
  loc.for_ = "UPPER(NAME) = 'ALPHA'";
  ASSERT_TRUE(t.locate(loc));
  EXPECT_EQ(t.recno(), 2);
  ASSERT_TRUE(t.continue_locate());
  EXPECT_EQ(t.recno(), 4);
  ASSERT_TRUE(t.continue_locate());
  EXPECT_EQ(t.recno(), 10);
  EXPECT_FALSE(t.continue_locate());
  EXPECT_TRUE(t.eof());
  EXPECT_FALSE(t.found());
}

TEST_F(TableTest, CopyToAndAppendFromByFieldName) {
  Table t;
  ASSERT_TRUE(t.open(path_));
  t.set_order(0);
  t.go_to(5);
  t.rlock();
  t.field_put("NOTE", Usual("a memo for C007"));
  t.unlock();
  TableScope big;
  big.for_ = "AMT >= 50";
  EXPECT_EQ(t.copy_to(dir_ / "big.dbf", big), 4);
  {
    Table c;
    ASSERT_TRUE(c.open(dir_ / "BIG.DBF"));
    EXPECT_EQ(c.order_count(), 0);
    EXPECT_EQ(c.lastrec(), 4);
    c.go_to(2);
    EXPECT_EQ(c.field_get("CODE").str(), "C007  ");
    EXPECT_EQ(c.field_get("NOTE").str(), "a memo for C007");
  }
  // Other types and widths: text cut, numbers converted, dates from text.
  std::string other =
      Table::create(dir_ / "other.dbf", Array{field_row("CODE", "C", 3, 0), field_row("AMT", "C", 12, 0),
                                              field_row("DT", "C", 8, 0), field_row("EXTRA", "N", 3, 0)});
  {
    Table o;
    ASSERT_TRUE(o.open(other, TableOpen{false}));
    EXPECT_EQ(o.append_from(t), 8);
    o.go_to(1);
    EXPECT_EQ(o.field_get("CODE").str(), "C00");
    EXPECT_EQ(o.field_get("AMT").str(), "     50.00  ");
    EXPECT_EQ(o.field_get("DT").str(), "20240105");
    EXPECT_EQ(o.field_get("EXTRA").as_double(), 0.0);
  }
  // Back again: text into numbers and dates.
  std::string back = Table::create(dir_ / "back.dbf", party_structure());
  Table b;
  ASSERT_TRUE(b.open(back));
  EXPECT_EQ(b.append_from(other), 8);
  b.go_to(1);
  EXPECT_EQ(b.field_get("AMT").as_double(), 50.0);
  EXPECT_EQ(b.field_get("DT").as_date(), Date::stod("20240105"));
  // A number too wide for its field refuses the record; nothing half-made.
  std::string narrow = Table::create(dir_ / "narrow.dbf", Array{field_row("AMT", "N", 4, 1)});
  Table n;
  ASSERT_TRUE(n.open(narrow, TableOpen{false}));
  auto e = error_of([&] { n.append_from(path_); });
  EXPECT_EQ(e.info().GENCODE, quim::rt::EG_DATAWIDTH);
  EXPECT_EQ(n.lastrec(), 6);  // records 1 to 8 fit as "50.0" ...; 100.0 (record 9) is refused
}

TEST_F(TableTest, PackAndZapNeedAnExclusiveOpen) {
  Table t;
  ASSERT_TRUE(t.open(path_));
  EXPECT_EQ(error_of([&] { t.pack(); }).info().GENCODE, quim::rt::EG_SHARED);
  EXPECT_EQ(error_of([&] { t.zap(); }).info().GENCODE, quim::rt::EG_SHARED);
  ASSERT_TRUE(t.open(path_, TableOpen{false}));
  t.pack();
  EXPECT_EQ(t.lastrec(), 8);
  SettingGuard g(&RunSettings::deleted, false);
  EXPECT_EQ(walk(t).size(), 8u);
  t.set_order("NAME");
  EXPECT_EQ(walk(t).size(), 8u);
  t.zap();
  EXPECT_EQ(t.lastrec(), 0);
  t.go_top();
  EXPECT_TRUE(t.eof());
  EXPECT_TRUE(t.bof());
}

TEST_F(TableTest, SharedAndExclusiveOpensExcludeEachOther) {
  Table a, b;
  ASSERT_TRUE(a.open(path_, TableOpen{false}));
  EXPECT_FALSE(b.open(path_));
  EXPECT_EQ(b.status().OSCODE, 32);
  EXPECT_EQ(b.status().GENCODE, quim::rt::EG_OPEN);
  EXPECT_FALSE(b.used());
  a.close();
  ASSERT_TRUE(b.open(path_));
  EXPECT_FALSE(a.open(path_, TableOpen{false}));
  EXPECT_EQ(a.status().OSCODE, 32);
  // A missing file is a fault, not a sharing violation.
  EXPECT_EQ(error_of([&] { a.open(dir_ / "nothere.dbf"); }).info().GENCODE, quim::rt::EG_OPEN);
}

TEST_F(TableTest, TemporaryTablesAndOrdersLeaveNothingBehind) {
  std::string tmp_cdx;
  {
    Table t;
    t.create_temp(dir_ / "work.tmp", Array{field_row("K", "C", 4, 0)});
    t.append();
    t.field_put("K", Usual("b"));
    t.append();
    t.field_put("K", Usual("a"));
    t.create_order({"K", "K"});
    EXPECT_EQ(walk(t), (std::vector<std::int64_t>{2, 1}));
    EXPECT_TRUE(fs::exists(dir_ / "WORK.TMP"));
  }
  EXPECT_FALSE(fs::exists(dir_ / "WORK.TMP"));
  EXPECT_FALSE(fs::exists(dir_ / "WORK.CDX"));

  // Temporary index files of this process.
  auto mine = [] {
    std::string prefix = "QT" + std::to_string(::getpid()) + "_";
    int n = 0;
    for (const auto& e : fs::directory_iterator(fs::temp_directory_path()))
      if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
    return n;
  };
  const int before = mine();
  {
    Table t;
    ASSERT_TRUE(t.open(path_, TableOpen{true, true}));
    Table::OrderSpec spec{"TMPAMT", "AMT"};
    spec.temporary = true;
    t.create_order(spec);  // on a read-only open
    EXPECT_EQ(mine(), before + 1);
    EXPECT_EQ(walk(t), (std::vector<std::int64_t>{4, 2, 6, 8, 1, 10, 5, 9}));
  }
  EXPECT_EQ(mine(), before);
  Table t;
  ASSERT_TRUE(t.open(path_));
  EXPECT_EQ(t.order_count(), 2);
}

TEST_F(TableTest, OtherXbaseReadersReadWhatWeWrite) {
  // The system's python has the Debian package; another python first on the path may not.
  std::string python;
  for (const char* cand : {"python3", "/usr/bin/python3"})
    if (std::system((std::string(cand) + " -c 'import dbfread' 2>/dev/null").c_str()) == 0) {
      python = cand;
      break;
    }
  if (python.empty()) GTEST_SKIP() << "python3-dbfread missing";
  {
    Table t;
    ASSERT_TRUE(t.open(path_));
    t.set_order(0);
    t.go_to(1);
    t.rlock();
    t.field_put("NOTE", Usual("memo one"));
    t.unlock();
  }
  std::string script = dir_ / "read.py";
  FILE* f = std::fopen(script.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(
      "import sys, dbfread\n"
      "t = dbfread.DBF(sys.argv[1], load=True, ignore_missing_memofile=False)\n"
      "print(','.join(f.name + f.type + str(f.length) + '.' + str(f.decimal_count) for f in t.fields))\n"
      "for r in t.records: print(r['CODE'], r['NAME'], r['AMT'], r['DT'], r['FLAG'], r['NOTE'])\n"
      "print('deleted', len(t.deleted))\n",
      f);
  std::fclose(f);
  std::string cmd = python + " " + script + " " + path_ + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  ::pclose(p);
  EXPECT_NE(out.find("CODEC6.0,NAMEC20.0,AMTN10.2,DTD8.0,FLAGL1.0,NOTEM10.0"), std::string::npos) << out;
  EXPECT_NE(out.find("C005 delta 50.0 2024-01-05 False memo one"), std::string::npos) << out;
  EXPECT_NE(out.find("C010 foxtrot 100.0 2024-01-10 True"), std::string::npos) << out;
  EXPECT_NE(out.find("deleted 2"), std::string::npos) << out;
}

}  // namespace

// After enough keys of a plain shape agree with the evaluator, a commit writes
// them straight from the record; the old key a change removes and the new one
// it puts in must still be the evaluator's, or the tag drifts from a rebuild.
TEST_F(TableTest, ManyCommitsKeepTagsAsARebuildMakesThem) {
  Table t;
  ASSERT_TRUE(t.open(path_));
  static const char* const names[] = {"zulu", "Yankee", "x-ray", "Whiskey", "victor", "Uber", "tango"};
  for (int i = 0; i < 150; ++i) {
    ASSERT_TRUE(t.append());
    t.field_put("CODE", Usual("N" + std::to_string(i)));
    t.field_put("NAME", Usual(std::string(names[i % 7]) + std::to_string(i % 13)));
    t.field_put("DT", Usual(Date::from_ymd(2024, 1 + i % 12, 1 + i % 28)));
    t.unlock();
  }
  // Changes of old records: their old keys come out, their new keys go in.
  for (std::int64_t r = 1; r <= 160; r += 3) {
    ASSERT_TRUE(t.rlock(r));
    t.go_to(r);
    t.field_put("NAME", Usual("moved " + std::to_string(r)));
    if (r % 2) t.field_put("DT", Usual(Date::from_ymd(2023, 12, 31)));
    t.unlock();
  }
  t.set_order("NAME");
  std::vector<std::int64_t> walked = walk(t);
  ASSERT_EQ(walked.size(), 158u);  // 160 records, 3 and 7 deleted
  t.close();
  ASSERT_TRUE(t.open(path_, TableOpen{false}));
  t.reindex();
  t.set_order("NAME");
  EXPECT_EQ(walk(t), walked);
  EXPECT_TRUE(t.seek(Usual("MOVED 100")));
  EXPECT_EQ(t.recno(), 100);
}
