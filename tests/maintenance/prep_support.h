// The program's shell over a company folder, with every class, command and
// service of the program installed, for the tests of the company's start-up
// preparation and its conversions.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/appid.h"
#include "app/globalconst.h"
#include "app/hooks.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "backup/backupdata.h"
#include "data/accounting/registry.h"
#include "data/dbfcreate.h"
#include "data/dbfserver.h"
#include "data/inventory/registry.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/messages.h"

#include "support/temp_dir.h"

namespace quim::test {

// Record-lock retries do not wait while it lives.
class NoLockPause {
 public:
  NoLockPause() : saved_(data::server_services().lock_pause) {
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
  }
  ~NoLockPause() { data::server_services().lock_pause = saved_; }
  NoLockPause(const NoLockPause&) = delete;
  NoLockPause& operator=(const NoLockPause&) = delete;

 private:
  std::function<void(std::chrono::milliseconds)> saved_;
};

class PreparedShell : public ::testing::Test {
 protected:
  void SetUp() override {
    app::register_program_vocabulary();
    backup::backup_services().prompts = false;
    id_ = rt::make_ref<app::APPLICATIONID>();
    global_ = rt::make_ref<app::GLOBALCONSTCLASS>(id_);
    settings::set_globalconst(global_);
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
    // As the program's start leaves it.
    settings::vxconst().ORXSALETRANSFER = true;
    shell_ = rt::make_ref<app::MAINWINDOW>();
    gui::Window::construct(*shell_, {});
    app::set_main_window(shell_);
    old_dir_ = rt::settings().default_dir;
    use_folder(company_.path() + "/");
  }
  void TearDown() override {
    backup::backup_services().prompts = true;
    rt::settings().default_dir = old_dir_;
    if (!shell_->destroyed()) shell_->DESTROY();
    app::set_main_window({});
    settings::set_globalconst({});
  }
  void use_folder(const std::string& folder) { rt::settings().default_dir = folder; }
  // The table of class T made afresh in the folder, with its indexes.
  template <class T>
  void make() {
    data::InitArgs closed;
    closed.open_mode = rt::Usual(false);
    auto t = data::open_table<T>(closed);
    ASSERT_TRUE(data::DBFCREATE(*t));
    ASSERT_TRUE(data::CREATEALLINDEX(*t));
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_{};
  TempDir company_{"prep_co"};
  app::ProgramServices services_;
  rt::Ref<app::APPLICATIONID> id_;
  rt::Ref<app::GLOBALCONSTCLASS> global_;
  rt::Ref<app::MAINWINDOW> shell_;
  std::string old_dir_;
};

}  // namespace quim::test
