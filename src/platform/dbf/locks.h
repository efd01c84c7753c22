// Locks between stations on the table files.
//
// Every lock is an open-file-description lock (fcntl F_OFD_SETLK): it belongs
// to one open of a file, not to the process, so closing another descriptor of
// the same file never drops it, and two opens of one file in the same process
// exclude each other just as two processes do. A process that dies loses its
// locks at once.
//
// Locks sit at fixed offsets far beyond any real file size (a DBF holds at
// most 2^32 records of at most 65535 bytes, under 2^48 bytes), the same in
// every process:
//
//   offset                         length     file  lock
//   kLockBase + 0                  1          DBF   open mode: shared opens hold a read
//                                                   lock, exclusive opens a write lock,
//                                                   for as long as they are open
//   kLockBase + 2                  1          CDX   index lock: write while a tag is
//                                                   changed, read while pages are read
//   kLockBase + 3                  1          FPT   memo lock: new memo blocks
//   kRecordBase + n                1          DBF   record n (write lock), n = 1 .. 2^32-1
//   kRecordBase + 1 .. + 2^32-1    2^32-1     DBF   file lock: every record at once
//   kAppendGate = kRecordBase+2^32 1          DBF   append gate: held by every append while
//                                                   it writes its record and the count
//   kRecordBase + n+1 .. kAppendGate          DBF   append tail: an append of record n+1
//                                                   takes the locks of every record from
//                                                   n+1 on and the gate in one call, writes
//                                                   the record and the count, and then keeps
//                                                   only record n+1 (an append that holds
//                                                   the indexes until its commit keeps the
//                                                   tail as long)
//
// The file lock and the record locks overlap, so a file lock waits for every
// record lock of other stations and keeps new ones out. Two append tails
// always overlap at the gate, so appends follow one another; while one holds
// its tail no other open can change the count, and no other open holds a
// record lock beyond the count (records that do not exist cannot be locked),
// so the tail is free whenever the count read before taking it was current.
// A station that finds the tail taken waits for the gate alone (another
// append under way) and tries again; a tail refused while it holds the gate
// means another station holds the file lock. The gate lies past the file
// lock's range, so the file lock holder and an append tell each other apart.
//
// Results: the try_* functions return false when another open holds a
// conflicting lock (the caller tests); a system failure (a descriptor that
// cannot lock) throws quim::rt::RuntimeError EG_LOCK with the errno.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace quim::dbf {

inline constexpr off_t kLockBase = off_t(0x4000000000000000LL);
inline constexpr off_t kOpenModeLock = kLockBase + 0;
inline constexpr off_t kIndexLock = kLockBase + 2;
inline constexpr off_t kMemoLock = kLockBase + 3;
inline constexpr off_t kRecordBase = kLockBase + off_t(0x100000000LL);
inline constexpr off_t kFileLockStart = kRecordBase + 1;
inline constexpr off_t kFileLockLength = off_t(0xFFFFFFFFLL);
inline constexpr off_t kAppendGate = kFileLockStart + kFileLockLength;

// Pause between two tries of a lock.
inline constexpr int kLockRetryMillis = 50;

enum class LockKind { Read, Write };

// One attempt; true when the lock is held now.
bool try_lock(int fd, off_t start, off_t length, LockKind kind);
// Up to `tries` attempts (below 1: the run-wide lock_tries setting) with a
// short pause between them; true when the lock is held.
bool lock_with_retry(int fd, off_t start, off_t length, LockKind kind, int tries = 0);
// Waits until the lock is held (for short critical sections such as an
// append, whose holders never wait for anything while they hold it).
void lock_wait(int fd, off_t start, off_t length, LockKind kind);
// Called on the waiting thread before it waits for a lock another open holds
// (in lock_wait, and after each refused try of lock_with_retry): a cursor
// that keeps index locks from an append until its commit gives them up
// there, so that nothing waits for locks its own thread could release.
// Not called again while it runs.
void set_before_lock_wait(void (*hook)());
// Releases what this open holds in the range (nothing held is not an error).
void unlock(int fd, off_t start, off_t length);
// True when another open holds a lock that conflicts with `kind` in the range.
bool locked_by_other(int fd, off_t start, off_t length, LockKind kind);

inline off_t record_lock_offset(std::uint32_t recno) { return kRecordBase + off_t(recno); }
// The append tail from record `first` on (up to 2^32, the gate): start and length.
inline off_t append_tail_start(std::uint64_t first) { return kRecordBase + off_t(first); }
inline off_t append_tail_length(std::uint64_t first) { return kAppendGate + 1 - append_tail_start(first); }

// A held lock released when it goes out of scope.
class LockGuard {
 public:
  LockGuard() = default;
  LockGuard(int fd, off_t start, off_t length) : fd_(fd), start_(start), length_(length) {}
  ~LockGuard() { release(); }
  LockGuard(LockGuard&& o) noexcept : fd_(o.fd_), start_(o.start_), length_(o.length_) { o.fd_ = -1; }
  LockGuard& operator=(LockGuard&& o) noexcept;
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;
  void release() noexcept;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  off_t start_ = 0;
  off_t length_ = 0;
};

}  // namespace quim::dbf
