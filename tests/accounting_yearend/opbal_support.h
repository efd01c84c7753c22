// Two years of one company for the opening-balance tests: the current
// (new) year in the company folder and the previous year in a folder
// beside it, each with its accounting tables, and the settings the
// opening-balance runs read.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/accounting/account.h"
#include "data/accounting/registry.h"
#include "platform/runtime/settings.h"
#include "support/company.h"
#include "support/global_standin.h"
#include "util/dates.h"

namespace quim::test {

class TwoYears : public ::testing::Test {
 protected:
  TwoYears() {
    data::accounting::register_accounting_tables();
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    old_ = co_.path("OLDYEAR") + "/";
    std::filesystem::create_directories(old_);
    co_.make(kTables);
    in_old([&] { co_.make(kTables); });
    util::working_dates().STARTFY = util::working_dates().SDATE = ymd(2024, 4, 1);
    util::working_dates().ENDFY = ymd(2025, 3, 31);
  }
  ~TwoYears() override {
    data::server_services().lock_pause = nullptr;
    util::working_dates() = dates_;
  }

  // Runs `f` with the previous year's folder as the default folder.
  template <class F>
  void in_old(F f) {
    rt::SettingGuard<std::string> g(&rt::RunSettings::default_dir, old_);
    f();
  }
  // An account row.
  static Values account(const char* code, const char* name, long schedule, double opening, double current,
                        long credit_days = 0) {
    return {{"ACISNO", rt::Usual(code)},       {"ACNAME", rt::Usual(name)},
            {"ACSCISNO", rt::Usual(schedule)}, {"ACOPBAL", rt::Usual(opening)},
            {"ACCURBAL", rt::Usual(current)},  {"ACCREDITDY", rt::Usual(credit_days)}};
  }
  static Values schedule(long number, const char* name, const char* code, double report = 0) {
    return {{"SCISNO", rt::Usual(number)},
            {"SCNAME", rt::Usual(name)},
            {"SCCODE", rt::Usual(code)},
            {"SCREPBAL", rt::Usual(report)}};
  }
  // The field of an account of the current year (0 when there is none).
  double account_field(const char* code, const char* field) {
    auto a = co_.open<data::accounting::ACCOUNT>("AC_SR");
    const double v = a->SEEK(rt::Usual(data::accounting::padded(code, 7))) ? a->FIELDGET(rt::Usual(field)).as_double()
                                                                            : 0;
    a->CLOSE();
    return v;
  }
  bool has_account(const char* code) {
    auto a = co_.open<data::accounting::ACCOUNT>("AC_SR");
    const bool found = a->SEEK(rt::Usual(data::accounting::padded(code, 7)));
    a->CLOSE();
    return found;
  }

  static constexpr std::initializer_list<const char*> kTables = {"ACCOUNT", "SCHEDULE", "CLDTL", "GRLEDGER",
                                                                 "GLPART",  "LINK",     "VNTYPE", "GLLINK"};
  util::WorkingDates dates_ = util::working_dates();
  Company co_;
  std::string old_;
  InstalledGlobals globals_{{{"STARTFY", rt::Usual(ymd(2024, 4, 1))},
                             {"SDATE", rt::Usual(ymd(2024, 4, 1))},
                             {"ENDFY", rt::Usual(ymd(2025, 3, 31))},
                             {"OPSTKSNO", rt::Usual(14L)},
                             {"CLSTKSNO", rt::Usual(15L)},
                             {"SUSOB", rt::Usual("ZZZZZZZ")},
                             {"EPSILON", rt::Usual(0.01)},
                             {"FLAGG", rt::Usual(false)}}};
};

}  // namespace quim::test
