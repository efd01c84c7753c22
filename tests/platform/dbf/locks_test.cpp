#include "platform/dbf/locks.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/dbf/dbf_file.h"
#include "platform/runtime/error.h"
#include "platform/runtime/settings.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using quim::dbf::DbfFile;
using quim::rt::RuntimeError;

namespace {

struct LockDir {
  LockDir() {
    table = DbfFile::create(dir + "/SHARE.DBF", {{"NAME", 'C', 8, 0}});
    auto t = DbfFile::open(table, {.shared = false});
    for (int i = 0; i < 5; ++i) t->append();
  }
  quim::test::TempDir tmp{"quim_locks"};
  std::string dir = tmp.path();
  std::string table;
};

// Another station: a forked process that runs `body` with a way to tell the
// test it is ready and to wait for the test's go-ahead. Its exit code is the
// body's result.
class Station {
 public:
  using Body = std::function<int(Station&)>;
  explicit Station(Body body) {
    ::signal(SIGPIPE, SIG_IGN);  // a station may end before its go-ahead
    if (::pipe(ready_) != 0 || ::pipe(go_) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready_[0]);
      ::close(go_[1]);
      int rc = 99;
      try {
        rc = body(*this);
      } catch (...) {
        rc = 98;
      }
      ::_exit(rc);
    }
    ::close(ready_[1]);
    ::close(go_[0]);
  }
  ~Station() {
    if (pid_ > 0) finish();
  }
  // In the station.
  void ready() {
    char c = 'r';
    (void)!::write(ready_[1], &c, 1);
  }
  void wait_go() {
    char c;
    (void)!::read(go_[0], &c, 1);
  }
  // In the test.
  bool wait_ready() {
    char c;
    return ::read(ready_[0], &c, 1) == 1;
  }
  void go() {
    char c = 'g';
    (void)!::write(go_[1], &c, 1);
  }
  int finish() {
    go();
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    ::close(ready_[0]);
    ::close(go_[1]);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
  }

 private:
  pid_t pid_ = -1;
  int ready_[2];
  int go_[2];
};

std::int64_t open_oscode(const std::string& path, quim::dbf::OpenOptions o) {
  try {
    DbfFile::open(path, o);
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.info().GENCODE, quim::rt::EG_OPEN);
    return e.info().OSCODE;
  }
  return 0;
}

}  // namespace

TEST(Locks, SharedAndExclusiveOpensExcludeEachOtherAcrossProcesses) {
  LockDir d;
  {
    Station other([&](Station& s) {
      auto t = DbfFile::open(d.table, {.shared = false});
      s.ready();
      s.wait_go();
      return 0;
    });
    ASSERT_TRUE(other.wait_ready());
    EXPECT_EQ(open_oscode(d.table, {.shared = true}), quim::dbf::kOsSharingViolation);
    EXPECT_EQ(open_oscode(d.table, {.shared = true, .read_only = true}), quim::dbf::kOsSharingViolation);
    EXPECT_EQ(open_oscode(d.table, {.shared = false}), quim::dbf::kOsSharingViolation);
    EXPECT_EQ(other.finish(), 0);
  }
  {
    Station other([&](Station& s) {
      auto t = DbfFile::open(d.table, {.shared = true});
      s.ready();
      s.wait_go();
      return 0;
    });
    ASSERT_TRUE(other.wait_ready());
    EXPECT_EQ(open_oscode(d.table, {.shared = true}), 0);
    EXPECT_EQ(open_oscode(d.table, {.shared = false}), quim::dbf::kOsSharingViolation);
    // An exclusive read-only open (the presence test) is refused as well.
    EXPECT_EQ(open_oscode(d.table, {.shared = false, .read_only = true}), quim::dbf::kOsSharingViolation);
    EXPECT_EQ(other.finish(), 0);
  }
  EXPECT_EQ(open_oscode(d.table, {.shared = false}), 0);
}

TEST(Locks, TwoOpensInOneProcessExcludeEachOtherToo) {
  LockDir d;
  auto a = DbfFile::open(d.table, {.shared = true});
  auto b = DbfFile::open(d.table, {.shared = true});
  EXPECT_EQ(open_oscode(d.table, {.shared = false}), quim::dbf::kOsSharingViolation);
  ASSERT_TRUE(a->lock_record(2, 1));
  EXPECT_FALSE(b->lock_record(2, 1));
  EXPECT_TRUE(b->lock_record(3, 1));
  EXPECT_FALSE(a->lock_file(1));
  a.reset();
  b.reset();
  auto x = DbfFile::open(d.table, {.shared = false});
  EXPECT_TRUE(x->lock_record(2));
}

TEST(Locks, RecordLocksAcrossProcessesWithRetries) {
  LockDir d;
  Station other([&](Station& s) {
    auto t = DbfFile::open(d.table, {.shared = true});
    if (!t->lock_record(2, 1)) return 1;
    s.ready();
    s.wait_go();
    return 0;
  });
  ASSERT_TRUE(other.wait_ready());
  auto t = DbfFile::open(d.table, {.shared = true});
  {
    quim::rt::SettingGuard g(&quim::rt::RunSettings::lock_tries, 3);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(t->lock_record(2));
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(2 * quim::dbf::kLockRetryMillis - 10));
  }
  EXPECT_TRUE(t->lock_record(3, 1));
  EXPECT_FALSE(t->lock_file(1));
  EXPECT_FALSE(t->holds_file_lock());
  EXPECT_EQ(other.finish(), 0);  // its locks end with it
  EXPECT_TRUE(t->lock_record(2, 1));
  EXPECT_TRUE(t->lock_file(1));
}

TEST(Locks, ClosingAnotherOpenOfTheFileKeepsThisOpensLocks) {
  LockDir d;
  auto a = DbfFile::open(d.table, {.shared = true});
  ASSERT_TRUE(a->lock_record(1, 1));
  DbfFile::open(d.table, {.shared = true})->close();
  Station other([&](Station&) {
    auto t = DbfFile::open(d.table, {.shared = true});
    return t->lock_record(1, 1) ? 1 : 0;
  });
  EXPECT_EQ(other.finish(), 0);
}

TEST(Locks, FileLockCoversEveryRecordAndAppends) {
  LockDir d;
  auto a = DbfFile::open(d.table, {.shared = true});
  ASSERT_TRUE(a->lock_record(2, 1));
  ASSERT_TRUE(a->lock_file(1));
  Station blocked([&](Station&) {
    auto t = DbfFile::open(d.table, {.shared = true});
    if (t->lock_record(4, 1)) return 1;
    try {
      t->append();
      return 2;
    } catch (const RuntimeError& e) {
      if (e.info().GENCODE != quim::rt::EG_APPENDLOCK || e.info().OSCODE != quim::dbf::kOsLockViolation) return 3;
    }
    return t->record_count() == 5 ? 0 : 4;
  });
  EXPECT_EQ(blocked.finish(), 0);
  // The holder of the file lock appends alone; others see the new count once
  // the buffered appends are written.
  const std::uint32_t added = a->append();
  EXPECT_EQ(added, 6u);
  EXPECT_EQ(a->record_count(), 6u);
  Station before([&](Station&) {
    auto t = DbfFile::open(d.table, {.shared = true, .read_only = true});
    return t->record_count() == 5 ? 0 : 1;
  });
  EXPECT_EQ(before.finish(), 0);
  a->flush_appends();
  Station reader([&](Station&) {
    auto t = DbfFile::open(d.table, {.shared = true, .read_only = true});
    return t->record_count() == 6 ? 0 : 1;
  });
  EXPECT_EQ(reader.finish(), 0);
  // Releasing the file lock keeps the record locked one by one.
  a->unlock_file();
  Station after([&](Station&) {
    auto t = DbfFile::open(d.table, {.shared = true});
    if (t->lock_record(2, 1)) return 1;
    if (!t->lock_record(4, 1)) return 2;
    return 0;
  });
  EXPECT_EQ(after.finish(), 0);
  a->unlock_all();
  EXPECT_TRUE(a->locked_records().empty());
}

TEST(Locks, AppendsOfOtherStationsShowAndTakeNumbersInTurn) {
  LockDir d;
  auto t = DbfFile::open(d.table, {.shared = true});
  std::string before(t->record(5));
  std::vector<std::unique_ptr<Station>> stations;
  for (int k = 0; k < 3; ++k) {
    stations.push_back(std::make_unique<Station>([&, k](Station&) {
      auto own = DbfFile::open(d.table, {.shared = true});
      for (int i = 0; i < 50; ++i) {
        std::string rec = own->blank_record();
        own->put_field(rec, 0, quim::rt::Usual(std::string("K") + char('0' + k)));
        std::uint32_t r = own->append(rec);
        if (!own->holds_record_lock(r)) return 1;
        own->unlock_record(r);
      }
      return 0;
    }));
  }
  for (auto& s : stations) EXPECT_EQ(s->finish(), 0);
  EXPECT_EQ(t->record_count(), 5u);  // as last read
  t->refresh();
  ASSERT_EQ(t->record_count(), 155u);
  int per[3] = {0, 0, 0};
  for (std::uint32_t r = 6; r <= 155; ++r) {
    std::string name = t->get_field(t->record(r), 0).str();
    ASSERT_EQ(name[0], 'K') << r;
    ++per[name[1] - '0'];
  }
  EXPECT_EQ(per[0], 50);
  EXPECT_EQ(per[1], 50);
  EXPECT_EQ(per[2], 50);
  EXPECT_EQ(std::string(t->record(5)), before);
  EXPECT_EQ(fs::file_size(d.table), t->header_length() + 155u * t->record_length() + 1);
}

TEST(Locks, LowLevelLocksConflictOnlyBetweenOpens) {
  LockDir d;
  int a = ::open(d.table.c_str(), O_RDWR);
  int b = ::open(d.table.c_str(), O_RDWR);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  using quim::dbf::LockKind;
  EXPECT_TRUE(quim::dbf::try_lock(a, quim::dbf::kIndexLock, 1, LockKind::Read));
  EXPECT_TRUE(quim::dbf::try_lock(b, quim::dbf::kIndexLock, 1, LockKind::Read));
  EXPECT_FALSE(quim::dbf::try_lock(b, quim::dbf::kIndexLock, 1, LockKind::Write));
  EXPECT_TRUE(quim::dbf::locked_by_other(b, quim::dbf::kIndexLock, 1, LockKind::Write));
  EXPECT_FALSE(quim::dbf::locked_by_other(a, quim::dbf::kIndexLock, 1, LockKind::Read));
  quim::dbf::unlock(a, quim::dbf::kIndexLock, 1);
  EXPECT_TRUE(quim::dbf::try_lock(b, quim::dbf::kIndexLock, 1, LockKind::Write));  // upgrade
  {
    quim::dbf::LockGuard g(b, quim::dbf::kIndexLock, 1);
    EXPECT_FALSE(quim::dbf::try_lock(a, quim::dbf::kIndexLock, 1, LockKind::Read));
  }
  EXPECT_TRUE(quim::dbf::try_lock(a, quim::dbf::kIndexLock, 1, LockKind::Write));
  ::close(a);
  ::close(b);
}

// An append that finds another under way waits for it, takes the next
// number, and keeps the record locks its open already held.
TEST(Locks, AppendWaitsForAnotherAppendUnderWayAndKeepsItsOwnLocks) {
  LockDir d;
  auto t = DbfFile::open(d.table, {.shared = true});
  ASSERT_TRUE(t->lock_record(3, 1));
  Station under_way([&](Station& s) {
    // Holds the tail of record 6 as an append does while it writes.
    int fd = ::open(d.table.c_str(), O_RDWR);
    if (fd < 0) return 1;
    if (!quim::dbf::try_lock(fd, quim::dbf::append_tail_start(6), quim::dbf::append_tail_length(6),
                             quim::dbf::LockKind::Write))
      return 2;
    s.ready();
    s.wait_go();
    ::usleep(200 * 1000);
    ::close(fd);  // ends without appending, as a station that failed
    return 0;
  });
  ASSERT_TRUE(under_way.wait_ready());
  under_way.go();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(t->append(), 6u);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  EXPECT_EQ(under_way.finish(), 0);
  EXPECT_TRUE(t->holds_record_lock(3));
  EXPECT_TRUE(t->holds_record_lock(6));
  // The count is in the file for every reader, and only records 3 and 6 stay locked.
  int fd = ::open(d.table.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  unsigned char count[4] = {};
  ASSERT_EQ(::pread(fd, count, 4, 4), 4);
  ::close(fd);
  EXPECT_EQ(count[0] | count[1] << 8 | count[2] << 16 | count[3] << 24, 6);
  Station other([&](Station&) {
    auto o = DbfFile::open(d.table, {.shared = true});
    if (o->lock_record(3, 1) || o->lock_record(6, 1)) return 1;
    if (!o->lock_record(4, 1) || !o->lock_record(5, 1)) return 2;
    return o->append() == 7u ? 0 : 3;
  });
  EXPECT_EQ(other.finish(), 0);
}
