// The sample company made ready for a reposting run: its settings as the
// program loads them, the working dates of its year, a scripted host; and
// another process holding one record.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/globalconst.h"
#include "data/dbfserver.h"
#include "data/inventory/registry.h"
#include "data/opened_table.h"
#include "data/settings_store.h"
#include "maintenance/reposting/frame.h"
#include "maintenance/reposting/salespost.h"
#include "platform/dbf/table.h"
#include "platform/gui/host.h"
#include "platform/runtime/date.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/dates.h"

#include "support/program_sample.h"

namespace quim::maintenance::reposting {

using rt::Date;
using rt::Usual;

inline const Date kYearStart = Date::from_ymd(2025, 4, 1), kYearEnd = Date::from_ymd(2026, 3, 31);
inline const Date kOctFirst = Date::from_ymd(2025, 10, 1), kOctLast = Date::from_ymd(2025, 10, 31);

// ---------------------------------------------------------------- the sample company

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Invoice {
  long number = 0;
  double net = 0;
  Date date;
};

class RepostSample : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(company_.written.ok) << company_.written.error;
    data::inventory::register_inventory_tables();
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
    settings::set_globalconst(app::globals_for_folder(company_.prog.path()));
    ASSERT_TRUE(data::RESVXCONST());
    util::WorkingDates& wd = util::working_dates();
    saved_dates_ = wd;
    wd.STARTFY = kYearStart;
    wd.ENDFY = kYearEnd;
    wd.SDATE = kYearStart;
    wd.CURRENTDATE = kYearEnd;
    wd.LOCKDATE = Date();
  }
  void TearDown() override {
    util::working_dates() = saved_dates_;
    settings::set_sysconst({});
    settings::set_vxconst({});
    settings::set_globalconst({});
  }

  // The ledger lines by voucher and line, read past the program's servers.
  std::map<std::string, double> ledger() const {
    std::map<std::string, double> out;
    dbf::Table gl;
    EXPECT_TRUE(gl.open(company_.folder + "GRLEDGER.DBF", {.shared = true, .read_only = true}));
    for (gl.go_top(); !gl.eof(); gl.skip())
      if (!gl.deleted())
        out[gl.field_get("GLVTSERIES").str() + gl.field_get("GLVHNO").str() + gl.field_get("GLISNO").str() +
            gl.field_get("GLACISNO").str()] += gl.field_get("GLAMOUNT").as_double();
    return out;
  }
  std::vector<Invoice> invoices(Date from, Date to, const char* table = "SIHDR", const char* date = "SIDATE",
                               const char* number = "SINO", const char* net = "SINETAMT") const {
    std::vector<Invoice> out;
    dbf::Table t;
    EXPECT_TRUE(t.open(company_.folder + table + ".DBF", {.shared = true, .read_only = true}));
    for (t.go_top(); !t.eof(); t.skip()) {
      if (t.deleted()) continue;
      const Date d = t.field_get(date).as_date();
      if (d < from || to < d) continue;
      out.push_back({t.field_get(number).as_long(), t.field_get(net).as_double(), d});
    }
    return out;
  }
  std::vector<Invoice> purchases(Date from, Date to) const {
    return invoices(from, to, "PIHDR", "PIDATE", "PISEQNO", "PINETAMT");
  }
  double voucher_party(long number, const std::string& series = "1SA") const {
    double party = 0;
    const std::string key = series + std::string(6 - std::to_string(number).size(), '0') + std::to_string(number);
    for (const auto& [k, v] : ledger())
      if (k.rfind(key, 0) == 0 && k.substr(9, 2) == "\x80\x81") party += v;
    return party;
  }
  SalesRepostRequest october() const {
    SalesRepostRequest r;
    r.kind = "S";
    r.from = kOctFirst;
    r.to = kOctLast;
    r.series = {"A"};
    return r;
  }
  std::string journal() const { return read_file(company_.folder + "REPAIR.LOG"); }

  test::SampleCompanyFolder company_{"repost_sales"};
  gui::ScriptedHost host_;
  gui::HostGuard host_guard_{host_};
  util::WorkingDates saved_dates_;
};

// Holds one record of a table from another process until killed.
class OtherStation {
 public:
  OtherStation(const std::string& folder, const char* table, const char* order, const std::string& key) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      rt::settings().default_dir = folder;
      data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(table), data::unopened()),
                                           {.order = Usual(order)});
      if (!t || !t->SEEK(Usual(key)) || !t->RLOCK()) ::_exit(2);
      char c = 'x';
      if (::write(fds[1], &c, 1) != 1) ::_exit(3);
      for (;;) ::pause();
    }
    ::close(fds[1]);
    char c = 0;
    held_ = ::read(fds[0], &c, 1) == 1;
    ::close(fds[0]);
  }
  ~OtherStation() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  bool held() const { return held_; }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

inline std::string six(long n) { return std::string(6 - std::to_string(n).size(), '0') + std::to_string(n); }

// One field of the record `key` (in the order `order`) of `table` written
// over, as a crash between two writes or another program leaves it.
inline ::testing::AssertionResult rewrite_field(const char* table, const char* order, const std::string& key,
                                                const char* field, const Usual& value) {
  data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(table), data::unopened()),
                                       {.order = Usual(order)});
  if (!t) return ::testing::AssertionFailure() << table << " did not open";
  if (!t->SEEK(Usual(key))) return ::testing::AssertionFailure() << table << " has no record " << key;
  if (!t->RECLOCK()) return ::testing::AssertionFailure() << key << " of " << table << " could not be locked";
  t->FIELDPUT(Usual(field), value);
  if (!t->COMMITANDUNLOCK()) return ::testing::AssertionFailure() << field << " of " << key << " was not written";
  return ::testing::AssertionSuccess();
}

}  // namespace quim::maintenance::reposting
