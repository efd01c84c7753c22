// The log-in: the stored form of passwords, the checks of an entry, what a
// log-in makes current, and the dialogs as the shell's commands open them.
#include "app/login.h"

#include <gtest/gtest.h>

#include "app/appid.h"
#include "app/globalconst.h"
#include "app/mainwindow.h"
#include "data/inventory/usertables.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/messages.h"

#include "support/temp_dir.h"

namespace {

using namespace quim;
using data::inventory::USER;
using data::inventory::user_password_form;
using data::inventory::user_password_matches;
using rt::Date;
using rt::Symbol;
using rt::Usual;

TEST(UserPassword, StoredFormIsASaltedHashThatFitsTheField) {
  EXPECT_EQ(user_password_form("ADMIN", ""), std::string(8, ' '));
  EXPECT_EQ(user_password_form("ADMIN", "   "), std::string(8, ' '));
  const std::string admin = user_password_form("ADMIN", "SECRET");
  ASSERT_EQ(admin.size(), 8u);
  EXPECT_EQ(admin[0], '$');
  EXPECT_EQ(admin.find("SECRET"), std::string::npos);
  // Salted with the code: the same password differs between users.
  EXPECT_NE(admin, user_password_form("ACCNT", "SECRET"));
  // Entries are taken in capitals and without surrounding blanks.
  EXPECT_TRUE(user_password_matches(admin, "ADMIN ", " secret"));
  EXPECT_FALSE(user_password_matches(admin, "ADMIN", "SECRE"));
  EXPECT_FALSE(user_password_matches(admin, "ACCNT", "SECRET"));
  // A user without a password matches nothing, not even an empty entry.
  EXPECT_FALSE(user_password_matches(std::string(8, ' '), "ADMIN", ""));
  EXPECT_FALSE(user_password_matches(std::string(8, ' '), "ADMIN", "ANY"));
}

class LoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::register_main_window_class();
    app::register_login_classes();
    id_ = rt::make_ref<app::APPLICATIONID>();
    global_ = rt::make_ref<app::GLOBALCONSTCLASS>(id_);
    settings::set_globalconst(global_);
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
    shell_ = rt::make_ref<app::MAINWINDOW>();
    gui::Window::construct(*shell_, {});
    shell_->UPDATESTATUSBAR(true);
    old_dir_ = rt::settings().default_dir;
    rt::settings().default_dir = company_.path() + "/";
  }
  void TearDown() override {
    rt::settings().default_dir = old_dir_;
    if (!shell_->destroyed()) shell_->DESTROY();
    settings::set_globalconst({});
  }
  rt::Ref<USER> users() {
    data::InitArgs init;
    init.order = Usual("UR_NM");
    init.shared = Usual(true);
    return data::open_table<USER>(init);
  }
  // A user besides the standard ones.
  void add_user(const char* code, const char* password, bool super, const char* machine = "") {
    auto t = users();
    ASSERT_TRUE(t->APPEND());
    t->FIELDPUT(Usual("URCODE"), Usual(code));
    t->FIELDPUT(Usual("URNAME"), Usual(code));
    t->FIELDPUT(Usual("URPASSWORD"), Usual(user_password_form(code, password)));
    t->FIELDPUT(Usual("URSUPER"), Usual(super));
    t->FIELDPUT(Usual("URMACHINE"), Usual(machine));
    t->COMMITANDUNLOCK();
    t->CLOSE();
  }
  void set_admin_password(const char* password) {
    auto t = users();
    std::string error;
    ASSERT_TRUE(app::store_user_password(*t, "ADMIN", password, &error)) << error;
    t->CLOSE();
  }
  std::string global_text(const char* name) { return global_->get(Symbol(name)).str(); }
  // A modal script typing into the log-in and pressing OK.
  static gui::ScriptedHost::ModalScript type_login(std::string name, std::string password) {
    return [=](gui::Window& w) {
      EXPECT_EQ(w.class_info().name(), "LOGINWINDOW");
      gui::Driver(w).type("MURNAME", name).type("MURPASSWORD", password).click("PBOK");
      return Usual();
    };
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_{};
  test::TempDir company_{"login_co"};
  rt::Ref<app::APPLICATIONID> id_;
  rt::Ref<app::GLOBALCONSTCLASS> global_;
  rt::Ref<app::MAINWINDOW> shell_;
  std::string old_dir_;
};

TEST_F(LoginTest, EntriesAreCheckedInOrderAndOnlyTheUsersOwnPasswordLetsHimIn) {
  set_admin_password("SECRET");
  add_user("RAVI", "TIGER", false, "NODE7");
  add_user("MEENA", "LOTUS", true);
  struct Case {
    const char* name;
    const char* password;
    const char* machine;
    bool supervisor;
    app::LoginRefusal want;
  };
  using R = app::LoginRefusal;
  const Case cases[] = {
      {"", "SECRET", "WNODE7", false, R::EmptyName},
      {"NOBODY", "SECRET", "WNODE7", false, R::UnknownName},
      {"admin", "secret", "WELSEWHERE", false, R::None},  // the administrator logs in anywhere
      {"ADMIN", "WRONG", "WNODE7", false, R::WrongPassword},
      {"ADMIN", "", "WNODE7", false, R::WrongPassword},
      {"ACCNT", "", "WNODE7", false, R::NoPassword},  // a standard user nobody gave a password
      {"RAVI", "TIGER", "WNODE7", false, R::None},
      {"RAVI", "TIGER", "NODE7", false, R::None},  // the user code as machine id
      {"RAVI", "TIGER", "WOTHER", false, R::WrongNode},
      {"RAVI", "TIGER", "WNODE7", true, R::NotSupervisor},
      {"MEENA", "LOTUS", "", true, R::None},
      {"MEENA", "TIGER", "", true, R::NotSupervisor},
      {"", "", "", true, R::EmptyName},
  };
  auto t = users();
  for (const Case& c : cases) {
    EXPECT_EQ(app::check_login(*t, c.name, c.password, c.machine, c.supervisor), c.want)
        << c.name << "/" << c.password << "/" << c.machine;
  }
  // After a success the table stands on the user's row.
  ASSERT_EQ(app::check_login(*t, "meena", "lotus", ""), R::None);
  EXPECT_EQ(t->FIELDGET(Usual("URCODE")).str(), "MEENA");
  t->CLOSE();
}

TEST_F(LoginTest, OnlyANewTableAsksForTheAdministratorsFirstPassword) {
  auto t = users();
  EXPECT_TRUE(app::administrator_needs_password(*t));
  std::string error;
  EXPECT_FALSE(app::store_user_password(*t, "ADMIN", "  ", &error));
  EXPECT_EQ(error, "Empty Password");
  EXPECT_FALSE(app::store_user_password(*t, "ADMIN", "NINECHARS", &error));
  EXPECT_FALSE(app::store_user_password(*t, "NOONE", "X", &error));
  EXPECT_TRUE(app::administrator_needs_password(*t));
  ASSERT_TRUE(app::store_user_password(*t, "ADMIN", "SECRET", &error)) << error;
  EXPECT_FALSE(app::administrator_needs_password(*t));
  t->CLOSE();
  // Opening again keeps the password; the standard users are not re-seeded.
  auto again = users();
  EXPECT_EQ(again->LASTREC(), 2);
  EXPECT_EQ(app::check_login(*again, "ADMIN", "SECRET", ""), app::LoginRefusal::None);
  again->CLOSE();
}

TEST_F(LoginTest, LoggingInMakesTheUserCurrentAndTheLockDateFollowsTheWorkingDate) {
  add_user("RAVI", "TIGER", false);
  {
    auto t = users();
    ASSERT_EQ(app::check_login(*t, "RAVI", "TIGER", ""), app::LoginRefusal::None);
    t->RECLOCK(Usual(1));
    t->FIELDPUT(Usual("URLOCKDATE"), Usual(Date::from_ymd(2024, 1, 1)));
    t->FIELDPUT(Usual("URLOCKDAYS"), Usual(10));
    t->FIELDPUT(Usual("URSHOWEXP"), Usual(true));
    t->COMMITANDUNLOCK();
    t->CLOSE();
  }
  global_->set(Symbol("CURRENTDATE"), Usual(Date::from_ymd(2024, 3, 31)));
  global_->set(Symbol("LOCKDATE"), Usual(Date::from_ymd(2024, 2, 1)));
  global_->set(Symbol("USERCODEASMACHINEID"), Usual(true));
  auto t = users();
  ASSERT_EQ(app::check_login(*t, "RAVI", "TIGER", ""), app::LoginRefusal::None);
  app::make_user_current(*t, *global_);
  EXPECT_EQ(global_text("CUSERCODE"), "RAVI ");
  EXPECT_FALSE(global_->get(Symbol("USERSUPER")).as_logic());
  EXPECT_TRUE(global_->get(Symbol("USERSHOWEXP")).as_logic());
  EXPECT_EQ(global_text("MACHINEID"), "RAVI           ");
  EXPECT_EQ(global_->get(Symbol("LOCKDATE")).as_date(), Date::from_ymd(2024, 3, 21));
  EXPECT_EQ(t->FIELDGET(Usual("URLOCKDATE")).as_date(), Date::from_ymd(2024, 3, 21));
  // A later lock date of the run is not moved back.
  global_->set(Symbol("LOCKDATE"), Usual(Date::from_ymd(2024, 3, 30)));
  app::make_user_current(*t, *global_);
  EXPECT_EQ(global_->get(Symbol("LOCKDATE")).as_date(), Date::from_ymd(2024, 3, 30));
  t->CLOSE();
}

TEST_F(LoginTest, TheFirstRunSetsTheAdministratorsPasswordBeforeLettingHimIn) {
  host_.answer_modal([](gui::Window& w) {
    EXPECT_EQ(w.class_info().name(), "ADMINPASSWORDWIN");
    gui::Driver d(w);
    // Two entries that differ are refused; the window stays.
    d.type("MNEWPWD", "secret").type("MCONFIRMPWD", "secreT1").click("PBOK");
    EXPECT_FALSE(w.destroyed());
    d.type("MCONFIRMPWD", "SECRET").click("PBOK");
    return Usual();
  });
  EXPECT_TRUE(shell_->send(Symbol("GETUSERID")).as_logic());
  EXPECT_FALSE(shell_->destroyed());
  EXPECT_EQ(global_text("CUSERCODE"), "ADMIN");
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "Password Mismatch");
  auto t = users();
  ASSERT_EQ(app::check_login(*t, "ADMIN", "SECRET", ""), app::LoginRefusal::None);
  EXPECT_NE(t->FIELDGET(Usual("URPASSWORD")).str(), "SECRET  ");
  t->CLOSE();
}

TEST_F(LoginTest, CancellingTheFirstPasswordEndsTheProgramWithNobodyLoggedIn) {
  host_.answer_modal([](gui::Window& w) {
    gui::Driver(w).click("PBCANCEL");
    return Usual();
  });
  shell_->send(Symbol("GETUSERID"));
  EXPECT_TRUE(shell_->destroyed());
  EXPECT_EQ(global_text("CUSERCODE"), "     ");
  auto t = users();
  EXPECT_TRUE(app::administrator_needs_password(*t));
  t->CLOSE();
}

TEST_F(LoginTest, ThreeWrongEntriesEndTheLogInAndTheProgram) {
  set_admin_password("SECRET");
  host_.answer_modal([](gui::Window& w) {
    gui::Driver d(w);
    d.type("MURNAME", "ADMIN");
    for (const char* wrong : {"ONE", "TWO"}) {
      d.type("MURPASSWORD", wrong).click("PBOK");
      EXPECT_FALSE(w.destroyed());
    }
    d.type("MURPASSWORD", "THREE").click("PBOK");
    EXPECT_TRUE(w.destroyed());
    return Usual();
  });
  shell_->send(Symbol("GETUSERID"));
  EXPECT_TRUE(shell_->destroyed());
  EXPECT_EQ(global_text("CUSERCODE"), "     ");
  ASSERT_EQ(boxes_.boxes().size(), 4u);
  EXPECT_EQ(boxes_.boxes()[0].text, "Invalid Password");
  EXPECT_EQ(boxes_.boxes()[3].text, "Too many wrong entries; the log-in ends");
}

TEST_F(LoginTest, TheRightPasswordLogsInAfterARefusal) {
  set_admin_password("SECRET");
  add_user("RAVI", "TIGER", false);
  host_.answer_modal([](gui::Window& w) {
    gui::Driver d(w);
    d.type("MURNAME", "").click("PBOK");  // an empty name is no try
    d.type("MURNAME", "ravi").type("MURPASSWORD", "LION").click("PBOK");
    EXPECT_FALSE(w.destroyed());
    d.type("MURPASSWORD", "tiger").click("PBOK");
    return Usual();
  });
  EXPECT_TRUE(shell_->send(Symbol("GETUSERID")).as_logic());
  EXPECT_FALSE(shell_->destroyed());
  EXPECT_EQ(global_text("CUSERCODE"), "RAVI ");
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[0].text, "Empty User Name");
  EXPECT_EQ(boxes_.boxes()[1].text, "Invalid Password");
}

TEST_F(LoginTest, ChangeOfUserAlwaysShowsTheLogInAndACancelKeepsTheUser) {
  // A new table: the administrator has no password, yet the change of
  // user asks who is coming.
  host_.answer_modal([](gui::Window& w) {
    EXPECT_EQ(w.class_info().name(), "LOGINWINDOW");
    gui::Driver(w).click("PBCANCEL");
    return Usual();
  });
  EXPECT_FALSE(shell_->send(Symbol("CHANGEUSER")).as_logic());
  EXPECT_FALSE(shell_->destroyed());
  EXPECT_EQ(global_text("CUSERCODE"), "     ");

  set_admin_password("SECRET");
  add_user("RAVI", "TIGER", false);
  host_.answer_modal(type_login("RAVI", "TIGER"));
  EXPECT_TRUE(shell_->send(Symbol("CHANGEUSER")).as_logic());
  EXPECT_EQ(global_text("CUSERCODE"), "RAVI ");
}

TEST_F(LoginTest, TheSupervisorCheckAcceptsOnlyASupervisorAndChangesNoUser) {
  set_admin_password("SECRET");
  add_user("RAVI", "TIGER", false);
  host_.answer_modal([](gui::Window& w) {
    EXPECT_EQ(w.class_info().name(), "USERPASSWORDWIN");
    gui::Driver d(w);
    d.type("MURNAME", "RAVI").type("MURPASSWORD", "TIGER").click("PBOK");
    EXPECT_FALSE(w.destroyed());
    d.type("MURNAME", "ADMIN").type("MURPASSWORD", "SECRET").click("PBOK");
    return Usual();
  });
  EXPECT_TRUE(app::run_supervisor_check(shell_.get()));
  EXPECT_EQ(global_text("CUSERCODE"), "     ");
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "Invalid User Name or Invalid Password");
}

}  // namespace
