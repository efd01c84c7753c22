// A company folder for the accounting table tests, and another station
// that holds a record while a test runs.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "data/accounting/registry.h"
#include "data/catalog.h"
#include "data/dbfcheck.h"
#include "platform/dbf/table.h"

#include "data_inventory/global_settings.h"
#include "data_inventory/inventory_support.h"

namespace quim::test {

inline std::string text(data::DBFSERVER& s, const char* field) { return s.FIELDGET(rt::Usual(field)).str(); }
inline double number(data::DBFSERVER& s, const char* field) { return s.FIELDGET(rt::Usual(field)).as_double(); }

class AccountingTables : public ::testing::Test {
 protected:
  void SetUp() override {
    data::accounting::register_accounting_tables();
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
  }
  void TearDown() override { data::server_services().lock_pause = nullptr; }

  void make(std::initializer_list<const char*> names) { folder_.make(names); }
  template <class T>
  rt::Ref<T> open(const char* order = nullptr) {
    return folder_.open<T>(order);
  }

  test::InventoryFolder folder_;
  test::GlobalSettings settings_;
};

// A report whose font gives the expanded-print codes <E> and </E>; the
// same class stands for the report (FONT) and the font.
class ReportFont final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("TESTREPORTFONT")
            .access("FONT", [](rt::Object& o) { return static_cast<ReportFont&>(o).font; })
            .access("EXP_COMP", [](rt::Object&) { return rt::Usual("<E>"); })
            .access("EXP_C_OFF", [](rt::Object&) { return rt::Usual("</E>"); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Usual font;
};

// Another station holds a record of the table until told to let go.
class OtherStation {
 public:
  // Locks record `recno` of the table file in a child process.
  OtherStation(const std::string& file, std::int64_t recno) {
    if (::pipe(ready_) != 0 || ::pipe(done_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      int rc = 1;
      {
        dbf::Table t;
        char c = 'r';
        if (t.open(file, {true, false, false}) && t.rlock(recno, 1) && ::write(ready_[1], &c, 1) == 1 &&
            ::read(done_[0], &c, 1) == 1)
          rc = 0;
      }
      ::_exit(rc);
    }
    char c;
    holding_ = pid_ > 0 && ::read(ready_[0], &c, 1) == 1;
  }
  ~OtherStation() {
    if (pid_ <= 0) return;
    char c = 'd';
    (void)!::write(done_[1], &c, 1);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  bool holding() const { return holding_; }

 private:
  int ready_[2] = {-1, -1}, done_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool holding_ = false;
};

}  // namespace quim::test
