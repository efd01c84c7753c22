// The export copies as files: made, checked and repaired by the file
// catalogue, read by another xBase reader, and their two business
// operations.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/catalog.h"
#include "data/dbfcheck.h"
#include "data/dbfcreate.h"
#include "data/filesystem.h"
#include "data/inventory/exports/crdrexport.h"
#include "data/inventory/exports/exportcopy.h"
#include "data/inventory/exports/headerexport.h"
#include "data/inventory/registry.h"
#include "data/nodetable.h"
#include "data_inventory/export_support.h"
#include "platform/dbf/table.h"
#include "platform/runtime/date.h"
#include "util/messages.h"

#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using namespace quim;
using namespace quim::data;
using namespace quim::data::inventory;
using quim::test::closed;
using quim::test::Globals;
using rt::Array;
using rt::Symbol;
using rt::Usual;

const char* const kCopies[] = {"CMEXPORT",  "SIEXPORT", "S2EXPORT", "TOEXPORT",  "STEXPORT",  "CHEXPORT",
                               "CDEXPORT",  "PDEXPORT", "BHEXPORT", "EXBHEXPO",  "CH2EXPORT", "CD2EXPORT",
                               "PEXPORT",   "TIEXPORT"};

Array entries(std::initializer_list<const char*> names) {
  Array list;
  for (const char* n : names) list.add(catalogue_entry(n));
  return list;
}
Array all_copies() {
  Array list;
  for (const char* n : kCopies) list.add(catalogue_entry(n));
  return list;
}

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

long header_record_length(const std::string& path) {
  const std::string b = test::read_file_bytes(path);
  return static_cast<unsigned char>(b[10]) | static_cast<unsigned char>(b[11]) << 8;
}

class ExportFilesTest : public ::testing::Test {
 protected:
  ~ExportFilesTest() override { GLOBALCLOSE(); }
  bool exists(const std::string& name) const { return fs::exists(company_ / name); }
  // Runs one mode of the catalogue over a list, boxes recorded.
  void run(const char* mode, const Array& list) {
    TBFILESYSTEM fsys{Usual(list)};
    if (std::string(mode) == "R") fsys.LREPFLAG = true;
    ASSERT_TRUE(fsys.RUN(Usual(mode)));
  }

  test::CompanyFolder company_;
  Globals globals_;
  util::BoxRecorder boxes_;
};

// Installation makes every copy in the company folder under its class's
// name, upper case, with its tags in the index named after the data file;
// each then opens with its declared orders.
TEST_F(ExportFilesTest, InstallationCreatesEveryCopyWithItsOwnIndex) {
  run("D", all_copies());
  EXPECT_TRUE(boxes_.boxes().empty()) << boxes_.boxes()[0].text;
  std::vector<std::string> want;
  for (const char* n : kCopies) {
    want.push_back(std::string(n) + ".CDX");
    want.push_back(std::string(n) + ".DBF");
  }
  std::sort(want.begin(), want.end());
  std::vector<std::string> got = files_in(company_.path());
  EXPECT_EQ(got, want);  // no declared bag (BATCH.CDX, TOHDR.CDX, ...) appears

  for (const char* n : kCopies) {
    SCOPED_TRACE(n);
    auto s = create_table(Symbol(n));
    ASSERT_TRUE(s && s->USED());
    EXPECT_EQ(s->LASTREC(), 0);
    EXPECT_EQ(header_record_length(company_ / (std::string(n) + ".DBF")), test::record_length(s->FIELDDESC()));
    const Array declared = s->INDEXLIST()[1].as_array()[3].as_array();
    ASSERT_EQ(data::work_area(*s).order_count(), static_cast<int>(declared.size()));
    for (std::size_t i = 1; i <= declared.size(); ++i) {
      const Array t = declared[i].as_array();
      EXPECT_TRUE(rt::iequals(data::work_area(*s).order_name(static_cast<int>(i)), t[1].str())) << t[1].str();
      EXPECT_EQ(data::work_area(*s).order_key(static_cast<int>(i)), t[4].str());
    }
    EXPECT_FALSE(ISSTRUCTURECHANGED(*s));
  }
}

// Files written by another station in other case are found, not doubled,
// and a missing index is rebuilt under the data file's name.
TEST_F(ExportFilesTest, FilesAreFoundWhateverTheirCase) {
  run("D", entries({"BHEXPORT", "TOEXPORT"}));
  fs::rename(company_ / "BHEXPORT.DBF", company_ / "bhexport.dbf");
  fs::rename(company_ / "BHEXPORT.CDX", company_ / "BhExport.cdx");
  fs::remove(company_ / "TOEXPORT.CDX");
  run("D", entries({"BHEXPORT", "TOEXPORT"}));
  run("V", entries({"BHEXPORT", "TOEXPORT"}));
  EXPECT_TRUE(boxes_.boxes().empty()) << boxes_.boxes()[0].text;
  EXPECT_FALSE(exists("BHEXPORT.DBF"));
  EXPECT_TRUE(exists("bhexport.dbf"));
  EXPECT_TRUE(exists("TOEXPORT.CDX"));
  auto b = create_table(Symbol("BHEXPORT"));
  ASSERT_TRUE(b->USED());
  EXPECT_EQ(data::work_area(*b).order_count(), 5);
  EXPECT_TRUE(b->SETORDER(Usual("BH_PB")));
}

// A wider batch number in the settings: the check rebuilds the copy with
// the wider column and its new keys, keeping the rows.
TEST_F(ExportFilesTest, CheckWidensACopyAndKeepsItsRows) {
  run("D", entries({"BHEXPORT"}));
  {
    auto b = create_table(Symbol("BHEXPORT"));
    ASSERT_TRUE(b->USED());
    for (const char* no : {"B1", "LONGBATCH9"}) {
      ASSERT_TRUE(b->APPEND());
      b->FIELDPUT(Usual("BHNO"), Usual(no));
      b->FIELDPUT(Usual("BHPDCODE"), Usual("P1"));
      ASSERT_TRUE(b->COMMITANDUNLOCK());
    }
    b->CLOSE();
  }
  globals_.set("BHNOWIDTH", Usual(14));
  run("V", entries({"BHEXPORT"}));
  EXPECT_TRUE(boxes_.boxes().empty()) << boxes_.boxes()[0].text;
  auto b = create_table(Symbol("BHEXPORT"));
  ASSERT_TRUE(b->USED());
  EXPECT_EQ(b->FIELDINFO(3, b->FIELDPOS(Usual("BHNO"))).as_long(), 14);  // DBS_LEN
  EXPECT_EQ(b->LASTREC(), 2);
  EXPECT_TRUE(b->SETORDER(Usual("BH_PB")));
  EXPECT_EQ(b->INDEXKEY(), "BHPDCODE+PADL(ALLTRIM(BHNO),14)");
  std::string p1(12, ' ');
  p1.replace(0, 2, "P1");
  EXPECT_TRUE(b->SEEK(Usual(p1 + "    LONGBATCH9")));
  EXPECT_EQ(b->FIELDGET(Usual("BHNO")).str(), "LONGBATCH9    ");
}

// The year-end closing gives the new year an empty copy of each structure.
TEST_F(ExportFilesTest, NewYearGetsAnEmptyCopyOfTheStructure) {
  run("D", entries({"CMEXPORT"}));
  test::TempDir next("exportnext");
  auto c = create_table(Symbol("CMEXPORT"));
  ASSERT_TRUE(c->APPEND());
  c->FIELDPUT(Usual(Symbol("SINO")), Usual(5));
  ASSERT_TRUE(c->COMMITANDUNLOCK());
  ASSERT_TRUE(c->COPYSTRUCTURE(Usual(next / "CMEXPORT.DBF")));
  dbf::Table t;
  ASSERT_TRUE(t.open(next / "CMEXPORT.DBF", {true, true, false}));
  EXPECT_EQ(t.lastrec(), 0);
  EXPECT_EQ(t.dbstruct().size(), 41u);
}

// Another xBase reader reads every copy as we declared it.
TEST_F(ExportFilesTest, PythonDbfreadReadsEveryCopy) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-dbfread missing";
  run("D", all_copies());
  {
    auto s = create_table(Symbol("SIEXPORT"));
    ASSERT_TRUE(s->APPEND());
    s->FIELDPUT(Usual(Symbol("SISERIES")), Usual("A"));
    s->FIELDPUT(Usual(Symbol("SINO")), Usual(17));
    s->FIELDPUT(Usual(Symbol("SIDISCOUNT")), Usual(12.5));
    s->FIELDPUT(Usual(Symbol("SIDATE")), Usual(rt::Date::from_ymd(2013, 4, 5)));
    ASSERT_TRUE(s->COMMITANDUNLOCK());
  }
  const std::string script = company_ / "read.py";
  test::write_file_bytes(script,
                         "import sys, dbfread\n"
                         "for name in sys.argv[2:]:\n"
                         "  t = dbfread.DBF(sys.argv[1] + '/' + name + '.DBF', load=True)\n"
                         "  print(name, len(t.fields), ','.join(f.name + f.type + str(f.length) + '.' + "
                         "str(f.decimal_count) for f in t.fields))\n"
                         "  for r in t.records: print(name, r['SISERIES'], r['SINO'], r['SIDISCOUNT'], r['SIDATE'])\n");
  std::string cmd = "/usr/bin/python3 " + script + " " + company_.path();
  for (const char* n : kCopies) cmd += std::string(" ") + n;
  FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  ::pclose(p);
  for (const char* n : kCopies) {
    // Every column as declared, in order.
    auto s = closed(n);
    const Array desc = s->FIELDDESC();
    std::string line = std::string(n) + " " + std::to_string(desc.size()) + " ";
    for (std::size_t i = 1; i <= desc.size(); ++i) {
      const test::Column c = test::column_of(desc, i);
      if (i > 1) line += ",";
      line += c.name + c.type + std::to_string(c.width) + "." + std::to_string(c.decimals);
    }
    EXPECT_NE(out.find(line + "\n"), std::string::npos) << line << "\n" << out;
  }
  EXPECT_NE(out.find("SIEXPORT A 17 12.5 2013-04-05"), std::string::npos) << out;
}

// ---------------------------------------------------------------- SIHDRDISC

TEST(CombinedDiscount, ThreeSuccessiveDiscounts) {
  struct Case {
    double d0, d1, d2, want;
  } cases[] = {{10, 5, 2, 16.21},  {0, 0, 0, 0},        {100, 40, 70, 100}, {10, 10, 10, 27.1},
               {10, 5, 2.5, 16.6375}, {0, 0, 20, 20}, {0, 50, 0, 50}};
  for (const Case& c : cases)
    EXPECT_NEAR(combined_discount(c.d0, c.d1, c.d2), c.want, 1e-9) << c.d0 << " " << c.d1 << " " << c.d2;
}

// The access by name on each copy that carries it, reading the row's three
// discount columns through their "SI" symbols; 0 on the blank row.
TEST_F(ExportFilesTest, HeaderDiscountOfTheCurrentRow) {
  run("D", entries({"CMEXPORT", "SIEXPORT", "S2EXPORT", "TOEXPORT"}));
  for (const char* n : {"CMEXPORT", "SIEXPORT", "S2EXPORT", "TOEXPORT"}) {
    SCOPED_TRACE(n);
    auto s = create_table(Symbol(n));
    ASSERT_TRUE(s->USED());
    EXPECT_EQ(s->send(Symbol("SIHDRDISC")).as_double(), 0);  // empty table: at end of file
    ASSERT_TRUE(s->APPEND());
    s->FIELDPUT(Usual(Symbol("SIDISCOUNT")), Usual(10.0));
    s->FIELDPUT(Usual(Symbol("SIDISC1")), Usual(5.0));
    s->FIELDPUT(Usual(Symbol("SIDISC2")), Usual(2.0));
    ASSERT_TRUE(s->COMMITANDUNLOCK());
    EXPECT_NEAR(s->send(Symbol("SIHDRDISC")).as_double(), 16.21, 1e-9);
    s->GOBOTTOM();
    s->SKIP(1);
    EXPECT_EQ(s->send(Symbol("SIHDRDISC")).as_double(), 0);
  }
  // The cash-memo copy keeps the discount in its "CM" column.
  dbf::Table t;
  ASSERT_TRUE(t.open(company_ / "CMEXPORT.DBF", {true, true, false}));
  t.go_top();
  EXPECT_EQ(t.field_get("CMDISCOUNT").as_double(), 10.0);
  EXPECT_EQ(t.field_pos(Symbol("SIDISCOUNT")), 0);
  // The purchase copies carry no such access.
  EXPECT_FALSE(closed("PEXPORT")->has_method(Symbol("SIHDRDISC")) ||
               closed("PEXPORT")->has_access(Symbol("SIHDRDISC")));
}

// ---------------------------------------------------------------- notes of an invoice

TEST_F(ExportFilesTest, NotesThatAdjustAnInvoice) {
  run("D", entries({"CDEXPORT"}));
  auto s = create_table(Symbol("CDEXPORT"));
  ASSERT_TRUE(s->USED());
  struct Line {
    const char *series, *ssr;
    long no;
    const char *inv_sr, *inv_ssr;
    long inv_no;
  } lines[] = {{"S", "A", 15, "S", "A", 7}, {"S", "A", 12, "S", "A", 7}, {"S", "A", 12, "S", "A", 7},
               {"S", "B", 3, "S", "A", 8},  {"S", "A", 12, "S", "A", 7}, {"S", "C", 4, "S", "B", 7}};
  for (const Line& l : lines) {
    ASSERT_TRUE(s->APPEND());
    s->FIELDPUT(Usual("CDSERIES"), Usual(l.series));
    s->FIELDPUT(Usual("CDSSR"), Usual(l.ssr));
    s->FIELDPUT(Usual("CDSEQNO"), Usual(l.no));
    s->FIELDPUT(Usual("CDSICMSR"), Usual(l.inv_sr));
    s->FIELDPUT(Usual("CDSICMSERI"), Usual(l.inv_ssr));
    s->FIELDPUT(Usual("CDSICMNO"), Usual(l.inv_no));
    ASSERT_TRUE(s->COMMITANDUNLOCK());
  }
  EXPECT_EQ(note_key("S", "A", 7), "SA000007");
  ASSERT_TRUE(s->SETORDER(Usual("CD_DT")));
  s->GOTO(4);
  auto ask = [&](const char* sr, long no, const char* ssr) {
    Usual r = s->send(Symbol("ALLCRDRNOARRAYOFINVOICE"), {Usual(sr), Usual(no), Usual(ssr)});
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= r.as_array().size(); ++i) out.push_back(r.as_array()[i].str());
    EXPECT_EQ(s->INDEXORD(), 2) << sr << ssr << no;  // order and row as before
    EXPECT_EQ(s->RECNO(), 4) << sr << ssr << no;
    return out;
  };
  // In CD_SINO the lines of invoice SA7 stand in record order: 15 first.
  EXPECT_EQ(ask("S", 7, "A"), (std::vector<std::string>{"SA000015", "SA000012"}));
  EXPECT_EQ(ask("S", 8, "A"), (std::vector<std::string>{"SB000003"}));
  EXPECT_EQ(ask("S", 7, "B"), (std::vector<std::string>{"SC000004"}));
  EXPECT_TRUE(ask("S", 9, "A").empty());
  EXPECT_TRUE(ask("X", 7, "A").empty());
  EXPECT_TRUE(ask("S", 7000000, "A").empty());  // no six-digit field holds it
}

// ---------------------------------------------------------------- customer and supplier copies

// The customer and supplier copies are customer and supplier tables in
// files of their own: the live layouts, and the live operations.
TEST_F(ExportFilesTest, CustomerAndSupplierCopiesTakeTheLiveLayouts) {
  data::inventory::register_inventory_tables();
  struct Case {
    const char* copy;
    const char* live;
    const char* tag;
    const char* key;
  };
  for (const Case& c : {Case{"CUEXPORT", "CUSTOMER", "CU_NM", "UPPER(CUNAME)"},
                        Case{"SUEXPORT", "SUPPLIER", "SU_NM", "UPPER(SUNAME)"}}) {
    SCOPED_TRACE(c.copy);
    ASSERT_NE(rt::find_class(Symbol(c.live)), nullptr);
    run("D", entries({c.copy}));
    EXPECT_TRUE(boxes_.boxes().empty()) << boxes_.boxes()[0].text;
    EXPECT_TRUE(exists(std::string(c.copy) + ".DBF"));
    EXPECT_TRUE(exists(std::string(c.copy) + ".CDX"));
    EXPECT_FALSE(exists(std::string(c.live) + ".DBF"));
    auto copy = create_table(Symbol(c.copy));
    auto live = create_table(Symbol(c.live), data::InitArgs{.open_mode = Usual(false)});
    ASSERT_TRUE(copy->USED());
    EXPECT_EQ(copy->FCOUNT(), static_cast<long>(live->FIELDDESC().size()));
    EXPECT_TRUE(copy->SETORDER(Usual(c.tag)));
    EXPECT_EQ(copy->INDEXKEY(), c.key);
    EXPECT_TRUE(copy->class_info().is_a(Symbol(c.live)));
    EXPECT_NE(copy->class_info().find_method(Symbol("PAIMPORT")), nullptr);
  }
}

}  // namespace
