// The menu access-rights editor: who may open it, how clicks and the bulk
// buttons change the list, what OK stores, and the main menu of the user
// greying or removing what was barred.
#include "users/userrights.h"

#include <gtest/gtest.h>

#include "app/appid.h"
#include "app/globalconst.h"
#include "app/hooks.h"
#include "app/mainwindow.h"
#include "data/inventory/masters/usertables.h"
#include "platform/gui/driver.h"
#include "platform/gui/event.h"
#include "platform/gui/host.h"
#include "platform/gui/menu.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "transfer/commands.h"
#include "transfer/menus.h"
#include "ui/windows/datawindow.h"
#include "users/login.h"
#include "util/messages.h"
#include "util/tablestate.h"

#include "support/shell_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using app::USEROPTIONSELECTIONWINDOW;
using data::inventory::URMENU;
using data::inventory::USER;
using rt::Symbol;
using rt::Usual;

class UserRights : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    app::register_login_classes();
    app::register_user_rights_classes();
    transfer::register_transfer_menus();
    ui::framework_services().main_window = [this]() -> rt::Object* { return shell_.get(); };
    util::services().main_menu_class = [] { return Symbol("ORXEMPTYMENU"); };
    host_.keep_shown_windows();
    set_password("ADMIN", "SECRET");
    add_user("RAVI", "TIGER", false);
    add_user("MEENA", "LOTUS", false);
  }
  void TearDown() override {
    for (const gui::WeakWindow& w : host_.windows_shown())
      if (gui::Window* win = w.lock(); win && !win->destroyed()) win->DESTROY();
    ui::framework_services().main_window = nullptr;
    util::services().main_menu_class = nullptr;
    ShellFixture::TearDown();
  }
  rt::Ref<USER> users() {
    data::InitArgs init;
    init.order = Usual("UR_NM");
    init.shared = Usual(true);
    return data::open_table<USER>(init);
  }
  void add_user(const char* code, const char* password, bool super) {
    auto t = users();
    ASSERT_TRUE(t->APPEND());
    t->FIELDPUT(Usual("URCODE"), Usual(code));
    t->FIELDPUT(Usual("URNAME"), Usual(code));
    t->FIELDPUT(Usual("URPASSWORD"), Usual(data::inventory::user_password_form(code, password)));
    t->FIELDPUT(Usual("URSUPER"), Usual(super));
    t->COMMITANDUNLOCK();
    t->CLOSE();
  }
  void set_password(const char* code, const char* password) {
    auto t = users();
    std::string error;
    ASSERT_TRUE(app::store_user_password(*t, code, password, &error)) << error;
    t->CLOSE();
  }
  rt::Ref<URMENU> rights() {
    data::InitArgs init;
    init.order = Usual("UM_CD");
    init.shared = Usual(true);
    return data::open_table<URMENU>(init);
  }
  std::string stored(const char* code) {
    auto t = rights();
    const std::string ids = app::barred_ids_text(t->GETMENUID(data::inventory::desc::pad(code, 5)));
    t->CLOSE();
    return ids;
  }
  void store(const char* code, const std::string& ids) {
    auto t = rights();
    ASSERT_TRUE(t->save_menu_ids(data::inventory::desc::pad(code, 5), ids));
    t->CLOSE();
  }
  // The editor as the command opens it, after the supervisor's entry.
  USEROPTIONSELECTIONWINDOW* open_editor(const char* name = "ADMIN", const char* password = "SECRET") {
    host_.answer_modal([=](gui::Window& w) {
      EXPECT_EQ(w.class_info().name(), "USERPASSWORDWIN");
      gui::Driver d(w);
      d.type("MURNAME", name).type("MURPASSWORD", password).click("PBOK");
      if (!w.destroyed()) d.click("PBCANCEL");
      return Usual();
    });
    EXPECT_TRUE(shell_->send(Symbol("USEROPTIONSELECTION")).as_logic());
    for (const gui::WeakWindow& w : host_.windows_shown())
      if (auto* e = dynamic_cast<USEROPTIONSELECTIONWINDOW*>(w.lock()); e && !e->destroyed()) return e;
    return nullptr;
  }
  // Picks a user by name in one of the editor's lists.
  static void pick(gui::Driver& d, const char* list, const char* name) {
    auto& c = d.control(list);
    for (std::size_t i = 0; i < c.items().size(); ++i)
      if (c.items()[i].text == name) {
        d.select(list, static_cast<int>(i));
        return;
      }
    ADD_FAILURE() << name << " is not in " << list;
  }
  static std::vector<long> marked(USEROPTIONSELECTIONWINDOW& e) {
    std::vector<long> out;
    for (const Usual& item : e.view_menu()->AITEMS().items()) {
      const long id = static_cast<long>(item.as_array()[1].as_long());
      if (e.view_menu()->is_checked(static_cast<int>(id))) out.push_back(id);
    }
    return out;
  }

};

TEST_F(UserRights, OnlyASupervisorOpensTheEditor) {
  EXPECT_EQ(open_editor("RAVI", "TIGER"), nullptr);
  EXPECT_TRUE(shell_->enabled());
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "Invalid User Name or Invalid Password");

  USEROPTIONSELECTIONWINDOW* e = open_editor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->caption(), "Menu Access Rights for User");
  EXPECT_FALSE(shell_->enabled());
  gui::Driver d(*e);
  // Every user is offered, the standard ones too.
  for (const char* who : {"ADMIN", "ACCNT", "RAVI", "MEENA"}) {
    pick(d, "MUMNAME", who);
    pick(d, "MUMCOPYNAME", who);
  }
  EXPECT_FALSE(d.enabled("PBOK"));
  // Esc with a modifier held leaves it open; Esc alone closes it and gives
  // the main window back.
  for (unsigned mod : {gui::ModShift, gui::ModControl, gui::ModAlt}) {
    d.key(gui::vk::ESCAPE, mod);
    EXPECT_FALSE(e->destroyed()) << mod;
  }
  d.key(gui::vk::ESCAPE);
  EXPECT_TRUE(e->destroyed());
  EXPECT_TRUE(shell_->enabled());
}

TEST_F(UserRights, ClicksKeepTheStoredOrderAndOkStoresTheBarredIds) {
  store("RAVI", "0183301850");
  USEROPTIONSELECTIONWINDOW* e = open_editor();
  ASSERT_NE(e, nullptr);
  gui::Driver d(*e);
  d.click("PBSHOWMENU");
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "Empty User Name");
  EXPECT_EQ(d.caption("PBSHOWMENU"), "Show &Menu");

  pick(d, "MUMNAME", "RAVI");
  d.click("PBSHOWMENU");
  EXPECT_EQ(d.caption("PBSHOWMENU"), "Change &User");
  EXPECT_FALSE(d.enabled("MUMNAME"));
  EXPECT_TRUE(d.visible("TXTINFO"));
  ASSERT_NE(e->view_menu(), nullptr);
  EXPECT_EQ(marked(*e), (std::vector<long>{1833, 1850}));

  gui::Menu& m = *e->menu();
  EXPECT_TRUE(m.choose(1850));  // allowed: the entry stays, flagged FALSE
  EXPECT_FALSE(m.is_checked(1850));
  EXPECT_TRUE(m.choose(1835));  // barred: appended
  EXPECT_TRUE(m.choose(1850));  // barred again, in its old place
  EXPECT_TRUE(m.choose(24182));
  EXPECT_TRUE(m.choose(24182));  // allowed again
  EXPECT_EQ(e->ADISABLEITEM.size(), 4u);
  EXPECT_EQ(app::barred_ids_text(e->ADISABLEITEM), "018330185001835");
  // The exit items are greyed and cannot be barred by a click.
  EXPECT_FALSE(m.is_enabled(1852));
  EXPECT_FALSE(m.choose(1852));

  d.click("PBOK");
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[1].caption, "Menu Access Rights");
  EXPECT_EQ(boxes_.boxes()[1].text, "Saved for User: RAVI ");
  EXPECT_EQ(stored("RAVI"), "018330185001835");
  // Back to choosing a user.
  EXPECT_EQ(d.caption("PBSHOWMENU"), "Show &Menu");
  EXPECT_TRUE(d.enabled("MUMNAME"));
  EXPECT_FALSE(d.enabled("PBOK"));
  EXPECT_EQ(e->menu(), nullptr);

  // Changes dropped by Change User are not stored.
  d.click("PBSHOWMENU");
  e->menu()->choose(1833);
  d.click("PBSHOWMENU");
  EXPECT_EQ(stored("RAVI"), "018330185001835");
}

TEST_F(UserRights, BulkButtonsSpareTheExitItemsAndCopyReadsAnotherUser) {
  store("MEENA", "01836");
  USEROPTIONSELECTIONWINDOW* e = open_editor();
  ASSERT_NE(e, nullptr);
  gui::Driver d(*e);
  pick(d, "MUMNAME", "RAVI");
  d.click("PBSHOWMENU");
  EXPECT_TRUE(marked(*e).empty());

  d.click("PBDISABLEALL");
  const std::vector<long> all = marked(*e);
  EXPECT_GT(all.size(), 40u);
  for (long exit : {24184L, 1852L, 1853L, 21730L, 22549L})
    EXPECT_EQ(std::count(all.begin(), all.end(), exit), 0) << exit;
  d.click("PBENABLEALL");
  EXPECT_TRUE(marked(*e).empty());
  EXPECT_EQ(app::barred_ids_text(e->ADISABLEITEM), "");

  // The copy panel takes the strip's second row.
  d.click("PBCOPYUSER");
  EXPECT_TRUE(d.visible("MUMCOPYNAME"));
  EXPECT_FALSE(d.visible("TXTINFO"));
  EXPECT_FALSE(d.enabled("PBOK"));
  pick(d, "MUMCOPYNAME", "MEENA");
  d.click("PBCOPYOK");
  EXPECT_FALSE(d.visible("MUMCOPYNAME"));
  EXPECT_TRUE(d.enabled("PBOK"));
  EXPECT_EQ(marked(*e), (std::vector<long>{1836}));
  // A user with nothing stored allows everything.
  d.click("PBCOPYUSER");
  pick(d, "MUMCOPYNAME", "ACCNT");
  d.click("PBCOPYOK");
  EXPECT_TRUE(marked(*e).empty());
  // Default with an empty default list allows every item.
  e->menu()->choose(1833);
  d.click("PBDEFAULT");
  EXPECT_TRUE(marked(*e).empty());
  // Nothing was stored for the user being edited.
  EXPECT_EQ(stored("RAVI"), "");
  EXPECT_TRUE(boxes_.boxes().empty());
}

// What a supervisor saves takes effect in the user's next main menu: greyed,
// or gone with the menu-hide switch.
TEST_F(UserRights, TheUsersNextMainMenuGreysOrRemovesWhatWasBarred) {
  USEROPTIONSELECTIONWINDOW* e = open_editor();
  ASSERT_NE(e, nullptr);
  gui::Driver d(*e);
  pick(d, "MUMNAME", "RAVI");
  d.click("PBSHOWMENU");
  e->menu()->choose(24182);  // Transfer Purchase Data
  e->menu()->choose(1835);   // Sales: View Transaction File
  d.click("PBOK");
  // Exit builds the main menu anew for the user at the keyboard.
  global_->set(Symbol("CUSERCODE"), Usual("RAVI "));
  d.click("PBEXIT");
  EXPECT_TRUE(e->destroyed());
  EXPECT_TRUE(shell_->enabled());
  ASSERT_NE(shell_->menu(), nullptr);
  EXPECT_FALSE(shell_->menu()->is_enabled(24182));
  EXPECT_TRUE(shell_->menu()->is_enabled(24181));

  struct Case {
    bool hide;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    global_->set(Symbol("CUSERCODE"), Usual("RAVI "));
    global_->set(Symbol("URMENUHIDE"), Usual(c.hide));
    transfer::install_menu(*shell_, rt::make_ref<transfer::ORXSALEMAINMENU>("V"));
    gui::Menu* sales = shell_->menu().get();
    ASSERT_NE(sales, nullptr);
    if (c.hide) {
      EXPECT_EQ(sales->item(1835), nullptr);
    } else {
      ASSERT_NE(sales->item(1835), nullptr);
      EXPECT_FALSE(sales->is_enabled(1835));
    }
    EXPECT_TRUE(sales->is_enabled(1833));
  }
}

// The program's check of one item: the item number as a five-digit id in
// the logged-in user's list; nobody logged in has nothing barred.
TEST_F(UserRights, OneItemIsCheckedAgainstTheLoggedInUsersList) {
  store("RAVI", "0012324182");
  const util::Services saved = util::services();
  app::install_util_services();
  struct Case {
    const char* user;
    long item;
    bool barred;
  } cases[] = {{"RAVI ", 123, true},  {"RAVI ", 24182, true}, {"RAVI ", 1230, false},
               {"RAVI ", 12, false},  {"MEENA", 123, false},  {"     ", 123, false}};
  for (const Case& c : cases) {
    global_->set(Symbol("CUSERCODE"), Usual(c.user));
    EXPECT_EQ(util::CHECKMENUFORLOCK(c.item), c.barred) << c.user << " " << c.item;
  }
  util::services() = saved;
}

}  // namespace
