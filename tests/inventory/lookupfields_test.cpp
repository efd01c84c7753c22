// The master lookup fields: which customers and messages they offer under
// the current principal, the cash-sales counter of the customer fields, the
// fields that take any text, the schedules of an account group, the one
// order of the region and division list, and the remark field's switch.
#include "inventory/lookupfields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/principals.h"
#include "data/accounting/schedule.h"
#include "data/dbfcreate.h"
#include "data/inventory/documents/adjhdr.h"
#include "data/inventory/masters/fieldforce.h"
#include "data/inventory/masters/location.h"
#include "data/inventory/masters/pdlink.h"
#include "data/inventory/masters/pcompany.h"
#include "data/inventory/masters/transporters.h"
#include "data/inventory/masters/usertables.h"
#include "data/inventory/parties/customer.h"
#include "data/nodetable.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/strings.h"

#include "support/temp_dir.h"

namespace {

using namespace quim;
using rt::Symbol;
using rt::Usual;

// The global constants as the customer fields read them: the cash account.
class CashGlobals final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("CASHGLOBALS")
                                       .access("CASH", [](rt::Object&) { return Usual("CASH   "); })
                                       .access("LSETRESOLUTION", [](rt::Object&) { return Usual(false); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

TEST(LookupRules, CustomersOfferedUnderAPrincipal) {
  const struct {
    const char* cupcode;
    const char* principal;
    bool offered;
  } cases[] = {
      {"AB", "A", true}, {"AB", "B", true},  {"AB", "C", false}, {"1", "C", true},
      {"", "C", true},   {"   ", "Z", true}, {"A1", "Q", true},   {"'C", "C", true},
      {"X", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(inventory::customer_offered(c.cupcode, c.principal), c.offered) << c.cupcode << " / " << c.principal;
}

TEST(LookupRules, TheScheduleFilterOfAnAccountGroup) {
  const struct {
    long group;
    const char* text;
  } cases[] = {
      {12, "SCISNO= 12 .or.  SCMISNO= 12"},
      {9, "SCISNO=  9 .or.  SCMISNO=  9"},
      {999, "SCISNO=999 .or.  SCMISNO=999"},
      {0, ""},      // every schedule
      {1000, ""},   // no schedule number has four digits
      {-3, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(inventory::schedule_group_filter(c.group), c.text) << c.group;
  EXPECT_TRUE(inventory::schedule_offered(21, 9, 9));
  EXPECT_TRUE(inventory::schedule_offered(9, 0, 9));
  EXPECT_FALSE(inventory::schedule_offered(30, 21, 9));  // two levels down
  EXPECT_TRUE(inventory::schedule_offered(30, 21, 0));
}

TEST(LookupRules, MessagesOfferedForASeries) {
  const struct {
    const char* msgsr;
    const char* wanted;
    bool offered;
  } cases[] = {
      {"ZZ", "AS", true}, {"ASBT", "AS", true}, {"BTAS", "AS", true}, {"BS", "AS", false}, {"A S", "AS", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(inventory::message_offered(c.msgsr, c.wanted), c.offered) << c.msgsr << " / " << c.wanted;
}

class LookupFields : public ::testing::Test {
 protected:
  void SetUp() override {
    inventory::register_lookup_field_classes();
    settings::set_globalconst(rt::make_ref<CashGlobals>());
    auto vx = rt::make_ref<settings::VXCONSTCLASS>();
    vx->PCOMP = "A";
    settings::set_vxconst(vx);
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    create<data::inventory::CUSTOMER>();
    create<data::inventory::BANKMAS>();
    auto t = data::open_table<data::inventory::CUSTOMER>();
    const std::pair<const char*, const char*> rows[] = {
        {"Apex Chemists", "AB"}, {"Bharat Medicals", "B"}, {"City Drug House", "1"}, {"Delhi Pharma", ""},
        {"Quote's Store", "'"}};
    int n = 0;
    for (const auto& [name, codes] : rows) {
      ASSERT_TRUE(t->APPEND());
      t->FIELDPUT(Usual("CUCODE"), Usual("C00" + std::to_string(++n)));
      t->FIELDPUT(Usual("CUNAME"), Usual(name));
      t->FIELDPUT(Usual("CUPCODE"), Usual(codes));
      ASSERT_TRUE(t->COMMITANDUNLOCK());
    }
    t->CLOSE();
    owner_ = rt::make_ref<gui::Window>();
    gui::Window::construct(*owner_, {});
    owner_->set_geometry({0, 0}, {600, 400});
  }
  void TearDown() override {
    owner_->DESTROY();
    data::GLOBALCLOSE();
    settings::set_sysconst({});
    settings::set_vxconst({});
    settings::set_globalconst({});
  }
  template <class T>
  void create() {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<T>(closed);
    ASSERT_TRUE(data::DBFCREATE(*t));
    ASSERT_TRUE(data::CREATEALLINDEX(*t));
  }
  template <class Field>
  rt::Ref<ui::TBTABLESLE> as_field() {
    return rt::Ref<ui::TBTABLESLE>(field<Field>().get());
  }
  template <class Field>
  rt::Ref<Field> field() {
    auto f = rt::make_ref<Field>("FIELD" + std::to_string(++fields_));
    ui::TBTABLESLE::construct(*f, *owner_, {10, 200}, {200, 20});
    f->CREATETABLE();
    return f;
  }
  // The names the field's list offers, in its order.
  static std::vector<std::string> offered(ui::TBTABLESLE& f, const char* column = "CUNAME") {
    auto* s = dynamic_cast<util::TableServer*>(f.TBSERVER.get());
    std::vector<std::string> out;
    if (!s) return out;
    for (f.TBSERVER->send(Symbol("GOTOP")); !s->EOF_(); f.TBSERVER->send(Symbol("SKIP"), {Usual(1L)}))
      out.push_back(util::trim(f.TBSERVER->send(Symbol("FIELDGET"), {Usual(column)}).str()));
    return out;
  }
  // Appends rows of values to a table made for the test.
  template <class T>
  void fill(std::initializer_list<const char*> fields, std::initializer_list<std::vector<Usual>> rows) {
    create<T>();
    auto t = data::open_table<T>();
    for (const auto& row : rows) {
      ASSERT_TRUE(t->APPEND());
      auto v = row.begin();
      for (const char* f : fields) t->FIELDPUT(Usual(f), *v++);
      ASSERT_TRUE(t->COMMITANDUNLOCK());
    }
    t->CLOSE();
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  test::TempDir dir_{"lookupfields"};
  rt::SettingGuard<std::string> folder_{&rt::RunSettings::default_dir, dir_.path() + "/"};
  rt::Ref<gui::Window> owner_;
  int fields_ = 0;
};

TEST_F(LookupFields, CustomerFieldsOfferTheCustomersOfTheCurrentPrincipal) {
  const std::vector<std::string> under_a{"Apex Chemists", "City Drug House", "Delhi Pharma"};
  EXPECT_EQ(offered(*field<inventory::ECUSTOMERNAMESLE>()), under_a);
  EXPECT_EQ(offered(*field<inventory::ECUSTOMERCODESLE>()), under_a);
  EXPECT_EQ(offered(*field<inventory::ECUSTOMERDLSLE>()), under_a);
  settings::vxconst().PCOMP = "B";
  EXPECT_EQ(offered(*field<inventory::ECUSTOMERNAMESLE>()),
            (std::vector<std::string>{"Apex Chemists", "Bharat Medicals", "City Drug House", "Delhi Pharma"}));
  // A quote as the principal's code is a code like any other, not text of
  // the filter.
  settings::vxconst().PCOMP = "'";
  EXPECT_EQ(offered(*field<inventory::ECUSTOMERNAMESLE>()),
            (std::vector<std::string>{"City Drug House", "Delhi Pharma", "Quote's Store"}));
}

TEST_F(LookupFields, TheCashCounterIsTakenOnlyWhereTheOwnerAllowsIt) {
  auto name = field<inventory::ECUSTOMERNAMESLE>();
  name->VALUE(Usual("CASH SALES AT COUNTER"));
  EXPECT_FALSE(name->ISCASH());
  EXPECT_FALSE(name->TBSEEK());  // looked up like any other name, and not found
  name->ALLOWCASH = true;
  name->VALUE(Usual(name->CASHACNAME()));
  EXPECT_TRUE(name->ISCASH());
  EXPECT_TRUE(name->TBSEEK());
  EXPECT_EQ(name->CUCODE(), "CASH   ");
  EXPECT_EQ(name->CUNAME(), name->CASHACNAME());
  EXPECT_EQ(name->CASHACNAME().size(), 40u);

  // The code field knows the counter by the cash account's code.
  auto code = field<inventory::ECUSTOMERCODESLE>();
  code->ALLOWCASH = true;
  code->VALUE(Usual("CASH SALES AT COUNTER"));
  EXPECT_FALSE(code->ISCASH());
  code->VALUE(Usual("CASH   "));
  EXPECT_TRUE(code->ISCASH());
  EXPECT_EQ(code->CASHACNAME(), "CASH SALES AT COUNTER");
  EXPECT_TRUE(code->TBSEEK());
  // A real customer's code is looked up and read from its row.
  code->VALUE(Usual("C001   "));
  EXPECT_FALSE(code->ISCASH());
  EXPECT_TRUE(code->TBSEEK());
  EXPECT_EQ(util::trim(code->CUNAME()), "Apex Chemists");
}

TEST_F(LookupFields, PresetsAndFieldsThatTakeAnyText) {
  auto bank = field<inventory::EBANKNAMESLE>();
  EXPECT_FALSE(bank->CALLWINDOW);
  bank->ALLOWBLANK = false;
  bank->VALUE(Usual("NO SUCH BANK"));
  EXPECT_TRUE(bank->TBSEEK());
  auto code = field<inventory::ECUSTOMERCODESLE>();
  EXPECT_FALSE(code->CALLWINDOW);
  EXPECT_TRUE(code->TABONENTER);
  EXPECT_EQ(code->FIELDSPEC()->LENGTH(), 7);
  EXPECT_EQ(code->TBINDEXORDFORRETURNVAL.str(), "CU_NM");
  code->VALUE(Usual("C999"));
  EXPECT_FALSE(code->TBSEEK());
  // Bharat Medicals deals with principal B only: not found under A.
  code->VALUE(Usual("C002"));
  EXPECT_FALSE(code->TBSEEK());
  // The list a field opens lists, it does not edit.
  auto* list = dynamic_cast<ui::TBTABLE*>(code->TBTABLE.get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->caption(), "Customer List");
  EXPECT_FALSE(list->TBTOOLBARISACTIVE(Symbol("TBADD")));
}

TEST_F(LookupFields, ThePrincipalFieldFindsByNameInThePrincipalPickList) {
  app::register_principal_classes();
  create<data::inventory::PCOMPANY>();
  {
    auto t = data::open_table<data::inventory::PCOMPANY>();
    ASSERT_TRUE(t->APPEND());
    t->FIELDPUT(Usual("PCNAME"), Usual("Acme Pharma"));
    t->FIELDPUT(Usual("PCCODE"), Usual("A"));
    ASSERT_TRUE(t->COMMITANDUNLOCK());
    t->CLOSE();
  }
  auto f = field<inventory::EPCOMPANYNAMESLE>();
  auto* list = dynamic_cast<app::PCOMPANYSELECTIONBROWSER*>(f->TBTABLE.get());
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->TBTOOLBARISACTIVE(Symbol("TBADD")));
  f->VALUE(Usual("acme pharma"));
  EXPECT_TRUE(f->TBSEEK());
  EXPECT_EQ(util::trim(f->RETURNVALUE().str()), "A");
  f->VALUE(Usual("Bolt Laboratories"));
  EXPECT_FALSE(f->TBSEEK());
}

// The fields of godowns, series, regional managers, banks and messages
// take a text no row has; the others look it up.
TEST_F(LookupFields, WhichFieldsTakeATextNoRowHas) {
  fill<data::inventory::LOCATION>({"LOCCODE", "LOCNAME"}, {{Usual("01"), Usual("Main Godown")}});
  fill<data::inventory::SERIES>({"SRSERIES", "SRDESC"}, {{Usual("A"), Usual("Retail")}});
  fill<data::inventory::DM>({"DMCODE", "DMREGION", "DMDIVISION", "DMRM"},
                            {{Usual("D01"), Usual("West"), Usual("Cardiac"), Usual("R. Kulkarni")}});
  fill<data::accounting::SCHEDULE>({"SCISNO", "SCNAME"}, {{Usual(9L), Usual("SUNDRY DEBTORS")}});
  using Make = rt::Ref<ui::TBTABLESLE> (LookupFields::*)();
  auto make = [](auto p) { return p; };
  const struct {
    const char* name;
    Make field;
    const char* known;
    int width;
    bool call_window;
    bool any_text;
  } cases[] = {
      {"location name", make(&LookupFields::as_field<inventory::ELOCATIONNAMESLE>), "main godown", 50, true, true},
      {"location code", make(&LookupFields::as_field<inventory::ELOCATIONCODESLE>), "01", 2, false, true},
      {"series", make(&LookupFields::as_field<inventory::ESERIESSLE>), "A", 1, false, true},
      {"regional manager", make(&LookupFields::as_field<inventory::EDMRMSLE>), "r. kulkarni", 30, true, true},
      {"region or division", make(&LookupFields::as_field<inventory::EDMREGDIVSLE>), "cardiac", 20, true, false},
      {"schedule", make(&LookupFields::as_field<inventory::ESCHEDULENAMESLE>), "Sundry Debtors", 40, true, false},
      {"bank", make(&LookupFields::as_field<inventory::EBANKNAMESLE>), "", 30, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rt::Ref<ui::TBTABLESLE> f = (this->*c.field)();
    ASSERT_TRUE(f->TBTABLE) << "no list";
    EXPECT_EQ(f->FIELDSPEC()->LENGTH(), c.width);
    EXPECT_EQ(f->CALLWINDOW, c.call_window);
    f->ALLOWBLANK = false;
    f->VALUE(Usual("NOTHING LIKE IT"));
    EXPECT_EQ(f->TBSEEK(), c.any_text);
    if (*c.known) {
      f->VALUE(Usual(c.known));
      EXPECT_TRUE(f->TBSEEK());
    }
  }
}

// The schedule fields of the reports offer the account group of the
// settings and the groups directly under it, or every schedule while the
// setting is 0; the field returns the schedule's number.
TEST_F(LookupFields, ScheduleFieldsOfferTheAccountGroupOfTheSettings) {
  const std::tuple<long, const char*, long> rows[] = {
      {9, "SUNDRY DEBTORS", 0}, {21, "DEBTORS DELHI", 9}, {22, "DEBTORS MUMBAI", 9}, {30, "DEBTORS KAROL BAGH", 21},
      {10, "SUNDRY CREDITORS", 0}, {40, "CREDITORS LOCAL", 10}};
  create<data::accounting::SCHEDULE>();
  {
    auto t = data::open_table<data::accounting::SCHEDULE>();
    for (const auto& [no, name, master] : rows) ASSERT_TRUE(t->APPENDRECORD(no, name, "B", false, false, master, "S"));
    t->CLOSE();
  }
  settings::sysconst().SCH_CUST = 9;
  settings::sysconst().SUPSCISNO = 10;
  auto customers = field<inventory::EREPCUSTSCHEDULENAMESLE>();
  EXPECT_EQ(offered(*customers, "SCNAME"),
            (std::vector<std::string>{"DEBTORS DELHI", "DEBTORS MUMBAI", "SUNDRY DEBTORS"}));
  EXPECT_EQ(offered(*field<inventory::EREPSUPSCHEDULENAMESLE>(), "SCNAME"),
            (std::vector<std::string>{"CREDITORS LOCAL", "SUNDRY CREDITORS"}));
  customers->VALUE(Usual("Debtors Mumbai"));
  EXPECT_TRUE(customers->TBSEEK());
  EXPECT_EQ(customers->RETURNVALUE().as_long(), 22);
  customers->VALUE(Usual("Debtors Karol Bagh"));
  EXPECT_FALSE(customers->TBSEEK());
  // A number given presets the field with that schedule's name.
  customers->RETURNVALUE(Usual(21L));
  EXPECT_EQ(util::trim(customers->DISPLAYVALUE().str()), "DEBTORS DELHI");
  settings::sysconst().SCH_CUST = 0;
  EXPECT_EQ(offered(*field<inventory::EREPCUSTSCHEDULENAMESLE>(), "SCNAME").size(), std::size(rows));
  EXPECT_EQ(offered(*field<inventory::ESCHEDULENAMESLE>(), "SCNAME").size(), std::size(rows));
}

// The region and division list offers each region and division of the DM
// master once, in its one order, which no request changes; its key is the
// row's DMFIELD. The manager field lists the regional managers.
TEST_F(LookupFields, TheRegionAndDivisionListKeepsItsOneOrder) {
  fill<data::inventory::DM>(
      {"DMCODE", "DMNAME", "DMREGION", "DMDIVISION", "DMRM"},
      {{Usual("D01"), Usual("A. Shah"), Usual("West"), Usual("Cardiac"), Usual("R. Kulkarni")},
       {Usual("D02"), Usual("B. Rao"), Usual("South"), Usual("Cardiac"), Usual("S. Iyer")},
       {Usual("D03"), Usual("C. Das"), Usual("west"), Usual("Ortho"), Usual("R. Kulkarni")}});
  auto regdiv = field<inventory::EDMREGDIVSLE>();
  EXPECT_EQ(offered(*regdiv, "DMFIELD"), (std::vector<std::string>{"Cardiac", "Ortho", "South", "West"}));
  EXPECT_EQ(regdiv->SETORDER(Usual("DM_NM")), 1);
  EXPECT_EQ(regdiv->SETORDER(Usual(2L)), 1);
  regdiv->VALUE(Usual("south"));
  EXPECT_TRUE(regdiv->TBSEEK());
  EXPECT_EQ(util::trim(regdiv->ORDERKEYVAL().str()), "South");
  // The list's row tells whose region it is.
  EXPECT_EQ(util::trim(regdiv->TBSERVER->send(Symbol("FIELDGET"), {Usual("DMCODE")}).str()), "D02");
  regdiv->ALLOWBLANK = false;
  regdiv->VALUE(Usual("North"));
  EXPECT_FALSE(regdiv->TBSEEK());

  auto managers = field<inventory::EDMRMSLE>();
  EXPECT_EQ(offered(*managers, "DMFIELD"), (std::vector<std::string>{"R. Kulkarni", "S. Iyer"}));
  EXPECT_EQ(managers->SETORDER(Usual("DM_CD")), 1);
  managers->VALUE(Usual("A new manager"));
  EXPECT_TRUE(managers->TBSEEK());
}

// The remark field is a lookup in the remark list only while the settings
// give the remark a width and switch the list on; otherwise it is a plain
// edit that opens nothing and takes any text.
TEST_F(LookupFields, TheRemarkFieldFollowsItsSwitch) {
  settings::sysconst().INVREMWIDTH = 20;
  fill<data::inventory::STPART>({"STPNAME"}, {{Usual("DAMAGED")}});
  const struct {
    int width;
    bool select;
    bool lookup;
  } cases[] = {{20, true, true}, {20, false, false}, {0, true, false}, {0, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + (c.select ? " with the list" : " without the list"));
    settings::sysconst().INVREMWIDTH = c.width;
    settings::sysconst().INVREMSELECT = c.select;
    auto f = field<inventory::ESTPARTSLE>();
    EXPECT_EQ(f->lookup(), c.lookup);
    EXPECT_EQ(f->kind() == gui::ControlKind::ButtonEdit, c.lookup);
    EXPECT_EQ(static_cast<bool>(f->TBTABLE), c.lookup);
    EXPECT_FALSE(f->CALLWINDOW);
    EXPECT_GE(f->FIELDSPEC()->LENGTH(), 10);
    f->ALLOWBLANK = false;
    f->VALUE(Usual("ANY REMARK"));
    EXPECT_EQ(f->TBSEEK(), !c.lookup);
    f->VALUE(Usual("damaged"));
    EXPECT_TRUE(f->TBSEEK());
    f->OPENTABLE(true);
    EXPECT_EQ(f->list_opens(), c.lookup ? 1 : 0);
    if (f->TBTABLE && f->TBTABLE->visible()) f->TBTABLE->DESTROY();
  }
}

// The category field searches the names and yields the code of the name
// shown; an empty entry is allowed, a name no category has is not.
TEST_F(LookupFields, TheCategoryFieldTurnsANameIntoItsCode) {
  fill<data::inventory::CATMST>({"PDCATCD", "PDCATNAME"},
                                {{Usual("T01"), Usual("TABLETS")}, {Usual("S01"), Usual("SYRUPS")}});
  auto f = field<inventory::EPRODUCTTYPESLE>();
  auto* list = dynamic_cast<ui::TBTABLE*>(f->TBTABLE.get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->caption(), "Product Categories");
  EXPECT_FALSE(list->TBTOOLBARISACTIVE(Symbol("TBADD")));
  EXPECT_EQ(f->FIELDSPEC()->LENGTH(), 30);
  EXPECT_EQ(f->TBINDEXORD().str(), "CT_NM");
  EXPECT_EQ(f->TBINDEXORDFORRETURNVAL.str(), "CT_CD");
  const struct {
    const char* typed;
    bool accepted;
    const char* code;
  } cases[] = {{"syrups", true, "S01"}, {"TABLETS", true, "T01"}, {"TAB", false, ""}, {"", true, ""}};
  for (const auto& c : cases) {
    f->VALUE(Usual(c.typed));
    EXPECT_EQ(f->TBSEEK(), c.accepted) << c.typed;
    EXPECT_EQ(util::trim(rt::text_or_empty(f->RETURNVALUE())), c.code) << c.typed;
  }
  // From a code back to the name it shows.
  EXPECT_EQ(util::trim(rt::text_or_empty(f->RETURNVALUE(Usual("T01")))), "TABLETS");
}

// The user fields, over the user table (their list window is the user
// list; here a stand-in window carries the table).
TEST_F(LookupFields, TheUserFieldsTurnACodeIntoTheNameAndANameIntoTheCode) {
  {
    auto users = data::open_table<data::inventory::USER>();
    ASSERT_TRUE(users->USED());
    ASSERT_TRUE(users->APPEND());
    users->FIELDPUT(Usual("URCODE"), Usual("R1"));
    users->FIELDPUT(Usual("URNAME"), Usual("Ravi Kumar"));
    ASSERT_TRUE(users->COMMITANDUNLOCK());
    users->CLOSE();
  }
  struct Case {
    bool by_code;
    const char* typed;
    const char* returned;
  };
  const Case cases[] = {
      {true, "r1", "RAVI KUMAR"}, {true, "ADMIN", "ADMIN"}, {true, "R9", ""},
      {false, "ravi kumar", "R1"}, {false, "Ravi", ""},       {false, "accnt", "ACCNT"},
  };
  for (const Case& c : cases) {
    rt::Ref<ui::TBTABLESLE> f;
    if (c.by_code) f = rt::make_ref<inventory::EUSERCODESLE>("CODE" + std::to_string(++fields_));
    else f = rt::make_ref<inventory::EUSERNAMESLE>("NAME" + std::to_string(++fields_));
    ui::TBTABLESLE::construct(*f, *owner_, {10, 200}, {200, 20});
    EXPECT_EQ(f->TBTABLESYM, Symbol("WINUSERBROWSER"));
    EXPECT_FALSE(f->CALLWINDOW);
    auto list = rt::make_ref<gui::Window>();
    gui::Window::construct(*list, owner_);
    auto users = data::open_table<data::inventory::USER>();
    f->CREATETABLE(list, rt::Ref<rt::Object>(users.get()));
    f->VALUE(Usual(c.typed));
    EXPECT_EQ(util::trim(f->RETURNVALUE().str()), c.returned) << c.typed;
    users->CLOSE();
    list->DESTROY();
  }
}

}  // namespace
