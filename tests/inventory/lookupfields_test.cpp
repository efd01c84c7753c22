// The master lookup fields: which customers and messages they offer under
// the current principal, the cash-sales counter of the customer fields, and
// the fields that take any text.
#include "inventory/lookupfields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dbfcreate.h"
#include "data/nodetable.h"
#include "app/principals.h"
#include "data/inventory/customer.h"
#include "data/inventory/pcompany.h"
#include "data/inventory/transporters.h"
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
  rt::Ref<Field> field() {
    auto f = rt::make_ref<Field>("FIELD" + std::to_string(++fields_));
    ui::TBTABLESLE::construct(*f, *owner_, {10, 200}, {200, 20});
    f->CREATETABLE();
    return f;
  }
  // The names the field's list offers, in its order.
  static std::vector<std::string> offered(ui::TBTABLESLE& f) {
    auto* s = dynamic_cast<data::DBFSERVER*>(f.TBSERVER.get());
    std::vector<std::string> out;
    if (!s) return out;
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1)) out.push_back(util::trim(s->FIELDGET(Usual("CUNAME")).str()));
    return out;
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

}  // namespace
