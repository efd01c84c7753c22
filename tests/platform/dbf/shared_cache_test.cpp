// What a shared open keeps of the files between two moves: the record and
// index page caches stay within their memory bounds however many tables are
// open, never serve what another process changed after the last lock or
// index change counter they saw, and an append held until its commit keeps
// other stations out at the lock bytes every program sharing the files uses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/dbf/cdx.h"
#include "platform/dbf/dbf_file.h"
#include "platform/dbf/locks.h"
#include "platform/dbf/table.h"
#include "support/temp_dir.h"

using quim::dbf::CdxFile;
using quim::dbf::DbfFile;
using quim::dbf::Table;
using quim::dbf::TableOpen;
using quim::rt::Array;
using quim::rt::Usual;
namespace dbf = quim::dbf;

namespace {

class TempDir : public quim::test::TempDir {
 public:
  TempDir() : quim::test::TempDir("quim_cache") {}
};

std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// A lock another program takes at our offsets, on a descriptor of its own.
bool foreign_lock(const std::string& path, off_t start, off_t length) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  const bool got = ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
  ::close(fd);  // drops it again
  return got;
}

int wait_child(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

// Two hundred tables open at once, each read all through its records and an
// index of long keys: what the caches hold stays within the budgets plus a
// small floor per file, far below what the files hold, and goes back when
// the tables close.
TEST(SharedCache, TheCachesStayWithinTheirBoundsWithTwoHundredTablesOpen) {
  TempDir dir;
  constexpr int kTables = 200;
  constexpr int kRecords = 400;
  constexpr std::size_t kRecordBudget = 1u << 20;
  constexpr std::size_t kPageBudget = 1000;
  struct Budgets {
    std::size_t records = DbfFile::set_cache_budget(kRecordBudget);
    std::size_t pages = CdxFile::set_page_budget(kPageBudget);
    ~Budgets() {
      DbfFile::set_cache_budget(records);
      CdxFile::set_page_budget(pages);
    }
  } budgets;
  const std::size_t records_before = DbfFile::cache_bytes();
  const std::size_t pages_before = CdxFile::decoded_pages_held();
  const std::size_t raw_before = CdxFile::raw_bytes_held();

  std::mt19937 rng(5);
  std::vector<std::string> paths;
  std::uint64_t file_bytes = 0;
  for (int i = 0; i < kTables; ++i) {
    const std::string path = Table::create(dir / ("T" + std::to_string(i) + ".DBF"),
                                           Array{Array{"CODE", "C", 8, 0}, Array{"TXT", "C", 240, 0},
                                                 Array{"MORE", "C", 252, 0}});
    Table t;
    ASSERT_TRUE(t.open(path, TableOpen{false}));
    for (int r = 0; r < kRecords; ++r) {
      ASSERT_TRUE(t.append());
      std::string txt;
      for (int k = 0; k < 240; ++k) txt += static_cast<char>('A' + rng() % 26);
      t.field_put("CODE", Usual(std::to_string(100000 + r)));
      t.field_put("TXT", Usual(txt));
      t.field_put("MORE", Usual(txt));
    }
    t.create_order({"TXT", "TXT"});
    t.create_order({"CODE", "CODE"});
    t.close();
    paths.push_back(path);
    file_bytes += std::uint64_t(kRecords) * 501;
  }

  std::vector<std::unique_ptr<Table>> open;
  for (const auto& p : paths) {
    open.push_back(std::make_unique<Table>());
    ASSERT_TRUE(open.back()->open(p));
  }
  // Per file beyond the budgets: the record cache's floor and a block; the
  // decoded pages' floor and one operation's pages; the raw arena and read
  // buffer of the index
  const std::size_t block = 8 * 8 * 501;
  const std::size_t record_bound = kRecordBudget + kTables * ((64u << 10) + block);
  const std::size_t page_bound = kPageBudget + kTables * (64 + 8);
  // (the arena grows by 64 pages only as far as pages are read ahead, so at
  // most to the index's pages rounded up to 64)
  std::size_t raw_bound = 0;
  for (const auto& p : paths) {
    const auto pages = std::filesystem::file_size(p.substr(0, p.size() - 4) + ".CDX") / 512;
    raw_bound += ((pages + 63) / 64 * 64 + 64) * 512;
  }
  std::size_t most_records = 0, most_pages = 0;
  for (int round = 0; round < 2; ++round) {
    for (auto& t : open) {
      ASSERT_TRUE(t->set_order("TXT"));
      int n = 0;
      for (t->go_top(); !t->eof(); t->skip()) ++n;
      ASSERT_EQ(n, kRecords);
      ASSERT_TRUE(t->set_order("CODE"));
      for (int k = 0; k < 20; ++k) ASSERT_TRUE(t->seek(Usual(std::to_string(100000 + rng() % kRecords))));
      most_records = std::max(most_records, DbfFile::cache_bytes() - records_before);
      most_pages = std::max(most_pages, CdxFile::decoded_pages_held() - pages_before);
      EXPECT_LE(CdxFile::raw_bytes_held() - raw_before, raw_bound);
    }
  }
  EXPECT_LE(most_records, record_bound);
  EXPECT_LE(most_pages, page_bound);
  // The bounds mean something here: the files hold more than they allow.
  EXPECT_GT(file_bytes, record_bound * 3 / 2);
  open.clear();
  EXPECT_EQ(DbfFile::cache_bytes(), records_before);
  EXPECT_EQ(CdxFile::decoded_pages_held(), pages_before);
  EXPECT_EQ(CdxFile::raw_bytes_held(), raw_before);
}

// Another process changes a record's key and text between two seeks of
// ours: the next seek finds the new key at once (the index's change
// counter), and the record shows the new text once this station takes its
// lock or once what it read is 100 ms old; a neighbour read in the same
// block is read again with it.
TEST(SharedCache, ATableChangedByAnotherProcessBetweenTwoSeeksIsReadAfresh) {
  TempDir dir;
  const std::string path =
      Table::create(dir / "STOCK.DBF", Array{Array{"CODE", "C", 6, 0}, Array{"NAME", "C", 20, 0}});
  {
    Table t;
    ASSERT_TRUE(t.open(path, TableOpen{false}));
    for (int r = 1; r <= 300; ++r) {
      ASSERT_TRUE(t.append());
      t.field_put("CODE", Usual("K" + std::to_string(1000 + r)));
      t.field_put("NAME", Usual("old " + std::to_string(r)));
    }
    t.create_order({"CODE", "CODE"});
  }
  Table t;
  ASSERT_TRUE(t.open(path));
  ASSERT_TRUE(t.set_order("CODE"));
  ASSERT_TRUE(t.seek(Usual("K1050")));
  ASSERT_EQ(t.field_get("NAME").as_string(), padded("old 50", 20));
  ASSERT_TRUE(t.seek(Usual("K1051")));

  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int rc = 0;
    {
      Table o;
      if (!o.open(path) || !o.set_order("CODE")) rc = 1;
      for (int r : {50, 51}) {
        if (rc == 0 && !o.seek(Usual("K" + std::to_string(1000 + r)))) rc = 2;
        if (rc == 0 && !o.rlock()) rc = 3;
        if (rc == 0) {
          o.field_put("CODE", Usual("N" + std::to_string(1000 + r)));
          o.field_put("NAME", Usual("new " + std::to_string(r)));
          o.unlock();
        }
      }
    }
    ::_exit(rc);
  }
  ASSERT_EQ(wait_child(pid), 0);

  // The index at once: the old key is gone, the new one found.
  EXPECT_FALSE(t.seek(Usual("K1050")));
  ASSERT_TRUE(t.seek(Usual("N1050")));
  EXPECT_EQ(t.recno(), 50);
  // The record under its lock, as the other station left it.
  ASSERT_TRUE(t.rlock());
  EXPECT_EQ(t.field_get("NAME").as_string(), padded("new 50", 20));
  t.unlock();
  // Its neighbour, read in the same block before, once that is 100 ms old.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  ASSERT_TRUE(t.seek(Usual("N1051")));
  EXPECT_EQ(t.recno(), 51);
  EXPECT_EQ(t.field_get("NAME").as_string(), padded("new 51", 20));
  EXPECT_EQ(t.field_get("CODE").as_string(), "N1051 ");
}

// An append held until its commit (a table with an index, several stations
// entering at once): until the commit another station sees the old count
// and can take neither the append gate, nor the file lock, nor the new
// record's lock, not even with locks of its own at those offsets; after it
// the record is there whole, written once. A lock another program holds at
// those offsets keeps our append out in turn. A station killed before its
// commit leaves the table as it was.
TEST(SharedCache, AHeldAppendAndOtherStationsLocksExcludeEachOther) {
  TempDir dir;
  const std::string path =
      Table::create(dir / "SALES.DBF", Array{Array{"CODE", "C", 6, 0}, Array{"QTY", "N", 6, 0}});
  {
    Table t;
    ASSERT_TRUE(t.open(path, TableOpen{false}));
    for (int r = 1; r <= 10; ++r) {
      ASSERT_TRUE(t.append());
      t.field_put("CODE", Usual("A" + std::to_string(r)));
    }
    t.create_order({"CODE", "CODE"});
  }
  const auto file_size = [&] {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
  };
  // Another program holding the file lock at our offsets: our append is
  // refused and writes nothing; holding the gate (its append under way):
  // ours waits until it lets go.
  const int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_TRUE(dbf::try_lock(other, dbf::kFileLockStart, dbf::kFileLockLength, dbf::LockKind::Write));
  {
    Table t;
    ASSERT_TRUE(t.open(path));
    const long long size = file_size();
    EXPECT_FALSE(t.append());
    EXPECT_EQ(t.status().OSCODE, dbf::kOsLockViolation);
    EXPECT_EQ(t.lastrec(), 10);
    EXPECT_EQ(file_size(), size);
  }
  dbf::unlock(other, dbf::kFileLockStart, dbf::kFileLockLength);
  ASSERT_TRUE(dbf::try_lock(other, dbf::kAppendGate, 1, dbf::LockKind::Write));
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    dbf::unlock(other, dbf::kAppendGate, 1);
  });
  {
    Table t;
    ASSERT_TRUE(t.open(path));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(t.append());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    t.field_put("CODE", Usual("LAST"));
    t.unlock();
    EXPECT_EQ(t.lastrec(), 11);
  }
  release.join();
  ::close(other);

  for (const bool kill : {false, true}) {
    SCOPED_TRACE(kill ? "killed before its commit" : "committed");
    const long long size_before = file_size();
    const std::uint32_t count = DbfFile::open(path)->record_count();
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int rc = 0;
      {
        Table o;
        if (!o.open(path)) rc = 1;
        if (rc == 0 && !o.append()) rc = 2;
        if (rc == 0) {
          o.field_put("CODE", Usual("NEW"));
          o.field_put("QTY", Usual(7LL));
        }
        char c = 'r';
        if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) rc = 3;
        if (rc == 0) o.unlock();
      }
      ::_exit(rc);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    {
      auto f = DbfFile::open(path);
      EXPECT_EQ(f->refresh_count(), count);
      EXPECT_EQ(file_size(), size_before);  // nothing written yet
      // Not with our driver's locks, not with another program's.
      EXPECT_FALSE(dbf::try_lock(f->fd(), dbf::kAppendGate, 1, dbf::LockKind::Write));
      EXPECT_FALSE(f->lock_file(1));
      EXPECT_FALSE(foreign_lock(path, dbf::record_lock_offset(count + 1), 1));
      EXPECT_FALSE(foreign_lock(path, dbf::kFileLockStart, dbf::kFileLockLength));
      EXPECT_FALSE(foreign_lock(path, dbf::kAppendGate, 1));
      // Records before it stay free for others.
      EXPECT_TRUE(f->lock_record(3, 1));
      f->unlock_record(3);
    }
    if (kill) {
      ::kill(pid, SIGKILL);
      EXPECT_EQ(wait_child(pid), 100 + SIGKILL);
    } else {
      ASSERT_EQ(::write(go[1], "g", 1), 1);
      ASSERT_EQ(wait_child(pid), 0);
    }
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
    auto f = DbfFile::open(path);
    if (kill) {
      // The table as it was (its index, marked at the append, asks to be
      // rebuilt, as after any station killed inside an update).
      EXPECT_EQ(f->refresh_count(), count);
      EXPECT_EQ(file_size(), size_before);
    } else {
      ASSERT_EQ(f->refresh_count(), count + 1);
      EXPECT_EQ(std::string(f->record(count + 1)), " NEW        7");
      EXPECT_EQ(file_size(), size_before + 13);
      // The gate and the tail are free again.
      EXPECT_TRUE(foreign_lock(path, dbf::kAppendGate, 1));
    }
  }

}
