// What the tests of the bulk repairs share: a small company with the tables
// a repair works on, rows written and read back by field name, and a second
// process that holds chosen records locked, as another station would.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/accounting/registry.h"
#include "data/opened_table.h"
#include "maintenance/registration.h"
#include "platform/runtime/settings.h"
#include "support/company.h"
#include "util/strings.h"

namespace quim::test {

// A company with principal "2" and the repairs' classes registered.
class RepairsCompany : public ::testing::Test {
 protected:
  void SetUp() override {
    data::accounting::register_accounting_tables();
    maintenance::register_maintenance_classes();
  }

  static rt::Ref<data::DBFSERVER> unopened(const char* cls) {
    return data::create_table(rt::Symbol(cls), data::unopened());
  }
  // Appends rows to the table of class `cls`.
  void put(const char* cls, std::initializer_list<Values> list) {
    data::OpenedTable<data::DBFSERVER> t(unopened(cls), {});
    ASSERT_TRUE(t) << cls;
    for (const Values& v : list) add(*t, v);
  }
  // The values of `field` in record order.
  std::vector<rt::Usual> column(const char* cls, const char* field) {
    std::vector<rt::Usual> out;
    data::OpenedTable<data::DBFSERVER> t(unopened(cls),
                                         {.access = data::Access::ReadOnly, .order = rt::Usual(0L)});
    EXPECT_TRUE(t) << cls;
    if (t)
      for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) out.push_back(t->FIELDGET(rt::Usual(field)));
    return out;
  }
  std::vector<long long> numbers(const char* cls, const char* field) {
    std::vector<long long> out;
    for (const rt::Usual& v : column(cls, field))
      out.push_back(v.is_number() ? std::llround(v.as_double()) : -1);
    return out;
  }
  std::vector<std::string> texts(const char* cls, const char* field) {
    std::vector<std::string> out;
    for (const rt::Usual& v : column(cls, field)) out.push_back(v.is_string() ? util::rtrim(v.str()) : "?");
    return out;
  }

  Company co_;
};

// Another process that opens the table of class `cls` in the current
// company folder and holds the records locked until the holder is let go.
class RecordHolder {
 public:
  RecordHolder(const char* cls, std::vector<std::int64_t> records) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      int code = 0;
      {
        data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(cls), data::unopened()), {});
        if (!t) code = 2;
        for (std::int64_t r : records)
          if (code == 0 && !t->RLOCK(r)) code = 3;
        const char c = code == 0 ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1) code = 4;
        char x;
        while (::read(release[0], &x, 1) > 0) {
        }
      }
      ::_exit(code);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char c = 0;
    held_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
    ::close(ready[0]);
  }
  ~RecordHolder() { let_go(); }
  bool held() const { return held_; }
  void let_go() {
    if (release_ >= 0) ::close(release_);
    release_ = -1;
    if (pid_ > 0) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

}  // namespace quim::test
