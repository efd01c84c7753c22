#include "platform/dbf/locks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/dbf/dbf_format.h"
#include "platform/os/file_io.h"
#include "platform/runtime/settings.h"

namespace quim::dbf {

namespace {

struct flock make_flock(short type, off_t start, off_t length) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  fl.l_pid = 0;  // required for open-file-description locks
  return fl;
}

short lock_type(LockKind kind) { return kind == LockKind::Read ? F_RDLCK : F_WRLCK; }

// The error names the file the descriptor has open (asked of the system
// only now, on the way out).
[[noreturn]] void lock_failure(int fd, int err, const char* what) {
  char name[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), name, sizeof name - 1);
  const std::string file = n > 0 ? std::string(name, static_cast<std::size_t>(n)) : std::string();
  throw dbf_error(quim::rt::EG_LOCK, std::string(what) + ": " + std::strerror(err), file, err, "LOCK");
}

void (*g_before_wait)() = nullptr;

// Runs the hook once per wait, never from inside itself.
void before_wait() {
  thread_local bool running = false;
  if (!g_before_wait || running) return;
  running = true;
  struct Reset {
    bool& r;
    ~Reset() { r = false; }
  } reset{running};
  g_before_wait();
}

}  // namespace

void set_before_lock_wait(void (*hook)()) { g_before_wait = hook; }

bool try_lock(int fd, off_t start, off_t length, LockKind kind) {
  struct flock fl = make_flock(lock_type(kind), start, length);
  for (;;) {
    if (quim::os::io::layer().lock(fd, F_OFD_SETLK, fl) == 0) return true;
    const int err = errno;
    if (err == EINTR) continue;
    if (err == EAGAIN || err == EACCES) return false;
    lock_failure(fd, err, "Lock failed");
  }
}

bool lock_with_retry(int fd, off_t start, off_t length, LockKind kind, int tries) {
  if (tries < 1) tries = quim::rt::settings().lock_tries;
  if (tries < 1) tries = 1;
  for (int i = 0; i < tries; ++i) {
    if (try_lock(fd, start, length, kind)) return true;
    before_wait();
    if (i + 1 < tries) std::this_thread::sleep_for(std::chrono::milliseconds(kLockRetryMillis));
  }
  return false;
}

void lock_wait(int fd, off_t start, off_t length, LockKind kind) {
  // Uncontended, one try does it (as one blocking call would).
  if (try_lock(fd, start, length, kind)) return;
  before_wait();
  struct flock fl = make_flock(lock_type(kind), start, length);
  for (;;) {
    if (quim::os::io::layer().lock(fd, F_OFD_SETLKW, fl) == 0) return;
    const int err = errno;
    if (err == EINTR) continue;
    lock_failure(fd, err, "Lock wait failed");
  }
}

void unlock(int fd, off_t start, off_t length) {
  if (fd < 0) return;
  struct flock fl = make_flock(F_UNLCK, start, length);
  while (quim::os::io::layer().lock(fd, F_OFD_SETLK, fl) != 0 && errno == EINTR) {
  }
}

bool locked_by_other(int fd, off_t start, off_t length, LockKind kind) {
  struct flock fl = make_flock(lock_type(kind), start, length);
  for (;;) {
    if (quim::os::io::layer().lock(fd, F_OFD_GETLK, fl) == 0) return fl.l_type != F_UNLCK;
    const int err = errno;
    if (err == EINTR) continue;
    lock_failure(fd, err, "Lock test failed");
  }
}

LockGuard& LockGuard::operator=(LockGuard&& o) noexcept {
  if (this != &o) {
    release();
    fd_ = o.fd_;
    start_ = o.start_;
    length_ = o.length_;
    o.fd_ = -1;
  }
  return *this;
}

void LockGuard::release() noexcept {
  if (fd_ >= 0) unlock(fd_, start_, length_);
  fd_ = -1;
}

}  // namespace quim::dbf
