#include "company/company.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "data/dbfcreate.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/paths.h"
#include "util/scramble.h"

#include "support/temp_dir.h"
#include "company/company_test_support.h"

namespace {

using namespace quim;
using company::COMPANY;
using rt::Symbol;
using rt::Usual;

bool os_exists(const std::string& p) { return std::filesystem::exists(p); }

class CompanyTable : public ::testing::Test {
 protected:
  void SetUp() override {
    global_ = rt::make_ref<test::FakeGlobal>();
    global_->id->dir = program_.path();
    settings::set_globalconst(global_);
    old_default_ = rt::settings().default_dir;
    // A company is current: tables without a folder open in its folder.
    rt::settings().default_dir = company_.path();
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<COMPANY>(closed);
    ASSERT_TRUE(data::DBFCREATE(*t));
    ASSERT_TRUE(data::CREATEALLINDEX(*t));
  }
  void TearDown() override {
    settings::set_globalconst({});
    rt::settings().default_dir = old_default_;
  }
  void add(const char* no, const char* name, const char* pwd = "") {
    auto t = data::open_table<COMPANY>();
    ASSERT_TRUE(t->USED());
    ASSERT_TRUE(t->APPEND());
    t->FIELDPUT(Usual("COISNO"), Usual(no));
    t->FIELDPUT(Usual("CONAME"), Usual(name));
    t->FIELDPUT(Usual("CODIR"), Usual(no));
    t->FIELDPUT(Usual("COSTARTDT"), Usual(rt::Date::from_ymd(2013, 4, 1)));
    t->FIELDPUT(Usual("COENDDT"), Usual(rt::Date::from_ymd(2014, 3, 31)));
    t->FIELDPUT(Usual("COPASSWORD"), Usual(company::stored_password(pwd)));
    t->FIELDPUT(Usual("COSUPERPWD"), Usual(company::stored_password("")));
    ASSERT_TRUE(t->COMMITANDUNLOCK());
    t->CLOSE();
  }
  std::vector<std::string> names_in_order(COMPANY& t) {
    std::vector<std::string> out;
    for (t.GOTOP(); !t.EOF_(); t.SKIP()) out.push_back(t.FIELDGET(Usual("CONAME")).str());
    for (auto& n : out) n.erase(n.find_last_not_of(' ') + 1);
    return out;
  }

  test::TempDir program_{"companyprog"};
  test::TempDir company_{"companydata"};
  rt::Ref<test::FakeGlobal> global_;
  std::string old_default_;
};

TEST_F(CompanyTable, CreatedInTheProgramFolderAndReadBack) {
  EXPECT_TRUE(os_exists(program_.file("COMPANY.DBF")));
  EXPECT_TRUE(os_exists(program_.file("COMPANY.CDX")));
  EXPECT_FALSE(os_exists(company_.file("COMPANY.DBF")));

  add("AB1", "beta traders");
  add("AB2", "Alpha Pharma", "secret");
  auto t = data::open_table<COMPANY>();
  ASSERT_TRUE(t->USED());
  EXPECT_EQ(t->FCOUNT(), 33);
  EXPECT_EQ(t->FIELDNAME(33), "COFOODLIC");
  // CO_NM is case-blind alphabetical; CO_SR finds the alias.
  EXPECT_EQ(names_in_order(*t), (std::vector<std::string>{"Alpha Pharma", "beta traders"}));
  ASSERT_TRUE(t->SETORDER(Usual("CO_SR")));
  ASSERT_TRUE(t->SEEK(Usual("AB2")));
  EXPECT_EQ(t->FIELDGET(Usual("COSTARTDT")).as_date(), rt::Date::from_ymd(2013, 4, 1));
  const std::string stored = t->FIELDGET(Usual("COPASSWORD")).str();
  EXPECT_EQ(stored, util::ENCRYPT("SECRET  "));
  EXPECT_TRUE(company::password_matches(stored, " secret "));
  EXPECT_FALSE(company::password_matches(stored, "SECRE"));
}

TEST_F(CompanyTable, AFolderGivenByTheCallerIsKept) {
  add("X1", "Elsewhere");
  for (const char* f : {"COMPANY.DBF", "COMPANY.CDX"}) company_.copy(program_.file(f), f);
  add("X2", "Second");
  data::InitArgs a;
  a.file = Usual(company_.path() + "\\Company.DBF");
  auto there = data::open_table<COMPANY>(a);
  ASSERT_TRUE(there->USED());
  EXPECT_EQ(names_in_order(*there), (std::vector<std::string>{"Elsewhere"}));
  auto here = data::open_table<COMPANY>();
  EXPECT_EQ(names_in_order(*here).size(), 2u);
}

TEST_F(CompanyTable, HiddenCompaniesFollowTheSwitch) {
  add("A", "###Old Books");
  add("B", "  ###Older");
  add("C", "Current ###");
  add("D", "Zed");
  {
    auto t = data::open_table<COMPANY>();
    EXPECT_EQ(names_in_order(*t), (std::vector<std::string>{"Current ###", "Zed"}));
    // A caller's text filter is joined to the hiding filter.
    ASSERT_TRUE(t->SETFILTER(Usual("COISNO <> 'D'")));
    EXPECT_EQ(t->FILTER(), "(COISNO <> 'D') .and.  '###'<>Left(AllTrim(CONAME),3)");
    EXPECT_EQ(names_in_order(*t), (std::vector<std::string>{"Current ###"}));
    // Clearing shows every company.
    t->CLEARFILTER();
    EXPECT_EQ(names_in_order(*t).size(), 4u);
  }
  global_->id->filter = false;  // started with "/S ALL"
  auto t = data::open_table<COMPANY>();
  EXPECT_EQ(names_in_order(*t).size(), 4u);
  ASSERT_TRUE(t->SETFILTER(Usual(), Usual("COISNO <> 'D'")));
  EXPECT_EQ(t->FILTER(), "COISNO <> 'D'");
}

TEST(CompanyPassword, StoredFormAndComparison) {
  // A company without a password keeps 8 blanks, which read back as blanks.
  EXPECT_EQ(company::stored_password(""), std::string(8, ' '));
  EXPECT_TRUE(company::password_blank(std::string(8, ' ')));
  EXPECT_TRUE(company::password_matches(std::string(8, ' '), "   "));
  const std::string stored = company::stored_password("Medi");
  EXPECT_EQ(company::plain_password(stored), "MEDI    ");
  EXPECT_FALSE(company::password_blank(stored));
  struct Case {
    const char* typed;
    bool ok;
  };
  const Case cases[] = {{"MEDI", true}, {"medi", true}, {" Medi  ", true}, {"MED", false},
                        {"MEDIX", false}, {"", false}, {"MEDI    X", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(company::password_matches(stored, c.typed), c.ok);
  }
  EXPECT_TRUE(company::constant_time_equal("abc", "abc"));
  EXPECT_FALSE(company::constant_time_equal("abc", "abcd"));
  EXPECT_FALSE(company::constant_time_equal("abd", "abc"));
  EXPECT_TRUE(company::constant_time_equal("", ""));
}

}  // namespace
