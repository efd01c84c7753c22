#include "data/dbfcheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "util/messages.h"
#include "util/strings.h"

#include "support/fault_layer.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using namespace quim;
using namespace quim::data;
using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

Usual field(const char* name, Usual spec) { return Usual(Array{Symbol(name), name, spec}); }
Usual row(const char* name, const char* type, int len, int dec) { return Usual(Array{name, type, len, dec}); }

struct HookLog {
  std::vector<std::string> calls;
  std::size_t old_fields = 0;
  bool new_file_in_place = false;
};
HookLog& hooks() {
  static HookLog h;
  return h;
}

// The declaration as the program has it now; the old files below lack ADDED,
// have ITNAME narrower, RATE wider, QTY as text and an extra field DROPPED.
template <class Base>
class CheckedTable : public Base {
 public:
  Array FIELDDESC() const override {
    return Array{field("ITCODE", Usual(make_ref<CHARACTER5>())), field("ITNAME", Usual(make_ref<CHARACTER20>())),
                 field("RATE", Usual(make_ref<NUMERIC8_2>())), field("QTY", Usual(make_ref<NUMERIC6>())),
                 field("ADDED", Usual(make_ref<CHARACTER10>())), field("NOTES", Usual(make_ref<MEMOFS>()))};
  }
  Array INDEXLIST() const override {
    return Array{Usual(Array{"X.CDX", "", Usual(Array{Usual(Array{"IT_CD", true, true, "ITCODE"})})})};
  }
  bool PRECHANGE(const Usual& old) override {
    hooks().calls.push_back("PRECHANGE");
    hooks().old_fields = old.as_array().size();
    return true;
  }
  bool POSTCHANGE(const Usual& old, const Usual&) override {
    hooks().calls.push_back("POSTCHANGE");
    hooks().old_fields = old.as_array().size();
    // The new file is in place and the server is closed.
    auto fresh = this->OPENNEW(Usual(), Usual(false));
    hooks().new_file_in_place = fresh->USED() && fresh->FIELDPOS(Usual("ADDED")) > 0;
    return true;
  }
  bool POSTCHANGENEWDBF(const Usual&) override {
    hooks().calls.push_back("POSTCHANGENEWDBF");
    return true;
  }
};

class CKITEM final : public CheckedTable<DBFSERVER> {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = table_class<CKITEM>("CKITEM");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class CKPITEM final : public CheckedTable<PDBFSERVER> {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = table_class<CKPITEM>("CKPITEM", PDBFSERVER::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class Progress final : public rt::Object {
 public:
  std::vector<std::string> texts;
  int destroyed = 0;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("CKPROGRESS")
            .method("UPDATEVALUE",
                    [](rt::Object& o, std::span<const Usual> a) {
                      static_cast<Progress&>(o).texts.push_back(a[2].str());
                      return Usual(true);
                    })
            .method("DESTROY", [](rt::Object& o, std::span<const Usual>) {
              ++static_cast<Progress&>(o).destroyed;
              return Usual();
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

Array old_structure() {
  return Array{row("ITCODE", "C", 5, 0), row("ITNAME", "C", 10, 0), row("RATE", "N", 10, 2),
               row("QTY", "C", 6, 0),    row("DROPPED", "C", 4, 0), row("NOTES", "M", 10, 0)};
}

class CheckTest : public ::testing::Test {
 protected:
  CheckTest() : dir_guard_(&rt::RunSettings::default_dir, make_dir() + "/") {
    CKITEM::klass();
    CKPITEM::klass();
    hooks() = HookLog();
    server_services().status_text = [this](std::string_view t) { status_.emplace_back(t); };
  }
  ~CheckTest() override {
    table_file_ops().rename = saved_ops_.rename;
    server_services().status_text = nullptr;
    server_services().open_check = nullptr;
    server_services().principal = nullptr;
    fs::remove_all(dir_);
  }
  std::string make_dir() {
    char tmpl[] = "/tmp/dbfchecktestXXXXXX";
    dir_ = ::mkdtemp(tmpl);
    return dir_;
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  bool exists(const std::string& name) const { return fs::exists(path(name)); }

  // An old-layout table of three records, the third marked deleted, with
  // an index on ITCODE.
  void make_old(const std::string& base) {
    dbf::Table::create(path(base + ".DBF"), old_structure());
    dbf::Table t;
    ASSERT_TRUE(t.open(path(base + ".DBF"), {false, false, false}));
    struct R {
      const char *code, *name;
      double rate;
      const char *qty, *notes;
    } rows[] = {{"A1", "Aspirin", 12.5, "12", "first note"},
                {"A2", "Brufen", 1234567.25, "7x", "second note"},
                {"A3", "Gone", 1, "1", ""}};
    for (const auto& r : rows) {
      t.append();
      t.field_put("ITCODE", Usual(r.code));
      t.field_put("ITNAME", Usual(r.name));
      t.field_put("RATE", Usual(r.rate));
      t.field_put("QTY", Usual(r.qty));
      t.field_put("DROPPED", Usual("x"));
      t.field_put("NOTES", Usual(r.notes));
    }
    t.delete_();
    dbf::Table::OrderSpec spec;
    spec.tag = "IT_CD";
    spec.key = "ITCODE";
    t.create_order(spec);
    t.close();
  }

  struct Rec {
    std::string code, name, added, notes;
    double rate, qty;
  };
  std::vector<Rec> records(const std::string& file) {
    std::vector<Rec> out;
    dbf::Table t;
    EXPECT_TRUE(t.open(path(file), {true, true, false}));
    for (t.go_top(); !t.eof(); t.skip())
      out.push_back({t.field_get("ITCODE").str(), t.field_get("ITNAME").str(),
                     t.field_pos(Symbol("ADDED")) ? t.field_get("ADDED").str() : std::string(),
                     t.field_get("NOTES").str(), t.field_get("RATE").as_double(), t.field_get("QTY").as_double()});
    return out;
  }

  void expect_rebuilt(const std::string& base) {
    auto s = open_table<CKITEM>(InitArgs{.file = Usual(path(base + ".DBF")), .open_mode = Usual(false)});
    Array st;
    {
      dbf::Table t;
      ASSERT_TRUE(t.open(path(base + ".DBF"), {true, true, true}));
      st = t.dbstruct();
      EXPECT_EQ(t.order_count(), 1);  // its new index
    }
    EXPECT_FALSE(ISSTRUCTURECHANGED(*s, Usual(st)));
    auto recs = records(base + ".DBF");
    ASSERT_EQ(recs.size(), 2u);  // the deleted record stays behind
    EXPECT_EQ(recs[0].code, "A1   ");
    EXPECT_EQ(recs[0].name, "Aspirin             ");
    EXPECT_DOUBLE_EQ(recs[0].rate, 12.5);
    EXPECT_DOUBLE_EQ(recs[0].qty, 12);
    EXPECT_EQ(recs[0].added, "          ");
    EXPECT_EQ(recs[0].notes, "first note");
    EXPECT_DOUBLE_EQ(recs[1].rate, 0);  // too wide for N(8,2)
    EXPECT_DOUBLE_EQ(recs[1].qty, 0);   // "7x" is no number
    EXPECT_EQ(recs[1].notes, "second note");
    for (const char* ext : {".TMP", ".CDX", ".FPT", ".IMP", ".IMF"}) EXPECT_FALSE(exists("TMP_" + base + ext)) << ext;
  }

  std::string dir_;
  rt::SettingGuard<std::string> dir_guard_;
  TableFileOps saved_ops_ = table_file_ops();
  std::vector<std::string> status_;
};

// ---------------------------------------------------------------- ISSTRUCTURECHANGED

TEST_F(CheckTest, StructureComparison) {
  InitArgs closed;
  closed.open_mode = Usual(false);
  auto s = open_table<CKITEM>(closed);
  Array declared = s->FIELDDESCSTRUCT();
  auto with = [&](std::size_t i, std::size_t k, Usual v) {
    Array copy;
    for (std::size_t r = 1; r <= declared.size(); ++r) {
      Array a = declared[r].as_array();
      copy.add(Usual(Array{a[1], a[2], a[3], a[4]}));
    }
    if (i) copy[i].as_array()[k] = v;
    return copy;
  };
  struct Case {
    const char* what;
    Array stored;
    bool changed;
  } cases[] = {
      {"as declared", with(0, 0, {}), false},
      {"character stored longer", with(2, 3, Usual(40)), false},
      {"character stored shorter", with(2, 3, Usual(10)), true},
      {"fewer decimals", with(3, 4, Usual(1)), true},
      {"more decimals", with(3, 4, Usual(3)), false},
      {"other type", with(4, 2, Usual("C")), true},
      {"name differs", with(5, 1, Usual("ADDEDX")), true},
      {"stored in lower case", with(5, 1, Usual("added")), true},
      {"empty", Array(), true},
  };
  for (auto& c : cases) EXPECT_EQ(ISSTRUCTURECHANGED(*s, Usual(c.stored)), c.changed) << c.what;
  Array extra = with(0, 0, {});
  extra.add(row("MORE", "C", 3, 0));
  EXPECT_FALSE(ISSTRUCTURECHANGED(*s, Usual(extra)));
  Array missing = with(0, 0, {});
  missing[6] = row("OTHER", "C", 3, 0);
  EXPECT_TRUE(ISSTRUCTURECHANGED(*s, Usual(missing)));

  // GETDBSTRUCT reads a closed server's file; a missing one gives nothing.
  EXPECT_TRUE(GETDBSTRUCT(*s).empty());
  make_old("CKITEM");
  EXPECT_EQ(GETDBSTRUCT(*s).size(), 6u);
  EXPECT_TRUE(ISSTRUCTURECHANGED(*s, Usual(GETDBSTRUCT(*s))));
}

// ---------------------------------------------------------------- check mode

TEST_F(CheckTest, ChangedTableRebuiltKeepingItsRecords) {
  make_old("CKITEM");
  const std::string old_bytes = quim::test::read_file_bytes(path("CKITEM.DBF"));
  { std::ofstream(path("CKITEM.IMP")) << "previous backup"; }
  util::BoxRecorder boxes;
  Ref<Progress> progress = make_ref<Progress>();
  EXPECT_TRUE(check_tables({{"CKITEM", ""}}, false, Usual(progress)));

  expect_rebuilt("CKITEM");
  EXPECT_EQ(quim::test::read_file_bytes(path("CKITEM.IMP")), old_bytes);  // the table as it was
  EXPECT_TRUE(exists("CKITEM.IMF"));
  EXPECT_EQ(hooks().calls, (std::vector<std::string>{"PRECHANGE", "POSTCHANGE"}));
  EXPECT_EQ(hooks().old_fields, 6u);
  EXPECT_TRUE(hooks().new_file_in_place);
  ASSERT_EQ(boxes.boxes().size(), 1u);  // the values that did not survive
  EXPECT_EQ(boxes.boxes()[0].text, "Values changed in the new structure of " + dir_ +
                                       "/CKITEM.DBF\r\nRecord 2 RATE: 1234567.25\r\nRecord 2 QTY: 7x\r\n");
  EXPECT_EQ(status_, (std::vector<std::string>{"CKITEM Is Ok", ""}));
  ASSERT_GE(progress->texts.size(), 3u);
  EXPECT_EQ(progress->texts[0], "Checking Structure of File CKITEM.DBF");
  EXPECT_EQ(progress->texts[1], "Changing Structure of File " + dir_ + "/CKITEM");
  EXPECT_EQ(progress->texts[2], "Appending Record From File " + dir_ + "/CKITEM");
}

TEST_F(CheckTest, MatchingTableLeftAloneAndMissingIndexBuilt) {
  InitArgs closed;
  closed.open_mode = Usual(false);
  auto s = open_table<CKITEM>(closed);
  ASSERT_TRUE(DBFCREATE(*s));
  ASSERT_TRUE(CREATEALLINDEX(*s));
  const std::string dbf = quim::test::read_file_bytes(path("CKITEM.DBF"));
  const std::string cdx = quim::test::read_file_bytes(path("CKITEM.CDX"));
  util::BoxRecorder boxes;
  check_tables({{"ckitem.dbf", ""}}, false);  // a name with an extension is the table
  EXPECT_EQ(quim::test::read_file_bytes(path("CKITEM.DBF")), dbf);
  EXPECT_EQ(quim::test::read_file_bytes(path("CKITEM.CDX")), cdx);
  EXPECT_FALSE(exists("CKITEM.IMP"));
  EXPECT_EQ(status_, (std::vector<std::string>{"CKITEM Is Ok", ""}));

  fs::remove(path("CKITEM.CDX"));
  check_tables({{"CKITEM", ""}}, false);
  EXPECT_TRUE(exists("CKITEM.CDX"));
  EXPECT_FALSE(exists("CKITEM.IMP"));
  EXPECT_TRUE(hooks().calls.empty());
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(CheckTest, MissingTableCreatedAndUnknownOrBusyReported) {
  util::BoxRecorder boxes;
  check_tables({{"CKITEM", ""}, {"NOSUCH", ""}}, false);
  EXPECT_TRUE(exists("CKITEM.DBF"));
  EXPECT_TRUE(exists("CKITEM.CDX"));
  EXPECT_EQ(hooks().calls, (std::vector<std::string>{"POSTCHANGENEWDBF"}));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Error: Unable to Create File");
  EXPECT_EQ(boxes.boxes()[0].text, "NOSUCH Server Not Created");
  EXPECT_EQ(status_, (std::vector<std::string>{"CKITEM Is Ok", "NOSUCH Is Ok", ""}));

  // Created in repair mode: no hook.
  fs::remove(path("CKITEM.DBF"));
  check_tables({{"CKITEM", ""}}, true);
  EXPECT_EQ(hooks().calls.size(), 1u);

  dbf::Table other;
  ASSERT_TRUE(other.open(path("CKITEM.DBF"), {true, true, false}));
  check_tables({{"CKITEM", ""}}, true);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[1].caption, "Error: Unable to Open File");
  EXPECT_EQ(boxes.boxes()[1].text, "CKITEM.DBF is used by some process");
  EXPECT_FALSE(exists("CKITEM.IMP"));
}

// A rename refused half way: the old table, its index and the previous
// backup stay as they were; the retry puts the new table in place.
TEST_F(CheckTest, FailedRenameRolledBackAndRetried) {
  make_old("CKITEM");
  { std::ofstream(path("CKITEM.IMP")) << "previous backup"; }
  const std::string dbf = quim::test::read_file_bytes(path("CKITEM.DBF"));
  const std::string cdx = quim::test::read_file_bytes(path("CKITEM.CDX"));
  const std::string fpt = quim::test::read_file_bytes(path("CKITEM.FPT"));
  int refusals = 1;
  table_file_ops().rename = [&](const std::string& from, const std::string& to) {
    // The new index is the last file to move in.
    if (to.ends_with("/CKITEM.CDX") && from.ends_with("TMP_CKITEM.CDX") && refusals-- > 0) return EACCES;
    return saved_ops_.rename(from, to);
  };
  {
    util::BoxRecorder boxes({false});  // Cancel
    check_tables({{"CKITEM", ""}}, false);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "ALERT");
    EXPECT_EQ(boxes.boxes()[0].text, "File List Which are not Renamed\r\n" + dir_ + "/TMP_CKITEM\r\n");
  }
  EXPECT_EQ(quim::test::read_file_bytes(path("CKITEM.DBF")), dbf);
  EXPECT_EQ(quim::test::read_file_bytes(path("CKITEM.CDX")), cdx);
  EXPECT_EQ(quim::test::read_file_bytes(path("CKITEM.FPT")), fpt);
  EXPECT_EQ(quim::test::read_file_bytes(path("CKITEM.IMP")), "previous backup");
  EXPECT_TRUE(exists("TMP_CKITEM.TMP"));
  EXPECT_EQ(hooks().calls, (std::vector<std::string>{"PRECHANGE"}));

  refusals = 1;
  {
    util::BoxRecorder boxes({true});  // Retry
    check_tables({{"CKITEM", ""}}, false);
    EXPECT_EQ(boxes.boxes().size(), 2u);  // the retry box and the changed values; no closing box
  }
  expect_rebuilt("CKITEM");
  EXPECT_EQ(quim::test::read_file_bytes(path("CKITEM.IMP")), dbf);
  EXPECT_EQ(hooks().calls.back(), "POSTCHANGE");

  // A retry that fails again lists the files for renaming by hand.
  make_old("CKITEM");
  refusals = 2;
  {
    util::BoxRecorder boxes({true});
    check_tables({{"CKITEM", ""}}, false);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].caption, "Information");
    EXPECT_EQ(boxes.boxes()[1].text, "File List Which are not Renamed\r\n" + dir_ +
                                         "/TMP_CKITEM\r\n\r\nPlease Renamed above .TMP files to .DBF files Manually");
  }
  dbf::Table t;  // still the old table, its deleted record included
  ASSERT_TRUE(t.open(path("CKITEM.DBF"), {true, true, true}));
  EXPECT_EQ(t.lastrec(), 3);
  EXPECT_EQ(t.field_pos(Symbol("ADDED")), 0);
}

// ---------------------------------------------------------------- repair mode

TEST_F(CheckTest, RepairRebuildsEvenAMatchingTable) {
  InitArgs closed;
  closed.open_mode = Usual(false);
  auto s = open_table<CKITEM>(closed);
  ASSERT_TRUE(DBFCREATE(*s));
  {
    dbf::Table t;
    ASSERT_TRUE(t.open(path("CKITEM.DBF"), {false, false, false}));
    for (const char* code : {"B1", "B2", "B3"}) {
      t.append();
      t.field_put("ITCODE", Usual(code));
    }
    t.delete_();
  }
  ASSERT_TRUE(CREATEALLINDEX(*s));
  const std::string before = quim::test::read_file_bytes(path("CKITEM.DBF"));
  util::BoxRecorder boxes;
  Ref<Progress> progress = make_ref<Progress>();
  check_tables({{"CKITEM", ""}}, true, Usual(progress));
  EXPECT_EQ(records("CKITEM.DBF").size(), 2u);
  EXPECT_EQ(quim::test::read_file_bytes(path("CKITEM.IMP")), before);
  EXPECT_TRUE(exists("CKITEM.CDX"));
  EXPECT_TRUE(hooks().calls.empty());
  EXPECT_TRUE(boxes.boxes().empty());
  ASSERT_FALSE(progress->texts.empty());
  EXPECT_EQ(progress->texts[0], "Copying Records to File TMP_CKITEM.TMP");
}

TEST_F(CheckTest, PrincipalPrefixNamesEveryFile) {
  server_services().principal = [] { return std::string("A"); };
  make_old("ACKPITEM");
  util::BoxRecorder boxes;
  check_tables({{"CKPITEM", "A"}}, false);
  expect_rebuilt("ACKPITEM");
  EXPECT_TRUE(exists("ACKPITEM.IMP"));
  EXPECT_TRUE(exists("ACKPITEM.CDX"));
  EXPECT_FALSE(exists("CKPITEM.DBF"));
}

// ---------------------------------------------------------------- REPAIRDBF

TEST_F(CheckTest, RepairOfTheServersOwnFile) {
  make_old("CKITEM");
  const std::string dbf = quim::test::read_file_bytes(path("CKITEM.DBF"));
  auto s = open_table<CKITEM>();
  ASSERT_TRUE(s->USED());
  util::BoxRecorder boxes;
  {
    dbf::Table other;
    ASSERT_TRUE(other.open(path("CKITEM.DBF"), {true, true, false}));
    EXPECT_FALSE(REPAIRDBF(*s));
  }
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "Cannot Open " + dir_ + "/CKITEM.DBF For Exclusive Use - Quit from Other Nodes");
  EXPECT_EQ(quim::test::read_file_bytes(path("CKITEM.DBF")), dbf);
  EXPECT_FALSE(exists("CKITEM.IMP"));

  Ref<Progress> progress = make_ref<Progress>();
  EXPECT_TRUE(REPAIRDBF(*s, Usual(), Usual(1), Usual(1), Usual(progress)));
  EXPECT_FALSE(s->USED());
  expect_rebuilt("CKITEM");
  EXPECT_EQ(quim::test::read_file_bytes(path("CKITEM.IMP")), dbf);
  EXPECT_EQ(progress->texts.front(), "Verifying Structure of File CKITEM.DBF");
  EXPECT_TRUE(hooks().calls.empty());
}

// ---------------------------------------------------------------- open mode 2

TEST_F(CheckTest, OpenModeTwoChecksBeforeOpening) {
  register_table_check();
  int held = 0, released = 0;
  table_check_services().hold_company = [&] { return ++held, true; };
  table_check_services().release_company = [&] { ++released; };
  Ref<Progress> window = make_ref<Progress>();
  table_check_services().progress_window = [&] { return Usual(Ref<rt::Object>(window)); };
  make_old("CKITEM");
  util::BoxRecorder boxes;
  auto s = open_table<CKITEM>(InitArgs{.open_mode = Usual(2)});
  ASSERT_TRUE(s->USED());
  EXPECT_GT(s->FIELDPOS(Usual("ADDED")), 0);
  EXPECT_EQ(s->LASTREC(), 2);
  EXPECT_EQ(held, 1);
  EXPECT_EQ(released, 1);
  // The repair's progress window reported and closed with the repair.
  EXPECT_FALSE(window->texts.empty());
  EXPECT_EQ(window->destroyed, 1);

  // A station that has the data open keeps the repair for later.
  s->CLOSE();
  fs::remove(path("CKITEM.DBF"));
  fs::remove(path("CKITEM.CDX"));
  make_old("CKITEM");
  table_check_services().hold_company = [] { return false; };
  auto later = open_table<CKITEM>(InitArgs{.open_mode = Usual(2)});
  EXPECT_TRUE(later->USED());
  EXPECT_EQ(later->FIELDPOS(Usual("ADDED")), 0);
  later->CLOSE();
  table_check_services() = TableCheckServices();

  // A missing table is created when it is opened.
  fs::remove(path("CKITEM.DBF"));
  fs::remove(path("CKITEM.CDX"));
  auto created = open_table<CKITEM>(InitArgs{.open_mode = Usual(2)});
  EXPECT_TRUE(created->USED());
  EXPECT_EQ(created->LASTREC(), 0);
  EXPECT_EQ(hooks().calls.back(), "POSTCHANGENEWDBF");
}

// ---------------------------------------------------------------- failing file calls

// The structure repair and the index rebuild, run with each of their file
// calls failing in turn: the table keeps its records, its index agrees with
// it or is missing or says it must be rebuilt, and nothing is left beside it
// but the table's files, its backup and the repair's own work files.
TEST_F(CheckTest, EveryFailingFileCallOfARepairOrRebuildLosesNothing) {
  quim::test::FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  make_old("CKITEM");
  const char* const files[] = {"CKITEM.DBF", "CKITEM.CDX", "CKITEM.FPT"};
  std::vector<std::string> saved;
  for (const char* f : files) saved.push_back(quim::test::read_file_bytes(path(f)));
  auto restore = [&] {
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
    for (std::size_t i = 0; i < saved.size(); ++i) std::ofstream(path(files[i]), std::ios::binary) << saved[i];
  };
  auto live_rows = [&] {
    std::vector<std::string> out;
    dbf::Table t;
    EXPECT_TRUE(t.open(path("CKITEM.DBF"), {true, true, false}));
    for (t.go_top(); !t.eof(); t.skip())
      out.push_back(util::trim(t.field_get("ITCODE").str()) + "|" + util::trim(t.field_get("ITNAME").str()) + "|" +
                    t.field_get("NOTES").str());
    return out;
  };
  const std::vector<std::string> before = {"A1|Aspirin|first note", "A2|Brufen|second note"};
  // "": the index agrees; "rebuild": missing or asking for a rebuild.
  auto index_state = [&]() -> std::string {
    try {
      dbf::Table t;
      if (!t.open(path("CKITEM.DBF"), {true, true, true})) return "cannot open";
      if (t.order_count() == 0) return "rebuild";
      t.set_order(1);
      int n = 0;
      for (t.go_top(); !t.eof() && n < 10; t.skip()) ++n;
      if (n != 2) return "walk finds " + std::to_string(n);
      for (const char* code : {"A1", "A2"})
        if (!t.seek(Usual(code))) return std::string("seek misses ") + code;
      return "";
    } catch (const rt::RuntimeError& e) {
      if (e.info().GENCODE == rt::EG_CORRUPTION && e.info().DESCRIPTION.find("rebuilt") != std::string::npos)
        return "rebuild";
      return "error: " + e.info().DESCRIPTION;
    }
  };
  const std::set<std::string> allowed = {"CKITEM.DBF",     "CKITEM.CDX",     "CKITEM.FPT",     "CKITEM.IMP",
                                         "CKITEM.IMF",     "TMP_CKITEM.TMP", "TMP_CKITEM.CDX", "TMP_CKITEM.FPT",
                                         "TMP_CKITEM.IMP", "TMP_CKITEM.IMF"};

  struct Run {
    const char* name;
    std::function<bool()> go;
    bool sticky;  // also under a disk that refuses every call from the Nth on
  };
  // A repair swaps three files by renames and undoes them when one fails;
  // a disk that refuses the undo as well leaves the old table under its
  // hold name, listed for renaming by hand, so it runs with single faults.
  const Run runs[] = {
      {"structure repair", [] { return check_tables({{"CKITEM", ""}}, true); }, false},
      {"index rebuild",
       [] {
         auto s = open_table<CKITEM>(InitArgs{.open_mode = Usual(false)});
         return CREATEALLINDEX(*s);
       },
       true},
  };
  using Kind = quim::test::FaultLayer::Kind;
  const std::pair<Kind, bool> modes[] = {
      {Kind::Eio, false}, {Kind::ShortWrite, false}, {Kind::NoSpace, true}, {Kind::ShortWrite, true}};
  for (const Run& run : runs) {
    for (auto [kind, sticky] : modes) {
      if (sticky && !run.sticky) continue;
      long n = 1;
      for (;; ++n) {
        SCOPED_TRACE(std::string(run.name) + ", fault " + std::to_string(int(kind)) + (sticky ? " sticky" : "") +
                     ", call " + std::to_string(n));
        restore();
        bool ok = false;
        std::size_t boxes_shown = 0;
        {
          util::BoxRecorder boxes;
          faults.arm(n, kind, sticky);
          ok = run.go();
          faults.disarm();
          boxes_shown = boxes.boxes().size();
        }
        EXPECT_EQ(live_rows(), before);
        const std::string state = index_state();
        if (!faults.fired()) {
          EXPECT_TRUE(ok);
          EXPECT_EQ(state, "");
          break;
        }
        // A failure is told; an index is usable or asks for its rebuild.
        if (!ok) EXPECT_GT(boxes_shown, 0u);
        EXPECT_TRUE(state.empty() || state == "rebuild") << state;
        for (const auto& e : fs::directory_iterator(dir_))
          EXPECT_TRUE(allowed.count(e.path().filename().string())) << e.path().filename().string();
        if (HasFailure()) return;
      }
      EXPECT_GT(n, 1) << run.name;
    }
  }
}

// A form's save reaches the disk (one sync of the table, its memo and its
// index) before its lock goes; a save inside a run of many does not.
TEST_F(CheckTest, FormSaveSyncsEachFileOnce) {
  make_old("CKITEM");
  quim::test::FaultLayer layer;
  os::io::ScopedLayer installed(layer);
  auto s = open_table<CKITEM>();
  ASSERT_TRUE(s->USED());
  auto syncs = [&] { return std::count(layer.log.begin(), layer.log.end(), std::string("sync")); };
  ASSERT_TRUE(s->RECLOCK(Usual()));
  s->FIELDPUT(Usual("ITNAME"), Usual("Changed"));
  layer.log.clear();
  ASSERT_TRUE(s->COMMITANDUNLOCK());
  EXPECT_EQ(syncs(), 0);
  ASSERT_TRUE(s->RECLOCK(Usual()));
  s->FIELDPUT(Usual("ITNAME"), Usual("Saved"));
  ASSERT_TRUE(s->save_durably());
  EXPECT_EQ(syncs(), 3);
  EXPECT_FALSE(data::work_area(*s).is_locked(0));
}

}  // namespace
