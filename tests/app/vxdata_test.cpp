// The company's default masters written by the main window: the purchase
// types go only into an empty table, and a company without the table is
// left alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/dbfcreate.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/registry.h"

#include "support/shell_fixture.h"

namespace {

using namespace quim;
using data::inventory::PURMAS;
using rt::Usual;

class DefaultMasters : public test::ShellFixture {
 protected:
  rt::Ref<PURMAS> methods() {
    data::InitArgs a;
    a.shared = Usual(true);
    return data::open_table<PURMAS>(a);
  }
  void create_methods_table() {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    closed.file = Usual(company_.path() + "/PURMAS.DBF");
    auto t = data::open_table<PURMAS>(closed);
    ASSERT_TRUE(data::DBFCREATE(*t, Usual(company_.path() + "/PURMAS.DBF")));
    ASSERT_TRUE(data::CREATEALLINDEX(*t));
  }
};

TEST_F(DefaultMasters, PurchaseTypesGoOnlyIntoAnEmptyTable) {
  data::inventory::register_inventory_tables();
  // No table: nothing made, nothing said.
  EXPECT_TRUE(shell_->CREATEVXDATA(false));
  EXPECT_FALSE(std::filesystem::exists(company_.path() + "/PURMAS.DBF"));
  EXPECT_TRUE(boxes_.boxes().empty());

  create_methods_table();
  EXPECT_TRUE(shell_->CREATEVXDATA(false));
  {
    auto t = methods();
    ASSERT_TRUE(t->USED());
    ASSERT_EQ(t->LASTREC(), 2);
    t->SETORDER(Usual("PM_NM"));
    EXPECT_EQ(t->GETPMINFO("GENERAL")->MEXFLAG, "N");
    auto excise = t->GETPMINFO("EXCISE");
    EXPECT_EQ(excise->MEXFLAG, "I");
    EXPECT_EQ(excise->MFREIGHTAC, "FREIGHT");
    EXPECT_EQ(excise->MDISCAC, "DISCOUN");
    // Sought as stored: a name in lower case is no method.
    EXPECT_EQ(t->GETPMINFO("excise")->MEXFLAG, "N");
    t->CLOSE();
  }
  // A second start adds nothing; the message ends a run asked to show it.
  EXPECT_TRUE(shell_->CREATEVXDATA(true));
  EXPECT_EQ(methods()->LASTREC(), 2);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].caption, "Master Data Information");
  EXPECT_EQ(boxes_.boxes()[0].text, "Completed");
}

}  // namespace
