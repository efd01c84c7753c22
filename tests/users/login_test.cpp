// The log-in: the stored form of passwords, the checks of an entry, what a
// log-in makes current, and the dialogs as the shell's commands open them.
#include "users/login.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/appid.h"
#include "app/globalconst.h"
#include "app/mainwindow.h"
#include "data/accounting/account.h"
#include "data/accounting/registry.h"
#include "data/inventory/masters/usertables.h"
#include "data/nodetable.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/messages.h"

#include "support/shell_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using data::inventory::USER;
using data::inventory::user_password_form;
using data::inventory::user_password_matches;
using rt::Date;
using rt::Symbol;
using rt::Usual;

TEST(UserPassword, TheStoredFormIsTheSameWhateverTheUsersCode) {
  const int iterations = data::inventory::user_table_settings().hash_iterations;
  data::inventory::user_table_settings().hash_iterations = 1000;
  // A copied user keeps his password: the form depends on the entry and a
  // random salt only.
  const std::string admin = user_password_form("ADMIN", "SECRET");
  EXPECT_EQ(admin.rfind("$p$", 0), 0u);
  EXPECT_EQ(admin.find("SECRET"), std::string::npos);
  EXPECT_TRUE(user_password_matches(admin, "ACCNT", "secret"));
  EXPECT_FALSE(user_password_matches(admin, "ADMIN", "SECRE"));
  data::inventory::user_table_settings().hash_iterations = iterations;
}

class LoginTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    iterations_ = data::inventory::user_table_settings().hash_iterations;
    data::inventory::user_table_settings().hash_iterations = 1000;
    ShellFixture::SetUp();
    app::register_login_classes();
    shell_->UPDATESTATUSBAR(true);
  }
  void TearDown() override {
    data::GLOBALCLOSE();  // the catalogue's run keeps the node table open, as the program does
    data::inventory::user_table_settings().hash_iterations = iterations_;
    ShellFixture::TearDown();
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

  int iterations_ = 0;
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
      {"ADMIN", "SECRET   ", "WNODE7", false, R::None},   // blanks after the password do not count
      {"ADMI", "SECRET", "WNODE7", false, R::UnknownName},  // a prefix of a name is no name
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

TEST_F(LoginTest, TheLockDateNeverLagsMoreThanTheLockDaysBehindTheWorkingDate) {
  add_user("RAVI", "TIGER", false);
  struct Case {
    long days;
    Date stored, held, stored_after, lock_after;
  };
  const Date today = Date::from_ymd(2024, 4, 20);
  const Case cases[] = {
      // 7 days: 01/04 is more than a week behind 20/04, so 13/04.
      {7, Date::from_ymd(2024, 4, 1), Date(), Date::from_ymd(2024, 4, 13), Date::from_ymd(2024, 4, 13)},
      // No lock days: nothing rewritten; the run takes the later date.
      {0, Date::from_ymd(2024, 4, 1), Date::from_ymd(2024, 3, 1), Date::from_ymd(2024, 4, 1),
       Date::from_ymd(2024, 4, 1)},
      // Within the window: nothing rewritten, a later run date is kept.
      {30, Date::from_ymd(2024, 4, 1), Date::from_ymd(2024, 4, 10), Date::from_ymd(2024, 4, 1),
       Date::from_ymd(2024, 4, 10)},
  };
  global_->set(Symbol("CURRENTDATE"), Usual(today));
  for (const Case& c : cases) {
    auto t = users();
    ASSERT_EQ(app::check_login(*t, "RAVI", "TIGER", ""), app::LoginRefusal::None);
    ASSERT_TRUE(t->RECLOCK(Usual(1)));
    t->FIELDPUT(Usual("URLOCKDATE"), Usual(c.stored));
    t->FIELDPUT(Usual("URLOCKDAYS"), Usual(c.days));
    t->COMMITANDUNLOCK();
    global_->set(Symbol("LOCKDATE"), Usual(c.held));
    app::make_user_current(*t, *global_);
    t->CLOSE();
    auto again = users();
    ASSERT_EQ(app::check_login(*again, "RAVI", "TIGER", ""), app::LoginRefusal::None);
    EXPECT_EQ(again->FIELDGET(Usual("URLOCKDATE")).as_date(), c.stored_after) << c.days;
    EXPECT_EQ(global_->get(Symbol("LOCKDATE")).as_date(), c.lock_after) << c.days;
    again->CLOSE();
  }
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

TEST_F(LoginTest, WrongEntriesKeepTheDialogAndCancelEndsTheProgram) {
  set_admin_password("SECRET");
  host_.answer_modal([](gui::Window& w) {
    gui::Driver d(w);
    d.type("MURNAME", "ADMIN");
    for (const char* wrong : {"ONE", "TWO", "THREE", "FOUR"}) {
      d.type("MURPASSWORD", wrong).click("PBOK");
      EXPECT_FALSE(w.destroyed());
    }
    d.click("PBCANCEL");
    return Usual();
  });
  shell_->send(Symbol("GETUSERID"));
  EXPECT_TRUE(shell_->destroyed());
  EXPECT_EQ(global_text("CUSERCODE"), "     ");
  ASSERT_EQ(boxes_.boxes().size(), 4u);
  for (const auto& box : boxes_.boxes()) EXPECT_EQ(box.text, "Invalid Password");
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

TEST_F(LoginTest, TheLogInOfATableOfSeveralUsersStartsEmptyInTheUserName) {
  set_admin_password("SECRET");
  host_.answer_modal([](gui::Window& w) {
    gui::Driver d(w);
    EXPECT_EQ(d.text("MURNAME"), "");
    EXPECT_EQ(d.text("MURPASSWORD"), "");
    EXPECT_EQ(d.focus(), "MURNAME");
    d.type("MURNAME", "admin");
    EXPECT_EQ(d.text("MURNAME"), "ADMIN");  // typed letters are capitals
    d.type("MURPASSWORD", "secret").click("PBOK");
    return Usual();
  });
  EXPECT_TRUE(shell_->send(Symbol("GETUSERID")).as_logic());
  EXPECT_EQ(global_text("CUSERCODE"), "ADMIN");
}

TEST_F(LoginTest, ChangingThePasswordChecksTheConfirmationThenTheOldPassword) {
  set_admin_password("SECRET");
  add_user("RAVI", "TIGER", false);
  host_.answer_modal(type_login("RAVI", "TIGER"));
  ASSERT_TRUE(shell_->send(Symbol("CHANGEUSER")).as_logic());
  host_.answer_modal([](gui::Window& w) {
    EXPECT_EQ(w.class_info().name(), "CHANGEPASSWORDWINDOW");
    gui::Driver d(w);
    EXPECT_EQ(d.focus(), "MOLDPWD");
    // A confirmation that differs is refused before the old password is
    // looked at.
    d.type("MOLDPWD", "WRONG").type("MNEWPWD", "LION").type("MCONFIRMPWD", "LIONS").click("PBOK");
    EXPECT_FALSE(w.destroyed());
    EXPECT_EQ(d.focus(), "MCONFIRMPWD");
    d.type("MCONFIRMPWD", "lion").click("PBOK");
    EXPECT_EQ(d.focus(), "MOLDPWD");
    d.type("MOLDPWD", "tiger").click("PBOK");
    return Usual();
  });
  EXPECT_TRUE(shell_->send(Symbol("CHANGEUSERPASSWORD")).as_logic());
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[0].text, "Password Mismatch");
  EXPECT_EQ(boxes_.boxes()[1].text, "Invalid Old Password");
  auto t = users();
  EXPECT_EQ(app::check_login(*t, "RAVI", "LION", ""), app::LoginRefusal::None);
  EXPECT_EQ(app::check_login(*t, "RAVI", "TIGER", ""), app::LoginRefusal::WrongPassword);
  t->CLOSE();
}

TEST_F(LoginTest, PasswordChangeEntriesAreCheckedInOrder) {
  const std::string stored = user_password_form("RAVI", "TIGER");
  const std::string none(8, ' ');
  using R = app::PasswordChangeRefusal;
  struct Case {
    const std::string* stored;
    const char *old_entry, *new_entry, *confirmation;
    R want;
  };
  const Case cases[] = {
      {&stored, "TIGER", "LION", "LION", R::None},
      {&stored, "tiger ", "lion", "LION  ", R::None},
      {&stored, "WRONG", "LION", "LIONS", R::Mismatch},
      {&stored, "WRONG", "LION", "LION", R::WrongOld},
      {&stored, "", "LION", "LION", R::WrongOld},
      {&stored, "TIGER", "", "", R::EmptyNew},  // nobody logs in without a password
      {&stored, "TIGER", "NINECHARS", "NINECHARS", R::TooLong},
      {&none, "", "LION", "LION", R::None},  // no password yet: the old entry stays empty
      {&none, "X", "LION", "LION", R::WrongOld},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::check_password_change(*c.stored, c.old_entry, c.new_entry, c.confirmation), c.want)
        << c.old_entry << "/" << c.new_entry << "/" << c.confirmation;
  }
}

TEST_F(LoginTest, NobodyLoggedInChangesNoPassword) {
  set_admin_password("SECRET");
  host_.answer_modal([](gui::Window& w) {
    gui::Driver(w).type("MNEWPWD", "LION").type("MCONFIRMPWD", "LION").click("PBOK");
    return Usual();
  });
  EXPECT_TRUE(shell_->send(Symbol("CHANGEUSERPASSWORD")).as_logic());
  auto t = users();
  EXPECT_EQ(app::check_login(*t, "ADMIN", "SECRET", ""), app::LoginRefusal::None);
  EXPECT_EQ(app::check_login(*t, "ACCNT", "LION", ""), app::LoginRefusal::NoPassword);
  t->CLOSE();
}

TEST_F(LoginTest, TheAccountingSetUpOfACompanyWithoutAccountsCreatesThemBeforeTheLogIn) {
  data::accounting::register_accounting_tables();
  global_->set(Symbol("CASH"), Usual("CASH"));
  std::string seen_at_login;
  const std::string folder = company_.path();
  host_.answer_modal([&](gui::Window& w) {
    // The tables and default accounts are there before anyone logs in.
    seen_at_login = w.class_info().name().name();
    EXPECT_TRUE(std::filesystem::exists(folder + "/ACCOUNT.DBF"));
    gui::Driver(w).type("MNEWPWD", "SECRET").type("MCONFIRMPWD", "SECRET").click("PBOK");
    return Usual();
  });
  ASSERT_FALSE(std::filesystem::exists(folder + "/ACCOUNT.DBF"));
  EXPECT_TRUE(shell_->send(Symbol("DEFINEACMENU")).as_logic());
  EXPECT_EQ(seen_at_login, "ADMINPASSWORDWIN");
  EXPECT_FALSE(shell_->destroyed());
  EXPECT_EQ(global_text("CUSERCODE"), "ADMIN");
  data::InitArgs init;
  init.order = Usual("AC_SR");
  auto accounts = data::open_table<data::accounting::ACCOUNT>(init);
  ASSERT_TRUE(accounts->USED());
  EXPECT_EQ(accounts->LASTREC(), 7);
  EXPECT_TRUE(accounts->SEEK(Usual("CASH   ")));
  accounts->CLOSE();
  for (const char* file : {"SCHEDULE.DBF", "VNTYPE.DBF", "BKTYPE.DBF"})
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + file)) << file;

  // With the accounts there, the set-up only logs in.
  global_->set(Symbol("CUSERCODE"), Usual("     "));
  host_.answer_modal(type_login("ADMIN", "SECRET"));
  EXPECT_TRUE(shell_->send(Symbol("DEFINEACMENU")).as_logic());
  EXPECT_EQ(global_text("CUSERCODE"), "ADMIN");
}

}  // namespace
