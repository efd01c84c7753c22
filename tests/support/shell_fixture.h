// A test with the program's main window on a scripted screen: the run's
// constants made, an empty company folder as the current one, and the shell
// built; all put back after the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/appid.h"
#include "app/globalconst.h"
#include "app/mainwindow.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "backup/backupdata.h"
#include "settings/constants.h"
#include "util/messages.h"

#include "support/temp_dir.h"

namespace quim::test {

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    app::register_main_window_class();
    // The backup prompts at start and end belong to the backup flows' tests.
    backup::backup_services().prompts = false;
    id_ = rt::make_ref<app::APPLICATIONID>();
    global_ = rt::make_ref<app::GLOBALCONSTCLASS>(id_);
    settings::set_globalconst(global_);
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
    shell_ = rt::make_ref<app::MAINWINDOW>();
    gui::Window::construct(*shell_, {});
    old_dir_ = rt::settings().default_dir;
    rt::settings().default_dir = company_.path() + "/";
  }
  void TearDown() override {
    backup::backup_services().prompts = true;
    rt::settings().default_dir = old_dir_;
    if (!shell_->destroyed()) shell_->DESTROY();
    settings::set_globalconst({});
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_{};
  TempDir company_{"shell_co"};
  rt::Ref<app::APPLICATIONID> id_;
  rt::Ref<app::GLOBALCONSTCLASS> global_;
  rt::Ref<app::MAINWINDOW> shell_;
  std::string old_dir_;
};

}  // namespace quim::test
