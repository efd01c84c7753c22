// The account master through its list and form: an account added with its
// code made from the name and its opening balance, a later change of the
// opening balance while another station posts, the delete guard, the
// schedule checks, and the address book opened from the form and the list.
#include "accounting/accounts/accountmaster.h"

#include "accounting/accounts/aclistprint.h"
#include "ui/dialogs/paramwindow.h"

#include "accounting/accounts/addressbook.h"
#include "accounting/accounts/registry.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "inventory/lookupfields.h"
#include "data/accounting/grledger.h"
#include "settings/globalvalues.h"
#include "platform/gui/driver.h"

#include "accounting_masters/masters_support.h"
#include "data_accounting/accounting_support.h"
#include "support/global_standin.h"

namespace {

using namespace quim;
using accounting::ACADDRESSBROWSER;
using accounting::ACADDRESSWINDOW;
using accounting::ACCOUNTWINDOW;
using rt::Symbol;
using rt::Usual;
using test::str;

class AccountMaster : public test::MasterWindows {
 protected:
  void SetUp() override {
    MasterWindows::SetUp();
    settings::set_globalconst(globals_);
    quim::inventory::register_lookup_field_classes();
    accounting::register_account_master_classes();
    for (const char* t : {"ACADDRES", "SCHEDULE", "GRLEDGER", "GLPART"}) {
      auto s = data::accounting::open_declared(t, data::InitArgs{.open_mode = rt::Usual(false)});
      ASSERT_TRUE(data::DBFCREATE(*s) && data::CREATEALLINDEX(*s)) << t;
    }
    add_row("SCHEDULE", {{"SCISNO", Usual(3L)}, {"SCNAME", Usual("SUNDRY DEBTORS")}, {"SCCODE", Usual("B")}});
    add_row("SCHEDULE", {{"SCISNO", Usual(13L)}, {"SCNAME", Usual("SALES")}, {"SCCODE", Usual("T")}});
    add_row("SCHEDULE", {{"SCISNO", Usual(15L)}, {"SCNAME", Usual("CLOSING STOCK")}, {"SCCODE", Usual("T")}});
  }

  // A number field of the account of that code.
  double account_number(const char* code, const char* field) {
    auto s = data::accounting::open_declared("ACCOUNT", data::InitArgs{.order = Usual("AC_SR")});
    const double v = s->SEEK(Usual(data::accounting::padded(code, 7))) ? test::number(*s, field) : -99999;
    s->CLOSE();
    return v;
  }
  std::string account_text(const char* code, const char* field) {
    auto s = data::accounting::open_declared("ACCOUNT", data::InitArgs{.order = Usual("AC_SR")});
    const std::string v = s->SEEK(Usual(data::accounting::padded(code, 7))) ? util::trim(test::text(*s, field)) : "?";
    s->CLOSE();
    return v;
  }
  // Types a value into a control and leaves it, as its check runs then.
  bool leave(ACCOUNTWINDOW& f, const char* name, const Usual& v) {
    f.value(name, v);
    const Usual method = f.send(Symbol(std::string("TBVALID_") + name), {v, Usual(rt::Ref<rt::Object>(f.control(Symbol(name))))});
    return method.is_logic() && method.as_logic();
  }

  rt::Ref<test::GlobalConstants> globals_ = rt::make_ref<test::GlobalConstants>(test::GlobalConstants::Fields{
      {"MACHINEID", Usual("WDESK07        ")},
      {"SUPERUSER", Usual(true)},
      {"USERSUPER", Usual(true)},
      {"CLSTKSNO", Usual(15L)},
      {"PARTYNAMEWIDTH", Usual(40L)},
      {"FLAGG", Usual(false)},
      {"SCREENWIDTH", Usual(1024L)},
      {"SCREENHEIGHT", Usual(768L)},
      {"LSETRESOLUTION", Usual(false)}});
};

TEST_F(AccountMaster, ANewAccountTakesItsCodeFromTheNameAndItsOpeningBalanceAsCurrent) {
  ui::TBTABLE& list = open_list("ACCOUNTBROWSER");
  EXPECT_EQ(list.caption(), "Account List");
  list.TBADD();
  ACCOUNTWINDOW& f = form<ACCOUNTWINDOW>(list);
  ASSERT_TRUE(f.visible());
  EXPECT_EQ(f.caption(), "Account Information ");
  EXPECT_TRUE(settings::global_value("FLAGG").as_logic());
  ASSERT_TRUE(leave(f, "MACNAME", Usual("ramesh medical stores")));
  EXPECT_EQ(f.text("MACISNO"), "RMS    ");
  EXPECT_EQ(util::trim(f.text("MACPNAME")), "Ramesh Medical Stores");
  ASSERT_TRUE(leave(f, "MACISNO", Usual("RMS    ")));
  // Station and credit days wait for a balance-sheet schedule.
  EXPECT_FALSE(f.control(Symbol("MACSTATION"))->enabled());
  ASSERT_TRUE(leave(f, "MACSCISNO", Usual(3L)));
  EXPECT_EQ(util::trim(f.text("MACSCISNAME")), "SUNDRY DEBTORS");
  EXPECT_TRUE(f.control(Symbol("MACSTATION"))->enabled());
  f.value("MACSTATION", Usual("PUNE"));
  f.value("MACOPBAL", Usual(500.0));
  f.value("MCRDRFLAG", Usual("D"));
  ASSERT_TRUE(f.TBOK());
  EXPECT_DOUBLE_EQ(account_number("RMS", "ACOPBAL"), -500);
  EXPECT_DOUBLE_EQ(account_number("RMS", "ACCURBAL"), -500);
  EXPECT_EQ(account_text("RMS", "ACSTATION"), "PUNE");
  EXPECT_EQ(account_text("RMS", "ACPNAME"), "Ramesh Medical Stores");
  f.TBCANCEL();
}

TEST_F(AccountMaster, TheOpeningBalanceMovesTheCurrentBalanceByItsChangeOnlyWhateverWasPostedMeanwhile) {
  add_row("ACCOUNT", {{"ACISNO", Usual("RMS")}, {"ACNAME", Usual("RAMESH")}, {"ACSCISNO", Usual(3L)},
                      {"ACOPBAL", Usual(-500.0)}, {"ACCURBAL", Usual(-800.0)}});
  ui::TBTABLE& list = open_list("ACCOUNTBROWSER");
  go_to(list, "ACISNO", "RMS");
  list.TBMODIFY();
  ACCOUNTWINDOW& f = form<ACCOUNTWINDOW>(list);
  ASSERT_TRUE(f.visible());
  EXPECT_DOUBLE_EQ(f.value("MACOPBAL").as_double(), 500);
  EXPECT_EQ(f.text("MCRDRFLAG"), "D");
  EXPECT_FALSE(f.control(Symbol("MACISNO"))->enabled());
  // Another station posts 100.00 to the account while the form is open.
  {
    data::InitArgs a;
    a.order = Usual("AC_SR");
    auto other = data::open_table<data::accounting::ACCOUNT>(a);
    ASSERT_TRUE(other->post_to_balance("RMS", -100));
    other->CLOSE();
  }
  f.value("MACOPBAL", Usual(200.0));
  f.value("MCRDRFLAG", Usual("C"));
  ASSERT_TRUE(f.TBOK());
  EXPECT_DOUBLE_EQ(account_number("RMS", "ACOPBAL"), 200);
  // -800 - 100 posted, less the old opening -500, plus the new 200.
  EXPECT_DOUBLE_EQ(account_number("RMS", "ACCURBAL"), -200);
}

TEST_F(AccountMaster, ScheduleNumbersThatCannotHoldAnAccountAreRefused) {
  ui::TBTABLE& list = open_list("ACCOUNTBROWSER");
  list.TBADD();
  ACCOUNTWINDOW& f = form<ACCOUNTWINDOW>(list);
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(leave(f, "MACSCISNO", Usual(15L)));
  EXPECT_EQ(box_texts().back(), "Can't Create Account Under This Schedule ");
  EXPECT_EQ(f.value("MACSCISNO").as_long(), 0);
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(leave(f, "MACSCISNO", Usual(44L)));
  EXPECT_EQ(box_texts().back(), "Schedule Code Doesn't Exist");
  // A profit-and-loss schedule after a balance-sheet one: station and
  // credit days are disabled but keep what was typed.
  ASSERT_TRUE(leave(f, "MACSCISNO", Usual(3L)));
  f.value("MACSTATION", Usual("NASIK"));
  ASSERT_TRUE(leave(f, "MACSCISNO", Usual(13L)));
  EXPECT_FALSE(f.control(Symbol("MACSTATION"))->enabled());
  EXPECT_EQ(util::trim(f.text("MACSTATION")), "NASIK");
  // OK with no name and no code.
  f.value("MACSCISNO", Usual(0L));
  const std::size_t before = host_.boxes().size();
  for (int i = 0; i < 3; ++i) host_.answer_box(gui::id::OK);
  f.TBOK();
  const auto said = box_texts(before);
  EXPECT_NE(std::find(said.begin(), said.end(), "Empty Account CODE"), said.end());
  EXPECT_TRUE(column("ACCOUNT", "ACISNO").empty());
  f.TBCANCEL();
}

TEST_F(AccountMaster, AnAccountInUseIsNotDeleted) {
  add_row("ACCOUNT", {{"ACISNO", Usual("RMS")}, {"ACNAME", Usual("RAMESH")}, {"ACSCISNO", Usual(3L)},
                      {"ACOPBAL", Usual(-500.0)}, {"ACCURBAL", Usual(-510.0)}});
  add_row("ACCOUNT", {{"ACISNO", Usual("NEW")}, {"ACNAME", Usual("NEW PARTY")}, {"ACSCISNO", Usual(3L)}});
  add_row("GRLEDGER", {{"GLVTSERIES", Usual("JV ")}, {"GLVHNO", Usual("000001")}, {"GLACISNO", Usual("RMS")},
                       {"GLAMOUNT", Usual(-10.0)}, {"GLDATE", Usual(rt::Date::from_ymd(2024, 5, 1))}});
  add_row("VNTYPE", {{"VTSERIES", Usual("BR ")}, {"VTNAME", Usual("BANK")}, {"VTACISNO", Usual("RMS")}});
  ui::TBTABLE& list = open_list("ACCOUNTBROWSER");
  go_to(list, "ACISNO", "RMS");
  list.TBREMOVE();
  ACCOUNTWINDOW& f = form<ACCOUNTWINDOW>(list);
  host_.answer_box(gui::id::OK);
  f.TBDEL();
  EXPECT_EQ(box_texts().back(),
            "Account Entries exist in the following options : \r\nAccounts\r\nVoucher Type; \r\n Can't Delete");
  EXPECT_EQ(column("ACCOUNT", "ACISNO"), (std::vector<std::string>{"RMS", "NEW"}));
  f.TBCANCEL();
  // An unused account goes on to the framework's delete.
  go_to(list, "ACISNO", "NEW");
  list.TBREMOVE();
  form<ACCOUNTWINDOW>(list).TBDEL();
  EXPECT_EQ(column("ACCOUNT", "ACISNO"), std::vector<std::string>{"RMS"});
}

TEST_F(AccountMaster, TheAddressBookAddsFromTheFormAndOnlyShowsFromTheList) {
  add_row("ACCOUNT", {{"ACISNO", Usual("RMS")}, {"ACNAME", Usual("RAMESH MEDICAL")}, {"ACSCISNO", Usual(3L)},
                      {"ACSTATION", Usual("PUNE CANTONMENT AREA")}});
  ui::TBTABLE& list = open_list("ACCOUNTBROWSER");
  go_to(list, "ACISNO", "RMS");
  list.TBMODIFY();
  ACCOUNTWINDOW& f = form<ACCOUNTWINDOW>(list);
  ASSERT_TRUE(f.PBADDRESSDTL());
  auto* opened = dynamic_cast<ACADDRESSBROWSER*>(f.OADDRESSBOOK.get());
  ASSERT_NE(opened, nullptr);
  auto* a = dynamic_cast<ACADDRESSWINDOW*>(opened->TBWINDOW.get());
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->visible());
  EXPECT_TRUE(a->ISAPPENDMODE());
  EXPECT_EQ(util::trim(a->text("MACNAME")), "RAMESH MEDICAL");
  // The station proposed is cut to the address table's 15 characters.
  EXPECT_EQ(a->text("MACSTATION"), "PUNE CANTONMENT");
  a->value("MACADDRESS1", Usual("12 MG ROAD"));
  ASSERT_TRUE(a->TBOK());
  EXPECT_EQ(column("ACADDRES", "ACADDRESS1"), std::vector<std::string>{"12 MG ROAD"});
  EXPECT_EQ(column("ACADDRES", "ACPERSON"), std::vector<std::string>{""});
  f.TBCANCEL();
  // From the list the details are shown for looking at; the empty contact
  // person shows the account's name.
  go_to(list, "ACISNO", "RMS");
  auto book = accounting::open_address_book(owner_, rt::Ref<gui::Window>(&list), "RMS", true);
  auto* shown = dynamic_cast<ACADDRESSWINDOW*>(book->TBWINDOW.get());
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->ISAPPENDMODE());
  EXPECT_EQ(util::trim(shown->text("MACPERSON")), "RAMESH MEDICAL");
  EXPECT_FALSE(shown->control(Symbol("MACPERSON"))->enabled());
  // Leaving the form closes the hidden list with it.
  shown->TBCANCEL();
  book->drain_posted();
  EXPECT_TRUE(book->destroyed());
  // F2 in the list opens the book for the account the list stands on.
  go_to(list, "ACISNO", "RMS");
  auto& accounts = dynamic_cast<accounting::ACCOUNTBROWSER&>(list);
  EXPECT_EQ(accounts.KEYDOWN(gui::vk::F2, 0), 0);
}

TEST_F(AccountMaster, TheScheduleListLeavesOutTheClosingStock) {
  ui::TBTABLE& list = open_list("ACCOUNTBROWSER");
  list.TBADD();
  ACCOUNTWINDOW& f = form<ACCOUNTWINDOW>(list);
  auto* field = dynamic_cast<ui::TBTABLESLE*>(f.control(Symbol("MACSCISNAME")));
  ASSERT_NE(field, nullptr);
  auto* schedules = dynamic_cast<data::DBFSERVER*>(field->TBSERVER.get());
  ASSERT_NE(schedules, nullptr);
  std::vector<long> offered;
  for (schedules->GOTOP(); !schedules->EOF_(); schedules->SKIP(1))
    offered.push_back(static_cast<long>(test::number(*schedules, "SCISNO")));
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (std::vector<long>{3, 13}));
  // Taking a schedule from the list sets its number and opens the station.
  ASSERT_TRUE(schedules->SEEK(Usual("SUNDRY")));
  EXPECT_TRUE(f.TBSLEVALID_MACSCISNAME());
  EXPECT_EQ(f.value("MACSCISNO").as_long(), 3);
  EXPECT_TRUE(f.control(Symbol("MACSTATION"))->enabled());
  f.TBCANCEL();
}

TEST_F(AccountMaster, PrintShowsTheListsParametersOverTheListWithTheScheduleFieldOnlyForTheGrouping) {
  ui::TBTABLE& list = open_list("ACCOUNTBROWSER");
  ASSERT_TRUE(list.TBPRINT());
  const Usual r = list.OPRINTINGREPORT();
  auto* report = r.is_object() ? dynamic_cast<accounting::ACLISTPRINT*>(r.as_object().get()) : nullptr;
  ASSERT_NE(report, nullptr);
  gui::Window* w = report->param_window_as_window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->caption(), "Account List");
  gui::Control* schedule = report->GETCONTROL(Symbol("MSCNAME"));
  ASSERT_NE(schedule, nullptr);
  EXPECT_EQ(report->GETPARAMVALUE(Symbol("SCNO")).as_long(), 1);
  EXPECT_FALSE(schedule->enabled());
  gui::Driver d(*w);
  d.click("MSCHEDULED");
  EXPECT_TRUE(schedule->enabled());
  schedule->set_value(Usual("SALES"));
  d.click("MCODE");
  EXPECT_FALSE(schedule->enabled());
  EXPECT_TRUE(util::trim(str(schedule->value())).empty());
  report->PUSHREPEXITBUTTON(dynamic_cast<ui::ParamWindowBase*>(w));
}

TEST_F(AccountMaster, FromTheListThatMayAddAnAccountIsAddedUnderADataLockButNoneChanged) {
  add_row("ACCOUNT", {{"ACISNO", Usual("RMS")}, {"ACNAME", Usual("RAMESH")}, {"ACSCISNO", Usual(3L)}});
  globals_ = rt::make_ref<test::GlobalConstants>(test::GlobalConstants::Fields{
      {"MACHINEID", Usual("WDESK07        ")}, {"SUPERUSER", Usual(false)}, {"USERSUPER", Usual(false)},
      {"ALLOWALL", Usual(false)}, {"CUSERCODE", Usual("RAVI ")}, {"LOCKDATE", Usual(rt::Date::from_ymd(2024, 3, 31))},
      {"CLSTKSNO", Usual(15L)}, {"PARTYNAMEWIDTH", Usual(40L)}, {"FLAGG", Usual(false)},
      {"SCREENWIDTH", Usual(1024L)}, {"SCREENHEIGHT", Usual(768L)}, {"LSETRESOLUTION", Usual(false)}});
  settings::set_globalconst(globals_);
  ui::TBTABLE& list = open_list("ACCOUNTBROWSERWSADD");
  list.TBADD();
  ACCOUNTWINDOW& f = form<ACCOUNTWINDOW>(list);
  EXPECT_TRUE(f.visible());
  EXPECT_TRUE(f.LALLOWALL);
  f.TBCANCEL();
  go_to(list, "ACISNO", "RMS");
  host_.answer_box(gui::id::OK, "Security Check Failed,Can't Edit");
  list.TBMODIFY();
  EXPECT_FALSE(f.LALLOWALL);
  EXPECT_EQ(host_.pending(), 0u);
}

}  // namespace
