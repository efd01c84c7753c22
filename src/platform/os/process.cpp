#include "platform/os/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace quim::os {

namespace {

// Writes all of a small buffer to a pipe.
void write_all(int fd, const void* p, std::size_t n) {
  const char* c = static_cast<const char*>(p);
  while (n > 0) {
    ssize_t w = ::write(fd, c, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    c += w;
    n -= static_cast<std::size_t>(w);
  }
}

}  // namespace

int start_program(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return ENOENT;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The program is started by an intermediate child that exits at once, so
  // it is handed to init and never left as a zombie of ours; the child
  // reports the start result through a pipe.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  pid_t child = ::fork();
  if (child < 0) {
    int err = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return err;
  }
  if (child == 0) {
    ::close(fds[0]);
    posix_spawnattr_t attr;
    int rc = posix_spawnattr_init(&attr);
    if (rc == 0) {
      posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
      pid_t pid;
      rc = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
      posix_spawnattr_destroy(&attr);
    }
    write_all(fds[1], &rc, sizeof rc);
    ::_exit(0);
  }
  ::close(fds[1]);
  int rc = EIO;
  int got = 0;
  char* p = reinterpret_cast<char*>(&rc);
  while (got < static_cast<int>(sizeof rc)) {
    ssize_t n = ::read(fds[0], p + got, sizeof rc - static_cast<std::size_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<int>(n);
  }
  ::close(fds[0]);
  if (got != static_cast<int>(sizeof rc)) rc = EIO;
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return rc;
}

int start_result_code(int error) {
  switch (error) {
    case 0: return 33;
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM: return 5;
    case ENOEXEC: return 11;
    default: return 0;
  }
}

OutsideCommands& outside_commands() {
  static OutsideCommands c;
  return c;
}

}  // namespace quim::os
