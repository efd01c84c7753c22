// The user master: the user list and its refusals, the user form's checks,
// what it stores and which menu rights a new or removed user takes with
// him, the list of saved parameter sets, and the copy-user window.
#include "users/usermaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globalconst.h"
#include "data/dbfcreate.h"
#include "data/inventory/masters/usertables.h"
#include "data/nodetable.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/dialogs/printerpage.h"
#include "support/temp_dir.h"
#include "ui/controls/edits.h"
#include "users/copyuser.h"
#include "util/messages.h"
#include "util/scramble.h"
#include "util/strings.h"

namespace {

using namespace quim;
using app::UserEntry;
using app::UserEntryFault;
using data::inventory::URFILE;
using data::inventory::URMENU;
using data::inventory::USER;
using data::inventory::user_password_form;
using data::inventory::user_password_matches;
using rt::Symbol;
using rt::Usual;

std::string str(const Usual& v) { return v.is_string() ? v.str() : std::string(); }

// A field's value as text, to compare values of any type.
std::string shown(const Usual& v) {
  if (v.is_string()) return "'" + v.str() + "'";
  if (v.is_logic()) return v.as_logic() ? ".T." : ".F.";
  if (v.is_date()) return "date " + v.as_date().dtos();
  if (v.is_number()) return std::to_string(v.as_long());
  return "nil";
}

TEST(UserRules, TheFormsChecksComeInOrderAndTheFirstFaultWins) {
  const rt::Date day = rt::Date::from_ymd(2025, 4, 1);
  struct Case {
    UserEntry e;
    UserEntryFault want;
  } cases[] = {
      {{"", "", "A", "B", {}, 5, true, "", "MEENA"}, UserEntryFault::EmptyName},
      {{"RAVI", " ", "", "", {}, 0, false, "", "ADMIN"}, UserEntryFault::EmptyCode},
      // A new user by anybody but ADMIN needs a user to take his rights from.
      {{"RAVI", "RAVI", "", "", {}, 0, true, "", "MEENA"}, UserEntryFault::NoRightsSource},
      {{"RAVI", "RAVI", "", "", {}, 0, true, "", "ADMIN"}, UserEntryFault::None},
      {{"RAVI", "RAVI", "", "", {}, 0, false, "", "MEENA"}, UserEntryFault::None},
      {{"RAVI", "RAVI", "TIGER", "TIGRE", {}, 0, true, "MEENA", "MEENA"}, UserEntryFault::PasswordUnmatched},
      // Typed in either case, a password is the same.
      {{"RAVI", "RAVI", "tiger", "TIGER", {}, 0, true, "MEENA", "MEENA"}, UserEntryFault::None},
      {{"RAVI", "RAVI", "", "", {}, 5, false, "", "ADMIN"}, UserEntryFault::LockDateMissing},
      {{"RAVI", "RAVI", "", "", day, 0, false, "", "ADMIN"}, UserEntryFault::None},
      {{"RAVI", "RAVI", "", "", day, 5, false, "", "ADMIN"}, UserEntryFault::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::user_entry_fault(c.e), c.want) << c.e.name << "/" << c.e.code << "/" << c.e.password;
  EXPECT_EQ(app::user_entry_message(UserEntryFault::NoRightsSource), "Empty User");
  EXPECT_EQ(app::user_entry_message(UserEntryFault::PasswordUnmatched), "Password Unmatched.");
  EXPECT_EQ(app::user_entry_message(UserEntryFault::LockDateMissing), "Enter Lock Date also.");

  EXPECT_EQ(app::user_removal_refusal("ADMIN"), "You can't remove Administrator");
  EXPECT_EQ(app::user_removal_refusal("accnt"), "You can't remove Account");
  EXPECT_EQ(app::user_removal_refusal("ADMIX"), "");
}

TEST(UserRules, APasswordIsStoredHashedAndEmptyFieldsKeepTheOneHeld) {
  const std::string held = user_password_form("RAVI", "TIGER");
  // A new user without a password has eight blanks.
  EXPECT_EQ(util::trim(app::password_to_store(held, "RAVI", "", true)), "");
  // An existing one keeps his.
  EXPECT_EQ(app::password_to_store(held, "RAVI", "  ", false), held);
  const std::string changed = app::password_to_store(held, "RAVI", "lion", false);
  EXPECT_NE(changed, held);
  EXPECT_EQ(changed.find("LION"), std::string::npos);
  EXPECT_TRUE(user_password_matches(changed, "RAVI", "LION"));
  // The key of a user's menu rights is his blank-filled code, scrambled.
  EXPECT_EQ(app::menu_rights_key("ravi"), util::ENCRYPT("RAVI "));
}

class UserMaster : public ::testing::Test {
 protected:
  void SetUp() override {
    app::register_user_master_classes();
    app::register_copy_user_class();
    old_boxes_ = util::set_box_handler([](const util::Box& b) {
      const int style = b.kind == util::BoxKind::YesNo ? gui::mb::YESNO : gui::mb::OK;
      const int answer = gui::host().message_box(nullptr, b.text, b.caption, style);
      return answer == gui::id::OK || answer == gui::id::YES;
    });
    globals_ = rt::make_ref<app::GLOBALCONSTCLASS>();
    settings::set_globalconst(globals_);
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
    login("ADMIN", true);
    // Opening the table makes it with its two standard users.
    app::open_user_table("UR_CD")->CLOSE();
    add_user("RAVI", "Ravi Kumar", false, "TIGER");
    add_user("MEENA", "Meena Shah", true, "LOTUS");
    owner_ = rt::make_ref<gui::Window>();
    gui::Window::construct(*owner_, {});
    owner_->set_geometry({0, 0}, {1000, 700});
  }
  void TearDown() override {
    if (list_ && !list_->destroyed()) list_->DESTROY();
    owner_->DESTROY();
    data::GLOBALCLOSE();
    settings::set_vxconst({});
    settings::set_sysconst({});
    settings::set_globalconst({});
    util::set_box_handler(std::move(old_boxes_));
  }
  void login(const char* code, bool super) {
    globals_->set(Symbol("CUSERCODE"), Usual(app::stored_user_code(code)));
    globals_->set(Symbol("USERSUPER"), Usual(super));
  }
  void add_user(const char* code, const char* name, bool super, const char* password) {
    auto t = app::open_user_table("UR_CD");
    ASSERT_TRUE(t->APPEND());
    t->FIELDPUT(Usual("URCODE"), Usual(code));
    t->FIELDPUT(Usual("URNAME"), Usual(rt::upper_ascii(name)));
    t->FIELDPUT(Usual("URPASSWORD"), Usual(user_password_form(code, password)));
    t->FIELDPUT(Usual("URSUPER"), Usual(super));
    t->FIELDPUT(Usual("URADDRESS1"), Usual("12 MG Road"));
    t->FIELDPUT(Usual("URMACHINE"), Usual("NODE7"));
    t->FIELDPUT(Usual("URLOCKDAYS"), Usual(static_cast<std::int64_t>(3)));
    t->FIELDPUT(Usual("URLOCKDATE"), Usual(rt::Date::from_ymd(2025, 4, 1)));
    t->FIELDPUT(Usual("URSSR"), Usual("B"));
    t->FIELDPUT(Usual("URSSRP"), Usual("P"));
    t->FIELDPUT(Usual("URMOBILE"), Usual("98450"));
    t->FIELDPUT(Usual("UREMAIL"), Usual("x@y.in"));
    t->FIELDPUT(Usual("URSHOWEXP"), Usual(true));
    ASSERT_TRUE(t->COMMITANDUNLOCK());
    t->CLOSE();
  }
  void add_rights(const char* code, std::initializer_list<const char*> ids) {
    auto t = app::open_menu_rights();
    for (const char* id : ids) {
      ASSERT_TRUE(t->APPEND());
      t->FIELDPUT(Usual("UMURCODE"), Usual(app::menu_rights_key(code)));
      t->FIELDPUT(Usual("UMMENUID"), Usual(util::ENCRYPT(id)));
      ASSERT_TRUE(t->COMMITANDUNLOCK());
    }
    t->CLOSE();
  }
  // The menu ids kept for a user, unscrambled, in table order.
  std::vector<std::string> rights_of(const char* code) {
    auto t = app::open_menu_rights();
    const std::string key = app::menu_rights_key(code);
    std::vector<std::string> out;
    for (t->SEEK(Usual(key), Usual(true)); !t->EOF_() && str(t->FIELDGET(Usual("UMURCODE"))) == key;
         t->SKIP(1))
      out.push_back(util::ENCRYPT(util::trim(str(t->FIELDGET(Usual("UMMENUID"))))));
    t->CLOSE();
    return out;
  }
  // A field of the user of that code; nil when there is none.
  Usual field(const char* code, const char* name) {
    auto t = app::open_user_table("UR_CD");
    Usual v;
    if (t->SEEK(Usual(app::stored_user_code(code)), Usual(false)) && !t->EOF_()) v = t->FIELDGET(Usual(name));
    t->CLOSE();
    return v;
  }
  std::vector<std::string> codes_listed() {
    std::vector<std::string> out;
    util::TableServer* s = list_->server();
    const std::int64_t at = s->RECNO();
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1)) out.push_back(util::trim(str(s->FIELDGET(Symbol("URCODE")))));
    s->GOTO(at);
    return out;
  }
  app::WINUSERWINDOW& form() {
    auto* f = dynamic_cast<app::WINUSERWINDOW*>(list_->TBWINDOW.get());
    EXPECT_NE(f, nullptr);
    return *f;
  }
  // Opens the list and moves it to the user of that name.
  void open_list_at(const char* name = nullptr) {
    list_ = app::WINUSERBROWSER::open(owner_);
    list_->SHOW();
    if (!name) return;
    util::TableServer* s = list_->server();
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      if (util::trim(str(s->FIELDGET(Symbol("URNAME")))) == name) return;
    ADD_FAILURE() << name << " is not listed";
  }
  std::vector<std::string> box_texts(std::size_t from = 0) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < host_.boxes().size(); ++i) out.push_back(host_.boxes()[i].text);
    return out;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  test::TempDir dir_{"usermaster"};
  rt::SettingGuard<std::string> folder_{&rt::RunSettings::default_dir, dir_.path() + "/"};
  rt::Ref<app::GLOBALCONSTCLASS> globals_;
  rt::Ref<gui::Window> owner_;
  rt::Ref<app::WINUSERBROWSER> list_;
  util::BoxHandler old_boxes_;
};

TEST_F(UserMaster, OnlyTheAdministratorSeesHisOwnRow) {
  open_list_at();
  EXPECT_EQ(list_->caption(), "User List");
  EXPECT_EQ(codes_listed(), (std::vector<std::string>{"ACCNT", "ADMIN", "MEENA", "RAVI"}));
  list_->DESTROY();

  login("MEENA", true);
  open_list_at();
  EXPECT_EQ(codes_listed(), (std::vector<std::string>{"ACCNT", "MEENA", "RAVI"}));
  // It opens on its last row.
  EXPECT_EQ(util::trim(str(list_->server()->FIELDGET(Symbol("URCODE")))), "RAVI");
}

TEST_F(UserMaster, TheStandardUsersCannotBeRemovedAndOthersGoThroughTheForm) {
  for (const auto& [name, text] : {std::pair{"ADMIN", "You can't remove Administrator"},
                                   std::pair{"ACCNT", "You can't remove Account"}}) {
    open_list_at(name);
    host_.answer_box(gui::id::OK, text);
    EXPECT_FALSE(list_->TBREMOVE());
    ASSERT_FALSE(host_.boxes().empty());
    EXPECT_EQ(host_.boxes().back().caption, "Users");
    EXPECT_FALSE(list_->TBWINDOW);
    list_->DESTROY();
  }
  add_rights("RAVI", {"03212", "04100"});
  add_rights("MEENA", {"05000"});
  open_list_at("RAVI KUMAR");
  EXPECT_TRUE(list_->TBREMOVE());
  app::WINUSERWINDOW& f = form();
  EXPECT_TRUE(f.ISDELETEMODE());
  EXPECT_FALSE(f.control(Symbol("PBDEFPRINTERCONST"))->enabled());
  f.TBDEL();
  EXPECT_EQ(host_.pending(), 0u);
  EXPECT_TRUE(field("RAVI", "URNAME").is_nil());
  // His barred items went with him; nobody else's.
  EXPECT_TRUE(rights_of("RAVI").empty());
  EXPECT_EQ(rights_of("MEENA"), (std::vector<std::string>{"05000"}));
  EXPECT_EQ(codes_listed(), (std::vector<std::string>{"ACCNT", "ADMIN", "MEENA"}));
}

TEST_F(UserMaster, AUserWhoseRightsAreHeldElsewhereIsKeptWithAllOfThem) {
  data::server_services().lock_pause = [](std::chrono::milliseconds) {};
  add_rights("RAVI", {"03212", "04100"});
  auto elsewhere = app::open_menu_rights();
  ASSERT_TRUE(elsewhere->FLOCK());
  open_list_at("RAVI KUMAR");
  list_->TBREMOVE();
  app::WINUSERWINDOW& f = form();
  host_.answer_box(gui::id::OK, "The menu rights of the user could not be removed");
  f.TBDEL();
  elsewhere->UNLOCK();
  elsewhere->CLOSE();
  data::server_services().lock_pause = nullptr;
  EXPECT_EQ(util::trim(str(field("RAVI", "URNAME"))), "RAVI KUMAR");
  EXPECT_EQ(rights_of("RAVI"), (std::vector<std::string>{"03212", "04100"}));
}

TEST_F(UserMaster, ANewUserOfTheAdministratorIsStoredWithAHashedPasswordAndNoBarredItems) {
  add_rights("MEENA", {"05000"});
  open_list_at();
  list_->TBADD();
  app::WINUSERWINDOW& f = form();
  gui::Driver d(f);
  EXPECT_EQ(d.focus(), "MURNAME");
  EXPECT_TRUE(d.visible("MUMCOPYNAME"));
  EXPECT_FALSE(d.visible("MURSSRP"));
  EXPECT_TRUE(d.enabled("MURSUPER"));
  EXPECT_TRUE(d.enabled("MURMACHINE"));
  // The list to copy rights from leaves the administrator out.
  auto* box = dynamic_cast<ui::TBCOMBOBOX*>(f.control(Symbol("MUMCOPYNAME")));
  ASSERT_NE(box, nullptr);
  f.value("MURNAME", Usual("ANIL DESAI"));
  f.value("MURCODE", Usual("anil"));
  f.value("MURPASSWORD", Usual("secret"));
  f.value("MRETYPEPWD", Usual("SECRET"));
  f.value("MURSUPER", Usual(true));
  f.value("MUMCOPYNAME", Usual("MEENA"));
  EXPECT_TRUE(f.TBOK());
  EXPECT_TRUE(box_texts().empty()) << ::testing::PrintToString(box_texts());
  EXPECT_EQ(str(field("ANIL", "URNAME")), "ANIL DESAI" + std::string(15, ' '));
  const std::string stored = str(field("ANIL", "URPASSWORD"));
  EXPECT_EQ(stored.find("SECRET"), std::string::npos);
  EXPECT_TRUE(user_password_matches(stored, "ANIL", "SECRET"));
  EXPECT_TRUE(field("ANIL", "URSUPER").as_logic());
  // Whatever was chosen, a user the administrator adds is barred nothing.
  EXPECT_TRUE(rights_of("ANIL").empty());
}

TEST_F(UserMaster, ANewUserOfAnotherSupervisorTakesTheRightsOfTheChosenUser) {
  add_rights("RAVI", {"03212", "04100", "04101"});
  login("MEENA", true);
  open_list_at();
  list_->TBADD();
  app::WINUSERWINDOW& f = form();
  gui::Driver d(f);
  EXPECT_FALSE(d.enabled("MURSUPER"));
  EXPECT_FALSE(d.enabled("MURMACHINE"));
  f.value("MURNAME", Usual("ANIL DESAI"));
  f.value("MURCODE", Usual("ANIL"));
  host_.answer_box(gui::id::OK, "Empty User");
  f.TBOK();
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(d.focus(), "MUMCOPYNAME");
  EXPECT_TRUE(field("ANIL", "URNAME").is_nil());
  f.value("MUMCOPYNAME", Usual("RAVI"));
  EXPECT_TRUE(f.TBOK());
  EXPECT_EQ(rights_of("ANIL"), (std::vector<std::string>{"03212", "04100", "04101"}));
  EXPECT_EQ(rights_of("RAVI"), (std::vector<std::string>{"03212", "04100", "04101"}));
  // An empty password stays no password.
  EXPECT_EQ(util::trim(str(field("ANIL", "URPASSWORD"))), "");
}

TEST_F(UserMaster, ACodeOrNameAlreadyTakenIsRefusedAndNothingIsStored) {
  const struct {
    const char* name;
    const char* code;
    const char* box;
  } cases[] = {
      {"ANIL DESAI", "ravi", "Duplicate User Code\r\nNot Allowed"},
      {"ravi kumar", "ANIL", "Duplicate User Name\r\nNot Allowed"},
      {"", "ANIL", "Empty User Name\r\n Not Allowed"},
      {"ANIL DESAI", "", "Empty User Code"},
  };
  open_list_at();
  for (const auto& c : cases) {
    const std::size_t before = host_.boxes().size();
    for (int i = 0; i < 3; ++i) host_.answer_box(gui::id::OK);
    list_->TBADD();
    app::WINUSERWINDOW& f = form();
    f.value("MURNAME", Usual(c.name));
    f.value("MURCODE", Usual(c.code));
    f.TBOK();
    EXPECT_TRUE(f.visible());
    const auto shown = box_texts(before);
    ASSERT_FALSE(shown.empty()) << c.code;
    EXPECT_EQ(shown[0], c.box) << c.name << " / " << c.code;
    f.TBCANCEL();
    EXPECT_TRUE(field("ANIL", "URNAME").is_nil());
    EXPECT_EQ(util::trim(str(field("RAVI", "URNAME"))), "RAVI KUMAR");
  }
}

TEST_F(UserMaster, AChangedUserKeepsHisCodeAndHisPasswordUnlessANewOneIsTyped) {
  const std::string held = str(field("RAVI", "URPASSWORD"));
  open_list_at("RAVI KUMAR");
  list_->TBMODIFY();
  app::WINUSERWINDOW& f = form();
  gui::Driver d(f);
  EXPECT_FALSE(d.enabled("MURCODE"));
  EXPECT_FALSE(d.visible("MUMCOPYNAME"));
  EXPECT_EQ(d.focus(), "MURADDRESS1");
  // Nothing of the password is shown.
  EXPECT_EQ(f.text("MURPASSWORD"), "");
  EXPECT_EQ(f.text("MRETYPEPWD"), "");
  // Its own name is no clash.
  EXPECT_TRUE(f.TBVALID_MURNAME(f.value("MURNAME")));
  f.value("MURSTATION", Usual("PUNE"));
  EXPECT_TRUE(f.TBOK());
  EXPECT_EQ(str(field("RAVI", "URPASSWORD")), held);
  EXPECT_EQ(util::trim(str(field("RAVI", "URSTATION"))), "PUNE");
  EXPECT_EQ(str(field("RAVI", "URSSRP")), "P");

  // Unmatched: the confirmation is cleared and the password keeps.
  list_->TBMODIFY();
  f.value("MURPASSWORD", Usual("LION"));
  f.value("MRETYPEPWD", Usual("LYON"));
  host_.answer_box(gui::id::OK, "Password Unmatched.");
  f.TBOK();
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(f.text("MRETYPEPWD"), "");
  EXPECT_EQ(d.focus(), "MURPASSWORD");
  f.value("MRETYPEPWD", Usual("lion"));
  EXPECT_TRUE(f.TBOK());
  EXPECT_TRUE(user_password_matches(str(field("RAVI", "URPASSWORD")), "RAVI", "LION"));

  // Lock days need a lock date.
  list_->TBMODIFY();
  f.value("MURLOCKDATE", Usual(rt::Date()));
  f.value("MURLOCKDAYS", Usual(static_cast<std::int64_t>(5)));
  host_.answer_box(gui::id::OK, "Enter Lock Date also.");
  f.TBOK();
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(d.focus(), "MURLOCKDATE");
  f.TBCANCEL();
  EXPECT_EQ(field("RAVI", "URLOCKDAYS").as_long(), 3);
}

TEST_F(UserMaster, OncePrinterSettingsAreSavedForANewUserTheFormCanOnlyBeSaved) {
  open_list_at();
  list_->TBADD();
  app::WINUSERWINDOW& f = form();
  gui::Driver d(f);
  EXPECT_TRUE(d.enabled("PBDEFPRINTERCONST"));
  f.value("MURNAME", Usual("ANIL DESAI"));
  f.value("MURCODE", Usual("ANIL"));
  std::string user;
  host_.answer_modal([&user](gui::Window& w) {
    user = static_cast<ui::DEFPRINTERCONSTWINDOW&>(w).USERCODE;
    gui::Driver(w).click("SYSTEMPARAMOK");
    return Usual();
  });
  d.click("PBDEFPRINTERCONST");
  EXPECT_EQ(user, "ANIL ");
  EXPECT_FALSE(f.TBTOOLBARISACTIVE(Symbol("TBCANCEL")));
  EXPECT_FALSE(d.enabled("MURCODE"));
  EXPECT_TRUE(f.TBOK());
  EXPECT_EQ(util::trim(str(field("ANIL", "URNAME"))), "ANIL DESAI");
}

TEST_F(UserMaster, TheStandardUsersStaySupervisorsUnderTheirOwnNamesOnNoMachine) {
  // An older program left a machine id and no supervisor flag on ACCNT.
  {
    auto t = app::open_user_table("UR_CD");
    ASSERT_TRUE(t->SEEK(Usual("ACCNT"), Usual(false)));
    ASSERT_TRUE(t->RECLOCK());
    t->FIELDPUT(Usual("URSUPER"), Usual(false));
    t->FIELDPUT(Usual("URMACHINE"), Usual("NODE7"));
    ASSERT_TRUE(t->COMMITANDUNLOCK());
    t->CLOSE();
  }
  open_list_at("ACCNT");
  list_->TBMODIFY();
  app::WINUSERWINDOW& f = form();
  gui::Driver d(f);
  EXPECT_TRUE(f.value("MURSUPER").as_logic());
  EXPECT_FALSE(d.enabled("MURSUPER"));
  EXPECT_FALSE(d.enabled("MURNAME"));
  EXPECT_FALSE(d.enabled("MURMACHINE"));
  EXPECT_EQ(util::trim(f.text("MURMACHINE")), "");
  f.value("MURPASSWORD", Usual("BOOKS"));
  f.value("MRETYPEPWD", Usual("BOOKS"));
  EXPECT_TRUE(f.TBOK());
  EXPECT_TRUE(field("ACCNT", "URSUPER").as_logic());
  EXPECT_EQ(util::trim(str(field("ACCNT", "URMACHINE"))), "");
  EXPECT_EQ(util::trim(str(field("ACCNT", "URNAME"))), "ACCNT");
  EXPECT_TRUE(user_password_matches(str(field("ACCNT", "URPASSWORD")), "ACCNT", "BOOKS"));
}

TEST_F(UserMaster, TheLookupFieldsFindAUserAndTheirListOnlyPicks) {
  auto code = rt::make_ref<inventory::EUSERCODESLE>("CODE");
  ui::TBTABLESLE::construct(*code, *owner_, {10, 200}, {200, 20});
  code->CREATETABLE();
  auto name = rt::make_ref<inventory::EUSERNAMESLE>("NAME");
  ui::TBTABLESLE::construct(*name, *owner_, {10, 240}, {200, 20});
  name->CREATETABLE();

  // The code field returns the name in capitals, the name field the code.
  code->VALUE(Usual("ravi"));
  EXPECT_TRUE(code->TBSEEK());
  EXPECT_EQ(util::trim(str(code->RETURNVALUE())), "RAVI KUMAR");
  name->VALUE(Usual("meena shah"));
  EXPECT_TRUE(name->TBSEEK());
  EXPECT_EQ(util::trim(str(name->RETURNVALUE())), "MEENA");
  name->VALUE(Usual("NOBODY"));
  EXPECT_FALSE(name->TBSEEK());

  auto* list = dynamic_cast<app::WINUSERBROWSER*>(name->TBTABLE.get());
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->is_lookup());
  EXPECT_FALSE(list->LADDENABLED);
  EXPECT_FALSE(list->LMODIFYENABLED);
  EXPECT_FALSE(list->LREMOVEENABLED);
  code->DESTROY();
  name->DESTROY();
}

TEST_F(UserMaster, AParameterSetShowsOnceAndGoesWhole) {
  {
    auto t = app::open_menu_rights();  // makes the folder's user tables
    t->CLOSE();
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto f = data::open_table<URFILE>(closed);
    data::CREATEIFNOTEXIST(*f);
  }
  auto files = data::open_table<URFILE>();
  ASSERT_TRUE(files->USED());
  auto add = [&](const char* code, const char* file, int n) {
    ASSERT_TRUE(files->APPEND());
    files->FIELDPUT(Usual("URCODE"), Usual(code));
    files->FIELDPUT(Usual("URFILENAME"), Usual(file));
    files->FIELDPUT(Usual("URDESCISNO"), Usual(static_cast<std::int64_t>(n)));
    ASSERT_TRUE(files->COMMITANDUNLOCK());
  };
  for (int i = 1; i <= 3; ++i) add("RAVI", "SALESREG", i);
  add("RAVI", "STOCKLIST", 1);
  add("MEENA", "SALESREG", 1);
  files->CLOSE();

  auto list = app::WINUSERREPFILEBROWSER::open(owner_);
  list->SHOW();
  EXPECT_EQ(list->caption(), "Parameter File List");
  EXPECT_FALSE(list->LADDENABLED);
  EXPECT_TRUE(list->LREMOVEENABLED);
  ui::BARRAYSERVER* sets = list->sets();
  std::vector<std::string> shown;
  for (sets->GOTOP(); !sets->EOF_(); sets->SKIP(1))
    shown.push_back(util::trim(str(sets->FIELDGET(Usual("URCODE")))) + " " +
                    util::trim(str(sets->FIELDGET(Usual("URFILENAME")))));
  EXPECT_EQ(shown, (std::vector<std::string>{"MEENA SALESREG", "RAVI SALESREG", "RAVI STOCKLIST"}));

  // No keeps everything; Yes deletes the three rows of the set alone.
  sets->GOTO(2);
  host_.answer_box(gui::id::NO, "Delete this Entry");
  list->TBREMOVE();
  host_.answer_box(gui::id::YES, "Delete this Entry");
  list->TBREMOVE();
  EXPECT_EQ(host_.boxes().back().caption, "Parameter File List");
  list->DESTROY();
  auto after = data::open_table<URFILE>();
  std::vector<std::string> rows;
  for (after->GOTOP(); !after->EOF_(); after->SKIP(1))
    rows.push_back(util::trim(str(after->FIELDGET(Usual("URCODE")))) + " " +
                   util::trim(str(after->FIELDGET(Usual("URFILENAME")))));
  after->CLOSE();
  EXPECT_EQ(rows, (std::vector<std::string>{"MEENA SALESREG", "RAVI STOCKLIST"}));
}

// ---- the copy-user window ------------------------------------------------------------

TEST_F(UserMaster, ACopiedUserTakesTheSettingsAndRightsOfTheSourceButNotHisContacts) {
  add_rights("MEENA", {"03212", "04100", "04101"});
  add_rights("ANIL", {"09999"});  // rows left behind under the new code stay
  auto users = app::open_user_table("UR_CD");
  auto rights = app::open_menu_rights();
  app::CopyUserRequest r{"SUNITA RAO", "suni", "pass1234", "MEENA", true};
  EXPECT_EQ(app::copy_user(*users, *rights, r), app::CopyUserResult::Created);
  users->CLOSE();
  rights->CLOSE();
  EXPECT_EQ(util::trim(str(field("SUNI", "URNAME"))), "SUNITA RAO");
  EXPECT_TRUE(user_password_matches(str(field("SUNI", "URPASSWORD")), "SUNI", "PASS1234"));
  EXPECT_EQ(str(field("SUNI", "URPASSWORD")).find("PASS1234"), std::string::npos);
  for (const char* f : {"URSUPER", "URMENUHIDE", "URLOCKDATE", "URLOCKDAYS", "URSSR", "URSSRP", "URMACHINE",
                        "URADDRESS1", "URADDRESS2", "URSTATION", "URPHONE", "URDESIG", "URSHOWEXP"})
    EXPECT_EQ(shown(field("SUNI", f)), shown(field("MEENA", f))) << f;
  EXPECT_EQ(util::trim(str(field("SUNI", "URMOBILE"))), "");
  EXPECT_EQ(util::trim(str(field("SUNI", "UREMAIL"))), "");
  EXPECT_EQ(rights_of("SUNI"), (std::vector<std::string>{"03212", "04100", "04101"}));

  // A source without rows gives a user barred nothing.
  users = app::open_user_table("UR_CD");
  rights = app::open_menu_rights();
  r = {"KIRAN", "KIRAN", "", "RAVI", true};
  EXPECT_EQ(app::copy_user(*users, *rights, r), app::CopyUserResult::Created);
  users->CLOSE();
  rights->CLOSE();
  EXPECT_TRUE(rights_of("KIRAN").empty());
  EXPECT_EQ(util::trim(str(field("KIRAN", "URPASSWORD"))), "");
}

TEST_F(UserMaster, ACopyThatWouldChangeOrOutrankSomebodyIsRefusedUntouched) {
  add_rights("MEENA", {"03212"});
  const struct {
    app::CopyUserRequest r;
    app::CopyUserResult want;
  } cases[] = {
      {{"", "NEW", "", "RAVI", true}, app::CopyUserResult::EmptyName},
      {{"NEW ONE", " ", "", "RAVI", true}, app::CopyUserResult::EmptyCode},
      {{"NEW ONE", "ravi", "", "MEENA", true}, app::CopyUserResult::CodeExists},
      {{"Ravi Kumar", "NEW", "", "MEENA", true}, app::CopyUserResult::NameExists},
      {{"NEW ONE", "NEW", "", "", true}, app::CopyUserResult::NoSource},
      {{"NEW ONE", "NEW", "", "NOBODY", true}, app::CopyUserResult::NoSource},
      // Somebody who is no supervisor cannot make one.
      {{"NEW ONE", "NEW", "", "MEENA", false}, app::CopyUserResult::SourceNotAllowed},
      {{"NEW ONE", "NEW", "", "ADMIN", false}, app::CopyUserResult::SourceNotAllowed},
  };
  for (const auto& c : cases) {
    auto users = app::open_user_table("UR_CD");
    auto rights = app::open_menu_rights();
    EXPECT_EQ(app::copy_user(*users, *rights, c.r), c.want) << c.r.name << "/" << c.r.code;
    users->CLOSE();
    rights->CLOSE();
    EXPECT_TRUE(field("NEW", "URNAME").is_nil());
    EXPECT_EQ(util::trim(str(field("RAVI", "URNAME"))), "RAVI KUMAR");
    EXPECT_EQ(rights_of("MEENA"), (std::vector<std::string>{"03212"}));
    EXPECT_TRUE(rights_of("RAVI").empty());
  }
  EXPECT_EQ(app::copy_user_message(app::CopyUserResult::CodeExists), "User Already Exist");

  // Rights that cannot be written take the new user away again.
  auto users = app::open_user_table("UR_CD");
  data::InitArgs ro;
  ro.order = Usual("UM_CD");
  ro.read_only = Usual(true);
  auto rights = data::open_table<URMENU>(ro);
  ASSERT_TRUE(rights->USED());
  EXPECT_EQ(app::copy_user(*users, *rights, {"NEW ONE", "NEW", "", "MEENA", true}),
            app::CopyUserResult::NotWritten);
  users->CLOSE();
  rights->CLOSE();
  EXPECT_TRUE(field("NEW", "URNAME").is_nil());
  EXPECT_TRUE(rights_of("NEW").empty());
}

TEST_F(UserMaster, TheCopyWindowOffersWhomTheOperatorMayCopyAndClosesAfterACopy) {
  auto names = [](bool super) {
    auto users = app::open_user_table("UR_NM");
    std::vector<std::string> out;
    for (auto& [name, code] : app::copy_user_sources(*users, super)) out.push_back(name);
    users->CLOSE();
    return out;
  };
  EXPECT_EQ(names(true), (std::vector<std::string>{"ACCNT", "ADMIN", "MEENA SHAH", "RAVI KUMAR"}));
  EXPECT_EQ(names(false), (std::vector<std::string>{"RAVI KUMAR"}));

  add_rights("RAVI", {"03212", "04100"});
  auto w = rt::make_ref<app::COPYUSERWIN>();
  gui::Window::construct(*w, owner_);
  w->SHOW();
  gui::Driver d(*w);
  EXPECT_EQ(w->caption(), "Copy User Window");
  EXPECT_EQ(d.focus(), "MURNAME");
  d.type("MURNAME", "sunita rao").type("MURCODE", "suni").type("MURPASSWORD", "pass");
  d.set_value("MUMCOPYNAME", Usual("RAVI "));
  host_.answer_box(gui::id::OK, "Saved for User: SUNITA RAO");
  d.click("PBCOPY");
  EXPECT_EQ(host_.boxes().back().caption, "Menu Access Rights");
  EXPECT_TRUE(w->destroyed());
  EXPECT_EQ(rights_of("SUNI"), (std::vector<std::string>{"03212", "04100"}));
  EXPECT_TRUE(user_password_matches(str(field("SUNI", "URPASSWORD")), "SUNI", "PASS"));

  // A code that exists closes the window after saying so.
  auto again = rt::make_ref<app::COPYUSERWIN>();
  gui::Window::construct(*again, owner_);
  again->SHOW();
  gui::Driver(*again)
      .type("MURNAME", "OTHER")
      .type("MURCODE", "SUNI")
      .set_value("MUMCOPYNAME", Usual("RAVI "));
  host_.answer_box(gui::id::OK, "User Already Exist");
  gui::Driver(*again).click("PBCOPY");
  EXPECT_TRUE(again->destroyed());
  EXPECT_EQ(rights_of("SUNI"), (std::vector<std::string>{"03212", "04100"}));

  // Esc closes it too, with Shift or without, and nothing is made.
  for (unsigned mods : {gui::ModNone, gui::ModShift}) {
    auto esc = rt::make_ref<app::COPYUSERWIN>();
    gui::Window::construct(*esc, owner_);
    esc->SHOW();
    gui::Driver(*esc).type("MURNAME", "ESCAPED").type("MURCODE", "ESC").key(gui::vk::ESCAPE, mods);
    EXPECT_TRUE(esc->destroyed()) << mods;
    EXPECT_TRUE(field("ESC", "URNAME").is_nil());
  }
}

}  // namespace
