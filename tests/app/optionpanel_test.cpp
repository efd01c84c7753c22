// The option panel driven through the scripted host: its banner, the
// commands that reach nothing, and the quit question behind Exit, Escape
// and the frame's close.
#include "app/optionpanel.h"

#include <gtest/gtest.h>

#include <string>

#include "app/curcompany.h"
#include "platform/gui/driver.h"
#include "platform/gui/event.h"
#include "platform/gui/host.h"
#include "settings/constants.h"
#include "util/messages.h"

#include "support/global_standin.h"

namespace {

using namespace quim;
using app::MAINOPTIONWINDOW;
using rt::Symbol;

class OptionPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    app::register_option_panel_classes();
    settings::set_globalconst(rt::make_ref<test::StandInGlobals>());
    auto company = rt::make_ref<app::CURCOMPANYCLASS>();
    company->NAME = "Shah & Sons Distributors                ";
    app::set_current_company(company);
    shell_ = rt::make_ref<gui::Window>();
    gui::Window::construct(*shell_, {});
    shell_->set_geometry({0, 0}, {1024, 700});
    shell_->SHOW();
    panel_ = MAINOPTIONWINDOW::open(shell_);
  }
  void TearDown() override {
    if (panel_ && !panel_->destroyed()) panel_->DESTROY();
    if (!shell_->destroyed()) shell_->DESTROY();
    app::set_current_company({});
    settings::set_globalconst({});
  }
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_{};
  rt::Ref<gui::Window> shell_;
  rt::Ref<MAINOPTIONWINDOW> panel_;
};

TEST_F(OptionPanel, TheBannerShowsTheCompanyAndEveryButtonHasItsPicture) {
  EXPECT_EQ(panel_->caption(), "MENU");
  EXPECT_EQ(panel_->control(Symbol("CHANGECOMPANY"))->caption(), "Shah && Sons Distributors");
  EXPECT_EQ(app::main_option_panel().get(), panel_.get());
  for (const char* b : {"SYSCONSTINVBROWSER", "CMLIST", "SALESTKST", "INQUIRETRANWINDOW"})
    EXPECT_FALSE(panel_->control(Symbol(b))->bitmap().empty()) << b;
  EXPECT_EQ(panel_->control(Symbol("SYSCONSTINVBROWSER"))->tooltip(), "Enter Sales Invoice");
  EXPECT_EQ(panel_->control(Symbol("DISPCALCULATOR"))->tooltip(), "ALT+F1 -> Calculator");
}

TEST_F(OptionPanel, ACommandThatReachesNothingLeavesThePanelAsItWas) {
  gui::Driver(*panel_).click("SYSCONSTINVBROWSER");
  EXPECT_TRUE(panel_->visible());
  EXPECT_FALSE(panel_->minimised());
  EXPECT_FALSE(panel_->COMMANDFROMEVENT(Symbol("VATFORMS")));
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(OptionPanel, ExitEscapeAndTheFrameAskQuitAndNoKeepsThePanel) {
  util::BoxRecorder no({false, false, false});
  gui::Driver(*panel_).click("PBEXIT");
  panel_->dispatch(gui::Event{gui::EventKind::KeyUp, nullptr, 27, gui::ModNone});
  EXPECT_FALSE(panel_->CLOSE());
  ASSERT_EQ(no.boxes().size(), 3u);
  for (const auto& b : no.boxes()) {
    EXPECT_EQ(b.caption, "MENU");
    EXPECT_EQ(b.text, "Quit");
  }
  EXPECT_FALSE(panel_->destroyed());
  EXPECT_TRUE(panel_->visible());
  // Escape with Shift held is no request to leave.
  panel_->dispatch(gui::Event{gui::EventKind::KeyUp, nullptr, 27, gui::ModShift});
  EXPECT_EQ(no.boxes().size(), 3u);
}

TEST_F(OptionPanel, YesEndsThePanelAndClosesTheShell) {
  util::BoxRecorder yes({true});
  gui::Driver(*panel_).click("PBEXIT");
  EXPECT_TRUE(panel_->destroyed());
  EXPECT_TRUE(shell_->destroyed());
}

TEST(OptionPanelRule, ShownUnlessTheCAndFFlagOrTheHideSettingIsOn) {
  auto sys = rt::make_ref<settings::SYSCONSTCLASS>();
  auto vx = rt::make_ref<settings::VXCONSTCLASS>();
  settings::set_sysconst(sys);
  settings::set_vxconst(vx);
  const struct {
    bool cnf, hide, shown;
  } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
  for (const auto& c : cases) {
    vx->CNFFLAG = c.cnf;
    sys->HIDEMENUWINDOW = c.hide;
    EXPECT_EQ(app::option_panel_wanted(), c.shown) << c.cnf << c.hide;
  }
  settings::set_sysconst({});
  settings::set_vxconst({});
}

}  // namespace
