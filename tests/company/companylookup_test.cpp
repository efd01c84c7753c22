// The alias and name fields other windows use to name a company, and the
// pick list they open.
#include "company/companylookup.h"

#include <gtest/gtest.h>

#include <string>

#include "company/companylist.h"
#include "data/dbfcreate.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/scramble.h"
#include "util/strings.h"

#include "support/temp_dir.h"
#include "company/company_test_support.h"

namespace {

using namespace quim;
using company::COMPANY;
using rt::Symbol;
using rt::Usual;

std::string trimmed(const Usual& v) { return v.is_string() ? util::trim(v.str()) : std::string(); }

class CompanyLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    company::register_company_lookup_classes();
    global_ = rt::make_ref<test::FakeGlobal>();
    global_->id->dir = program_.path();
    settings::set_globalconst(global_);
    old_default_ = rt::settings().default_dir;
    rt::settings().default_dir = program_.path();
    test::create_company_table();
    test::add_company("AB1", "beta traders");
    test::add_company("AB2", "Alpha Pharma");
    test::add_company("HID", "###Hidden Co");
    owner_ = rt::make_ref<gui::Window>();
    gui::Window::construct(*owner_, {});
    owner_->set_geometry({0, 0}, {400, 300});
  }
  void TearDown() override {
    owner_->DESTROY();
    settings::set_globalconst({});
    rt::settings().default_dir = old_default_;
  }
  template <class Field>
  rt::Ref<Field> field(const char* name) {
    auto f = rt::make_ref<Field>(name);
    ui::TBTABLESLE::construct(*f, *owner_, {10, 200}, {120, 20});
    f->CREATETABLE();
    return f;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  test::TempDir program_{"lookupprog"};
  rt::Ref<test::FakeGlobal> global_;
  rt::Ref<gui::Window> owner_;
  std::string old_default_;
};

TEST_F(CompanyLookup, AliasFieldFindsByAliasAndGivesBackTheName) {
  auto code = field<company::ECOMPANYCODESLE>("MCODE");
  EXPECT_FALSE(code->CALLWINDOW);  // typing never opens the list
  EXPECT_EQ(code->FIELDSPEC()->LENGTH(), 5);
  ASSERT_TRUE(code->TBTABLE);
  EXPECT_EQ(code->TBTABLE->caption(), "Company List");
  auto* list = dynamic_cast<company::COMPANYSLEBROWSER*>(code->TBTABLE.get());
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->company_table(), nullptr);
  // The pick list offers no adding, changing or removing of companies.
  EXPECT_FALSE(list->TBTOOLBARISACTIVE(Symbol("TBADD")));
  EXPECT_FALSE(list->TBTOOLBARISACTIVE(Symbol("TBMODIFY")));
  EXPECT_FALSE(list->TBTOOLBARISACTIVE(Symbol("TBREMOVE")));

  // The name comes back as the name order's key (upper case).
  struct Case {
    const char* typed;
    bool found;
    const char* name;
  } cases[] = {{"ab2", true, "ALPHA PHARMA"}, {"AB1", true, "BETA TRADERS"}, {"AB9", false, ""},
               {"HID", false, ""}};  // a hidden company is not there to be named
  code->ALLOWBLANK = false;
  for (const Case& c : cases) {
    code->VALUE(Usual(std::string(c.typed)));
    EXPECT_EQ(code->TBSEEK(), c.found) << c.typed;
    EXPECT_EQ(trimmed(code->RETURNVALUE()), c.name) << c.typed;
  }
}

TEST_F(CompanyLookup, NameFieldFindsByNameAndGivesBackTheAlias) {
  auto name = field<company::ECOMPANYNAMESLE>("MNAME");
  EXPECT_TRUE(name->CALLWINDOW);
  EXPECT_EQ(name->FIELDSPEC()->LENGTH(), 40);
  name->VALUE(Usual("alpha pharma"));
  EXPECT_TRUE(name->TBSEEK());
  EXPECT_EQ(trimmed(name->RETURNVALUE()), "AB2");
  EXPECT_EQ(trimmed(name->RETURNVALUE(Usual("AB1"))), "BETA TRADERS");
  name->VALUE(Usual("###Hidden Co"));
  EXPECT_EQ(trimmed(name->RETURNVALUE()), "");
}

}  // namespace
