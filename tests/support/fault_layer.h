// A file layer that fails one chosen call, for running a write path again
// and again with the Nth call failing until every N has been tried.
//
// Counted are, as armed, the calls that change a file or a name (writes,
// syncs, truncations, renames, links, removals and opens that may create a
// file), or
// the reads, or the lock requests (taking a lock; releases always work), or
// the closes. The Nth change fails with EIO or ENOSPC, or (a short write)
// moves half its bytes and leaves the retry of the rest to fail with ENOSPC.
// Sticky faults go on failing every counted call after the Nth, as a disk
// that stays full (which still lets a file shrink). A failed read is EIO, a
// failed lock ENOLCK, a failed close EIO after the descriptor was closed
// (as close(2) reports a write-back failure).
// Syncs do nothing here beyond being counted, to keep the loops fast. The
// layer also keeps a log of the syncs and renames it passes ("sync",
// "rename FROM TO"), armed or not, for tests of their order.
#pragma once

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/file_io.h"

namespace quim::test {

class FaultLayer : public quim::os::io::FileLayer {
 public:
  enum class Kind { Eio, NoSpace, ShortWrite };
  enum class Calls { Changes, Reads, Locks, Closes };

  // Fails the nth counted call from now (1 = the next one).
  void arm(long nth, Kind kind, bool sticky, Calls counted = Calls::Changes) {
    counted_ = counted;
    calls_ = 0;
    nth_ = nth;
    kind_ = kind;
    sticky_ = sticky;
    fired_ = false;
    short_pending_ = false;
  }
  void disarm() {
    nth_ = 0;
    short_pending_ = false;
  }
  bool fired() const { return fired_; }
  long calls() const { return calls_; }

  int open(const std::string& path, int flags, mode_t mode) override {
    if ((flags & O_CREAT) && fail_now()) return fail(-1);
    return FileLayer::open(path, flags, mode);
  }
  ssize_t read_at(int fd, void* buf, std::size_t n, std::uint64_t at) override {
    if (fail_now(Calls::Reads)) {
      errno = EIO;
      return -1;
    }
    return FileLayer::read_at(fd, buf, n, at);
  }
  int lock(int fd, int command, struct flock& request) override {
    if (request.l_type != F_UNLCK && command != F_OFD_GETLK && fail_now(Calls::Locks)) {
      errno = ENOLCK;
      return -1;
    }
    return FileLayer::lock(fd, command, request);
  }
  int close(int fd) override {
    if (fail_now(Calls::Closes)) {
      FileLayer::close(fd);
      return EIO;
    }
    return FileLayer::close(fd);
  }
  ssize_t write_at(int fd, const void* buf, std::size_t n, std::uint64_t at) override {
    if (short_pending_) {
      short_pending_ = sticky_;
      errno = ENOSPC;
      return -1;
    }
    if (fail_now()) {
      if (kind_ == Kind::ShortWrite && n > 1) {
        short_pending_ = true;
        return FileLayer::write_at(fd, buf, n / 2, at);
      }
      return fail(-1);
    }
    return FileLayer::write_at(fd, buf, n, at);
  }
  int truncate(int fd, std::uint64_t length) override {
    // A disk that stays full still lets a file shrink: only the Nth call
    // itself fails then.
    if (sticky_ && fired_ && kind_ != Kind::Eio) return FileLayer::truncate(fd, length);
    if (fail_now()) return fail(0);
    return FileLayer::truncate(fd, length);
  }
  int sync(int) override {
    if (fail_now()) return fail(0);
    log.push_back("sync");
    return 0;
  }
  int rename(const std::string& from, const std::string& to) override {
    if (fail_now()) return fail(0);
    log.push_back("rename " + from + " " + to);
    return FileLayer::rename(from, to);
  }

  std::vector<std::string> log;
  // A removal counts as a change; a disk that stays full still lets files go.
  int unlink(const std::string& path) override {
    if (sticky_ && fired_ && kind_ != Kind::Eio) return FileLayer::unlink(path);
    if (fail_now()) return fail(0);
    return FileLayer::unlink(path);
  }
  int link(const std::string& from, const std::string& to) override {
    if (fail_now()) return fail(0);
    return FileLayer::link(from, to);
  }

 private:
  bool fail_now(Calls what = Calls::Changes) {
    if (nth_ <= 0 || what != counted_) return false;
    ++calls_;
    if (calls_ == nth_ || (sticky_ && calls_ > nth_)) {
      fired_ = true;
      return true;
    }
    return false;
  }
  // The error of this fault: -1 with errno for the calls that answer so, the
  // code itself for the others.
  int fail(int style) {
    const int err = kind_ == Kind::Eio ? EIO : ENOSPC;
    if (style < 0) {
      errno = err;
      return -1;
    }
    return err;
  }

  Calls counted_ = Calls::Changes;
  long nth_ = 0;
  long calls_ = 0;
  Kind kind_ = Kind::Eio;
  bool sticky_ = false;
  bool fired_ = false;
  bool short_pending_ = false;
};

}  // namespace quim::test
