// The accounting function set reached from stored text, the account file
// list of the company catalogue and the tag names of a table server.
#include <gtest/gtest.h>

#include "accounting/edition/edition.h"
#include "accounting/vocabulary.h"
#include "data/accounting/account.h"
#include "data/catalog.h"
#include "data/dbfcreate.h"
#include "data/opened_table.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/functions.h"
#include "util/expr_util.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "support/company.h"

namespace {

using namespace quim;
using rt::Usual;

class FunctionSet : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    accounting::register_accounting_functions();
    make({"ACCOUNT"});
    auto a = open<data::accounting::ACCOUNT>();
    test::add(*a, {{"ACISNO", Usual("P1")}, {"ACNAME", Usual("PARTNER A")}, {"ACPNAME", Usual("A. PARTNER & CO.")},
                   {"ACSTATION", Usual("PUNE")}, {"ACSCISNO", Usual(1L)}});
    a->CLOSE();
  }
};

TEST_F(FunctionSet, EveryNameOfTheSetIsCallableFromStoredText) {
  int n = 0;
  const char* const* names = accounting::edition::accounting_function_set(&n);
  ASSERT_EQ(n, 22);
  for (int i = 0; i < n; ++i) EXPECT_NE(rt::find_function(rt::Symbol(names[i])), nullptr) << names[i];
  EXPECT_TRUE(accounting::edition::_ACSYSEXTERNALS());
  EXPECT_TRUE(util::NEVALUATE("_AcSysExternals()").as_logic());
}

TEST_F(FunctionSet, AStoredBlockFindsAFunctionOfTheSetWhateverTheCase) {
  for (const char* text : {"{|| AccountName('P1')}", "{|| ACCOUNTNAME('P1')}", "{|| accountname('P1')}"}) {
    const Usual block = util::CTOB(text);
    ASSERT_TRUE(block.is_block()) << text;
    EXPECT_EQ(util::trim(block.as_block()->eval({}).str()), "PARTNER A") << text;
  }
}

TEST_F(FunctionSet, ThePrintNameOfAnAccountAndItsStation) {
  std::string station;
  EXPECT_EQ(util::trim(accounting::edition::ACCOUNTPNAME("P1", &station)), "A. PARTNER & CO.");
  EXPECT_EQ(util::trim(station), "PUNE");
  EXPECT_TRUE(util::trim(accounting::edition::ACCOUNTPNAME("NONE", &station)).empty());
  EXPECT_TRUE(util::trim(station).empty());
  EXPECT_EQ(util::trim(util::NEVALUATE("AccountPName('P1')").str()), "A. PARTNER & CO.");
}

TEST_F(FunctionSet, TheAccountFileListAppendsToTheCallersList) {
  rt::Array list{data::catalogue_entry("ITEMS"), data::catalogue_entry("BATCH", "2")};
  data::TBFILESYSTEM catalogue{Usual(rt::Array())};
  const rt::Array out = catalogue.FILELISTOFACCOUNT(Usual("7"), Usual(list));
  ASSERT_GE(list.size(), 2u + 46u);
  EXPECT_EQ(list[1].as_array()[1].str(), "ITEMS");  // the caller's entries stay first
  EXPECT_EQ(list[2].as_array()[1].str(), "BATCH");
  EXPECT_EQ(list[3].as_array()[1].str(), "VNTYPE");
  EXPECT_EQ(list[3].as_array()[2].str(), "");        // accounting tables take no prefix
  EXPECT_EQ(list[48].as_array()[1].str(), "DEPDTL");
  EXPECT_EQ(out.size(), list.size());                 // the same list, returned
  bool user_with_prefix = false;
  for (const Usual& e : list.items())
    user_with_prefix |= e.as_array()[1].str() == "USER" && e.as_array()[2].str() == "7";
  EXPECT_TRUE(user_with_prefix);                      // then the system tables
}

TEST_F(FunctionSet, ListAllIndexGivesEveryTagInDeclarationOrder) {
  data::OpenedTable<data::accounting::ACCOUNT> a;
  const rt::Array tags = data::LISTALLINDEX(*a);
  ASSERT_EQ(tags.size(), 3u);
  EXPECT_EQ(tags[1].str(), "AC_NM");
  EXPECT_EQ(tags[2].str(), "AC_SR");
  EXPECT_EQ(tags[3].str(), "AC_SC");
  EXPECT_EQ(a->send(rt::Symbol("LISTALLINDEX")).as_array().size(), 3u);
  data::DBFSERVER bare;  // a server whose index list declares no tags
  EXPECT_TRUE(data::LISTALLINDEX(bare).empty());
}

}  // namespace
