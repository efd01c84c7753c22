// A station killed at any moment while it appends and updates records of a
// shared table with two tags never damages the books.
//
// A child process works the table through the cursor until it is killed with
// SIGKILL at a random moment; then the parent checks, with the file layer
// and the index layer read independently of the cursor:
//  - the table opens, and every record is either the pattern written for its
//    number (record n holds n in every field, the name in one of three
//    variants) or, if the child never finished it, blank;
//  - every record the child finished holds its pattern exactly;
//  - each tag holds exactly the entries the records give, except entries of
//    the one record the child was changing when it died. A tag that differs
//    (or an index whose interrupted update marks it as needing a rebuild) is
//    rebuilt through the cursor and must then agree.
// The child tells the parent what it finished through shared memory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "platform/dbf/cdx.h"
#include "platform/dbf/dbf_file.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_check.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/usual.h"
#include "support/table_structure.h"

namespace fs = std::filesystem;
using quim::dbf::CdxCursor;
using quim::dbf::CdxFile;
using quim::dbf::DbfFile;
using quim::dbf::Table;
using quim::dbf::TableOpen;
using quim::rt::Array;
using quim::rt::Date;
using quim::rt::RuntimeError;
using quim::rt::Usual;

using quim::test::field_row;

namespace {

constexpr std::uint32_t kMaxRecords = 1 << 16;
// Past this many records the child mostly updates, so the table (and the
// parent's checks) stay small.
constexpr std::uint32_t kGrowUntil = 1500;

// What the child shares with the parent.
struct Progress {
  // 1 once the record's append (fields, commit, unlock) is complete.
  volatile std::uint8_t done[kMaxRecords + 1];
  // The record an update is changing (0: none; an append's record is not
  // done until it is finished).
  volatile std::uint32_t updating;
};

const std::int32_t kBaseDay = Date::from_ymd(2000, 1, 1).julian();

std::string code_of(std::uint32_t n) {
  char b[16];
  std::snprintf(b, sizeof b, "%010u", n);
  return b;
}

// NAME is C20: a variant letter, "name" and the number.
std::string name_of(std::uint32_t n, char variant) {
  char b[32];
  std::snprintf(b, sizeof b, "%cname%010u", variant, n);
  std::string s = b;
  s.resize(20, ' ');
  return s;
}

Date date_of(std::uint32_t n) { return Date::from_julian(kBaseDay + static_cast<std::int32_t>(n)); }

char next_variant(char v) { return v == 'A' ? 'B' : v == 'B' ? 'C' : 'A'; }

// The tags: CODE on every record, NMDT on the names, leaving out variant C
// (so updates both move its entries and add and remove them).
const Table::OrderSpec kCodeTag{"CODE", "CODE", "", false, false, "", false};
const Table::OrderSpec kNameTag{"NMDT", "UPPER(NAME) + DTOS(DT)", "LEFT(NAME, 1) != \"C\"", false, false, "", false};

Array structure() {
  return Array{field_row("CODE", "C", 10, 0), field_row("NAME", "C", 20, 0), field_row("NO", "N", 10, 0),
               field_row("DT", "D", 8, 0)};
}

// The child: appends and updates through a shared cursor until it is killed.
[[noreturn]] void station(const std::string& path, Progress* p, unsigned seed) {
  try {
    std::mt19937 rng(seed);
    Table t;
    if (!t.open(path)) ::_exit(4);
    for (;;) {
      const std::uint32_t count = static_cast<std::uint32_t>(t.lastrec());
      const bool grow = count < kGrowUntil ? rng() % 4 != 0 : rng() % 16 == 0;
      if (grow || count == 0) {
        if (count >= kMaxRecords) ::_exit(5);
        if (!t.append()) continue;
        const auto n = static_cast<std::uint32_t>(t.recno());
        t.field_put("CODE", Usual(code_of(n)));
        t.field_put("NAME", Usual(name_of(n, 'A')));
        t.field_put("NO", Usual(static_cast<long long>(n)));
        t.field_put("DT", Usual(date_of(n)));
        t.unlock(n);  // commits the record and its keys
        p->done[n] = 1;
      } else {
        const std::uint32_t n = 1 + rng() % count;
        if (!p->done[n]) continue;
        t.go_to(n);
        if (!t.rlock(n)) continue;
        const std::string name = t.field_get("NAME").str();
        p->updating = n;
        t.field_put("NAME", Usual(name_of(n, next_variant(name[0]))));
        t.unlock(n);
        p->updating = 0;
      }
    }
  } catch (const RuntimeError& e) {
    std::fprintf(stderr, "station failed: %s\n", e.what());
    ::_exit(3);
  } catch (...) {
    ::_exit(6);
  }
}

using Entry = std::pair<std::string, std::uint32_t>;

struct Expected {
  std::set<Entry> code, name;
};

// Checks every record against its pattern and returns the tag entries the
// records give. Fails the test for a record that is neither its pattern nor
// (unfinished) blank.
Expected check_records(const std::string& path, const Progress& p, int round) {
  Expected e;
  auto t = DbfFile::open(path, {.shared = true, .read_only = true});
  const std::uint32_t count = t->record_count();
  const std::string blank = t->blank_record();
  for (std::uint32_t n = 1; n <= kMaxRecords; ++n)
    if (p.done[n] && n > count) ADD_FAILURE() << "round " << round << ": finished record " << n << " is gone";
  for (std::uint32_t n = 1; n <= count; ++n) {
    const std::string rec(t->record(n));
    if (rec == blank && !p.done[n]) {
      e.code.emplace(std::string(10, ' '), n);
      e.name.emplace(std::string(28, ' '), n);
      continue;
    }
    const std::string name = t->get_field(rec, 1).str();
    const bool intact = rec[0] == ' ' && t->get_field(rec, 0).str() == code_of(n) &&
                        (name == name_of(n, 'A') || name == name_of(n, 'B') || name == name_of(n, 'C')) &&
                        t->get_field(rec, 2).as_long() == n && t->get_field(rec, 3).as_date() == date_of(n);
    if (!intact) {
      ADD_FAILURE() << "round " << round << ": record " << n << " is damaged: [" << rec << "]";
      continue;
    }
    e.code.emplace(code_of(n), n);
    if (name[0] != 'C') {
      std::string key = name;
      for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      e.name.emplace(key + date_of(n).dtos(), n);
    }
  }
  return e;
}

std::set<Entry> tag_entries(CdxFile& f, const char* tag) {
  std::set<Entry> out;
  auto* t = f.tag(tag);
  if (!t) throw RuntimeError({});
  CdxCursor c(*t);
  std::string prev;
  for (bool ok = c.first(); ok; ok = c.next()) {
    EXPECT_LE(prev, c.key()) << tag << " is out of order";
    prev = c.key();
    if (!out.emplace(c.key(), c.recno()).second) ADD_FAILURE() << tag << " holds an entry twice";
  }
  return out;
}

// Entries in one set and not the other, except those of records the child
// may have been changing when it died.
std::size_t differences(const std::set<Entry>& want, const std::set<Entry>& have, const Progress& p,
                        std::size_t* unexplained) {
  std::vector<Entry> diff;
  std::set_symmetric_difference(want.begin(), want.end(), have.begin(), have.end(), std::back_inserter(diff));
  for (const Entry& d : diff)
    if (d.second <= kMaxRecords && p.done[d.second] && d.second != p.updating) ++*unexplained;
  return diff.size();
}

enum class IndexState { Agrees, Stale, Interrupted };

// Walks both tags against the records. Differences touching a finished
// record that was not being changed are faults of the index, not the kill.
IndexState check_index(const std::string& cdx, const Expected& e, const Progress& p, int round,
                       bool after_rebuild) {
  std::set<Entry> code, name;
  try {
    auto f = CdxFile::open(cdx, true);
    code = tag_entries(*f, "CODE");
    name = tag_entries(*f, "NMDT");
  } catch (const RuntimeError& err) {
    EXPECT_FALSE(after_rebuild) << "round " << round << ": rebuilt index unreadable: " << err.what();
    return IndexState::Interrupted;
  }
  std::size_t unexplained = 0;
  const std::size_t n = differences(e.code, code, p, &unexplained) + differences(e.name, name, p, &unexplained);
  EXPECT_EQ(unexplained, 0u) << "round " << round << ": the index lost or changed entries of finished records";
  if (after_rebuild) {
    EXPECT_EQ(n, 0u) << "round " << round << ": rebuilt index differs from the records";
  }
  return n == 0 ? IndexState::Agrees : IndexState::Stale;
}

// Rebuilds the index through the cursor, as the maintenance run would: a
// readable index by REINDEX, one left mid-update by making its tags anew.
void rebuild(const std::string& path, const std::string& cdx, IndexState state) {
  Table t;
  if (state == IndexState::Stale) {
    ASSERT_TRUE(t.open(path, {.shared = false}));
    t.reindex();
    return;
  }
  // The cursor refuses the index, naming it, rather than trust its pages.
  try {
    Table probe;
    probe.open(path, {.shared = false});
    ADD_FAILURE() << "an index left mid-update was opened";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.info().GENCODE, quim::rt::EG_CORRUPTION);
    EXPECT_EQ(e.info().FILENAME, cdx);
  }
  // Opened for its repair it is rebuilt from its own tag list.
  ASSERT_TRUE(t.open(path, {.shared = false, .repair_index = true}));
  t.reindex();
}

}  // namespace

TEST(KilledStation, TableAndTagsSurviveKillsAtAnyMoment) {
  char tmpl[] = "/tmp/quim_kill_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  const std::string path = Table::create((dir / "KILL.DBF").string(), structure());
  const std::string cdx = (dir / "KILL.CDX").string();
  {
    Table t;
    ASSERT_TRUE(t.open(path, {.shared = false}));
    t.create_order(kCodeTag);
    t.create_order(kNameTag);
  }
  void* mem = ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  auto* p = static_cast<Progress*>(mem);

  // Each run kills at other moments (the moments depend on the scheduler
  // anyway); QUIM_KILL_SEED repeats a run's draws and QUIM_KILL_ROUNDS asks
  // for a longer trial than the few seconds a test run gives it.
  const char* seed_text = std::getenv("QUIM_KILL_SEED");
  const unsigned first_seed = seed_text ? static_cast<unsigned>(std::strtoul(seed_text, nullptr, 10)) : std::random_device{}();
  const char* rounds_text = std::getenv("QUIM_KILL_ROUNDS");
  const int kRounds = rounds_text ? std::max(1, std::atoi(rounds_text)) : 80;
  SCOPED_TRACE("QUIM_KILL_SEED=" + std::to_string(first_seed));
  std::mt19937 rng(first_seed);
  int stale = 0, interrupted = 0;
  for (int round = 0; round < kRounds && !::testing::Test::HasFailure(); ++round) {
    p->updating = 0;
    const unsigned seed = static_cast<unsigned>(rng());
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) station(path, p, seed);
    ::usleep(std::uniform_int_distribution<int>(1000, 25000)(rng));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFSIGNALED(status)) {
      FAIL() << "round " << round << ": station ended by itself with " << WEXITSTATUS(status);
    }

    const Expected e = check_records(path, *p, round);
    IndexState state = check_index(cdx, e, *p, round, false);
    if (state != IndexState::Agrees) {
      ++(state == IndexState::Stale ? stale : interrupted);
      rebuild(path, cdx, state);
      check_index(cdx, e, *p, round, true);
    }
    // The driver's own checks agree: count against size (a killed append
    // may leave bytes past the count), every key of every tag. (After each
    // repair, and every tenth round: they read every record.)
    if (state == IndexState::Agrees && round % 10 != 0) continue;
    const quim::dbf::TableReport report = quim::dbf::check_table(path, {.allow_tail = true});
    EXPECT_FALSE(report.index_marked) << "round " << round;
    for (const std::string& finding : report.problems) ADD_FAILURE() << "round " << round << ": " << finding;
  }

  // The cursor finds the records by both tags after all that.
  Table t;
  ASSERT_TRUE(t.open(path, {.shared = true, .read_only = true}));
  const auto count = static_cast<std::uint32_t>(t.lastrec());
  EXPECT_GT(count, 20u);
  ASSERT_TRUE(t.set_order("CODE"));
  for (std::uint32_t n = 1; n <= count; n += 97) {
    if (!p->done[n]) continue;
    EXPECT_TRUE(t.seek(Usual(code_of(n)))) << n;
    EXPECT_EQ(t.recno(), n);
  }
  std::printf("%d kills (QUIM_KILL_SEED=%u): %u records, %d stale indexes rebuilt, %d interrupted index updates remade\n",
              kRounds, first_seed, count, stale, interrupted);
  t.close();
  ::munmap(mem, sizeof(Progress));
  std::error_code ec;
  fs::remove_all(dir, ec);
}
