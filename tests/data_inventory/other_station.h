// Another station for the inventory tests: a child process that opens a
// table of the company folder and holds the lock of one of its records
// until the object goes.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

#include "data/dbfserver.h"
#include "platform/runtime/symbol.h"

namespace quim::test {

class OtherStation {
 public:
  // Locks record `recno` of the table of class `table_class`.
  OtherStation(const char* table_class, std::int64_t recno) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("no pipe");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("no fork");
    if (pid_ == 0) {
      ::close(fds[0]);
      char answer = 'n';
      {
        rt::Ref<data::DBFSERVER> t = data::create_table(rt::Symbol(table_class));
        if (t && t->USED() && t->GOTO(recno) && t->RLOCK()) answer = 'y';
        if (::write(fds[1], &answer, 1) != 1) ::_exit(2);
        for (;;) ::pause();
      }
    }
    ::close(fds[1]);
    char c = 0;
    locked_ = ::read(fds[0], &c, 1) == 1 && c == 'y';
    ::close(fds[0]);
  }
  ~OtherStation() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  OtherStation(const OtherStation&) = delete;
  OtherStation& operator=(const OtherStation&) = delete;

  bool locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  bool locked_ = false;
};

}  // namespace quim::test
