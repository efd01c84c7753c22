#include "data/filesystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "platform/dbf/table.h"
#include "platform/runtime/settings.h"
#include "util/messages.h"

namespace {

namespace fs = std::filesystem;
using namespace quim;
using namespace quim::data;
using rt::Array;
using rt::make_ref;
using rt::Symbol;
using rt::Usual;

Usual field(const char* name, Usual spec) { return Usual(Array{Symbol(name), name, spec}); }

// Seven fields: the blank-record test looks at the first six, of which
// ACTIVE is logical and so left out.
template <class Base>
class ItemTable : public Base {
 public:
  Array FIELDDESC() const override {
    return Array{field("CODE", Usual(make_ref<CHARACTER5>())),   field("NAME", Usual(make_ref<CHARACTER10>())),
                 field("QTY", Usual(make_ref<NUMERIC6>())),      field("ACTIVE", Usual(make_ref<LOGICALFS>())),
                 field("BORN", Usual(make_ref<DATEFSYYYY>())),   field("NOTE", Usual(make_ref<CHARACTER4>())),
                 field("EXTRA", Usual(make_ref<CHARACTER4>()))};
  }
  Array INDEXLIST() const override {
    return Array{Usual(Array{this->CNAMEWITHOUTEXT() + ".CDX", "", Usual(Array{Usual(Array{"CODE", true, true, "CODE"})})})};
  }
};

class FSITEM final : public ItemTable<DBFSERVER> {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = table_class<FSITEM>("FSITEM");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class FSPITEM final : public ItemTable<PDBFSERVER> {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = table_class<FSPITEM>("FSPITEM", PDBFSERVER::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class FSFLAGS final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = table_class<FSFLAGS>("FSFLAGS");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{field("F1", Usual(make_ref<LOGICALFS>())), field("F2", Usual(make_ref<LOGICALFS>()))};
  }
};

// A class of the program that is no table.
class FSPLAIN final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("FSPLAIN").factory([] { return rt::Ref<rt::Object>(make_ref<FSPLAIN>()); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

// The progress window: records its lines and answers ISOK false once
// `quit_after` lines were shown.
class Progress final : public rt::Object {
 public:
  struct Line {
    long long current, total;
    std::string text;
    bool no_percentage;
  };
  std::vector<Line> lines;
  std::size_t quit_after = 0;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("FSPROGRESS")
            .method("UPDATEVALUE",
                    [](rt::Object& o, std::span<const Usual> a) {
                      static_cast<Progress&>(o).lines.push_back(
                          {a[0].as_long(), a[1].as_long(), a[2].str(), a[3].as_logic()});
                      return Usual(true);
                    })
            .access("ISOK", [](rt::Object& o) {
              auto& p = static_cast<Progress&>(o);
              return Usual(p.quit_after == 0 || p.lines.size() < p.quit_after);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class Company final : public rt::Object {
 public:
  std::string dir;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("FSCOMPANY").access("DIR", [](rt::Object& o) { return Usual(static_cast<Company&>(o).dir); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class FileSystemTest : public ::testing::Test {
 protected:
  FileSystemTest() : dir_guard_(&rt::RunSettings::default_dir, make_dir() + "/") {
    FSITEM::klass();
    FSPITEM::klass();
    FSFLAGS::klass();
    rt::register_class(FSPLAIN::klass());
    auto& services = file_system_services();
    services.pick_files = [this](const FilePick& p) -> std::optional<std::vector<bool>> {
      picks_.push_back(p);
      return pick_answer_;
    };
    services.progress_window = [this](std::string_view caption, bool quit,
                                      const std::function<void(const Usual&)>& action) {
      captions_.emplace_back(caption);
      quit_buttons_.push_back(quit);
      action(Usual(rt::Ref<rt::Object>(progress_)));
    };
  }
  ~FileSystemTest() override {
    file_system_services() = FileSystemServices();
    GLOBALCLOSE();
    fs::remove_all(dir_);
  }
  std::string make_dir() {
    char tmpl[] = "/tmp/filesystemtestXXXXXX";
    dir_ = ::mkdtemp(tmpl);
    return dir_;
  }
  bool exists(const std::string& name) const { return fs::exists(dir_ + "/" + name); }
  static Usual entry(const char* name, const char* prefix = "") { return catalogue_entry(name, prefix); }

  template <class T>
  void create(const char* principal = "") {
    auto s = open_table<T>(InitArgs{.open_mode = Usual(false)});
    s->PCOMP(Usual(*principal ? std::string(principal) : std::string("1")));
    ASSERT_TRUE(DBFCREATE(*s));
    ASSERT_TRUE(CREATEALLINDEX(*s));
  }

  bool nodes_shared() const { return global_table() && global_table()->USED() && global_table()->SHARED(); }

  std::string dir_;
  rt::SettingGuard<std::string> dir_guard_;
  rt::Ref<Progress> progress_ = make_ref<Progress>();
  std::optional<std::vector<bool>> pick_answer_;
  std::vector<FilePick> picks_;
  std::vector<std::string> captions_;
  std::vector<bool> quit_buttons_;
};

// ---------------------------------------------------------------- installation

TEST_F(FileSystemTest, InstallationCreatesMissingTablesAndReportsUnknownClasses) {
  util::BoxRecorder boxes;
  TBFILESYSTEM run(Usual(Array{entry("FSITEM"), entry("FSPITEM", "A"), entry("NOSUCH"), entry("FSPLAIN")}));
  ASSERT_TRUE(run.SHOW(Usual("D"), Usual(), Usual(), Usual("Appending GLPART")));
  EXPECT_TRUE(picks_.empty());  // mode "D" offers no pick list
  EXPECT_EQ(captions_, std::vector<std::string>{"INSTALLATION Appending GLPART"});
  EXPECT_EQ(quit_buttons_, std::vector<bool>{false});
  for (const char* f : {"FSITEM.DBF", "FSITEM.CDX", "AFSPITEM.DBF", "AFSPITEM.CDX"}) EXPECT_TRUE(exists(f)) << f;
  EXPECT_FALSE(exists("FSPITEM.DBF"));
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Error: Unable to Create File");
  EXPECT_EQ(boxes.boxes()[0].text, "NOSUCH Server Not Created");
  EXPECT_EQ(boxes.boxes()[1].text, "FSPLAIN Server must be inherited by DBFSERVER");
  EXPECT_TRUE(nodes_shared());

  // A second installation leaves existing tables alone: no re-index.
  fs::remove(dir_ + "/FSITEM.CDX");
  progress_->lines.clear();
  TBFILESYSTEM again(Usual(Array{entry("FSITEM")}));
  ASSERT_TRUE(again.SHOW(Usual("D")));
  ASSERT_EQ(progress_->lines.size(), 1u);
  EXPECT_EQ(progress_->lines[0].text, "File FSITEM.DBF already exist");
  EXPECT_TRUE(progress_->lines[0].no_percentage);  // a single entry
  EXPECT_FALSE(exists("FSITEM.CDX"));
}

TEST_F(FileSystemTest, PrincipalOneKeepsPlainFileNames) {
  // Principal "1" names its files without a prefix, in every step.
  TBFILESYSTEM install(Usual(Array{entry("FSPITEM", "1")}));
  ASSERT_TRUE(install.SHOW(Usual("D")));
  EXPECT_TRUE(exists("FSPITEM.DBF"));
  fs::remove(dir_ + "/FSPITEM.CDX");
  TBFILESYSTEM check(Usual(Array{entry("FSPITEM", "1")}));
  ASSERT_TRUE(check.SHOW(Usual("V")));
  EXPECT_FALSE(exists("1FSPITEM.DBF"));
  EXPECT_TRUE(exists("FSPITEM.CDX"));
}

// ---------------------------------------------------------------- re-indexing and the pick list

TEST_F(FileSystemTest, IndexingWorksOnThePickedEntries) {
  create<FSITEM>();
  create<FSPITEM>("B");
  create<FSFLAGS>();
  for (const char* f : {"FSITEM.CDX", "BFSPITEM.CDX"}) fs::remove(dir_ + "/" + f);
  TBFILESYSTEM run(Usual(Array{entry("FSITEM"), entry("FSPITEM", "B"), entry("FSFLAGS")}));

  pick_answer_ = std::vector<bool>{false, true, false};
  util::BoxRecorder boxes;
  ASSERT_TRUE(run.SHOW(Usual("I"), Usual(true)));
  ASSERT_EQ(picks_.size(), 1u);
  EXPECT_EQ(picks_[0].title, "Select Files to Index");
  EXPECT_EQ(picks_[0].rows, (std::vector<std::string>{"FSITEM", "BFSPITEM", "FSFLAGS"}));
  EXPECT_TRUE(picks_[0].preselected);
  EXPECT_EQ(quit_buttons_, std::vector<bool>{true});
  EXPECT_TRUE(exists("BFSPITEM.CDX"));
  EXPECT_FALSE(exists("FSITEM.CDX"));
  EXPECT_TRUE(boxes.boxes().empty());

  // Cancelled, or confirmed with nothing checked: no run, node table shared.
  for (auto answer : {std::optional<std::vector<bool>>(), std::optional(std::vector<bool>(3, false))}) {
    pick_answer_ = answer;
    captions_.clear();
    EXPECT_FALSE(run.SHOW(Usual("B")));
    EXPECT_EQ(picks_.back().title, "Select Files to Repair");
    EXPECT_TRUE(captions_.empty());
    EXPECT_TRUE(nodes_shared());
  }

  // Without asking every entry is worked; a missing table is reported and left missing.
  fs::remove(dir_ + "/FSFLAGS.DBF");
  const std::size_t picks_before = picks_.size();
  ASSERT_TRUE(run.SHOW(Usual("C"), Usual(), Usual(false)));
  EXPECT_EQ(picks_.size(), picks_before);
  EXPECT_TRUE(exists("FSITEM.CDX"));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Error: Unable to Create Ntx");
  EXPECT_EQ(boxes.boxes()[0].text, "File " + dir_ + "/FSFLAGS.DBF not exist, Run Installation");
  EXPECT_FALSE(exists("FSFLAGS.DBF"));
}

TEST_F(FileSystemTest, QuitStopsIndexingAfterTheTableInHand) {
  create<FSITEM>();
  create<FSPITEM>("C");
  for (const char* f : {"FSITEM.CDX", "CFSPITEM.CDX"}) fs::remove(dir_ + "/" + f);
  progress_->quit_after = 1;
  TBFILESYSTEM run(Usual(Array{entry("FSITEM"), entry("FSPITEM", "C")}));
  ASSERT_TRUE(run.SHOW(Usual("I"), Usual(), Usual(false)));
  EXPECT_TRUE(exists("FSITEM.CDX"));
  EXPECT_FALSE(exists("CFSPITEM.CDX"));
  ASSERT_FALSE(progress_->lines.empty());
  EXPECT_EQ(progress_->lines[0].current, 1);
  EXPECT_EQ(progress_->lines[0].total, 2);
  EXPECT_FALSE(progress_->lines[0].no_percentage);
}

// ---------------------------------------------------------------- the node table, modes

TEST_F(FileSystemTest, AnotherStationKeepsTheRunOut) {
  ASSERT_TRUE(GLOBALOPEN());
  dbf::Table other;  // another station's shared open of the node table
  ASSERT_TRUE(other.open(dir_ + "/GLOBAL.DBF", {true, false, false}));
  util::BoxRecorder boxes;
  TBFILESYSTEM run(Usual(Array{entry("FSITEM")}));
  EXPECT_FALSE(run.SHOW(Usual("D")));
  EXPECT_FALSE(exists("FSITEM.DBF"));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Sharing By Others");
  EXPECT_TRUE(nodes_shared());
  other.close();

  // With the station check off the run goes ahead.
  EXPECT_TRUE(run.SHOW(Usual("D"), Usual(), Usual(), Usual(), Usual(false)));
  EXPECT_TRUE(exists("FSITEM.DBF"));
}

TEST_F(FileSystemTest, ModeLettersAndTheRepairFlag) {
  TBFILESYSTEM run(Usual(Array{entry("FSITEM")}));
  for (const char* unknown : {"X", "i", "", "ID"}) {
    EXPECT_TRUE(run.SHOW(Usual(unknown)));  // runs nothing, still a run
    EXPECT_FALSE(exists("FSITEM.DBF"));
  }
  EXPECT_TRUE(captions_.empty());
  ASSERT_TRUE(run.SHOW(Usual("R")));
  EXPECT_TRUE(run.LREPFLAG);
  EXPECT_TRUE(exists("FSITEM.DBF"));  // the repair creates a missing table
  ASSERT_TRUE(run.SHOW(Usual("I")));
  EXPECT_TRUE(run.LREPFLAG);  // other modes leave it
  ASSERT_TRUE(run.SHOW(Usual("V")));
  EXPECT_FALSE(run.LREPFLAG);
  EXPECT_EQ(captions_, (std::vector<std::string>{"DATA BASE REPAIR ", "INDEXING ", "DATA BASE CHECKING "}));
  EXPECT_TRUE(run.OSCROLLBARPROCESS.is_nil());
}

// ---------------------------------------------------------------- blank records

TEST_F(FileSystemTest, BlankRecordsAreMarkedDeleted) {
  create<FSITEM>();
  create<FSFLAGS>();
  {
    auto t = open_table<FSITEM>();
    struct Row {
      const char *code, *name;
      int qty;
      bool active;
      const char* extra;
    } rows[] = {{"", "", 0, true, "KEEP"},  // blank: ACTIVE and the seventh field do not count
                {"A1", "", 0, false, ""},
                {"", "", 3, false, ""},
                {"", "", 0, false, ""}};
    for (const auto& r : rows) {
      ASSERT_TRUE(t->APPEND());
      t->FIELDPUT(Usual("CODE"), Usual(r.code));
      t->FIELDPUT(Usual("NAME"), Usual(r.name));
      t->FIELDPUT(Usual("QTY"), Usual(r.qty));
      t->FIELDPUT(Usual("ACTIVE"), Usual(r.active));
      t->FIELDPUT(Usual("EXTRA"), Usual(r.extra));
    }
    t->COMMITANDUNLOCK();
    auto f = open_table<FSFLAGS>();
    ASSERT_TRUE(f->APPEND());
    f->COMMITANDUNLOCK();
  }
  util::BoxRecorder boxes;
  TBFILESYSTEM run(Usual(Array{entry("FSITEM"), entry("FSFLAGS"), entry("NOSUCH")}));
  pick_answer_ = std::vector<bool>(3, true);
  ASSERT_TRUE(run.SHOW(Usual("B")));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Error: Unable to Delete Blank Records");
  EXPECT_EQ(boxes.boxes()[0].text, "NOSUCH Server Not Created");

  auto deleted = [&](const std::string& file) {
    std::vector<bool> out;
    dbf::Table t;
    EXPECT_TRUE(t.open(dir_ + "/" + file, {true, true, false}));
    for (std::int64_t r = 1; r <= t.lastrec(); ++r) {
      t.go_to(r);
      out.push_back(t.deleted());
    }
    return out;
  };
  rt::SettingGuard<bool> show_deleted(&rt::RunSettings::deleted, false);
  EXPECT_EQ(deleted("FSITEM.DBF"), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(deleted("FSFLAGS.DBF"), std::vector<bool>{false});  // only logical fields: nothing is blank
}

// ---------------------------------------------------------------- a company's index files

TEST_F(FileSystemTest, CompanyIndexFilesAreErasedInTheCompanyFolder) {
  create<FSITEM>();
  fs::create_directory(dir_ + "/CO2");
  for (const char* f : {"CO2/FSITEM.CDX", "CO2/DFSPITEM.CDX", "CO2/FSITEM.DBF"}) std::ofstream(dir_ + "/" + f) << "x";
  auto company = make_ref<Company>();

  util::BoxRecorder boxes;
  TBFILESYSTEM run(Usual(Array{entry("FSITEM"), entry("FSPITEM", "D")}));
  company->dir = "  ";
  ASSERT_TRUE(run.SHOW(Usual("P"), Usual(), Usual(), Usual(), Usual(), Usual(rt::Ref<rt::Object>(company))));
  ASSERT_EQ(boxes.boxes().size(), 1u);  // no folder: nothing is erased
  EXPECT_TRUE(exists("FSITEM.CDX"));

  company->dir = " CO2 ";
  ASSERT_TRUE(run.SHOW(Usual("P"), Usual(), Usual(), Usual(), Usual(), Usual(rt::Ref<rt::Object>(company))));
  EXPECT_TRUE(picks_.empty());
  EXPECT_FALSE(exists("CO2/FSITEM.CDX"));
  EXPECT_FALSE(exists("CO2/DFSPITEM.CDX"));
  EXPECT_TRUE(exists("CO2/FSITEM.DBF"));
  EXPECT_TRUE(exists("FSITEM.CDX"));  // the current folder's index stays
  EXPECT_EQ(boxes.boxes().size(), 1u);
}

}  // namespace

namespace {

TEST_F(FileSystemTest, DamagedTableIsReportedAndTheRunGoesOn) {
  std::ofstream(dir_ + "/FSFLAGS.DBF") << "not a table";
  create<FSITEM>();
  {
    auto t = open_table<FSITEM>();
    ASSERT_TRUE(t->APPEND());
    t->COMMITANDUNLOCK();
  }
  util::BoxRecorder boxes;
  TBFILESYSTEM run(Usual(Array{entry("FSFLAGS"), entry("FSITEM")}));
  ASSERT_TRUE(run.SHOW(Usual("B"), Usual(), Usual(false)));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Error: Unable to Delete Blank Records");
  rt::SettingGuard<bool> show_deleted(&rt::RunSettings::deleted, false);
  dbf::Table t;
  ASSERT_TRUE(t.open(dir_ + "/FSITEM.DBF", {true, true, false}));
  t.go_to(1);
  EXPECT_TRUE(t.deleted());  // the next table was still worked
  EXPECT_EQ(fs::file_size(dir_ + "/FSFLAGS.DBF"), 11u);  // the damaged file is left as it was
}

}  // namespace
