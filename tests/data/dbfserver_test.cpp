#include "data/dbfserver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/fieldspecs.h"
#include "data/table_guards.h"
#include "platform/dbf/cdx.h"
#include "platform/os/files.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/record.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/seqno.h"

#include "support/fault_layer.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace quim;
using namespace quim::data;
using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

// ---------------------------------------------------------------- test tables

class ATEST final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = table_class<ATEST>("ATEST");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{Usual(Array{Symbol("ENTRYNO"), "ENTRYNO", Usual(make_ref<NUMERIC6>()), "Entry No"}),
                 Usual(Array{Symbol("NAME"), "NAME", Usual(make_ref<CHARACTER10>()), "Name"}),
                 Usual(Array{Symbol("AMOUNT"), "AMOUNT", Usual(make_ref<NUMERIC10_2>()), "Amount"}),
                 Usual(Array{Symbol("QTY"), "QTY", Usual(make_ref<NUMERIC3>())})};
  }
  Array INDEXLIST() const override {
    Array tags{Usual(Array{"A_NAME", true, true, "NAME"}), Usual(Array{"A_NO", true, true, "STR(ENTRYNO,6)"})};
    return Array{Usual(Array{"ATEST.CDX", "", Usual(tags)})};
  }
};

class PRODUCT final : public PDBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = table_class<PRODUCT>("PRODUCT", PDBFSERVER::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{Usual(Array{Symbol("PDCODE"), "PDCODE", Usual(make_ref<CHARACTER5>()), "Code"}),
                 Usual(Array{Symbol("PDNAME"), "PDNAME", Usual(make_ref<CHARACTER10>()), "Product"})};
  }
  Array INDEXLIST() const override {
    return Array{Usual(Array{"PRODUCT.CDX", "", Usual(Array{Usual(Array{"PD_CD", true, true, "PDCODE"})})})};
  }
};

// A class whose PREINIT names its own file.
class GLOBALT final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = table_class<GLOBALT>("GLOBALT");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void PREINIT(const Usual& arg) override {
    CDBFNAME = "GLOBAL";
    DBFSERVER::PREINIT(arg);
  }
};

InitArgs closed_args() {
  InitArgs a;
  a.open_mode = Usual(false);
  return a;
}

// Creates a table class's file and index from its declarations (the test's
// stand-in for the creation run) and returns its full name.
template <class T>
std::string create_file(const InitArgs& extra = closed_args()) {
  Ref<T> s = open_table<T>(extra);
  std::string path = os::native_path(s->full_name());
  dbf::Table::create(path, s->FIELDDESCSTRUCT());
  dbf::Table t;
  EXPECT_TRUE(t.open(path, {false, false, false}));
  Array list = s->INDEXLIST();
  for (std::size_t i = 1; i <= list.size(); ++i) {
    Array tags = list[i].as_array()[3].as_array();
    for (std::size_t j = 1; j <= tags.size(); ++j) {
      Array tag = tags[j].as_array();
      dbf::Table::OrderSpec spec;
      spec.tag = tag[1].str();
      spec.key = tag[4].str();
      spec.cdx_path = os::native_path(s->prefixed(s->DBFPATH() + s->INDEXFILENAME()));
      t.create_order(spec);
    }
  }
  t.close();
  return path;
}

class TempDir : public quim::test::TempDir {
 public:
  TempDir() : quim::test::TempDir("dbfservertest") {}
};

class ServerTest : public ::testing::Test {
 protected:
  ServerTest() : dir_guard_(&rt::RunSettings::default_dir, dir_.path() + "/") {
    server_services().lock_pause = [this](std::chrono::milliseconds wait) {
      ++pauses_;
      last_wait_ = wait;
      if (on_pause_) on_pause_();
    };
    server_services().status_text = [this](std::string_view t) { status_.emplace_back(t); };
  }
  ~ServerTest() override {
    server_services().lock_pause = nullptr;
    server_services().status_text = nullptr;
    server_services().principal = nullptr;
  }

  // ATEST with rows {ENTRYNO, NAME} in record order.
  Ref<ATEST> atest(const std::vector<std::pair<int, const char*>>& rows, const char* file = "ATEST") {
    InitArgs a = closed_args();
    a.file = Usual(file);
    create_file<ATEST>(a);
    a.open_mode = Usual();
    Ref<ATEST> s = open_table<ATEST>(a);
    EXPECT_TRUE(s->USED());
    for (auto& [no, name] : rows) {
      EXPECT_TRUE(s->APPEND());
      s->FIELDPUT(Usual("ENTRYNO"), Usual(no));
      s->FIELDPUT(Usual("NAME"), Usual(name));
      EXPECT_TRUE(s->COMMITANDUNLOCK());
    }
    s->GOTOP();
    return s;
  }

  TempDir dir_;
  rt::SettingGuard<std::string> dir_guard_;
  int pauses_ = 0;
  std::chrono::milliseconds last_wait_{0};
  std::function<void()> on_pause_;
  std::vector<std::string> status_;
};

// ---------------------------------------------------------------- names

TEST_F(ServerTest, FileAndFolderArgumentsGiveFolderAndName) {
  struct Case {
    const char* file;
    const char* folder;
    std::string want_folder;
    const char* want_name;
    const char* want_base;
    const char* want_cdx;
  };
  const std::string prog = util::program_dir();
  const Case cases[] = {
      {"C:\\DATA\\X.TMP", "", "C:\\DATA\\", "X.TMP", "X", "X.CDX"},
      {"GLOBAL", "", dir_.path() + "/", "GLOBAL.DBF", "GLOBAL", "GLOBAL.CDX"},
      {"ABC.X.DBF", "", dir_.path() + "/", "ABC.X.DBF", "ABC", "ABC.CDX"},
      {"  PAD  ", "REPORTS", prog + "\\REPORTS\\", "PAD.DBF", "PAD", "PAD.CDX"},
      {"Y", "D:\\DATA", "D:\\DATA\\", "Y.DBF", "Y", "Y.CDX"},
      {"", "", dir_.path() + "/", "ATEST.DBF", "ATEST", "ATEST.CDX"},
  };
  for (const auto& c : cases) {
    InitArgs a = closed_args();
    a.file = Usual(c.file);
    a.folder = Usual(c.folder);
    Ref<ATEST> s = open_table<ATEST>(a);
    EXPECT_FALSE(s->USED()) << c.file;
    EXPECT_EQ(s->DBFPATH(), c.want_folder) << c.file;
    EXPECT_EQ(s->CNAMEWITHOUTEXT(), c.want_base) << c.file;
    EXPECT_EQ(s->INDEXFILENAME(), c.want_cdx) << c.file;
    EXPECT_EQ(s->full_name(), c.want_folder + c.want_name) << c.file;
  }
  // PREINIT may name the file.
  EXPECT_EQ(open_table<GLOBALT>(closed_args())->CNAMEWITHOUTEXT(), "GLOBAL");
  EXPECT_EQ(open_table<GLOBALT>(closed_args())->HYPERLABEL()->caption(), "GLOBALT");
}

TEST_F(ServerTest, PrincipalPrefixRules) {
  Ref<ATEST> s = open_table<ATEST>(closed_args());
  const std::pair<Usual, const char*> cases[] = {
      {Usual(1), ""}, {Usual(10), ""}, {Usual(""), ""}, {Usual("1B"), ""},
      {Usual(25), "2"}, {Usual("B"), "B"}, {Usual(3), "3"}, {Usual(), ""},
  };
  for (const auto& [in, want] : cases) {
    s->PCOMP(in);
    EXPECT_EQ(s->PCOMP(), want) << in.to_text();
  }
  s->PCOMP(Usual(2));
  EXPECT_EQ(s->PCOMPFILE(Usual("C:\\VX\\C01\\PRODUCT.DBF")).str(), "C:\\VX\\C01\\2PRODUCT.DBF");
  EXPECT_EQ(s->PCOMPFILE(Usual("PRODUCT.CDX")).str(), "2PRODUCT.CDX");
  EXPECT_EQ(s->PCOMPFILE(Usual(7)).as_long(), 7);
  // Late-bound assign and access.
  s->set(Symbol("PCOMP"), Usual(25));
  EXPECT_EQ(s->get(Symbol("PCOMP")).str(), "2");
}

TEST_F(ServerTest, APrincipalNamedToInitGivesATablePerPrincipalThatPrincipalsFiles) {
  struct Case {
    const char* current;
    Usual named;
    const char* plain;   // ATEST, one table for every principal
    const char* kept;    // PRODUCT, kept per principal
  };
  const Case cases[] = {
      {"1", Usual(), "", ""},       {"2", Usual(), "", "2"},
      {"1", Usual("3"), "", "3"},   // the main principal current: the named one still counts
      {"2", Usual("3"), "", "3"},   {"2", Usual("1"), "", ""},
      {"2", Usual(""), "", ""},     // blank: the main principal, plain names
  };
  for (const Case& c : cases) {
    const std::string current = c.current;
    server_services().principal = [current] { return current; };
    InitArgs a = closed_args();
    a.principal = c.named;
    EXPECT_EQ(open_table<ATEST>(a)->PCOMP(), c.plain) << c.current << " " << c.named.to_text();
    EXPECT_EQ(open_table<PRODUCT>(a)->PCOMP(), c.kept) << c.current << " " << c.named.to_text();
  }
}

// ---------------------------------------------------------------- opening

TEST_F(ServerTest, PerPrincipalTableOpensThePrincipalsFiles) {
  ASSERT_FALSE(settings::has_vxconst());
  auto vx = make_ref<settings::VXCONSTCLASS>();
  settings::set_vxconst(vx);
  struct Reset {
    ~Reset() { settings::set_vxconst({}); }
  } reset;

  for (const char* principal : {"1", "2"}) {
    vx->PCOMP = principal;
    create_file<PRODUCT>();
    Ref<PRODUCT> p = open_table<PRODUCT>();
    ASSERT_TRUE(p->USED());
    ASSERT_TRUE(p->APPEND());
    p->FIELDPUT(Usual("PDCODE"), Usual(std::string("P") + principal));
    ASSERT_TRUE(p->COMMITANDUNLOCK());
    p->CLOSE();
  }
  EXPECT_TRUE(fs::exists(dir_.path() + "/PRODUCT.DBF"));
  EXPECT_TRUE(fs::exists(dir_.path() + "/PRODUCT.CDX"));
  EXPECT_TRUE(fs::exists(dir_.path() + "/2PRODUCT.DBF"));
  EXPECT_TRUE(fs::exists(dir_.path() + "/2PRODUCT.CDX"));

  vx->PCOMP = "2";
  Ref<PRODUCT> p2 = open_table<PRODUCT>();
  EXPECT_EQ(data::work_area(*p2).path().substr(data::work_area(*p2).path().rfind('/') + 1), "2PRODUCT.DBF");
  EXPECT_EQ(p2->INDEXORD(), 1);
  EXPECT_EQ(p2->ORDERINFO(5).str(), "PD_CD");
  EXPECT_TRUE(p2->SEEK(Usual("P2")));
  EXPECT_EQ(p2->LASTREC(), 1);

  vx->PCOMP = "1";
  Ref<PRODUCT> p1 = open_table<PRODUCT>();
  EXPECT_EQ(data::work_area(*p1).path().substr(data::work_area(*p1).path().rfind('/') + 1), "PRODUCT.DBF");
  EXPECT_EQ(p1->FIELDGET(Usual("PDCODE")).str(), "P1   ");

  // Another principal's table, asked for by name while the main one is current.
  InitArgs other;
  other.principal = Usual("2");
  Ref<PRODUCT> named = open_table<PRODUCT>(other);
  ASSERT_TRUE(named->USED());
  EXPECT_EQ(data::work_area(*named).path().substr(data::work_area(*named).path().rfind('/') + 1), "2PRODUCT.DBF");
  EXPECT_EQ(named->FIELDGET(Usual("PDCODE")).str(), "P2   ");
}

TEST_F(ServerTest, OpensOnFirstTagAndFirstRecord) {
  Ref<ATEST> s = atest({{3, "CHARLIE"}, {1, "ALPHA"}, {2, "BRAVO"}});
  s->CLOSE();
  EXPECT_FALSE(s->USED());
  EXPECT_TRUE(s->OPEN());
  EXPECT_EQ(s->INDEXORD(), 1);
  EXPECT_EQ(s->RECNO(), 2);  // ALPHA first by name
  int area = s->WORKAREANO();
  s->SKIP();
  EXPECT_TRUE(s->OPEN());  // already open: nothing happens
  EXPECT_EQ(s->WORKAREANO(), area);
  EXPECT_EQ(s->RECNO(), 3);

  // A starting order by name, and by the order argument.
  InitArgs a;
  a.order = Usual("A_NO");
  Ref<ATEST> by_no = open_table<ATEST>(a);
  EXPECT_EQ(by_no->INDEXORD(), 2);
  EXPECT_EQ(by_no->FIELDGET(Usual("NAME")).str(), "ALPHA     ");
  EXPECT_EQ(by_no->ORDERKEYVAL().str(), "     1");
}

TEST_F(ServerTest, MissingIndexOpensInRecordOrder) {
  Ref<ATEST> s = atest({{3, "CHARLIE"}, {1, "ALPHA"}});
  s->CLOSE();
  fs::remove(dir_.path() + "/ATEST.CDX");
  util::BoxRecorder boxes;
  EXPECT_TRUE(s->OPEN());
  EXPECT_TRUE(s->USED());
  EXPECT_EQ(s->INDEXORD(), 0);
  EXPECT_EQ(s->RECNO(), 1);
  EXPECT_TRUE(boxes.boxes().empty());
}

// An index left marked by an interrupted update: the open reports it and
// keeps the table open in record order, and REINDEX repairs it.
TEST_F(ServerTest, AnIndexToRebuildIsReportedAndRepairedByReindex) {
  Ref<ATEST> s = atest({{3, "CHARLIE"}, {1, "ALPHA"}, {2, "BRAVO"}});
  s->CLOSE();
  {
    auto cdx = dbf::CdxFile::open(dir_.path() + "/ATEST.CDX");
    cdx->lock();
    cdx->mark_update();
    cdx->abort_update();
  }
  std::vector<std::string> reported;
  auto previous = rt::set_error_block([&](rt::ErrorInfo& e) {
    reported.push_back(e.DESCRIPTION + " | " + e.FILENAME);
    return Usual();
  });
  struct Restore {
    rt::ErrorBlock b;
    ~Restore() { rt::set_error_block(std::move(b)); }
  } restore{previous};
  EXPECT_TRUE(s->OPEN());
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("must be rebuilt"), std::string::npos) << reported[0];
  EXPECT_NE(reported[0].find("ATEST.CDX"), std::string::npos) << reported[0];
  ASSERT_TRUE(s->USED());
  EXPECT_EQ(s->INDEXORD(), 0);
  EXPECT_EQ(s->RECNO(), 1);
  EXPECT_TRUE(s->REINDEX());
  EXPECT_TRUE(s->SETORDER(Usual("A_NAME")));
  s->GOTOP();
  EXPECT_EQ(s->FIELDGET(Usual("NAME")).str(), "ALPHA     ");
  s->CLOSE();
  // Opened again, as every open before the interruption.
  EXPECT_TRUE(s->OPEN());
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_EQ(s->INDEXORD(), 1);
  EXPECT_EQ(s->RECNO(), 2);
}

// An index left marked while this server had the table open (by a station
// that stopped mid-update): the server's next write rebuilds it from the
// table, says so in the error log, and reports no error.
TEST_F(ServerTest, AnIndexMarkedByAStoppedStationIsRepairedByTheNextWrite) {
  Ref<ATEST> s = atest({{3, "CHARLIE"}, {1, "ALPHA"}, {2, "BRAVO"}});
  {
    auto cdx = dbf::CdxFile::open(dir_.path() + "/ATEST.CDX");
    cdx->lock();
    cdx->mark_update();
    cdx->abort_update();
  }
  std::vector<std::string> logged, reported;
  server_services().error_log = [&](std::string_view t) { logged.emplace_back(t); };
  auto previous = rt::set_error_block([&](rt::ErrorInfo& e) {
    reported.push_back(e.DESCRIPTION);
    return Usual();
  });
  struct Restore {
    rt::ErrorBlock b;
    ~Restore() {
      rt::set_error_block(std::move(b));
      server_services().error_log = nullptr;
    }
  } restore{previous};
  s->GOTO(2);
  ASSERT_TRUE(s->RLOCK());
  s->FIELDPUT(Usual("NAME"), Usual("ALPHONSE"));
  EXPECT_TRUE(s->COMMITANDUNLOCK());
  EXPECT_TRUE(reported.empty()) << reported.front();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("ATEST.CDX"), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find("rebuilt"), std::string::npos) << logged[0];
  EXPECT_TRUE(s->SETORDER(Usual("A_NAME")));
  s->GOTOP();
  EXPECT_EQ(s->FIELDGET(Usual("NAME")).str(), "ALPHONSE  ");
}

TEST_F(ServerTest, FileHeldExclusivelyElsewhereLeavesServerClosed) {
  Ref<ATEST> s = atest({{1, "ALPHA"}});
  s->CLOSE();
  InitArgs excl;
  excl.shared = Usual(false);
  Ref<ATEST> holder = open_table<ATEST>(excl);
  ASSERT_TRUE(holder->USED());
  EXPECT_FALSE(holder->SHARED());

  util::BoxRecorder boxes;
  Ref<ATEST> other = open_table<ATEST>();
  EXPECT_FALSE(other->USED());
  EXPECT_EQ(other->STATUS().GENCODE, rt::EG_OPEN);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_TRUE(other->CLOSE());
  EXPECT_FALSE(other->APPLYINDEXES());
  EXPECT_TRUE(other->FIELDINFO(1, 1).is_nil());
}

TEST_F(ServerTest, OpenModeTwoRunsTheCheckFirst) {
  int checks = 0;
  server_services().open_check = [&](DBFSERVER& s) {
    ++checks;
    EXPECT_FALSE(s.USED());
    create_file<ATEST>();
  };
  InitArgs a;
  a.open_mode = Usual(2);
  Ref<ATEST> s = open_table<ATEST>(a);
  server_services().open_check = nullptr;
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(s->USED());
}

TEST_F(ServerTest, InvalidOrderIsReportedAndKeepsTheServerOpen) {
  Ref<ATEST> s = atest({{1, "ALPHA"}});
  util::BoxRecorder boxes;
  EXPECT_FALSE(s->SETORDER(Usual("NOPE")));
  EXPECT_FALSE(s->SETORDER(Usual(9)));
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, "Invalid Order NOPE\r\nof Table ATEST");
  EXPECT_EQ(boxes.boxes()[1].text, "Invalid Order 9\r\nof Table ATEST");
  EXPECT_TRUE(s->USED());
  EXPECT_EQ(s->INDEXORD(), 1);
  EXPECT_TRUE(s->SETORDER(Usual("a_no")));  // tag names without regard to case
  EXPECT_TRUE(s->SETORDER(Usual(0)));
  EXPECT_EQ(s->INDEXORD(), 0);
}

TEST_F(ServerTest, OpenNewGivesAnIndependentServerOnTheSameFile) {
  Ref<ATEST> s = atest({{2, "BRAVO"}, {1, "ALPHA"}});
  s->SETORDER(Usual("A_NO"));
  InitArgs ro;
  ro.read_only = Usual(true);
  Ref<ATEST> reader = open_table<ATEST>(ro);
  reader->SETORDER(Usual(2));
  Ref<DBFSERVER> writer = reader->OPENNEW(Usual(), Usual(), Usual(false));
  ASSERT_TRUE(writer->USED());
  EXPECT_EQ(writer->class_name(), Symbol("ATEST"));
  EXPECT_EQ(writer->INDEXORD(), 2);
  EXPECT_TRUE(reader->READONLY());
  EXPECT_FALSE(writer->READONLY());
  writer->SKIP();
  EXPECT_EQ(writer->RECNO(), 1);
  EXPECT_EQ(reader->RECNO(), 2);
}

// ---------------------------------------------------------------- locks

TEST_F(ServerTest, RecordLockRetriesThenReportsAndTriesOnceMore) {
  Ref<ATEST> s = atest({{1, "ALPHA"}});
  Ref<ATEST> other = open_table<ATEST>();
  ASSERT_TRUE(other->RLOCK());

  std::vector<std::string> logged;
  server_services().error_log = [&](std::string_view t) { logged.emplace_back(t); };
  {
    util::BoxRecorder boxes;
    EXPECT_FALSE(s->RECLOCK());
    EXPECT_EQ(s->last_lock_attempts(), 7);
    EXPECT_EQ(pauses_, 5);
    EXPECT_EQ(last_wait_, std::chrono::seconds(1));  // once a second
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Transaction not Saved properly.Please Check the transaction ");
    EXPECT_EQ(status_, std::vector<std::string>{"Waiting to Lock record"});
  }
  EXPECT_EQ(logged.size(), 1u);
  server_services().error_log = nullptr;

  // No tries: waiting text, box, one last attempt.
  pauses_ = 0;
  {
    util::BoxRecorder boxes;
    EXPECT_FALSE(s->RECLOCK(Usual(0)));
    EXPECT_EQ(s->last_lock_attempts(), 2);
    EXPECT_EQ(pauses_, 0);
    EXPECT_EQ(boxes.boxes().size(), 1u);
  }

  // The lock comes free during the first pause: the third attempt takes it.
  status_.clear();
  pauses_ = 0;
  on_pause_ = [&] {
    if (pauses_ == 1) other->UNLOCK();
  };
  util::BoxRecorder boxes;
  EXPECT_TRUE(s->RECLOCK());
  EXPECT_EQ(s->last_lock_attempts(), 3);
  EXPECT_EQ(status_, (std::vector<std::string>{"Waiting to Lock record", ""}));
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ServerTest, RecordLockAtEndOfFileNeedsNoLock) {
  Ref<ATEST> s = atest({});
  util::BoxRecorder boxes;
  EXPECT_TRUE(s->EOF_());
  EXPECT_TRUE(s->RECLOCK());
  EXPECT_EQ(s->last_lock_attempts(), 0);
  EXPECT_TRUE(status_.empty());
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ServerTest, WriteToARecordLockedElsewhereWritesNothing) {
  Ref<ATEST> s = atest({{1, "ALPHA"}});
  Ref<ATEST> other = open_table<ATEST>();
  ASSERT_TRUE(other->RLOCK());
  util::BoxRecorder boxes;
  s->FIELDPUT(Usual("NAME"), Usual("CHANGED"));
  s->COMMIT();
  other->UNLOCK();
  other->REFRESH();
  EXPECT_EQ(other->FIELDGET(Usual("NAME")).str(), "ALPHA     ");
  EXPECT_EQ(s->FIELDGET(Usual("NAME")).str(), "ALPHA     ");
  // Through the utility library's interface the failure is an answer.
  ASSERT_TRUE(other->RLOCK());
  EXPECT_FALSE(s->write_field(Symbol("NAME"), Usual("AGAIN")));
  other->UNLOCK();
  EXPECT_TRUE(s->write_field(Symbol("NAME"), Usual("AGAIN")));
  other->REFRESH();
  EXPECT_EQ(other->FIELDGET(Usual("NAME")).str(), "AGAIN     ");
}

// ---------------------------------------------------------------- validated writes

TEST_F(ServerTest, FieldWritesRoundValidateAndReport) {
  Ref<ATEST> s = atest({{1, "ALPHA"}});
  ASSERT_TRUE(s->RECLOCK());
  util::BoxRecorder boxes;

  EXPECT_EQ(s->FIELDPUT(Usual("ENTRYNO"), Usual(12.6)).as_long(), 13);
  EXPECT_EQ(s->FIELDGET(Usual("ENTRYNO")).as_long(), 13);
  EXPECT_DOUBLE_EQ(s->FIELDPUT(Usual("AMOUNT"), Usual(12.345)).as_double(), 12.345);
  EXPECT_DOUBLE_EQ(s->FIELDGET(Usual("AMOUNT")).as_double(), 12.35);
  s->FIELDPUT(Usual(2), Usual("ZULU"));  // by position, no validation of text
  EXPECT_EQ(s->FIELDGET(Symbol("NAME")).str(), "ZULU      ");
  EXPECT_TRUE(boxes.boxes().empty());

  // Refused: the record keeps its value, the caller gets the value back.
  EXPECT_EQ(s->FIELDPUT(Usual("QTY"), Usual(999.6)).as_long(), 1000);
  EXPECT_DOUBLE_EQ(s->FIELDPUT(Usual("AMOUNT"), Usual(123456789.0)).as_double(), 123456789.0);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, "Invalid Value in QTY Field");
  EXPECT_EQ(boxes.boxes()[1].text, "Invalid Value in Amount Field");
  EXPECT_EQ(s->FIELDGET(Usual("QTY")).as_long(), 0);
  EXPECT_DOUBLE_EQ(s->FIELDGET(Usual("AMOUNT")).as_double(), 12.35);
  for (const auto& f : s->fields()) {
    if (f.spec) EXPECT_TRUE(f.spec->STATUS().is_nil()) << f.dbf_name;
  }
  EXPECT_TRUE(s->COMMITANDUNLOCK());

  // A field that the table lacks is the run time's error.
  EXPECT_THROW(s->FIELDGET(Usual("NOSUCH")), rt::RuntimeError);
}

TEST_F(ServerTest, ConditionalWriteFillsOnlyBlankFields) {
  Ref<ATEST> s = atest({{1, "ALPHA"}});
  ASSERT_TRUE(s->RECLOCK());
  EXPECT_EQ(s->FIELDPUTCONDITIONAL(Usual("NAME"), Usual("OTHER"), false).str(), "OTHER");
  EXPECT_EQ(s->FIELDGET(Usual("NAME")).str(), "ALPHA     ");
  s->FIELDPUTCONDITIONAL(Usual("NAME"), Usual(""), true);
  EXPECT_EQ(s->FIELDGET(Usual("NAME")).str(), "ALPHA     ");
  s->FIELDPUTCONDITIONAL(Usual("QTY"), Usual(5), false);
  EXPECT_EQ(s->FIELDGET(Usual("QTY")).as_long(), 5);
  s->FIELDPUTCONDITIONAL(Usual("NAME"), Usual("OTHER"), true);
  EXPECT_EQ(s->FIELDGET(Usual("NAME")).str(), "OTHER     ");
}

// ---------------------------------------------------------------- field arrays, search, filters

TEST_F(ServerTest, FieldArraysCopyARecordByName) {
  Ref<ATEST> s = atest({{7, "SEVEN"}});
  s->ORDERSCOPE(0, Usual());
  Array desc = s->FIELDDESCSTRUCTWITHREMARK();
  ASSERT_EQ(desc.size(), 4u);
  Array qty = desc[4].as_array();
  EXPECT_EQ(qty[1].str(), "QTY");
  EXPECT_EQ(qty[2].str(), "N");
  EXPECT_EQ(qty[3].as_long(), 3);
  EXPECT_EQ(qty[5].str(), "");
  EXPECT_EQ(qty[6].as_symbol(), Symbol("QTY"));
  EXPECT_EQ(desc[3].as_array()[2].str(), "F");

  Array with_remark = s->FIELDCOPYARRAYWITHREMARK();
  EXPECT_EQ(with_remark[1].as_array()[3].str(), "Entry No");
  EXPECT_EQ(with_remark[4].as_array()[3].str(), "");

  // Copy into a second table of the same layout.
  InitArgs copy = closed_args();
  copy.file = Usual("COPY");
  create_file<ATEST>(copy);
  InitArgs open_copy;
  open_copy.file = Usual("COPY");
  Ref<ATEST> target = open_table<ATEST>(open_copy);
  ASSERT_TRUE(target->USED());
  Array pairs = target->FIELDCOPYARRAY();
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_TRUE(pairs[1].as_array()[2].is_nil());
  EXPECT_TRUE(s->COPYTOFIELDARRAY(pairs));
  EXPECT_EQ(pairs[1].as_array()[2].as_long(), 7);
  ASSERT_TRUE(target->APPEND());
  EXPECT_TRUE(target->COPYFROMFIELDARRAY(pairs));
  EXPECT_TRUE(target->COMMITANDUNLOCK());
  EXPECT_EQ(target->FIELDGET(Usual("NAME")).str(), "SEVEN     ");

  Array bad{Usual(Array{"NOSUCH", Usual()})};
  EXPECT_THROW(s->COPYTOFIELDARRAY(bad), rt::RuntimeError);
}

TEST_F(ServerTest, LocateWithConditionsAndScopes) {
  std::vector<std::pair<int, const char*>> rows;
  for (int i = 1; i <= 8; ++i) rows.push_back({i, i % 2 ? "ODD" : "EVEN"});
  Ref<ATEST> s = atest(rows);
  s->SETORDER(Usual(0));
  s->GOTO(4);

  EXPECT_TRUE(s->TBLOCATE());
  EXPECT_EQ(s->RECNO(), 1);
  EXPECT_TRUE(s->TBLOCATE(Usual("S:RECNO > 5")));
  EXPECT_EQ(s->RECNO(), 6);
  // WHILE starts where the server stands.
  s->GOTO(3);
  EXPECT_TRUE(s->TBLOCATE(Usual("NAME = 'EVEN'"), Usual("ENTRYNO < 6")));
  EXPECT_EQ(s->RECNO(), 4);
  s->GOTO(3);
  EXPECT_FALSE(s->TBLOCATE(Usual("ENTRYNO = 8"), Usual("ENTRYNO < 6")));
  EXPECT_EQ(s->RECNO(), 6);  // the first record that failed WHILE
  // Scope 3 tests the current record and the two after it.
  s->GOTO(2);
  EXPECT_FALSE(s->TBLOCATE(Usual("ENTRYNO = 5"), Usual(), Usual(3)));
  EXPECT_EQ(s->RECNO(), 5);
  s->GOTO(2);
  EXPECT_TRUE(s->TBLOCATE(Usual("ENTRYNO = 4"), Usual(), Usual(3)));
  EXPECT_EQ(s->RECNO(), 4);
  // Block conditions get the server.
  auto block = rt::make_block([](std::span<const Usual> a) {
    return Usual(a[0].as_object()->send(Symbol("FIELDGET"), {Usual("ENTRYNO")}).as_long() == 7);
  });
  EXPECT_TRUE(s->TBLOCATE(Usual(block)));
  EXPECT_EQ(s->RECNO(), 7);

  // The selected work area is put back.
  rt::RecordSource* before = rt::current_record();
  s->TBLOCATE(Usual("S:RECNO > 2"));
  EXPECT_EQ(rt::current_record(), before);
  EXPECT_THROW(s->TBLOCATE(Usual("ENTRYNO >")), rt::RuntimeError);

  Ref<ATEST> empty = atest({}, "EMPTYT");
  EXPECT_FALSE(empty->TBLOCATE());
}

TEST_F(ServerTest, FilterIsRememberedAndCountsFollowIt) {
  Ref<ATEST> s = atest({{1, "ODD"}, {2, "EVEN"}, {3, "ODD"}});
  EXPECT_TRUE(s->FILTERUSUAL().is_nil());
  EXPECT_EQ(s->COUNT(), 3);
  auto block = rt::make_block([](std::span<const Usual>) {
    rt::RecordSource* r = rt::current_record();
    return Usual(r->field_get(r->field_pos(Symbol("NAME"))).str() == "ODD       ");
  });
  EXPECT_TRUE(s->SETFILTER(Usual(block), Usual("NAME = 'ODD'")));
  EXPECT_EQ(s->FILTERUSUAL().str(), "NAME = 'ODD'");
  EXPECT_EQ(s->FILTER(), "NAME = 'ODD'");
  EXPECT_EQ(s->COUNT(), 2);
  s->CLOSE();
  s->OPEN();
  EXPECT_EQ(s->FILTERUSUAL().str(), "NAME = 'ODD'");  // survives reopening
  EXPECT_TRUE(s->CLEARFILTER());
  EXPECT_TRUE(s->FILTERUSUAL().is_nil());
  EXPECT_EQ(s->COUNT(Usual("ENTRYNO > 1")), 2);

  s->SETFILTER(Usual(block));
  EXPECT_TRUE(s->FILTERUSUAL().is_block());
}

// ---------------------------------------------------------------- bulk, scopes, relations

TEST_F(ServerTest, ScopesRelationsAndBulkOperations) {
  Ref<ATEST> s = atest({{1, "A"}, {2, "B"}, {3, "B"}, {4, "C"}});
  s->ORDERSCOPE(0, Usual("B"));
  s->ORDERSCOPE(1, Usual("B"));
  s->GOTOP();
  EXPECT_EQ(s->RECNO(), 2);
  s->GOBOTTOM();
  EXPECT_EQ(s->RECNO(), 3);
  EXPECT_EQ(s->COUNT(), 2);
  EXPECT_DOUBLE_EQ(s->SUM(Usual(Symbol("ENTRYNO")))[1].as_double(), 5);
  s->ORDERSCOPE(0);
  s->ORDERSCOPE(1);
  EXPECT_EQ(s->COUNT(), 4);

  // REPLACE over the rows that pass the FOR condition, locking each.
  EXPECT_TRUE(s->REPLACE(Usual(Array{Usual(9)}), Usual(Array{Symbol("QTY")}), Usual("NAME = 'B'")));
  EXPECT_DOUBLE_EQ(s->SUM(Usual("QTY"))[1].as_double(), 18);

  // Deleting by condition; deleted records are hidden.
  EXPECT_TRUE(s->DELETE_(Usual("ENTRYNO > 3")));
  EXPECT_EQ(s->COUNT(), 3);
  {
    rt::SettingGuard show_deleted(&rt::RunSettings::deleted, false);
    EXPECT_TRUE(s->RECALL(Usual("ENTRYNO > 3")));
  }
  EXPECT_EQ(s->COUNT(), 4);

  // A child following the parent by key, and a selective child.
  Ref<ATEST> child = open_table<ATEST>();
  EXPECT_TRUE(s->SETRELATION(child, Usual(Symbol("NAME"))));
  s->GOTO(4);
  EXPECT_EQ(child->RECNO(), 4);
  EXPECT_EQ(s->RELATIONCHILDREN().size(), 1u);
  EXPECT_TRUE(s->CLEARRELATION());

  Ref<ATEST> lines = open_table<ATEST>();
  EXPECT_TRUE(s->SETSELECTIVERELATION(lines, Usual("NAME")));
  s->GOTO(2);
  EXPECT_EQ(lines->COUNT(), 2);
  s->GOTO(1);
  EXPECT_EQ(lines->RECNO(), 1);
  EXPECT_EQ(lines->COUNT(), 1);
  s->CLEARRELATION();
  EXPECT_EQ(lines->COUNT(), 4);

  // An empty copy of the structure.
  EXPECT_TRUE(s->COPYSTRUCTURE(Usual("EMPTY.DBF")));
  dbf::Table t;
  ASSERT_TRUE(t.open(dir_.path() + "/EMPTY.DBF"));
  EXPECT_EQ(t.lastrec(), 0);
  EXPECT_EQ(t.field_count(), 4);
}

// ---------------------------------------------------------------- by name

TEST_F(ServerTest, ReachedByNameFromStoredText) {
  atest({{5, "FIVE"}})->CLOSE();
  rt::register_class(ATEST::klass());
  rt::Ref<rt::Object> o = rt::create_object(Symbol("ATEST"));
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->is_instance_of(Symbol("DBSERVER")));
  rt::memvar::declare_public(Symbol("GL"), Usual(o));
  EXPECT_EQ(rt::macro_eval("GL:FIELDGET('NAME')").str(), "FIVE      ");
  EXPECT_FALSE(rt::macro_eval("GL:EOF").as_logic());
  rt::macro_eval("GL:SKIP(1)");
  EXPECT_TRUE(rt::macro_eval("GL:EOF").as_logic());
  EXPECT_EQ(rt::macro_eval("GL:CNAMEWITHOUTEXT").str(), "ATEST");
  rt::memvar::release_all();

  Ref<DBFSERVER> made = create_table(Symbol("ATEST"), closed_args());
  ASSERT_TRUE(made);
  EXPECT_FALSE(made->USED());
  EXPECT_FALSE(create_table(Symbol("NOSUCHTABLE")));
}

TEST_F(ServerTest, UtilityTableFunctionsWorkOnARealServer) {
  Ref<ATEST> s = atest({{4, "DELTA"}, {9, "ECHO"}, {2, "BRAVO"}});
  s->GOTO(2);
  // The next number after the last one under an order, the server put back.
  EXPECT_EQ(util::GENSEQNO(*s, Usual("ENTRYNO"), Usual("A_NO")).as_long(), 10);
  EXPECT_EQ(s->RECNO(), 2);
  EXPECT_EQ(s->INDEXORD(), 1);
  EXPECT_EQ(s->suspended(), 0);
  EXPECT_TRUE(util::CHECKCODE(*s, Usual("A_NAME"), Usual("BRAVO")));
  EXPECT_FALSE(util::CHECKCODE(*s, Usual("A_NAME"), Usual("ZULU")));
  EXPECT_EQ(s->RECNO(), 2);
  EXPECT_TRUE(util::CHECKCODE(*s, Usual("A_NAME"), Usual("DELTA"), true));
  EXPECT_EQ(s->RECNO(), 1);
}

}  // namespace

// ---------------------------------------------------------------- guards

// A file lock let go while the disk refuses the last writes of what it
// held ends its scope without ending the program: the failure is logged.
TEST_F(ServerTest, AFileLockLetGoOnAFullDiskIsLoggedNotThrown) {
  Ref<ATEST> s = atest({{1, "one"}});
  std::vector<std::string> log;
  server_services().error_log = [&log](std::string_view t) { log.emplace_back(t); };
  test::FaultLayer faults;
  {
    os::io::ScopedLayer installed(faults);
    {
      FileLock lock(*s);
      ASSERT_TRUE(lock.ok());
      for (int i = 2; i < 40; ++i) {
        ASSERT_TRUE(s->APPEND());
        s->FIELDPUT(Usual("ENTRYNO"), Usual(i));
        s->FIELDPUT(Usual("NAME"), Usual("held"));
      }
      faults.arm(1, test::FaultLayer::Kind::NoSpace, true);
    }
    faults.disarm();
  }
  server_services().error_log = nullptr;
  EXPECT_TRUE(faults.fired());
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.front().find("file lock"), std::string::npos) << log.front();
  EXPECT_TRUE(s->USED());
}
