// The whole start of the program through the scripted host: the package
// choice, the set-up of the program folder, the working-date check, the
// shell and the company list.
#include "app/startup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/appid.h"
#include "app/datecheck.h"
#include "app/globalconst.h"
#include "company/companyform.h"
#include "company/companylist.h"
#include "data/nodetable.h"
#include "platform/gui/driver.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/inputbox.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/winsize.h"

#include "support/temp_dir.h"
#include "support/template_places.h"

namespace {

using namespace quim;
using gui::ScriptedHost;
using rt::Date;
using rt::Usual;

Date ymd(int y, int m, int d) { return Date::from_ymd(y, m, d); }

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = rt::settings().default_dir;
    old_prog_ = util::program_dir();
    setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
    app::set_lock_folder(locks_.path());
    previous_ = util::set_box_handler([this](const util::Box& b) {
      const int answer = host_.message_box(nullptr, b.text, b.caption, gui::mb::OK);
      return answer == gui::id::OK || answer == gui::id::YES;
    });
  }
  void TearDown() override {
    util::set_box_handler(std::move(previous_));
    data::GLOBALCLOSE();
    app::set_current_company({});
    settings::set_globalconst({});
    rt::settings().default_dir = old_dir_;
    util::set_program_dir(old_prog_);
    app::set_lock_folder("");
  }
  // Chooses an option of the package dialog and presses Select.
  void choose(const char* option) {
    host_.answer_modal([option](gui::Window& w) {
      gui::Driver d(w);
      EXPECT_EQ(w.caption(), "Select Package");
      d.click(option);
      d.click("PBSELECT");
      return Usual();
    });
  }
  int run(std::vector<std::string> args = {}, Date clock = ymd(2013, 10, 7)) {
    app::StartOptions o;
    o.program_folder = prog_.path();
    o.clock = clock;
    return app::run_program(host_, args, o);
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(prog_ / name); }

  test::TempDir prog_{"quim_prog"};
  test::TempDir config_{"quim_cfg"};
  test::TempDir locks_{"quim_locks"};
  ScriptedHost host_;
  util::BoxHandler previous_;
  std::string old_dir_, old_prog_;
};

TEST_F(Startup, ExitInThePackageDialogEndsBeforeAnythingIsCreated) {
  host_.answer_modal([](gui::Window& w) {
    gui::Driver(w).click("PBEXIT");
    return Usual();
  });
  EXPECT_EQ(run(), 0);
  EXPECT_FALSE(exists("QUIMTEMP"));
  EXPECT_FALSE(exists("PADATA"));
  EXPECT_FALSE(exists("COMPANY.DBF"));
  EXPECT_EQ(host_.pending(), 0u);
}

TEST_F(Startup, ExitInThePackageDialogEndsWhicheverSourceIsSelected) {
  gui::HostGuard guard(host_);
  app::register_startup_classes();
  for (const char* option : {"MVELMORIX", "MZORIN", "MVENDRAGRAPH"}) {
    auto first = rt::make_ref<app::ORXFIRSTWIN>();
    host_.answer_modal([option](gui::Window& w) {
      gui::Driver d(w);
      d.click(option);
      d.click("PBEXIT");
      return Usual();
    });
    gui::Window::construct(*first, {});
    first->SHOW();
    EXPECT_EQ(first->NOPTION, "E") << option;
  }
  EXPECT_EQ(host_.pending(), 0u);
}

TEST_F(Startup, CloseBoxOfThePackageDialogTakesThePreselectedSource) {
  app::ORXFIRSTWIN w;
  gui::Window::construct(w, {});
  w.QUERYCLOSE();
  EXPECT_EQ(w.NOPTION, "U");
}

TEST_F(Startup, PackageDialogFollowsItsTemplateInTheMiddleOfTheScreen) {
  host_.set_screen_size(1280, 800);
  gui::HostGuard guard{host_};
  auto made = rt::make_ref<app::ORXFIRSTWIN>();
  app::ORXFIRSTWIN& w = *made;
  gui::Window::construct(w, {});
  test::expect_template_places(w, ui::dialog_font(), 114, 109,
                               {{"MOPTION", {11, 3, 89, 78}},
                                {"MVELMORIX", {14, 14, 59, 9}},
                                {"MZORIN", {14, 33, 45, 9}},
                                {"MVENDRAGRAPH", {14, 51, 78, 9}},
                                {"PBSELECT", {13, 85, 40, 12}},
                                {"PBEXIT", {60, 85, 40, 12}}});
  gui::Driver d(w);
  EXPECT_EQ(w.caption(), "Select Package");
  EXPECT_EQ(d.caption("MOPTION"), "Select Package");
  EXPECT_EQ(d.caption("MVELMORIX"), "VELMORIX");
  EXPECT_EQ(d.caption("MZORIN"), "ZORIN");
  EXPECT_EQ(d.caption("MVENDRAGRAPH"), "VENDRA GRAPH");
  EXPECT_EQ(w.control(rt::Symbol("MZORIN"))->font(), ui::bold_label_font());
  EXPECT_FALSE(w.control(rt::Symbol("PBSELECT"))->font().has_value());
  // The choices from the top down, the buttons below them.
  EXPECT_GT(d.origin("MVELMORIX").y, d.origin("MZORIN").y);
  EXPECT_GT(d.origin("MZORIN").y, d.origin("MVENDRAGRAPH").y);
  EXPECT_GT(d.origin("MVENDRAGRAPH").y, d.origin("PBSELECT").y);
  EXPECT_EQ(w.origin(), (gui::Point{(1280 - w.size().width) / 2, (800 - w.size().height) / 2}));
  w.DESTROY();
}

TEST_F(Startup, EachPackageChoiceGivesItsCodeAndExitGivesE) {
  struct Case {
    const char* choice;
    const char* group;  // the group's value once chosen
    const char* button;
    const char* code;
  };
  const Case cases[] = {
      {nullptr, "U", "PBSELECT", "U"},  // the VX data is chosen when the dialog opens
      {"MVELMORIX", "U", "PBSELECT", "U"},
      {"MZORIN", "C", "PBSELECT", "C"},
      {"MVENDRAGRAPH", "R", "PBSELECT", "R"},
      {"MZORIN", "C", "PBEXIT", "E"},
      {"MVENDRAGRAPH", "R", "PBEXIT", "E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.choice ? c.choice : "-") + " " + c.button);
    auto w = rt::make_ref<app::ORXFIRSTWIN>();
    gui::Window::construct(*w, {});
    gui::Driver d(*w);
    if (c.choice) d.click(c.choice);
    auto& group = dynamic_cast<ui::TBRADIOBUTTONGROUP&>(*w->control(rt::Symbol("MOPTION")));
    EXPECT_EQ(group.VALUE().str(), c.group);
    d.click(c.button);
    EXPECT_EQ(w->NOPTION, c.code);
    if (!w->destroyed()) w->DESTROY();
  }
}

TEST_F(Startup, VxInAnEmptyFolderMakesItsFoldersShowsTheShellAndTheNewCompanyForm) {
  choose("MVELMORIX");
  std::string caption;
  bool form_open = false;
  host_.answer_modal([&](gui::Window& shell) {
    caption = shell.caption();
    auto& s = dynamic_cast<app::MAINWINDOW&>(shell);
    for (gui::Window* child : s.children()) {
      if (auto* list = dynamic_cast<company::COMPANYBROWSER*>(child)) {
        EXPECT_EQ(list->caption(), "Company List");
        form_open = static_cast<bool>(list->TBWINDOW);
      }
    }
    return Usual();
  });
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(exists("QUIMTEMP"));
  EXPECT_TRUE(exists("PADATA"));
  EXPECT_EQ(caption, "O.R.X. : Quillmere (India) Pvt. Ltd.");
  EXPECT_TRUE(form_open);
}

TEST_F(Startup, AClockOutsideTheWorkingYearsAsksUntilAUsableDateIsGiven) {
  choose("MVELMORIX");
  host_.answer_modal([](gui::Window& w) {
    auto& box = dynamic_cast<ui::INPUTBOX&>(w);
    box.ODCCONTROL->set_value(Usual(ymd(2080, 1, 1)));
    box.PBOK();
    return Usual();
  });
  host_.answer_box(gui::id::OK, std::string(app::kYearMessage));
  host_.answer_modal([](gui::Window& w) {
    auto& box = dynamic_cast<ui::INPUTBOX&>(w);
    box.ODCCONTROL->set_value(Usual(ymd(2013, 4, 15)));
    box.PBOK();
    return Usual();
  });
  Date working;
  host_.answer_modal([&](gui::Window&) {
    working = app::global_constants()->date("CURRENTDATE");
    return Usual();
  });
  run({}, ymd(1999, 12, 31));
  EXPECT_EQ(working, ymd(2013, 4, 15));
}

TEST(VendraYear, EndsTheDayBeforeTheSameDateAYearLater) {
  struct Case {
    Date start, end;
  } cases[] = {{ymd(2014, 4, 1), ymd(2015, 3, 31)},
               {ymd(2015, 4, 1), ymd(2016, 3, 31)},  // the year holds 29 February 2016
               {ymd(2013, 4, 1), ymd(2014, 3, 31)}};
  for (const Case& c : cases) EXPECT_EQ(app::vendra_year_end(c.start), c.end) << c.start.dtoc();
}

TEST(VendraCompany, StartsOnTheFirstOfAprilOfTheClocksYear) {
  test::TempDir prog("quim_vendra");
  auto id = rt::make_ref<app::APPLICATIONID>();
  id->EXECUTABLEDIR(prog.path());
  auto c = app::CURVENDRACOMPANY(*id, ymd(2014, 1, 10));
  EXPECT_EQ(c->ISNO, "Vendra");
  EXPECT_EQ(c->NAME, "Vendra-Graph");
  EXPECT_EQ(c->STARTDT, ymd(2014, 4, 1));
  EXPECT_EQ(c->ENDDT, ymd(2015, 3, 31));
  EXPECT_TRUE(std::filesystem::is_directory(prog / "Vendra"));
}

TEST(SourceIdentity, EverySourceNamesTheSameReleaseAndTheDbfSourcesTheirMenus) {
  for (const char* src : {"U", "C", "R"}) {
    app::APPLICATIONID id;
    app::set_identity_for_source(id, src, ymd(2013, 10, 7));
    EXPECT_EQ(id.CAPPNAME, "O.R.X.");
    EXPECT_EQ(id.CVERSION, "ORX 13.1");
    EXPECT_EQ(id.DVERDELDATE, ymd(2013, 10, 7));
    EXPECT_EQ(id.CRDDNAME, "DBFCDX");
    const std::string menu = id.SYMMAINMENU.is_symbol() ? id.SYMMAINMENU.as_symbol().name() : "";
    EXPECT_EQ(menu, std::string(src) == "U" ? "ORXEMPTYMENU" : std::string(src) == "C" ? "ORXEMPTYMENUZORIN" : "ORXVENDRAMENU");
  }
}

TEST(CompanyForm, FinancialYearOfTheWorkingDate) {
  EXPECT_EQ(company::financial_year_start(ymd(2008, 3, 10)), ymd(2007, 4, 1));
  EXPECT_EQ(company::financial_year_start(ymd(2008, 4, 1)), ymd(2008, 4, 1));
}

TEST(Shell, ClosingLetsGoOfTheWindowLastMadeCurrent) {
  // A data window made current is held by the shell and holds the shell as
  // its owner: closing the shell must free both.
  gui::ScriptedHost host;
  gui::HostGuard guard(host);
  auto shell = rt::make_ref<app::MAINWINDOW>();
  gui::Window::construct(*shell, {});
  auto form = rt::make_ref<ui::TBDATAWINDOW>();
  gui::Window::construct(*form, shell);
  shell->set(rt::Symbol("CURRENTWINDOW"), Usual(rt::Ref<rt::Object>(form)));
  EXPECT_EQ(shell->CURRENTWINDOW.get(), static_cast<rt::Object*>(form.get()));
  const int held = form->ref_count();
  shell->DESTROY();
  EXPECT_TRUE(form->destroyed());
  EXPECT_EQ(shell->CURRENTWINDOW, nullptr);
  EXPECT_EQ(form->ref_count(), held - 1);
}

TEST(Shell, NameDispatchAndStatusDate) {
  EXPECT_EQ(app::status_date_text(ymd(2013, 4, 15)).substr(0, 5), "Mon, ");
}

TEST_F(Startup, TheRunSizesItsWindowsForTheHostsScreenAndPutsTheSizingServicesBackAtTheEnd) {
  host_.set_screen_size(1280, 800);
  const util::ScreenScaling before = util::screen_scaling();
  choose("MVELMORIX");
  bool looked = false;
  host_.answer_modal([&](gui::Window& shell) {
    looked = true;
    EXPECT_EQ(util::FULLWINSIZE(), (util::Dimension{1280, 800}));
    EXPECT_EQ(settings::globalconst().get(rt::Symbol("SCREENWIDTH")).as_long(), 1280);
    EXPECT_EQ(settings::globalconst().get(rt::Symbol("SCREENHEIGHT")).as_long(), 800);
    EXPECT_EQ(util::screen_scaling().SCREENWIDTH, 1280);
    EXPECT_EQ(util::screen_scaling().SCREENHEIGHT, 800);
    // The shell covers the screen.
    EXPECT_EQ(shell.size(), (gui::Dimension{1280, 800}));
    // Turning scaling off in the constants turns it off for the helpers.
    settings::globalconst().set(rt::Symbol("LSETRESOLUTION"), Usual(false));
    EXPECT_FALSE(util::screen_scaling().LSETRESOLUTION);
    // Keys typed ahead go to the host; the run time keeps no line numbers,
    // so the error box shows the message alone.
    const int flushes = host_.key_flushes();
    util::REMOVEKEYDOWN();
    EXPECT_EQ(host_.key_flushes(), flushes + 1);
    EXPECT_EQ(util::show_error_text("m", util::ui_services().call_stack()), "m\r\n");
    return Usual();
  });
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(looked);
  EXPECT_FALSE(util::ui_services().screen_size);
  EXPECT_FALSE(util::ui_services().remove_key_messages);
  EXPECT_EQ(util::screen_scaling().LSETRESOLUTION, before.LSETRESOLUTION);
  EXPECT_EQ(util::screen_scaling().SCREENWIDTH, before.SCREENWIDTH);
  EXPECT_EQ(util::FULLWINSIZE(), (util::Dimension{800, 600}));
}

}  // namespace
