#include "data/nodetable.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/messages.h"

#include "support/global_standin.h"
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

// ---------------------------------------------------------------- stand-ins

// The global constants object as far as the node table reads it.
// An entry form: answers GLOBALUNIQUECHECK and takes GLOBALNOCTRL.
class Form final : public rt::Object {
 public:
  std::function<bool(double)> accept = [](double) { return true; };
  std::vector<double> asked;
  bool got_control = false;  // the control itself is not kept: it holds its owner
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("TESTENTRYFORM")
            .method("GLOBALUNIQUECHECK",
                    [](rt::Object& o, std::span<const Usual> a) {
                      auto& f = static_cast<Form&>(o);
                      f.asked.push_back(a[0].as_double());
                      return Usual(f.accept(a[0].as_double()));
                    })
            .assign("GLOBALNOCTRL", [](rt::Object& o, const Usual& v) { static_cast<Form&>(o).got_control = v.is_object(); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class Control final : public rt::Object {
 public:
  Usual value;
  Ref<Form> owner;
  std::string caption = " Bill No ";
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("TESTNUMBERCONTROL")
            .ivar(
                "VALUE", [](rt::Object& o) { return static_cast<Control&>(o).value; },
                [](rt::Object& o, const Usual& v) { static_cast<Control&>(o).value = v; })
            .access("OWNER",
                    [](rt::Object& o) {
                      auto& c = static_cast<Control&>(o);
                      return c.owner ? Usual(Ref<rt::Object>(c.owner)) : Usual();
                    })
            .access("CAPTION", [](rt::Object& o) { return Usual(static_cast<Control&>(o).caption); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

Ref<Control> control(Usual value, Ref<Form> owner = make_ref<Form>()) {
  Ref<Control> c = make_ref<Control>();
  c->value = std::move(value);
  c->owner = std::move(owner);
  return c;
}

std::string no40(long n) {
  std::string s = std::to_string(n);
  return std::string(40 - s.size(), '0') + s;
}

std::string holder(const std::string& h) {
  std::string s = h;
  s.resize(15, ' ');
  return s;
}

struct Row {
  std::string kind, userid, sr, no, flag;
  bool operator==(const Row&) const = default;
};

void PrintTo(const Row& r, std::ostream* os) {
  std::string no = r.no;
  no.erase(0, std::min(no.find_first_not_of('0'), no.size()));
  *os << r.kind << "/" << r.userid << "/" << r.sr << "/" << no << "/" << r.flag;
}

class TempDir : public quim::test::TempDir {
 public:
  TempDir() : quim::test::TempDir("nodetabletest") {}
};

class NodeTableTest : public ::testing::Test {
 protected:
  NodeTableTest() : dir_guard_(&rt::RunSettings::default_dir, dir_.path() + "/") {
    server_services().lock_pause = [](std::chrono::milliseconds) {};
  }
  ~NodeTableTest() override {
    GLOBALCLOSE();
    server_services().lock_pause = nullptr;
  }

  Ref<GLOBALTABLE> open_node(bool shared = true) {
    InitArgs a;
    a.shared = Usual(shared);
    return open_table<GLOBALTABLE>(a);
  }

  // Writes rows straight into the table (REFRESHDATA has run already).
  void add_rows(GLOBALTABLE& t, const std::vector<Row>& rows) {
    for (const auto& r : rows) {
      ASSERT_TRUE(t.APPEND());
      t.FIELDPUT(Usual("TRNID"), Usual(r.kind));
      t.FIELDPUT(Usual("USERID"), Usual(holder(r.userid)));
      t.FIELDPUT(Usual("SR"), Usual(r.sr));
      t.FIELDPUT(Usual("NO"), Usual(r.no));
      t.FIELDPUT(Usual("FLAG"), Usual(r.flag.empty() ? " " : r.flag));
      t.COMMITANDUNLOCK();
    }
  }

  static std::vector<Row> rows(GLOBALTABLE& t) {
    std::vector<Row> out;
    t.SETORDER(Usual(0));
    for (t.GOTOP(); !t.EOF_(); t.SKIP()) {
      auto f = [&t](const char* n) { return t.FIELDGET(Usual(n)).str(); };
      std::string u = f("USERID");
      while (!u.empty() && u.back() == ' ') u.pop_back();
      std::string sr = f("SR");
      while (!sr.empty() && sr.back() == ' ') sr.pop_back();
      out.push_back({f("TRNID"), u, sr, f("NO"), f("FLAG")});
    }
    t.SETORDER(Usual(1));
    return out;
  }

  TempDir dir_;
  rt::SettingGuard<std::string> dir_guard_;
  test::InstalledGlobals station_{{{"MACHINEID", Usual("WCOUNTER1     ")}}};
  util::BoxRecorder boxes_;
};

// ---------------------------------------------------------------- files

TEST_F(NodeTableTest, FirstOpenCreatesGlobalFilesInTheCompanyFolder) {
  ASSERT_TRUE(GLOBALOPEN(Usual(true)));
  ASSERT_NE(global_table(), nullptr);
  EXPECT_TRUE(global_table()->SHARED());
  EXPECT_TRUE(fs::exists(dir_.path() + "/GLOBAL.DBF"));
  EXPECT_TRUE(fs::exists(dir_.path() + "/GLOBAL.CDX"));
  EXPECT_FALSE(fs::exists(dir_.path() + "/GLOBALTABLE.DBF"));
  EXPECT_EQ(global_table()->INDEXKEY(), "TRNID+SR+NO+USERID");
  Array st = global_table()->DBSTRUCT();
  ASSERT_EQ(st.size(), 5u);
  EXPECT_EQ(st[4].as_array()[3].as_long(), 40);
  EXPECT_TRUE(GLOBALCLOSE());
  EXPECT_EQ(global_table(), nullptr);
}

TEST_F(NodeTableTest, StationIdentities) {
  EXPECT_EQ(station_identity("counter1"), "WCOUNTER1      ");
  std::string a = station_identity("PHARMA-DISTRIB-COUNTER-01");
  std::string b = station_identity("PHARMA-DISTRIB-COUNTER-02");
  EXPECT_EQ(a.size(), 15u);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.substr(0, 10), "WPHARMA-DI");
  EXPECT_EQ(a, station_identity("pharma-distrib-counter-01"));
  EXPECT_EQ(machine_id(), "WCOUNTER1      ");
}

// ---------------------------------------------------------------- numbers

struct NumberCase {
  const char* name;
  std::vector<Row> before;
  long proposal;
  std::function<bool(double)> accept;
  long expected;
  std::vector<Row> after;  // rows of series "SAL" in record order
};

TEST_F(NodeTableTest, GenerateNoFigures) {
  const std::string me = "WCOUNTER1";
  auto all = [](double) { return true; };
  const std::vector<NumberCase> cases = {
      {"empty series: the proposal itself", {}, 5, all, 5, {{"A", me, "SAL", no40(5), " "}}},
      {"above the highest held",
       {{"A", "WOTHER", "SAL", no40(9)}},
       5,
       all,
       10,
       {{"A", "WOTHER", "SAL", no40(9), " "}, {"A", me, "SAL", no40(10), " "}}},
      {"proposal above the highest",
       {{"A", "WOTHER", "SAL", no40(9)}},
       12,
       all,
       12,
       {{"A", "WOTHER", "SAL", no40(9), " "}, {"A", me, "SAL", no40(12), " "}}},
      {"pending above the proposal is cancelled",
       {{"P", "WOTHER", "SAL", no40(7)}},
       5,
       all,
       5,
       {{"A", me, "SAL", no40(5), " "}}},
      {"pending number handed out again",
       {{"P", "WOTHER", "SAL", no40(3)}, {"A", "WOTHER", "SAL", no40(9)}},
       5,
       all,
       3,
       {{"A", me, "SAL", no40(3), " "}, {"A", "WOTHER", "SAL", no40(9), " "}}},
      {"pending refused by the form",
       {{"P", "WOTHER", "SAL", no40(3)}, {"A", "WOTHER", "SAL", no40(9)}},
       5,
       [](double n) { return n != 3; },
       10,
       {{"A", me, "SAL", no40(10), " "}, {"A", "WOTHER", "SAL", no40(9), " "}}},
      {"own held number kept", {{"A", me, "SAL", no40(4)}}, 8, all, 4, {{"A", me, "SAL", no40(4), " "}}},
      {"own held number refused is given up, its row reused",
       {{"A", me, "SAL", no40(4)}, {"A", "WOTHER", "SAL", no40(6)}},
       5,
       [](double n) { return n != 4; },
       7,
       {{"A", me, "SAL", no40(7), " "}, {"A", "WOTHER", "SAL", no40(6), " "}}},
      {"proposal already saved by another station: the next free one",
       {},
       5,
       [](double n) { return n > 6; },
       7,
       {{"A", me, "SAL", no40(7), " "}}},
      {"other series ignored",
       {{"A", "WOTHER", "PUR", no40(50)}, {"P", "WOTHER", "PUR", no40(1)}},
       2,
       all,
       2,
       {{"A", "WOTHER", "PUR", no40(50), " "}, {"P", "WOTHER", "PUR", no40(1), " "}, {"A", me, "SAL", no40(2), " "}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_.path() + "/GLOBAL.DBF");
    fs::remove(dir_.path() + "/GLOBAL.CDX");
    Ref<GLOBALTABLE> t = open_node();
    ASSERT_TRUE(t->USED());
    add_rows(*t, c.before);
    Ref<Form> form = make_ref<Form>();
    form->accept = c.accept;
    Ref<Control> ctl = control(Usual(c.proposal), form);
    ASSERT_TRUE(t->GENERATENO(Usual(), *ctl, Usual("SAL")));
    EXPECT_EQ(ctl->value.as_long(), c.expected);
    EXPECT_TRUE(form->got_control);
    EXPECT_EQ(rows(*t), c.after);
    EXPECT_TRUE(boxes_.boxes().empty());
  }
}

TEST_F(NodeTableTest, NumbersTakenInTurnAreConsecutiveAndReleasedByDelrec) {
  Ref<GLOBALTABLE> t = open_node();
  Ref<Control> a = control(Usual(1));
  Ref<Control> b = control(Usual(1));
  ASSERT_TRUE(t->GENERATENO(Usual("WFORMA"), *a, Usual("SAL")));
  ASSERT_TRUE(t->GENERATENO(Usual("WFORMB"), *b, Usual("SAL")));
  EXPECT_EQ(a->value.as_long(), 1);
  EXPECT_EQ(b->value.as_long(), 2);

  // A cancelled entry gives its number back as pending; a saved one frees the row.
  EXPECT_TRUE(t->DELREC(Usual("WFORMA"), Usual(true), Usual("SAL"), Usual(1), Usual(false)));
  EXPECT_TRUE(t->DELREC(Usual("WFORMB"), Usual(true), Usual("SAL"), Usual(2), Usual(true)));
  EXPECT_EQ(rows(*t), (std::vector<Row>{{"P", "WFORMA", "SAL", no40(1), " "}, {"C", "WFORMB", "SAL", no40(2), " "}}));

  Ref<Control> c = control(Usual(3));
  ASSERT_TRUE(t->GENERATENO(Usual("WFORMC"), *c, Usual("SAL")));
  EXPECT_EQ(c->value.as_long(), 1);
}

TEST_F(NodeTableTest, DelrecKinds) {
  struct Case {
    bool adding, saved;
    const char* flag;
    const char* kind;
  };
  for (const Case& c : {Case{true, false, "T", "P"}, Case{true, true, "T", "C"}, Case{true, false, "M", "C"},
                        Case{false, false, "T", "C"}, Case{false, true, "T", "C"}}) {
    SCOPED_TRACE(std::string(c.adding ? "adding " : "editing ") + (c.saved ? "saved " : "cancelled ") + c.flag);
    fs::remove(dir_.path() + "/GLOBAL.DBF");
    fs::remove(dir_.path() + "/GLOBAL.CDX");
    Ref<GLOBALTABLE> t = open_node();
    add_rows(*t, {{c.adding ? "A" : "M", "WCOUNTER1", "PCODE", no40(77)}});
    EXPECT_TRUE(t->DELREC(Usual(), Usual(c.adding), Usual("PCODE"), Usual(77), Usual(c.saved), Usual(c.flag)));
    EXPECT_EQ(rows(*t)[0].kind, c.kind);
  }
  // A value never marked: true and nothing changes.
  Ref<GLOBALTABLE> t = open_node();
  auto before = rows(*t);
  EXPECT_TRUE(t->DELREC(Usual(), Usual(true), Usual("PCODE"), Usual(78), Usual(true)));
  EXPECT_EQ(rows(*t), before);
}

// ---------------------------------------------------------------- marks

TEST_F(NodeTableTest, AddrecMarksMovesAndRefuses) {
  Ref<GLOBALTABLE> t = open_node();
  Ref<Control> ctl = control(Usual("P001"));

  EXPECT_TRUE(t->ADDREC(Usual(), Usual(true), Usual("PCODE"), Usual(""), ctl.get()));
  EXPECT_TRUE(rows(*t).empty());

  ASSERT_TRUE(t->ADDREC(Usual(), Usual(true), Usual("PCODE"), Usual("P001"), ctl.get()));
  ASSERT_TRUE(t->ADDREC(Usual(), Usual(true), Usual("PCODE"), Usual("P002"), ctl.get()));
  // The same holder keeps one row per kind and series.
  const std::string p002 = std::string(36, '0') + "P002";
  EXPECT_EQ(rows(*t), (std::vector<Row>{{"A", "WCOUNTER1", "PCODE", p002, " "}}));

  // Another station's add and edit marks.
  add_rows(*t, {{"A", "WOTHER", "PCODE", std::string(36, '0') + "P005"},
                {"M", "WOTHER", "PCODE", std::string(36, '0') + "P006"}});
  struct Case {
    const char* value;
    bool adding;
    const char* ending;
  };
  for (const Case& c : {Case{"P005", true, " Please Change it"}, Case{"P006", false, " Can not edit/delete it"},
                        Case{"P006", true, " Can not edit/delete it"}}) {
    SCOPED_TRACE(c.value);
    util::BoxRecorder rec;
    EXPECT_FALSE(t->ADDREC(Usual(), Usual(c.adding), Usual("PCODE"), Usual(c.value), ctl.get()));
    ASSERT_EQ(rec.boxes().size(), 1u);
    EXPECT_EQ(rec.boxes()[0].text, std::string("Same Bill No is being used at other node/Option.\r\n") + c.ending);
  }
  // The refusals wrote nothing.
  EXPECT_EQ(rows(*t).size(), 3u);
  // An edit mark of our own beside the add mark.
  ASSERT_TRUE(t->ADDREC(Usual(), Usual(false), Usual("PCODE"), Usual("P001"), ctl.get()));
  EXPECT_EQ(rows(*t).size(), 4u);
}

TEST_F(NodeTableTest, FormIdentities) {
  Ref<GLOBALTABLE> t = open_node();
  std::string a = t->GENMACHINEID(Usual("SALESFORM"));
  std::string b = t->GENMACHINEID(Usual("SALESFORM"));
  std::string c = t->GENMACHINEID(Usual("PURCHFORM"));
  ASSERT_EQ(a.size(), 15u);
  EXPECT_EQ(a.substr(0, 13), "WCOUNTER1    ");
  EXPECT_EQ(a.substr(13), "\x81\x81");
  EXPECT_EQ(b.substr(13), "\x81\x82");
  EXPECT_EQ(c, a);  // forms of different classes may share an identity
  EXPECT_TRUE(t->DELMACHINEID(Usual("SALESFORM"), Usual(a)));
  auto r = rows(*t);
  ASSERT_EQ(r.size(), 3u);
  std::map<std::string, std::string> kind_of;
  for (const auto& row : r)
    if (row.no.find("SALESFORM") != std::string::npos) kind_of[row.userid] = row.kind;
  EXPECT_EQ(kind_of[a], "C");
  EXPECT_EQ(kind_of[b], "A");
  EXPECT_EQ(r[0].sr, "GLBMI");
  // The freed identity is handed out again, reusing the free row.
  EXPECT_EQ(t->GENMACHINEID(Usual("SALESFORM")), a);
  EXPECT_EQ(rows(*t).size(), 3u);
}

// ---------------------------------------------------------------- first open

TEST_F(NodeTableTest, FirstOpenCleansWhatTheLastRunLeft) {
  {
    Ref<GLOBALTABLE> t = open_node();
    add_rows(*t, {{"A", "WX", "SAL", no40(5)},
                  {"P", "WX", "SAL", no40(3)},
                  {"M", "WX", "PCODE", no40(8)},
                  {"C", "WX", "SAL", no40(1)},
                  {"A", "WX\x81\x81", "GLBMI", no40(0)},
                  {"A", "WY", "PUR", no40(9), "P"}});
  }
  // While another station holds the table nothing is cleaned.
  {
    dbf::Table other;
    ASSERT_TRUE(other.open(dir_.path() + "/GLOBAL.DBF"));
    Ref<GLOBALTABLE> t = open_node();
    EXPECT_EQ(rows(*t).size(), 6u);
  }
  Ref<GLOBALTABLE> t = open_node();
  EXPECT_EQ(rows(*t), (std::vector<Row>{{"P", "WX", "SAL", no40(5), " "},
                                        {"M", "WX", "PCODE", no40(8), " "},
                                        {"C", "WX", "SAL", no40(1), " "},
                                        {"P", "WY", "PUR", no40(9), " "}}));
  EXPECT_TRUE(t->SHARED());
  EXPECT_EQ(t->LASTREC(), 4);  // packed
}

TEST_F(NodeTableTest, UsedByOtherNode) {
  ASSERT_TRUE(GLOBALOPEN(Usual(true)));
  EXPECT_FALSE(GLOBALISUSEDBYOTHERNODE());
  ASSERT_NE(global_table(), nullptr);
  EXPECT_FALSE(global_table()->SHARED());
  EXPECT_TRUE(global_table()->READONLY());
  EXPECT_TRUE(boxes_.boxes().empty());

  ASSERT_TRUE(GLOBALOPEN());
  Ref<GLOBALTABLE> other = open_node();
  ASSERT_TRUE(other->USED());
  {
    util::BoxRecorder rec;
    EXPECT_TRUE(GLOBALISUSEDBYOTHERNODE(false));
    EXPECT_TRUE(rec.boxes().empty());
    EXPECT_TRUE(GLOBALISUSEDBYOTHERNODE(true));
    ASSERT_EQ(rec.boxes().size(), 1u);
    EXPECT_EQ(rec.boxes()[0].caption, "Sharing By Others");
    EXPECT_EQ(rec.boxes()[0].text, "First Close program from all nodes");
  }
  ASSERT_NE(global_table(), nullptr);
  EXPECT_TRUE(global_table()->USED());
  EXPECT_TRUE(global_table()->SHARED());
}

// ---------------------------------------------------------------- stations as processes

// The saved documents of the stations: the form's own table.
class DOCNOTEST final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = table_class<DOCNOTEST>("DOCNOTEST");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{Usual(Array{Symbol("DOCNO"), "DOCNO", Usual(Ref<rt::Object>(make_ref<CHARACTER10>()))})};
  }
  Array INDEXLIST() const override {
    return Array{Usual(Array{"DOCNOTEST.CDX", "", Usual(Array{Usual(Array{"DOCNO", true, true, "DOCNO"})})})};
  }
};

std::string doc_key(long n) {
  std::string s = std::to_string(n);
  return std::string(10 - s.size(), '0') + s;
}

// One station: proposes the next saved number, takes a number, saves the
// document and releases the mark; writes the numbers it got.
int number_station(int id, int count, const std::string& out) {
  try {
    // Patient enough that a loaded machine, where another station can be
    // held off the processor for a while, still gets every number.
    server_services().lock_pause = [](std::chrono::milliseconds) { ::usleep(50000); };
    rt::settings().lock_tries = 100;
    Ref<GLOBALTABLE> g = open_table<GLOBALTABLE>();
    Ref<DOCNOTEST> docs = open_table<DOCNOTEST>();
    if (!g->USED() || !docs->USED()) return 2;
    Ref<Form> form = make_ref<Form>();
    form->accept = [&docs](double n) { return !docs->SEEK(Usual(doc_key(static_cast<long>(n)))); };
    const std::string me = "WSTATION" + std::to_string(id);
    std::ofstream file(out);
    for (int i = 0; i < count; ++i) {
      docs->GOBOTTOM();
      long proposal = docs->EOF_() ? 1 : std::stol(docs->FIELDGET(Usual("DOCNO")).str()) + 1;
      Ref<Control> ctl = control(Usual(proposal), form);
      if (!g->GENERATENO(Usual(me), *ctl, Usual("SAL"))) return 3;
      long n = ctl->value.as_long();
      if (!docs->APPEND()) return 4;
      docs->FIELDPUT(Usual("DOCNO"), Usual(doc_key(n)));
      docs->COMMITANDUNLOCK();
      g->DELREC(Usual(me), Usual(true), Usual("SAL"), Usual(n), Usual(true));
      file << n << '\n';
    }
    return file ? 0 : 5;
  } catch (...) {
    return 6;
  }
}

TEST_F(NodeTableTest, StationsTakingNumbersAtOnceGetDistinctGaplessNumbers) {
  constexpr int kStations = 3;
  constexpr int kEach = 15;
  {
    Ref<GLOBALTABLE> g = open_node();  // creates the files, then closes
    Ref<DOCNOTEST> d = open_table<DOCNOTEST>(InitArgs{.open_mode = Usual(false)});
    ASSERT_TRUE(DBFCREATE(*d) && CREATEALLINDEX(*d));
  }
  std::vector<pid_t> pids;
  for (int i = 0; i < kStations; ++i) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(number_station(i, kEach, dir_.path() + "/out" + std::to_string(i)));
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  std::vector<long> got;
  for (int i = 0; i < kStations; ++i) {
    std::ifstream in(dir_.path() + "/out" + std::to_string(i));
    for (long n; in >> n;) got.push_back(n);
  }
  std::sort(got.begin(), got.end());
  std::vector<long> expected(kStations * kEach);
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<long>(i) + 1;
  EXPECT_EQ(got, expected);
}

TEST_F(NodeTableTest, StationKilledWhileTakingANumberDoesNotBlockTheNext) {
  {
    Ref<GLOBALTABLE> t = open_node();
    // Pending after the first open of the station below.
    add_rows(*t, {{"A", "WOLD", "SAL", no40(3)}});
  }
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    Ref<GLOBALTABLE> g = open_table<GLOBALTABLE>();
    Ref<Form> form = make_ref<Form>();
    // The check runs while the number lock is held: say so and hang there.
    form->accept = [fd = fds[1]](double) {
      char c = 'x';
      if (::write(fd, &c, 1) != 1) ::_exit(2);
      for (;;) ::pause();
      return true;
    };
    Ref<Control> ctl = control(Usual(5), form);
    g->GENERATENO(Usual("WDYING"), *ctl, Usual("SAL"));
    ::_exit(3);
  }
  ::close(fds[1]);
  char c = 0;
  ASSERT_EQ(::read(fds[0], &c, 1), 1);
  ::close(fds[0]);
  // While it lives, the lock is held.
  Ref<GLOBALTABLE> t = open_node();
  ASSERT_TRUE(t->USED());
  EXPECT_FALSE(data::work_area(*t).flock(1));
  ::kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);

  Ref<Control> ctl = control(Usual(5));
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(t->GENERATENO(Usual(), *ctl, Usual("SAL")));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(ctl->value.as_long(), 3);
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(NodeTableTest, NumberLockHeldElsewhereGivesUpWithTheBox) {
  rt::SettingGuard<int> quick(&rt::RunSettings::lock_tries, 1);
  Ref<GLOBALTABLE> holder_station = open_node();
  ASSERT_TRUE(data::work_area(*holder_station).flock(1));
  Ref<GLOBALTABLE> t = open_node();
  Ref<Control> ctl = control(Usual(5));
  EXPECT_FALSE(t->GENERATENO(Usual(), *ctl, Usual("SAL")));
  EXPECT_EQ(ctl->value.as_long(), 5);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "No. not generated, Quit from all nodes, and reload the program");
  holder_station->UNLOCK();
  EXPECT_TRUE(t->GENERATENO(Usual(), *ctl, Usual("SAL")));
}

}  // namespace
