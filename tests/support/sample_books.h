// A test suite over the sample company's books as the quim-sample program
// writes them: written once per suite into a folder of its own, with the
// program's settings objects and the report settings installed around each
// test.
//
//   class SampleStatements : public test::SampleBooksTest<SampleStatements> {
//    public:
//     static constexpr const char* kFolder = "acst-sample";
//   };
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/appid.h"
#include "app/globalconst.h"
#include "data/accounting/registry.h"
#include "data/inventory/registry.h"
#include "data/settings_store.h"
#include "platform/gui/host.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/settings.h"
#include "report/report_support.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "support/program_sample.h"
#include "support/temp_dir.h"
#include "util/paths.h"

namespace quim::test {

template <class Suite>
class SampleBooksTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir(Suite::kFolder);
    summary_ = write_program_sample(dir_->path());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(summary_.ok) << summary_.error;
    data::inventory::register_inventory_tables();
    data::accounting::register_accounting_tables();
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
    auto identity = rt::make_ref<app::APPLICATIONID>();
    identity->EXECUTABLEDIR(dir_->path());
    settings::set_globalconst(rt::Ref<rt::Object>(rt::make_ref<app::GLOBALCONSTCLASS>(identity)));
    data::settings_store_services().settings_dialog = [](const rt::Usual&, bool) { return false; };
    ASSERT_TRUE(data::RESVXCONST(true));
  }
  void TearDown() override {
    data::settings_store_services().settings_dialog = nullptr;
    settings::set_globalconst({});
    settings::set_vxconst({});
    settings::set_sysconst({});
    rt::memvar::release_all();
    util::set_program_dir(program_);
  }

  static inline TempDir* dir_ = nullptr;
  static inline sample::Summary summary_;
  rt::SettingGuard<std::string> folder_{&rt::RunSettings::default_dir,
                                        dir_->path() + "/" + sample::kSampleAlias + "/"};
  std::string program_ = util::program_dir();
  ReportSettings report_settings_;
  CodeLoaderScope codes_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
};

}  // namespace quim::test
