// Several stations on one shared table, as real separate processes: eight
// processes append and lock-update the same table for a few seconds; after
// them no record is lost or doubled, every counted increment is there, and
// every tag agrees with the records.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "platform/dbf/table.h"
#include "platform/runtime/error.h"
#include "platform/runtime/settings.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using quim::dbf::Table;
using quim::dbf::TableOpen;
using quim::rt::Array;
using quim::rt::RunSettings;
using quim::rt::SettingGuard;
using quim::rt::Usual;

namespace {

constexpr int kStations = 8;
constexpr auto kRunFor = std::chrono::milliseconds(2500);

class TempDir : public quim::test::TempDir {
 public:
  TempDir() : quim::test::TempDir("quim_multi") {}
};

struct Counts {
  long appends = 0;
  long updates = 0;
  long counter = 0;
};

// One station's work: appends its own numbered records, raises the CNT of
// random records (which moves their keys in the HOT tag) and the shared
// counter in record 1, each under the record lock; checks that its own
// appends are found through the index. Writes its counts to a file.
int station(const std::string& table, const std::string& stats, int id) {
  try {
    std::mt19937 rng(static_cast<unsigned>(id * 7919 + 1));
    Table t;
    if (!t.open(table)) return 2;
    const auto until = std::chrono::steady_clock::now() + kRunFor;
    Counts c;
    while (std::chrono::steady_clock::now() < until) {
      const unsigned what = rng() % 10;
      if (what < 4) {
        if (!t.append()) continue;
        ++c.appends;
        t.field_put("ID", Usual(static_cast<long long>(id) * 1000000 + c.appends));
        t.field_put("PROC", Usual(id));
        t.field_put("SEQ", Usual(c.appends));
        t.field_put("CNT", Usual(0));
        t.field_put("NAME", Usual(std::string(1, static_cast<char>('A' + rng() % 26)) + "x"));
        t.unlock();
        // Our own new record is found through the index at once.
        t.set_order("ID");
        if (!t.seek(Usual(static_cast<double>(static_cast<long long>(id) * 1000000 + c.appends)))) return 3;
        t.set_order(0);
      } else if (what < 8) {
        const std::int64_t n = t.lastrec();
        if (n < 2) continue;
        t.go_to(2 + static_cast<std::int64_t>(rng() % static_cast<unsigned>(n - 1)));
        if (!t.rlock(0, 1)) continue;
        t.field_put("CNT", Usual(t.field_get("CNT").as_long() + 1));
        t.field_put("NAME", Usual(std::string(1, static_cast<char>('A' + rng() % 26)) + "y"));
        t.unlock();
        ++c.updates;
      } else {
        t.go_to(1);
        if (!t.rlock(0, 1)) continue;
        t.field_put("CNT", Usual(t.field_get("CNT").as_long() + 1));
        t.unlock();
        ++c.counter;
      }
    }
    t.close();
    std::ofstream out(stats);
    out << c.appends << ' ' << c.updates << ' ' << c.counter << '\n';
    return out ? 0 : 4;
  } catch (const quim::rt::RuntimeError& e) {
    std::ofstream out(stats + ".err");
    out << e.info().summary() << " " << e.info().DESCRIPTION << " " << e.info().FILENAME << '\n';
    return 5;
  } catch (...) {
    return 6;
  }
}

// Record numbers in the order's walk, and the same computed from the
// records' own keys (sorted by key, then record number).
void check_tag(Table& t, const char* tag, const std::function<bool()>& in_tag) {
  SCOPED_TRACE(tag);
  ASSERT_TRUE(t.set_order(tag));
  std::vector<std::int64_t> walked;
  for (t.go_top(); !t.eof(); t.skip()) walked.push_back(t.recno());
  struct Entry {
    Usual key;
    std::int64_t recno;
  };
  std::vector<Entry> expect;
  for (std::int64_t r = 1; r <= t.lastrec(); ++r) {
    t.go_to(r);
    if (in_tag()) expect.push_back({t.order_key_val(), r});
  }
  std::sort(expect.begin(), expect.end(), [](const Entry& a, const Entry& b) {
    if (a.key.is_number()) {
      if (a.key.as_double() != b.key.as_double()) return a.key.as_double() < b.key.as_double();
    } else if (a.key.as_string() != b.key.as_string()) {
      return a.key.as_string() < b.key.as_string();
    }
    return a.recno < b.recno;
  });
  std::vector<std::int64_t> want;
  for (const auto& e : expect) want.push_back(e.recno);
  EXPECT_EQ(walked, want);
}

TEST(MultiProcess, EightStationsAppendAndUpdateWithoutLosingAnything) {
  SettingGuard deleted(&RunSettings::deleted, false);
  TempDir dir;
  std::string table = Table::create(dir / "shared.dbf", Array{Array{"ID", "N", 8, 0}, Array{"PROC", "N", 2, 0},
                                                               Array{"SEQ", "N", 6, 0}, Array{"CNT", "N", 8, 0},
                                                               Array{"NAME", "C", 10, 0}});
  {
    Table t;
    ASSERT_TRUE(t.open(table, TableOpen{false}));
    ASSERT_TRUE(t.append());
    t.field_put("ID", Usual(0));
    t.field_put("CNT", Usual(0));
    t.create_order({"ID", "ID"});
    t.create_order({"NM", "UPPER(NAME)+STR(PROC,2)"});
    t.create_order({"HOT", "STR(CNT,8)+STR(ID,8)", "CNT > 0"});
  }  // closed before the stations start: no descriptor is shared with them

  std::vector<pid_t> pids;
  for (int i = 1; i <= kStations; ++i) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(station(table, dir / ("stats" + std::to_string(i)), i));
    pids.push_back(pid);
  }
  for (std::size_t i = 0; i < pids.size(); ++i) {
    int status = 0;
    ASSERT_EQ(::waitpid(pids[i], &status, 0), pids[i]);
    std::ifstream err(dir / ("stats" + std::to_string(i + 1) + ".err"));
    std::string why;
    std::getline(err, why);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "station " << i + 1 << " status " << status << " " << why;
  }

  std::vector<Counts> counts(kStations + 1);
  Counts total;
  for (int i = 1; i <= kStations; ++i) {
    std::ifstream in(dir / ("stats" + std::to_string(i)));
    ASSERT_TRUE(in >> counts[i].appends >> counts[i].updates >> counts[i].counter) << "station " << i;
    total.appends += counts[i].appends;
    total.updates += counts[i].updates;
    total.counter += counts[i].counter;
  }
  EXPECT_GT(total.appends, kStations);
  EXPECT_GT(total.updates, kStations);

  Table t;
  ASSERT_TRUE(t.open(table, TableOpen{false}));
  ASSERT_EQ(t.lastrec(), 1 + total.appends);
  t.set_order(0);
  t.go_to(1);
  EXPECT_EQ(t.field_get("CNT").as_long(), total.counter);
  std::map<int, std::set<long>> seqs;
  long cnt_sum = 0;
  for (std::int64_t r = 2; r <= t.lastrec(); ++r) {
    t.go_to(r);
    int proc = static_cast<int>(t.field_get("PROC").as_long());
    long seq = static_cast<long>(t.field_get("SEQ").as_long());
    ASSERT_TRUE(proc >= 1 && proc <= kStations) << "record " << r;
    EXPECT_TRUE(seqs[proc].insert(seq).second) << "record " << r << " doubles " << proc << "/" << seq;
    EXPECT_EQ(t.field_get("ID").as_long(), proc * 1000000L + seq);
    cnt_sum += static_cast<long>(t.field_get("CNT").as_long());
  }
  for (int i = 1; i <= kStations; ++i) {
    EXPECT_EQ(static_cast<long>(seqs[i].size()), counts[i].appends) << "station " << i;
    if (!seqs[i].empty()) EXPECT_EQ(*seqs[i].rbegin(), counts[i].appends) << "station " << i;
  }
  EXPECT_EQ(cnt_sum, total.updates);

  check_tag(t, "ID", [] { return true; });
  check_tag(t, "NM", [] { return true; });
  check_tag(t, "HOT", [&] { return t.field_get("CNT").as_long() > 0; });
}

TEST(MultiProcess, AnExclusiveOpenInAnotherProcessIsASharingViolation) {
  TempDir dir;
  std::string table = Table::create(dir / "x.dbf", Array{Array{"A", "C", 1, 0}});
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int rc = 1;
    {
      Table t;
      if (t.open(table, TableOpen{false})) {
        char c = 'r';
        if (::write(ready[1], &c, 1) == 1 && ::read(done[0], &c, 1) == 1) rc = 0;
      }
    }
    ::_exit(rc);
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  Table t;
  EXPECT_FALSE(t.open(table));
  EXPECT_EQ(t.status().OSCODE, 32);
  EXPECT_EQ(t.status().SUBSYSTEM, "DBFCDX");
  c = 'd';
  ASSERT_EQ(::write(done[1], &c, 1), 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Once it is gone, the table opens.
  EXPECT_TRUE(t.open(table));
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

}  // namespace

// A station that stays open sees the records another process appended since
// its own last append: its next append follows them and overwrites none.
TEST(MultiProcess, AppendsOfAnotherProcessBetweenTwoOfOursAreSeen) {
  TempDir dir;
  std::string table = Table::create(dir / "turns.dbf", Array{Array{"CODE", "C", 4, 0}});
  {
    Table t;
    ASSERT_TRUE(t.open(table, TableOpen{false}));
    t.create_order({"CODE", "CODE"});
  }
  Table t;
  ASSERT_TRUE(t.open(table));
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(t.append());
    t.field_put("CODE", Usual("P" + std::to_string(round)));
    t.unlock();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int rc = 0;
      {
        Table o;
        if (!o.open(table)) rc = 1;
        for (int i = 0; rc == 0 && i < 2; ++i) {
          if (!o.append()) rc = 2;
          o.field_put("CODE", Usual("C" + std::to_string(round) + std::to_string(i)));
          o.unlock();
        }
      }
      ::_exit(rc);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "station status " << status;
  }
  ASSERT_TRUE(t.append());
  EXPECT_EQ(t.recno(), 10);
  t.field_put("CODE", Usual("P3"));
  t.unlock();
  EXPECT_EQ(t.lastrec(), 10);
  const char* const want[] = {"P0", "C00", "C01", "P1", "C10", "C11", "P2", "C20", "C21", "P3"};
  for (int r = 1; r <= 10; ++r) {
    t.go_to(r);
    EXPECT_EQ(std::string(t.field_get("CODE").as_string()), std::string(want[r - 1]) + std::string(4 - std::strlen(want[r - 1]), ' '))
        << "record " << r;
  }
  ASSERT_TRUE(t.set_order("CODE"));
  for (int r = 1; r <= 10; ++r) {
    EXPECT_TRUE(t.seek(Usual(want[r - 1]))) << want[r - 1];
    EXPECT_EQ(t.recno(), r);
  }
}

// A station re-indexes a shared table again and again while another appends
// records and changes keys under record locks: every rebuild reads the count
// and the records as they are under the index lock, so afterwards every tag
// holds each record once with its current key, FOR conditions honoured.
TEST(MultiProcess, AReindexOnASharedOpenKeepsUpWithAnotherStationsChanges) {
  SettingGuard deleted(&RunSettings::deleted, false);
  TempDir dir;
  std::string table = Table::create(dir / "reidx.dbf", Array{Array{"ID", "N", 8, 0}, Array{"PROC", "N", 2, 0},
                                                              Array{"CNT", "N", 8, 0}, Array{"NAME", "C", 10, 0}});
  {
    Table t;
    ASSERT_TRUE(t.open(table, TableOpen{false}));
    for (int i = 1; i <= 200; ++i) {
      ASSERT_TRUE(t.append());
      t.field_put("ID", Usual(i));
      t.field_put("CNT", Usual(0));
      t.field_put("NAME", Usual("N" + std::to_string(i)));
    }
    t.create_order({"ID", "ID"});
    t.create_order({"NM", "UPPER(NAME)+STR(PROC,2)"});
    t.create_order({"HOT", "STR(CNT,8)+STR(ID,8)", "CNT > 0"});
  }
  constexpr auto kFor = std::chrono::milliseconds(1500);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int rc = 0;
    try {
      std::mt19937 rng(17);
      Table t;
      if (!t.open(table)) ::_exit(2);
      const auto until = std::chrono::steady_clock::now() + kFor;
      long id = 1000;
      while (std::chrono::steady_clock::now() < until) {
        if (rng() % 3 == 0) {
          if (!t.append()) continue;
          t.field_put("ID", Usual(++id));
          t.field_put("CNT", Usual(static_cast<int>(rng() % 2)));
          t.field_put("NAME", Usual("A" + std::to_string(id)));
          t.unlock();
        } else {
          const std::int64_t n = t.lastrec();
          t.go_to(1 + static_cast<std::int64_t>(rng() % static_cast<unsigned>(n)));
          if (!t.rlock(0, 1)) continue;
          t.field_put("CNT", Usual(t.field_get("CNT").as_long() + 1));
          t.field_put("NAME", Usual(std::string(1, static_cast<char>('A' + rng() % 26)) + "z"));
          t.unlock();
        }
      }
    } catch (...) {
      rc = 5;
    }
    ::_exit(rc);
  }
  long rebuilds = 0;
  {
    Table t;
    ASSERT_TRUE(t.open(table));
    const auto until = std::chrono::steady_clock::now() + kFor;
    while (std::chrono::steady_clock::now() < until) {
      // Records read and cached first, as a station browsing the table has
      // them, and the re-index asked for a little later.
      t.set_order("HOT");
      for (t.go_top(); !t.eof(); t.skip()) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      t.reindex();
      ++rebuilds;
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "station status " << status;
  EXPECT_GT(rebuilds, 3);

  Table t;
  ASSERT_TRUE(t.open(table, TableOpen{false}));
  EXPECT_GT(t.lastrec(), 200);
  check_tag(t, "ID", [] { return true; });
  check_tag(t, "NM", [] { return true; });
  check_tag(t, "HOT", [&] { return t.field_get("CNT").as_long() > 0; });
}
