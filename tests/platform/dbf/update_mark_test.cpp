// A station that dies after writing a record and before bringing its tags up
// to date leaves an index that says it must be rebuilt; runs of appends under
// the file lock or an exclusive open reach other stations whole, records
// before keys.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/dbf/cdx.h"
#include "platform/dbf/dbf_file.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_check.h"
#include "platform/dbf/table_internal.h"
#include "platform/os/file_io.h"
#include "platform/runtime/error.h"
#include "platform/runtime/usual.h"
#include "support/fault_layer.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using quim::dbf::CdxCursor;
using quim::dbf::CdxFile;
using quim::dbf::Table;
using quim::dbf::TableOpen;
using quim::rt::Array;
using quim::rt::RuntimeError;
using quim::rt::Usual;

namespace {

class TempDir : public quim::test::TempDir {
 public:
  TempDir() : quim::test::TempDir("quim_mark") {}
};

void kill_self() { ::kill(::getpid(), SIGKILL); }

// Runs `body` in a child process; returns its wait status.
int in_child(const std::function<void()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    try {
      body();
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

std::string make_table(const TempDir& dir, int records) {
  std::string path = Table::create(dir / "stock.dbf", Array{Array{"CODE", "C", 6, 0}, Array{"NAME", "C", 10, 0}});
  Table t;
  EXPECT_TRUE(t.open(path, TableOpen{false}));
  for (int i = 1; i <= records; ++i) {
    EXPECT_TRUE(t.append());
    t.field_put("CODE", Usual("C" + std::to_string(1000 + i)));
    t.field_put("NAME", Usual("N" + std::to_string(i)));
  }
  t.create_order({"CODE", "CODE", "", false, false, "", false});
  t.create_order({"NAME", "UPPER(NAME)", "", false, false, "", false});
  return path;
}

// Every tag holds exactly one entry per record, with the record's key.
void expect_tags_agree(const std::string& path) {
  Table t;
  ASSERT_TRUE(t.open(path));
  for (const char* tag : {"CODE", "NAME"}) {
    ASSERT_TRUE(t.set_order(tag));
    std::int64_t n = 0;
    for (t.go_top(); !t.eof(); t.skip()) {
      ++n;
      std::string key(t.order_key_val().as_string());
      std::string want = std::string(tag) == "CODE" ? std::string(t.field_get("CODE").as_string())
                                                    : quim::rt::upper_ascii(std::string(t.field_get("NAME").as_string()));
      EXPECT_EQ(key, want) << tag << " record " << t.recno();
    }
    EXPECT_EQ(n, t.lastrec()) << tag;
  }
}

void expect_needs_rebuild(const std::string& path) {
  try {
    Table t;
    t.open(path);
    ADD_FAILURE() << "an index left mid-update was opened";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.info().GENCODE, quim::rt::EG_CORRUPTION);
    EXPECT_NE(e.info().DESCRIPTION.find("must be rebuilt"), std::string::npos) << e.info().DESCRIPTION;
  }
}

void rebuild(const std::string& path) {
  Table t;
  ASSERT_TRUE(t.open(path, {.shared = false, .production_index = false}));
  fs::remove(fs::path(path).replace_extension(".CDX"));
  t.create_order({"CODE", "CODE", "", false, false, "", false});
  t.create_order({"NAME", "UPPER(NAME)", "", false, false, "", false});
}

struct HookGuard {
  ~HookGuard() { quim::dbf::g_after_record_write = nullptr; }
};

}  // namespace

// The station dies in each kind of change, in each kind of open, right after
// the record reached the file (or the buffer) and before the tags did.
TEST(UpdateMark, DeathBetweenRecordAndTagsLeavesTheIndexMarkedForRebuild) {
  struct Case {
    const char* what;
    bool shared;
    bool file_lock;
    bool append;
    bool at_commit = false;  // the appended record dies at its commit, not at the append
  };
  const Case cases[] = {
      {"update, record lock", true, false, false}, {"append, record lock", true, false, true},
      {"update, file lock", true, true, false},    {"append, file lock", true, true, true},
      {"update, exclusive", false, false, false},  {"append, exclusive", false, false, true},
      {"commit of an append, record lock", true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = make_table(dir, 20);
    int status = in_child([&] {
      HookGuard hooks;
      Table t;
      if (!t.open(path, TableOpen{c.shared})) ::_exit(4);
      if (c.file_lock && !t.flock()) ::_exit(5);
      // A few changes that complete first (under a held lock they are
      // buffered and die with the station too).
      t.go_to(3);
      if (c.shared && !t.rlock()) ::_exit(6);
      t.field_put("CODE", Usual("A00003"));
      t.unlock(3);
      if (!c.at_commit) quim::dbf::g_after_record_write = kill_self;
      if (c.append) {
        t.append();
        quim::dbf::g_after_record_write = kill_self;
        t.field_put("CODE", Usual("Z99999"));
        t.commit();
      } else {
        t.go_to(7);
        if (c.shared && !t.rlock()) ::_exit(6);
        t.field_put("CODE", Usual("B00007"));
        t.field_put("NAME", Usual("changed"));
        t.commit();
      }
      ::_exit(7);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    expect_needs_rebuild(path);
    // The records are intact: the table opens and reads without its index.
    {
      Table t;
      ASSERT_TRUE(t.open(path, {.shared = true, .production_index = false}));
      EXPECT_GE(t.lastrec(), 20);
      for (t.go_top(); !t.eof(); t.skip()) EXPECT_FALSE(t.field_get("CODE").as_string().empty());
    }
    rebuild(path);
    expect_tags_agree(path);
  }
}

// Under the file lock, appended records and their keys reach other stations
// together when the lock is released, and a station seeing the count never
// finds a key of a record it cannot read.
TEST(UpdateMark, AppendsUnderTheFileLockShowWhenItIsReleased) {
  TempDir dir;
  const std::string path = make_table(dir, 5);
  Table t;
  ASSERT_TRUE(t.open(path));
  ASSERT_TRUE(t.flock());
  for (int i = 0; i < 3000; ++i) {
    ASSERT_TRUE(t.append());
    t.field_put("CODE", Usual("X" + std::to_string(10000 + i)));
    t.field_put("NAME", Usual("bulk"));
  }
  EXPECT_EQ(t.lastrec(), 3005);
  // This station reads its own buffered records and keys.
  ASSERT_TRUE(t.set_order("CODE"));
  EXPECT_TRUE(t.seek(Usual("X11500")));
  EXPECT_EQ(t.recno(), 1506);
  EXPECT_EQ(t.field_get("NAME").as_string(), "bulk      ");
  // Another station still sees the table as it was (the count on file).
  EXPECT_EQ(in_child([&] {
              auto f = quim::dbf::DbfFile::open(path, {.shared = true, .read_only = true});
              ::_exit(f->record_count() == 5 ? 0 : 1);
            }),
            0);
  t.unlock_all();
  EXPECT_EQ(in_child([&] {
              Table o;
              if (!o.open(path)) ::_exit(1);
              if (o.lastrec() != 3005) ::_exit(2);
              o.set_order("CODE");
              if (!o.seek(Usual("X12999")) || o.recno() != 3005) ::_exit(3);
              ::_exit(0);
            }),
            0);
  t.close();
  expect_tags_agree(path);
}

// An exclusive open writes its buffered appends and keys at close.
TEST(UpdateMark, ExclusiveAppendsReachTheFilesAtClose) {
  TempDir dir;
  const std::string path = make_table(dir, 2);
  {
    Table t;
    ASSERT_TRUE(t.open(path, TableOpen{false}));
    for (int i = 0; i < 40000; ++i) {  // more than one buffer of records
      ASSERT_TRUE(t.append());
      t.field_put("CODE", Usual("E" + std::to_string(100000 + i).substr(1)));
      t.field_put("NAME", Usual("x" + std::to_string(i % 97)));
    }
  }
  Table t;
  ASSERT_TRUE(t.open(path));
  EXPECT_EQ(t.lastrec(), 40002);
  t.close();
  expect_tags_agree(path);
}

// Between a shared append and its commit the station keeps its index files
// locked: another station waits for the commit and then finds the record
// under its own key, never a count its tags disagree with. Two stations
// appending in turn, each pausing between append and commit, lose nothing.
TEST(UpdateMark, StationsAppendingInTurnKeepCountAndTagsTogether) {
  TempDir dir;
  const std::string path = make_table(dir, 4);
  {
    Table t;
    ASSERT_TRUE(t.open(path));
    ASSERT_TRUE(t.append());
    t.field_put("CODE", Usual("P00001"));
    // A reader arriving now sees the count of five only with five keys.
    pid_t reader = ::fork();
    if (reader == 0) {
      Table o;
      if (!o.open(path)) ::_exit(1);
      o.set_order("CODE");
      std::int64_t n = 0;
      for (o.go_top(); !o.eof(); o.skip()) ++n;
      if (n != o.lastrec()) ::_exit(2);
      if (!o.seek(Usual("P00001")) || o.recno() != 5) ::_exit(3);
      ::_exit(0);
    }
    ::usleep(150 * 1000);
    t.field_put("NAME", Usual("parent"));
    t.unlock();
    int status = 0;
    ::waitpid(reader, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "reader status " << status;
  }
  constexpr int kEach = 150;
  auto station = [&](char letter) {
    return [&path, letter] {
      Table t;
      if (!t.open(path)) ::_exit(1);
      for (int i = 0; i < kEach; ++i) {
        if (!t.append()) ::_exit(2);
        t.field_put("CODE", Usual(std::string(1, letter) + std::to_string(10000 + i)));
        if (i % 7 == 0) ::usleep(300);
        t.field_put("NAME", Usual(std::string("n") + letter));
        t.unlock();
      }
      t.close();
      ::_exit(0);
    };
  };
  pid_t a = ::fork();
  if (a == 0) station('A')();
  pid_t b = ::fork();
  if (b == 0) station('B')();
  for (pid_t p : {a, b}) {
    int status = 0;
    ::waitpid(p, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "station status " << status;
  }
  Table t;
  ASSERT_TRUE(t.open(path));
  EXPECT_EQ(t.lastrec(), 5 + 2 * kEach);
  ASSERT_TRUE(t.set_order("CODE"));
  for (char letter : {'A', 'B'})
    for (int i = 0; i < kEach; ++i)
      EXPECT_TRUE(t.seek(Usual(std::string(1, letter) + std::to_string(10000 + i)))) << letter << i;
  t.close();
  expect_tags_agree(path);
}

// A second cursor of the same thread that needs the index while the first
// holds it for an append does not wait for itself: the hold ends, the blank
// record's keys go in, and the first cursor's commit moves them.
TEST(UpdateMark, ASecondCursorOfTheSameThreadEndsTheHold) {
  TempDir dir;
  const std::string path = make_table(dir, 3);
  Table t;
  ASSERT_TRUE(t.open(path));
  ASSERT_TRUE(t.append());
  t.field_put("CODE", Usual("H00004"));
  Table other;
  ASSERT_TRUE(other.open(path));
  ASSERT_TRUE(other.set_order("CODE"));
  std::int64_t n = 0;
  for (other.go_top(); !other.eof(); other.skip()) ++n;
  EXPECT_EQ(n, 4);
  EXPECT_FALSE(other.seek(Usual("H00004")));
  t.field_put("NAME", Usual("held"));
  t.unlock();
  EXPECT_TRUE(other.seek(Usual("H00004")));
  EXPECT_EQ(other.recno(), 4);
  other.close();
  t.close();
  expect_tags_agree(path);
}

// A key that fails at the commit of an appended record leaves the file with
// the blank record and the tags with its keys, the index usable, and the
// record can be filled in and committed after.
TEST(UpdateMark, AKeyFailingAtTheCommitOfAnAppendLeavesTheBlankRecordIndexed) {
  TempDir dir;
  std::string path = Table::create(dir / "odd.dbf", Array{Array{"CODE", "C", 6, 0}, Array{"NAME", "C", 10, 0}});
  {
    Table t;
    ASSERT_TRUE(t.open(path, TableOpen{false}));
    t.create_order({"CODE", "CODE", "", false, false, "", false});
    t.create_order({"ODD", "IIF(TRIM(NAME) == 'BAD', NAME + 1, NAME)", "", false, false, "", false});
  }
  Table t;
  ASSERT_TRUE(t.open(path));
  ASSERT_TRUE(t.append());
  t.field_put("CODE", Usual("K00001"));
  t.field_put("NAME", Usual("BAD"));
  EXPECT_THROW(t.commit(), RuntimeError);
  t.refresh();
  EXPECT_EQ(t.field_get("CODE").as_string(), "      ");
  {
    Table o;
    ASSERT_TRUE(o.open(path));
    for (const char* tag : {"CODE", "ODD"}) {
      ASSERT_TRUE(o.set_order(tag));
      std::int64_t n = 0;
      for (o.go_top(); !o.eof(); o.skip()) ++n;
      EXPECT_EQ(n, 1) << tag;
    }
  }
  ASSERT_TRUE(t.rlock(1));
  t.field_put("CODE", Usual("K00001"));
  t.field_put("NAME", Usual("good"));
  t.unlock();
  ASSERT_TRUE(t.set_order("CODE"));
  EXPECT_TRUE(t.seek(Usual("K00001")));
  ASSERT_TRUE(t.set_order("ODD"));
  EXPECT_TRUE(t.seek(Usual("good")));
  std::int64_t n = 0;
  for (t.go_top(); !t.eof(); t.skip()) ++n;
  EXPECT_EQ(n, 1);
}

// An append that holds its indexes until its commit holds the table's append
// tail with them: another station's append (even one that opens the table
// without its index) waits until the commit, or until the record is unlocked
// when the commit comes with the unlock, and takes the next number; a second
// open of the same thread does not wait for itself.
TEST(UpdateMark, AnAppendHeldForItsCommitKeepsOtherAppendsWaitingUntilThen) {
  TempDir dir;
  const std::string path = make_table(dir, 4);
  using Clock = std::chrono::steady_clock;
  // Another station appending to the table file alone; exits 0 when its
  // append waited at least 100 ms and took `expected`.
  auto other_appends = [&path](std::uint32_t expected) {
    pid_t pid = ::fork();
    if (pid == 0) {
      try {
        auto f = quim::dbf::DbfFile::open(path, {.shared = true});
        const auto start = Clock::now();
        const std::uint32_t got = f->append();
        if (Clock::now() - start < std::chrono::milliseconds(100)) ::_exit(4);
        ::_exit(got == expected ? 0 : 5);
      } catch (...) {
        ::_exit(3);
      }
    }
    return pid;
  };
  // The station must end within 5 s (a station still waiting is killed).
  auto wait_ok = [](pid_t pid) {
    int status = 0;
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() > until) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "the other station still waits";
        return;
      }
      ::usleep(10 * 1000);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "station status " << status;
  };
  Table t;
  ASSERT_TRUE(t.open(path));
  // The commit alone ends the hold; the record stays locked.
  ASSERT_TRUE(t.append());
  pid_t other = other_appends(6);
  ::usleep(200 * 1000);
  t.field_put("CODE", Usual("H00005"));
  t.commit();
  wait_ok(other);
  EXPECT_TRUE(t.is_locked(5));
  t.unlock();
  // A commit that comes with the unlock ends both in one.
  ASSERT_TRUE(t.append());
  EXPECT_EQ(t.recno(), 7);
  other = other_appends(8);
  ::usleep(200 * 1000);
  t.field_put("CODE", Usual("H00007"));
  t.unlock();
  wait_ok(other);
  // The same thread: a second open appends while the first holds.
  ASSERT_TRUE(t.append());
  EXPECT_EQ(t.recno(), 9);
  t.field_put("CODE", Usual("H00009"));
  auto second = quim::dbf::DbfFile::open(path, {.shared = true});
  EXPECT_EQ(second->append(), 10u);
  second->close();
  t.unlock();
  t.close();
  // Records 6, 8 and 10 came without their keys (appended to the file
  // alone): the index is rebuilt before the check.
  {
    Table x;
    ASSERT_TRUE(x.open(path, TableOpen{false}));
    x.reindex();
    EXPECT_EQ(x.lastrec(), 10);
  }
  expect_tags_agree(path);
}

namespace {

std::string findings(const quim::dbf::TableReport& r) {
  std::string out;
  for (const auto& p : r.problems) out += p + "\n";
  return out;
}

// Leaves the table's index marked as a station killed in an update leaves it.
void mark_index(const std::string& path) {
  auto cdx = CdxFile::open(fs::path(path).replace_extension(".CDX").string());
  cdx->lock();
  cdx->mark_update();
  cdx->abort_update();
}

}  // namespace

// A disk that fills up while a record is appended: the append fails and
// says so, the table keeps its count with nothing past it, and an index
// whose pages never changed is not left asking for a rebuild (the table
// opens as before once space is freed). Under the file lock or an exclusive
// open the buffered records are cut off again when they cannot be written,
// and given up with their keys.
TEST(UpdateMark, AFullDiskDuringAnAppendCostsNothingButTheAppend) {
  struct Case {
    const char* what;
    bool shared;
    bool file_lock;
    quim::test::FaultLayer::Kind kind;
  };
  using Kind = quim::test::FaultLayer::Kind;
  const Case cases[] = {
      {"record lock, disk full", true, false, Kind::NoSpace},
      {"record lock, short write", true, false, Kind::ShortWrite},
      {"file lock, disk full", true, true, Kind::NoSpace},
      {"file lock, short write", true, true, Kind::ShortWrite},
      {"exclusive, disk full", false, false, Kind::NoSpace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = make_table(dir, 20);
    quim::test::FaultLayer faults;
    quim::os::io::ScopedLayer installed(faults);
    bool failed = false;
    {
      Table t;
      ASSERT_TRUE(t.open(path, TableOpen{c.shared}));
      if (c.file_lock) ASSERT_TRUE(t.flock());
      faults.arm(1, c.kind, true);
      try {
        for (int i = 0; i < 3; ++i) {
          ASSERT_TRUE(t.append());
          t.field_put("CODE", Usual("Z" + std::to_string(i)));
          t.commit();
          if (c.shared && !c.file_lock) t.unlock();
        }
        t.unlock_all();
      } catch (const RuntimeError& e) {
        failed = true;
        EXPECT_EQ(e.info().GENCODE, quim::rt::EG_WRITE) << e.info().DESCRIPTION;
      }
      try {
        t.close();
      } catch (const RuntimeError& e) {
        failed = true;
        EXPECT_EQ(e.info().GENCODE, quim::rt::EG_WRITE) << e.info().DESCRIPTION;
      }
      faults.disarm();
    }
    EXPECT_TRUE(failed);
    const quim::dbf::TableReport file = quim::dbf::check_table_file(path);
    EXPECT_TRUE(file.sound()) << findings(file);
    const quim::dbf::TableReport all = quim::dbf::check_table(path);
    EXPECT_TRUE(all.sound()) << findings(all);
    // No index page changed: none is left asking for a rebuild, and the
    // table opens as before.
    EXPECT_FALSE(all.index_marked);
    Table t;
    ASSERT_TRUE(t.open(path));
    EXPECT_EQ(t.lastrec(), 20);
  }
}

// An index left marked opens for its rebuild (shared or exclusive), never
// for use: its orders are listed, none controls, using one says it must be
// rebuilt; reindex() rebuilds it and the table opens as usual after.
TEST(UpdateMark, AMarkedIndexOpensForItsRebuild) {
  for (bool shared : {true, false}) {
    SCOPED_TRACE(shared ? "shared" : "exclusive");
    TempDir dir;
    const std::string path = make_table(dir, 30);
    mark_index(path);
    expect_needs_rebuild(path);
    {
      Table t;
      ASSERT_TRUE(t.open(path, {.shared = shared, .repair_index = true}));
      EXPECT_EQ(t.order_count(), 2);
      EXPECT_EQ(t.index_ord(), 0);
      EXPECT_EQ(t.lastrec(), 30);
      ASSERT_TRUE(t.set_order("NAME"));
      try {
        t.go_top();
        ADD_FAILURE() << "an order of a marked index was used";
      } catch (const RuntimeError& e) {
        EXPECT_NE(e.info().DESCRIPTION.find("must be rebuilt"), std::string::npos) << e.info().DESCRIPTION;
      }
      // A change of a record takes the index lock, finds the mark of a
      // writer that is gone and has the tags rebuilt before it goes on.
      t.set_order(0);
      t.go_to(5);
      ASSERT_TRUE(t.rlock());
      t.field_put("CODE", Usual("X"));
      EXPECT_NO_THROW(t.commit());
      EXPECT_FALSE(CdxFile::open(fs::path(path).replace_extension(".CDX").string(), true, true)->marked());
      t.refresh();
      t.unlock_all();
      t.reindex();
      EXPECT_EQ(t.index_ord(), 0);
      ASSERT_TRUE(t.set_order("CODE"));
      EXPECT_TRUE(t.seek(Usual("C1007")));
      EXPECT_EQ(t.recno(), 7);
    }
    const quim::dbf::TableReport r = quim::dbf::check_table(path);
    EXPECT_TRUE(r.sound()) << findings(r);
    EXPECT_FALSE(r.index_marked);
    expect_tags_agree(path);
  }
}

namespace {

// Dies at the first truncation of an index file: a shared re-index writing
// the file anew in place has then put the mark on and written the pages.
class DieAtIndexCut : public quim::os::io::FileLayer {
 public:
  int truncate(int fd, std::uint64_t length) override {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::error_code ec;
    const std::string name = fs::read_symlink(link, ec).string();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".CDX") == 0) ::_exit(9);
    return FileLayer::truncate(fd, length);
  }
};

std::string cdx_of(const std::string& path) { return fs::path(path).replace_extension(".CDX").string(); }

}  // namespace

// A station killed while its mark is on: the next station that writes finds
// the mark under the index lock, rebuilds the tags from the table, logs it
// once and goes on; no station sees an error, and the tags agree with the
// records afterwards; a station that reads first does the same. An open
// made before any station repaired it (it holds no lock) still hears that the
// index must be rebuilt.
TEST(UpdateMark, TheNextWriterRepairsTheMarkOfAStationThatDied) {
  struct Case {
    const char* what;
    std::function<void(Table&)> dies;  // runs in the child, which dies in it
  };
  const Case cases[] = {
      {"update, record lock",
       [](Table& t) {
         t.go_to(4);
         if (!t.rlock()) ::_exit(6);
         t.field_put("CODE", Usual("D00004"));
         quim::dbf::g_after_record_write = kill_self;
         t.unlock(4);
       }},
      {"append, record lock",
       [](Table& t) {
         quim::dbf::g_after_record_write = kill_self;
         t.append();
       }},
      {"appends under the file lock",
       [](Table& t) {
         if (!t.flock()) ::_exit(5);
         for (int i = 0; i < 5; ++i) {
           t.append();
           t.field_put("CODE", Usual("F" + std::to_string(i)));
         }
         ::kill(::getpid(), SIGKILL);
       }},
      {"re-index writing the file in place",
       [](Table& t) {
         static DieAtIndexCut dying;
         quim::os::io::ScopedLayer installed(dying);
         t.reindex();
       }},
  };
  for (const Case& c : cases)
  for (bool reads_first : {false, true}) {
    SCOPED_TRACE(std::string(c.what) + (reads_first ? ", the next station reads first" : ""));
    TempDir dir;
    const std::string path = make_table(dir, 40);
    std::vector<std::string> logged;
    quim::dbf::IndexRepairLogGuard log([&](const std::string& line) { logged.push_back(line); });
    // A station that has the table open before the other one dies.
    Table next;
    ASSERT_TRUE(next.open(path));
    int status = in_child([&] {
      HookGuard hooks;
      Table t;
      if (!t.open(path)) ::_exit(4);
      c.dies(t);
      ::_exit(8);
    });
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 9)) << status;
    ASSERT_TRUE(CdxFile::open(cdx_of(path), true, true)->marked());
    {
      // An open holding no lock cannot tell and says so.
      Table reader;
      EXPECT_THROW(reader.open(path, {.read_only = true}), RuntimeError);
    }
    if (reads_first) {
      // Under the shared lock it meets the mark, takes the write lock to
      // decide and repairs the index before it reads on.
      EXPECT_NO_THROW({
        ASSERT_TRUE(next.set_order("CODE"));
        next.go_top();
        EXPECT_FALSE(next.eof());
        next.set_order(0);
      });
    }
    EXPECT_NO_THROW({
      next.go_to(7);
      ASSERT_TRUE(next.rlock());
      next.field_put("NAME", Usual("repaired"));
      next.unlock(7);
    });
    EXPECT_FALSE(CdxFile::open(cdx_of(path), true, true)->marked());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(cdx_of(path).substr(cdx_of(path).rfind('/') + 1)), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("CODE, NAME"), std::string::npos) << logged[0];
    // The station goes on using its orders.
    ASSERT_TRUE(next.set_order("NAME"));
    EXPECT_TRUE(next.seek(Usual("REPAIRED")));
    EXPECT_EQ(next.recno(), 7);
    next.close();
    const quim::dbf::TableReport r = quim::dbf::check_table(path);
    EXPECT_TRUE(r.sound()) << findings(r);
    expect_tags_agree(path);
  }
}

// Re-indexing on a shared open writes the file anew in place: however often
// it runs, the index stays the size an exclusive rebuild gives it, other
// stations keep reading it through the change, and it stays a plain
// compound index (a fresh open reads every tag).
TEST(UpdateMark, SharedReindexesKeepTheIndexAtItsExclusiveSize) {
  TempDir dir;
  const std::string path = make_table(dir, 3000);
  {
    Table t;
    ASSERT_TRUE(t.open(path, {.shared = false}));
    t.reindex();
  }
  const auto exclusive = fs::file_size(cdx_of(path));
  Table other;
  ASSERT_TRUE(other.open(path));
  ASSERT_TRUE(other.set_order("CODE"));
  {
    Table t;
    ASSERT_TRUE(t.open(path));
    for (int i = 0; i < 60; ++i) {
      t.reindex();
      if (i % 20 == 0) {
        EXPECT_TRUE(other.seek(Usual("C1500")));
        EXPECT_EQ(other.recno(), 500);
      }
    }
  }
  const auto shared = fs::file_size(cdx_of(path));
  EXPECT_LT(shared, 2 * exclusive) << "exclusive " << exclusive << ", after 60 shared re-indexes " << shared;
  other.skip(1);
  EXPECT_EQ(other.recno(), 501);
  other.close();
  expect_tags_agree(path);
  // Byte for byte what an exclusive rebuild writes, but for the change
  // counter.
  std::string in_place = quim::test::read_file_bytes(cdx_of(path));
  {
    Table t;
    ASSERT_TRUE(t.open(path, {.shared = false}));
    t.reindex();
  }
  std::string renamed = quim::test::read_file_bytes(cdx_of(path));
  ASSERT_EQ(in_place.size(), renamed.size());
  ASSERT_GT(in_place.size(), 12u);
  in_place.replace(8, 4, 4, '\0');
  renamed.replace(8, 4, 4, '\0');
  EXPECT_TRUE(in_place == renamed);
}
