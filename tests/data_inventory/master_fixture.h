// A company folder for the master-table tests: the default folder, the
// settings objects with principal "A" current, and the master classes
// registered.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dbfcheck.h"
#include "data/dbfserver.h"
#include "data/inventory/masters/mastertables.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"

#include "support/temp_dir.h"

namespace quim::test {

class MasterTest : public ::testing::Test {
 protected:
  MasterTest() : saved_dir_(rt::settings().default_dir) {
    rt::settings().default_dir = dir_.path() + "/";
    data::inventory::register_master_tables();
    sys_ = rt::make_ref<settings::SYSCONSTCLASS>();
    vx_ = rt::make_ref<settings::VXCONSTCLASS>();
    vx_->PCOMP = "A";
    settings::set_sysconst(sys_);
    settings::set_vxconst(vx_);
    data::server_services().status_text = [this](std::string_view t) { status_.emplace_back(t); };
    data::server_services().error_log = [this](std::string_view t) { log_.emplace_back(t); };
  }
  ~MasterTest() override {
    data::server_services().status_text = nullptr;
    data::server_services().error_log = nullptr;
    settings::set_vxconst({});
    settings::set_sysconst({});
    rt::settings().default_dir = saved_dir_;
  }

  // Creates a table of the class through the catalogue's check step and
  // opens it.
  template <class T>
  rt::Ref<T> make(const char* prefix = "A") {
    data::check_tables({{T::klass().name().name(), prefix}}, false);
    auto t = data::open_table<T>();
    EXPECT_TRUE(t->USED()) << T::klass().name().name();
    return t;
  }
  std::string path(const std::string& name) const { return dir_.file(name); }

  TempDir dir_{"masters"};
  std::string saved_dir_;
  rt::Ref<settings::SYSCONSTCLASS> sys_;
  rt::Ref<settings::VXCONSTCLASS> vx_;
  std::vector<std::string> status_, log_;
};

// Appends a row and writes {field, value} pairs, committed.
inline void add_row(data::DBFSERVER& t, std::initializer_list<std::pair<const char*, rt::Usual>> values) {
  ASSERT_TRUE(t.APPEND());
  for (const auto& [f, v] : values) t.FIELDPUT(rt::Usual(f), v);
  ASSERT_TRUE(t.COMMITANDUNLOCK());
}

}  // namespace quim::test
