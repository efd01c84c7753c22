// Every window class the program registers by name opens by name with the
// shell as owner, shows and closes without a crash; a class that cannot be
// opened that way says so with a clear error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/appid.h"
#include "app/globalconst.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "app/windows_by_name.h"
#include "company/company.h"
#include "data/dbfcreate.h"
#include "data/dbfserver.h"
#include "data/nodetable.h"
#include "platform/gui/host.h"
#include "platform/runtime/error.h"
#include "platform/runtime/object.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/browse/nodeviewer.h"

#include "support/global_standin.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

class WindowsByName : public ::testing::Test {
 protected:
  void SetUp() override {
    app::register_program_vocabulary();
    settings::set_globalconst(rt::make_ref<test::StandInGlobals>());
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    shell_ = rt::make_ref<app::MAINWINDOW>();
    gui::Window::construct(*shell_, {});
  }
  void TearDown() override {
    if (!shell_->destroyed()) shell_->DESTROY();
    data::GLOBALCLOSE();
    data::server_services().lock_pause = nullptr;
    settings::set_globalconst({});
    settings::set_sysconst({});
    settings::set_vxconst({});
  }
  // Whatever a window asks while it opens, shows or closes is answered by
  // closing it: Cancel on a box, the modal window taken down.
  void answer_everything() {
    for (int i = 0; i < 8; ++i) {
      host_.answer_box(gui::id::CANCEL);
      host_.answer_modal([](gui::Window& w) {
        if (!w.destroyed()) w.DESTROY();
        return Usual();
      });
    }
  }

  test::TempDir dir_{"by_name"};
  rt::SettingGuard<std::string> folder_{&rt::RunSettings::default_dir, dir_.path() + "/"};
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  Ref<app::MAINWINDOW> shell_;
};

TEST_F(WindowsByName, EveryRegisteredWindowClassOpensShowsAndCloses) {
  // The program's identity on a program folder with its company table, as
  // the company lists find them once the program has started.
  auto id = rt::make_ref<app::APPLICATIONID>("C:\\VX");
  id->EXECUTABLEDIR(dir_.path());
  settings::set_globalconst(rt::make_ref<app::GLOBALCONSTCLASS>(id));
  company::install_company_services();
  {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<company::COMPANY>(closed);
    ASSERT_TRUE(data::DBFCREATE(*t));
    ASSERT_TRUE(data::CREATEALLINDEX(*t));
  }
  int opened = 0;
  for (const rt::ClassInfo* c : rt::registered_classes()) {
    if (!c->is_a(Symbol("WINDOW")) || c->is_a(Symbol("SHELLWINDOW"))) continue;
    const std::string name = c->name().name();
    SCOPED_TRACE(name);
    answer_everything();
    const std::string* refused = app::not_creatable_by_name(c->name());
    try {
      Ref<gui::Window> w = app::create_window_by_name(c->name(), shell_);
      ASSERT_TRUE(w) << name << " has no factory";
      EXPECT_EQ(w->class_name(), c->name()) << "the factory builds another class";
      EXPECT_FALSE(refused) << name << " opened although it is listed as not openable by name";
      w->SHOW();
      if (!w->destroyed()) w->DESTROY();
      ++opened;
    } catch (const std::exception& e) {
      EXPECT_TRUE(refused) << name << ": " << e.what();
      if (refused) {
        EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
      }
    }
  }
  EXPECT_GT(opened, 10);
}

// The window a menu command opens stays up among the shell's windows, as it
// does on a real screen, with its command row and its refresh timer.
TEST_F(WindowsByName, TheNodeViewerOpensFromTheShellsCommand) {
  host_.keep_shown_windows();
  answer_everything();
  ASSERT_TRUE(shell_->command(Symbol("VIEWGLOBAL")));
  ui::VIEWGLOBAL* viewer = nullptr;
  for (gui::Window* w : shell_->children())
    if (auto* v = dynamic_cast<ui::VIEWGLOBAL*>(w)) viewer = v;
  ASSERT_TRUE(viewer) << shell_->children().size() << " children";
  EXPECT_GT(viewer->NTBBUTTONS, 0);
  EXPECT_NE(viewer->timer_id(), 0);
  viewer->DESTROY();
}

}  // namespace
