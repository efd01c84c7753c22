// The closing's tests: the sample company written into a program folder of
// its own, the program's settings objects made, and the closing run on it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "accounting/yearend/closing_run.h"
#include "accounting/yearend/registration.h"
#include "app/appid.h"
#include "app/globalconst.h"
#include "data/accounting/registry.h"
#include "data/inventory/registry.h"
#include "data/settings_store.h"
#include "platform/dbf/table.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "support/fault_loop.h"
#include "support/program_sample.h"
#include "support/temp_dir.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::test {

namespace fs = std::filesystem;

// Every file of a folder (not below it) with its bytes.
inline std::map<std::string, std::string> folder_bytes(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) out[e.path().filename().string()] = file_bytes(e.path().string()).value_or("");
  return out;
}

// The company list's rows: id -> {name, start date}.
struct CompanyListRow {
  std::string name;
  rt::Date start, end;
  std::string password;
};
inline std::map<std::string, CompanyListRow> company_rows(const std::string& prog) {
  std::map<std::string, CompanyListRow> rows;
  dbf::Table t;
  if (!t.open(prog + "/COMPANY.DBF", {.shared = true, .read_only = true})) return rows;
  for (t.go_top(); !t.eof(); t.skip()) {
    if (t.deleted()) continue;
    rows[util::trim(t.field_get("COISNO").str())] = {
        util::trim(t.field_get("CONAME").str()), t.field_get("COSTARTDT").as_date(),
        t.field_get("COENDDT").as_date(), t.field_get("COPASSWORD").str()};
  }
  return rows;
}

inline std::size_t record_count(const std::string& path, const std::string& condition_field = {},
                                rt::Date after = {}) {
  dbf::Table t;
  if (!t.open(path, {.shared = true, .read_only = true})) return 0;
  std::size_t n = 0;
  for (t.go_top(); !t.eof(); t.skip()) {
    if (t.deleted()) continue;
    if (!condition_field.empty() && !(t.field_get(condition_field).as_date() > after)) continue;
    ++n;
  }
  return n;
}

class ClosingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data::accounting::register_accounting_tables();
    accounting::yearend::register_yearend_classes();
    id_ = rt::make_ref<app::APPLICATIONID>();
    global_ = rt::make_ref<app::GLOBALCONSTCLASS>(id_);
    settings::set_globalconst(global_);
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
    old_program_dir_ = util::program_dir();
  }
  void TearDown() override {
    util::set_program_dir(old_program_dir_);
    settings::set_globalconst({});
  }

  // Writes the sample into a fresh program folder and makes it current.
  void write_sample(const std::string& into, sample::Options options = {}) {
    prog_ = into;
    written_ = write_program_sample(prog_, options);
    ASSERT_TRUE(written_.ok) << written_.error;
    use_program(prog_);
  }
  void use_program(const std::string& prog) {
    prog_ = prog;
    util::set_program_dir(prog_);
    id_->EXECUTABLEDIR(prog_);
    old_ = prog_ + "/" + sample::kSampleAlias;
    dir_.emplace(&rt::RunSettings::default_dir, old_ + "/");
    util::working_dates().STARTFY = rt::Date::from_ymd(2025, 4, 1);
    util::working_dates().ENDFY = closing_;
    settings::set_global("STARTFY", rt::Usual(util::working_dates().STARTFY));
    settings::set_global("ENDFY", rt::Usual(closing_));
    data::RESVXPARAM();
  }

  accounting::yearend::ClosingRequest request() const {
    accounting::yearend::ClosingRequest r;
    r.closing = closing_;
    r.ask = [](const std::string&, const std::string&) { return true; };
    return r;
  }

  std::string new_id() const { return "K0126"; }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  rt::Ref<app::APPLICATIONID> id_;
  rt::Ref<app::GLOBALCONSTCLASS> global_;
  std::string old_program_dir_;
  std::string prog_, old_;
  sample::Summary written_;
  std::optional<rt::SettingGuard<std::string>> dir_;
  rt::Date closing_ = rt::Date::from_ymd(2026, 3, 31);
};

}  // namespace quim::test

namespace quim::test {

// Adds to the old company a stock line and a sales invoice dated after the
// closing date, and a stock line dated on it.
inline void add_new_year_records(const std::string& old_dir, rt::Date closing) {
  auto copy_first = [&](const char* file, const char* date_field, rt::Date date, const char* number_field,
                        long number) {
    dbf::Table t;
    ASSERT_TRUE(t.open(old_dir + "/" + file, {.shared = false})) << file;
    t.set_order(0);
    t.go_top();
    ASSERT_FALSE(t.eof()) << file << " is empty";
    std::vector<std::pair<std::string, rt::Usual>> values;
    for (int i = 1; i <= t.field_count(); ++i) values.emplace_back(t.field_name(i).name(), t.field_get(i));
    t.append();
    for (const auto& [name, v] : values) t.field_put(name, v);
    t.field_put(date_field, rt::Usual(date));
    if (number_field) t.field_put(number_field, rt::Usual(number));
    t.commit();
    t.close();
  };
  copy_first("STOCK.DBF", "STDATE", closing + 5, nullptr, 0);
  copy_first("STOCK.DBF", "STDATE", closing, nullptr, 0);
  copy_first("SIHDR.DBF", "SIDATE", closing + 10, "SINO", 99001);
}

}  // namespace quim::test
