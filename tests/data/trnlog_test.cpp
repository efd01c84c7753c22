#include "data/trnlog.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/messages.h"
#include "util/seqno.h"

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

Usual spec(rt::Ref<FIELDSPEC> s) { return Usual(Ref<rt::Object>(std::move(s))); }

// A document header as the forms log it.
class LOGHDRTEST final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = table_class<LOGHDRTEST>("LOGHDRTEST");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{Usual(Array{Symbol("VNO"), "VNO", spec(make_ref<CHARACTER6>()), "Voucher No"}),
                 Usual(Array{Symbol("VDATE"), "VDATE", spec(make_ref<DATEFS>()), ""}),
                 Usual(Array{Symbol("VAMT"), "VAMT", spec(make_ref<NUMERIC10_2>())}),
                 Usual(Array{Symbol("VOK"), "VOK", spec(make_ref<LOGICALFS>())}),
                 Usual(Array{Symbol("VQTY"), "VQTY", spec(make_ref<NUMERIC5>())})};
  }
};

// Sixty text fields: a snapshot longer than 750 characters.
class WIDEHDRTEST final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = table_class<WIDEHDRTEST>("WIDEHDRTEST");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    Array a;
    for (int i = 1; i <= 60; ++i) {
      std::string n = "F" + std::to_string(i);
      a.add(Usual(Array{Symbol(n), n, spec(make_ref<CHARACTER20>())}));
    }
    return a;
  }
};

class TempDir : public quim::test::TempDir {
 public:
  TempDir() : quim::test::TempDir("trnlogtest") {}
};

InitArgs closed() {
  InitArgs a;
  a.open_mode = Usual(false);
  return a;
}

struct Entry {
  std::string counter;
  bool verified;
  std::string flag;
};

class TrnLogTest : public ::testing::Test {
 protected:
  TrnLogTest() : dir_guard_(&rt::RunSettings::default_dir, dir_.path() + "/") {
    server_services().lock_pause = [](std::chrono::milliseconds) {};
    auto log = open_table<TRNLOG>(closed());
    EXPECT_TRUE(DBFCREATE(*log) && CREATEALLINDEX(*log));
    auto hdr = open_table<LOGHDRTEST>(closed());
    EXPECT_TRUE(DBFCREATE(*hdr) && CREATEALLINDEX(*hdr));
  }
  ~TrnLogTest() override {
    server_services().lock_pause = nullptr;
  }

  Ref<LOGHDRTEST> header(const char* vno, double amount) {
    Ref<LOGHDRTEST> h = open_table<LOGHDRTEST>();
    EXPECT_TRUE(h->USED());
    if (h->LASTREC() == 0) EXPECT_TRUE(h->APPEND());
    h->GOTOP();
    h->FIELDPUT(Usual("VNO"), Usual(vno));
    h->FIELDPUT(Usual("VDATE"), Usual(rt::Date::from_ymd(2024, 4, 5)));
    h->FIELDPUT(Usual("VAMT"), Usual(amount));
    h->FIELDPUT(Usual("VOK"), Usual(true));
    h->FIELDPUT(Usual("VQTY"), Usual(12));
    h->COMMITANDUNLOCK();
    return h;
  }

  static std::vector<Entry> entries(TRNLOG& log) {
    std::vector<Entry> out;
    log.SETORDER(Usual(1));
    for (log.GOTOP(); !log.EOF_(); log.SKIP())
      out.push_back({log.FIELDGET(Usual("TLISEQNO")).str(), log.FIELDGET(Usual("TLVERIFIED")).as_logic(),
                     log.FIELDGET(Usual("TLFLAG")).str()});
    return out;
  }

  TempDir dir_;
  rt::SettingGuard<std::string> dir_guard_;
  test::InstalledGlobals user_{{{"CUSERCODE", Usual("ADMIN")},
                                {"CURRENTDATE", Usual(rt::Date::from_ymd(2024, 4, 5))},
                                {"SUPERUSER", Usual(true)},
                                {"USERSUPER", Usual(true)}}};
  util::BoxRecorder boxes_;
};

const std::string k128 = "\x80\x80";
const std::string k129 = "\x80\x81";
const std::string k130 = "\x80\x82";

// ---------------------------------------------------------------- layout and snapshot

TEST_F(TrnLogTest, LayoutAndSnapshot) {
  Ref<LOGHDRTEST> h = header("A00001", 1234.5);
  Array layout = LOGFIELDDESCSTRU(*h);
  ASSERT_EQ(layout.size(), 5u);
  struct Want {
    const char* name;
    const char* type;
    long len, dec;
    const char* caption;
    long start, width;
  };
  const Want want[] = {{"VNO", "C", 6, 0, "Voucher No", 1, 6},
                       {"VDATE", "D", 8, 0, "VDATE", 8, 10},
                       {"VAMT", "F", 10, 2, "VAMT", 19, 10},
                       {"VOK", "L", 1, 0, "VOK", 30, 1},
                       {"VQTY", "N", 5, 0, "VQTY", 32, 5}};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(want[i].name);
    Array row = layout[i + 1].as_array();
    EXPECT_EQ(row[1].str(), want[i].name);
    EXPECT_EQ(row[2].str(), want[i].type);
    EXPECT_EQ(row[3].as_long(), want[i].len);
    EXPECT_EQ(row[4].as_long(), want[i].dec);
    EXPECT_EQ(row[5].str(), want[i].caption);
    EXPECT_EQ(row[6].as_long(), want[i].start);
    EXPECT_EQ(row[7].as_long(), want[i].width);
  }
  std::string snap = log_snapshot(*h);
  ASSERT_EQ(snap.size(), 750u);
  EXPECT_EQ(snap.substr(0, 37), "A00001,05/04/2024,   1234.50,T,   12,");
  EXPECT_EQ(snap.find_first_not_of(' ', 37), std::string::npos);

  h->FIELDPUT(Usual("VDATE"), Usual(rt::Date()));
  h->FIELDPUT(Usual("VOK"), Usual(false));
  EXPECT_EQ(log_snapshot(*h).substr(0, 37), "A00001,  /  /    ,   1234.50,F,   12,");
}

TEST_F(TrnLogTest, WideHeaderIsCutAndReadsEmptyBeyond) {
  auto wide = open_table<WIDEHDRTEST>(closed());
  ASSERT_TRUE(DBFCREATE(*wide) && CREATEALLINDEX(*wide));
  wide = open_table<WIDEHDRTEST>();
  ASSERT_TRUE(wide->APPEND());
  for (int i = 1; i <= 60; ++i) wide->FIELDPUT(Usual("F" + std::to_string(i)), Usual("V" + std::to_string(i)));
  wide->COMMITANDUNLOCK();
  Array layout = LOGFIELDDESCSTRU(*wide);
  ASSERT_EQ(layout.size(), 60u);

  Ref<TRNLOG> log = open_table<TRNLOG>();
  ASSERT_TRUE(log->UPDATELOG(*wide, Usual("1WIDE"), Usual("7"), Usual(0), Usual(0), Usual(0), Usual("R")));
  log->LOGFIELDDESCSTRU(layout);
  log->GOTOP();
  EXPECT_EQ(log->LOGFIELDGET(1), "V1" + std::string(18, ' '));
  EXPECT_EQ(log->get(Symbol("LOGFIELD35")).str(), "V35" + std::string(17, ' '));
  // Field 36 starts at 736 and is cut at 750; field 37 lies beyond.
  EXPECT_EQ(log->LOGFIELDGET(36), "V36" + std::string(12, ' '));
  EXPECT_EQ(log->LOGFIELDGET(37), "");
  EXPECT_EQ(log->LOGFIELDGET(61), "");
}

// ---------------------------------------------------------------- writing

TEST_F(TrnLogTest, EntriesOfADocument) {
  Ref<TRNLOG> log = open_table<TRNLOG>();
  ASSERT_TRUE(log->USED());
  Ref<LOGHDRTEST> h = header("A00001", 100);

  // A new document is not logged on add.
  EXPECT_FALSE(log->UPDATELOG(*h, Usual("1VHEADER"), Usual("A00001"), Usual(2), Usual(5), Usual(100), Usual(true)));
  EXPECT_EQ(log->LASTREC(), 0);

  // Shown for modification: the first entry; shown again unchanged: nothing.
  EXPECT_TRUE(log->UPDATELOG(*h, Usual("1VHEADER"), Usual("A00001"), Usual(2), Usual(5), Usual(100), Usual(false)));
  EXPECT_TRUE(log->UPDATELOG(*h, Usual("1VHEADER"), Usual("A00001"), Usual(2), Usual(5), Usual(100.001), Usual("M")));
  EXPECT_EQ(log->LASTREC(), 1);

  // Two real changes.
  h = header("A00001", 150);
  EXPECT_TRUE(log->UPDATELOG(*h, Usual("1VHEADER"), Usual("A00001"), Usual(2), Usual(5), Usual(150), Usual("M")));
  EXPECT_TRUE(log->UPDATELOG(*h, Usual("1VHEADER"), Usual("A00001"), Usual(3), Usual(5), Usual(150), Usual("M")));
  auto e = entries(*log);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].counter, k128);
  EXPECT_EQ(e[1].counter, k129);
  EXPECT_EQ(e[2].counter, k130);
  EXPECT_FALSE(e[0].verified);
  EXPECT_FALSE(e[1].verified);
  EXPECT_TRUE(e[2].verified);

  // An add of a number with history is compared as a change is; a removal
  // is always logged.
  EXPECT_TRUE(log->UPDATELOG(*h, Usual("1VHEADER"), Usual("A00001"), Usual(3), Usual(5), Usual(150), Usual(true)));
  EXPECT_EQ(log->LASTREC(), 3);
  EXPECT_TRUE(log->UPDATELOG(*h, Usual("1VHEADER"), Usual("A00001"), Usual(3), Usual(5), Usual(150), Usual("R")));
  EXPECT_EQ(entries(*log).back().flag, "R");

  // The stored fields of the last entry.
  log->SETORDER(Usual(1));
  log->GOBOTTOM();
  EXPECT_EQ(log->FIELDGET(Usual("TLTRNID")).str(), "1VHEADER  ");
  EXPECT_EQ(log->FIELDGET(Usual("TLSEQNO")).str(), std::string(14, ' ') + "A00001");
  EXPECT_EQ(log->FIELDGET(Usual("TLURCODE")).str(), "ADMIN");
  EXPECT_EQ(log->FIELDGET(Usual("TLDATE")).as_date(), rt::Date::from_ymd(2024, 4, 5));
  std::string time = log->FIELDGET(Usual("TLTIME")).str();
  ASSERT_EQ(time.size(), 5u);
  EXPECT_EQ(time[2], ':');
  EXPECT_EQ(log->FIELDGET(Usual("TLTOTITEM")).as_long(), 3);
  EXPECT_EQ(log->FIELDGET(Usual("TLDESC1")).str().substr(0, 7), "A00001,");

  // Another document's removal with no history: one entry, the first counter.
  EXPECT_TRUE(log->UPDATELOG(*h, Usual("1VHEADER"), Usual("B7"), Usual(1), Usual(1), Usual(1), Usual("R")));
  log->SEEK(Usual("1VHEADER  " + std::string(18, ' ') + "B7"));
  ASSERT_TRUE(log->FOUND());
  EXPECT_EQ(log->FIELDGET(Usual("TLISEQNO")).str(), k128);
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(TrnLogTest, CheckLogSize) {
  struct Case {
    int records;
    bool super;
    const char* text;
  };
  const Case cases[] = {{1500, true, nullptr},
                        {1600, true, "Please Check Log Entries from SYSTEM->FACILITY->VIEWLOG option"},
                        {3001, true, "Please Run File Repair For TRNLOG from System Menu"},
                        {3001, false, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    {
      dbf::Table t;
      ASSERT_TRUE(t.open(dir_.path() + "/TRNLOG.DBF", {false, false, false}));
      t.zap();
      for (int i = 0; i < c.records; ++i) ASSERT_TRUE(t.append());
      t.close();
    }
    (*user_)["SUPERUSER"] = Usual(c.super);
    util::BoxRecorder rec;
    EXPECT_TRUE(CHECKLOGTBL(Usual(1500), Usual("SYSTEM->FACILITY->VIEWLOG")));
    if (!c.text) {
      EXPECT_TRUE(rec.boxes().empty());
    } else {
      ASSERT_EQ(rec.boxes().size(), 1u);
      EXPECT_EQ(rec.boxes()[0].caption, "Log Full");
      EXPECT_EQ(rec.boxes()[0].text, c.text);
    }
  }
  // No log file: nothing to check.
  fs::remove(dir_.path() + "/TRNLOG.DBF");
  util::BoxRecorder rec;
  EXPECT_TRUE(CHECKLOGTBL());
  EXPECT_TRUE(rec.boxes().empty());
}

// ---------------------------------------------------------------- stations as processes

int log_station(int count) {
  try {
    server_services().lock_pause = [](std::chrono::milliseconds) { ::usleep(5000); };
    Ref<TRNLOG> log = open_table<TRNLOG>();
    Ref<LOGHDRTEST> h = open_table<LOGHDRTEST>();
    if (!log->USED() || !h->USED()) return 2;
    for (int i = 0; i < count; ++i)
      if (!log->UPDATELOG(*h, Usual("1VHEADER"), Usual("A00001"), Usual(1), Usual(1), Usual(1), Usual("R")))
        return 3;
    return 0;
  } catch (...) {
    return 4;
  }
}

TEST_F(TrnLogTest, StationsLoggingOneDocumentAtOnceGetDistinctCounters) {
  constexpr int kStations = 3;
  constexpr int kEach = 12;
  header("A00001", 10);
  std::vector<pid_t> pids;
  for (int i = 0; i < kStations; ++i) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(log_station(kEach));
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  Ref<TRNLOG> log = open_table<TRNLOG>();
  auto e = entries(*log);
  ASSERT_EQ(e.size(), static_cast<std::size_t>(kStations * kEach));
  std::string counter = "  ";
  int verified = 0;
  for (const auto& entry : e) {
    counter = util::NEXTISNO(counter);
    EXPECT_EQ(entry.counter, counter);
    verified += entry.verified;
  }
  EXPECT_EQ(verified, 1);
  EXPECT_TRUE(e.back().verified);
}

TEST_F(TrnLogTest, StationKilledWhileHoldingTheLogLockDoesNotBlockTheNext) {
  Ref<LOGHDRTEST> h = header("A00001", 10);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    Ref<TRNLOG> log = open_table<TRNLOG>();
    if (!log->USED() || !data::work_area(*log).flock(1)) ::_exit(2);
    char c = 'x';
    if (::write(fds[1], &c, 1) != 1) ::_exit(3);
    for (;;) ::pause();
  }
  ::close(fds[1]);
  char c = 0;
  ASSERT_EQ(::read(fds[0], &c, 1), 1);
  ::close(fds[0]);
  ::kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);

  Ref<TRNLOG> log = open_table<TRNLOG>();
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(log->UPDATELOG(*h, Usual("1VHEADER"), Usual("A00001"), Usual(1), Usual(1), Usual(1), Usual("R")));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(log->LASTREC(), 1);
}

TEST_F(TrnLogTest, LogLockedElsewhereWritesNothingAndSaysSo) {
  rt::SettingGuard<int> quick(&rt::RunSettings::lock_tries, 1);
  Ref<LOGHDRTEST> h = header("A00001", 10);
  Ref<TRNLOG> other = open_table<TRNLOG>();
  ASSERT_TRUE(data::work_area(*other).flock(1));
  Ref<TRNLOG> log = open_table<TRNLOG>();
  EXPECT_FALSE(log->UPDATELOG(*h, Usual("1VHEADER"), Usual("A00001"), Usual(1), Usual(1), Usual(1), Usual("R")));
  EXPECT_EQ(boxes_.boxes().size(), 1u);
  other->UNLOCK();
  EXPECT_TRUE(log->UPDATELOG(*h, Usual("1VHEADER"), Usual("A00001"), Usual(1), Usual(1), Usual(1), Usual("R")));
  EXPECT_EQ(log->LASTREC(), 1);
}

}  // namespace
