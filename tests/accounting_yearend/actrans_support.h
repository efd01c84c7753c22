// Two companies for the imports' tests: the sample company as last year's
// (the source) and a new, empty company for the year after it as the
// current one, both in the sample's company list.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/globalconst.h"
#include "company/company.h"
#include "data/accounting/registry.h"
#include "data/catalog.h"
#include "data/dbfcheck.h"
#include "data/opened_table.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/tablestate.h"

#include "support/program_sample.h"
#include "support/temp_dir.h"

namespace quim::test {

// Counts the rows of a table of a folder (empty folder: the current one).
inline long rows_of(const char* table, const std::string& folder = {}) {
  data::InitArgs a;
  if (!folder.empty()) a.folder = rt::Usual(folder);
  rt::Ref<data::DBFSERVER> s = data::create_table(rt::Symbol(table), data::unopened(a));
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.optional = true;
  data::OpenedTable<data::DBFSERVER> t(s, how);
  if (!t) return 0;
  long n = 0;
  for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
    if (!t->DELETED()) ++n;
  return n;
}

class TwoCompanies : public ::testing::Test {
 protected:
  void SetUp() override {
    data::accounting::register_accounting_tables();
    rt::register_class(company::COMPANY::klass());
    written = write_program_sample(prog.path());
    ASSERT_TRUE(written.ok) << written.error;
    source = prog.path() + "/" + sample::kSampleAlias;
    old_program_folder_ = util::services().program_folder;
    const std::string p = prog.path();
    util::services().program_folder = [p] { return p; };
    old_dir_ = rt::settings().default_dir;
    old_program_dir_ = util::program_dir();
    util::set_program_dir(p);
    // The sample's year, from its row of the company list.
    {
      rt::SettingGuard in_program(&rt::RunSettings::default_dir, prog.path() + "/");
      data::OpenedTable<company::COMPANY> list;
      ASSERT_TRUE(list);
      list->GOTOP();
      last_start = list->FIELDGET(rt::Usual("COSTARTDT")).as_date();
      last_end = list->FIELDGET(rt::Usual("COENDDT")).as_date();
      start = last_end + 1;
      ASSERT_TRUE(list->APPEND());
      list->FIELDPUT(rt::Usual("COISNO"), rt::Usual("NEXT"));
      list->FIELDPUT(rt::Usual("CONAME"), rt::Usual(std::string(sample::kSampleName) + " Next"));
      list->FIELDPUT(rt::Usual("CODIR"), rt::Usual("NEXT"));
      list->FIELDPUT(rt::Usual("COSTARTDT"), rt::Usual(start));
      list->FIELDPUT(rt::Usual("COENDDT"), rt::Usual(rt::Date::from_ymd(start.year() + 1, start.month(), start.day()) - 1));
      ASSERT_TRUE(list->COMMITANDUNLOCK());
    }
    target = prog.path() + "/NEXT";
    std::filesystem::create_directories(target);
    global_ = app::globals_for_folder(prog.path());
    settings::set_globalconst(global_);
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
    for (const char* d : {"SDATE", "IDATE", "STARTFY"}) settings::set_global(d, rt::Usual(start));
    settings::set_global("LDATE", rt::Usual(start));
    rt::settings().default_dir = target + "/";
    // The new company's tables, empty.
    data::TBFILESYSTEM all;
    std::vector<data::CatalogueEntry> list;
    for (const rt::Usual& e : all.AFILELIST.items()) {
      if (!e.is_array() || e.as_array().size() < 2) continue;
      const rt::Array& entry = e.as_array();
      const std::string name = util::trim(rt::text_or_empty(entry[1]));
      if (!rt::find_class(rt::Symbol(name))) continue;
      list.push_back(data::CatalogueEntry{name, util::trim(rt::text_or_empty(entry[2]))});
    }
    data::check_tables(list, false);
  }
  void TearDown() override {
    rt::settings().default_dir = old_dir_;
    util::services().program_folder = old_program_folder_;
    util::set_program_dir(old_program_dir_);
    settings::set_globalconst({});
  }

  // Rows added to a table of the source company.
  void add_to_source(const char* table, const std::vector<std::vector<std::pair<const char*, rt::Usual>>>& rows) {
    data::InitArgs a;
    a.folder = rt::Usual(source);
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(table), data::unopened(a)), {});
    ASSERT_TRUE(t) << table;
    for (const auto& r : rows) {
      ASSERT_TRUE(t->APPEND());
      for (const auto& [f, v] : r) t->FIELDPUT(rt::Usual(f), v);
      ASSERT_TRUE(t->COMMITANDUNLOCK());
    }
  }

  TempDir prog{"actrans_prog"};
  sample::Summary written;
  std::string source, target;
  rt::Date last_start, last_end, start;
  util::BoxRecorder boxes{std::vector<bool>(200, true)};

 private:
  std::function<std::string()> old_program_folder_;
  std::string old_dir_, old_program_dir_;
  rt::Ref<rt::Object> global_;
};

}  // namespace quim::test
