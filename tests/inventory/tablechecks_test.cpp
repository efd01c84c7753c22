#include "inventory/tablechecks.h"

#include <gtest/gtest.h>

#include <string>

#include "data/inventory/masters/product.h"
#include "data/inventory/masters/usertables.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/stock/batch.h"
#include "data_inventory/inventory_support.h"
#include "util/messages.h"

namespace {

using namespace quim;
using data::inventory::BATCH;
using data::inventory::PRODUCT;
using rt::Symbol;
using rt::Usual;
using test::add;
using test::in_order;
using test::ymd;

// The table answers the check; the operation shows what it found in the
// box the user has always seen, asked directly or by name.
class TableChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    inventory::register_table_check_methods();
    folder.check({"PRODUCT", "BATCH"});
    products = data::open_table<PRODUCT>(in_order(Usual("PD_CD")));
    add(*products, {{"PDCODE", Usual("A1")}, {"PDCURQTY", Usual(10)}, {"PDDISDT", Usual(ymd(2024, 5, 10))}});
    products->GOTOP();
  }
  test::InventoryFolder folder;
  rt::Ref<PRODUCT> products;
};

TEST_F(TableChecks, AProductsChecksShowTheirVerdictByName) {
  struct Case {
    const char* what;
    rt::Date date;
    const char* warning;
  } cases[] = {{"before the discontinue date", ymd(2024, 5, 9), ""},
               {"on it", ymd(2024, 5, 10), "Product already Discontinued"}};
  for (const Case& c : cases) {
    const auto before = folder.boxes().size();
    EXPECT_TRUE(products->send(Symbol("CHKDISCONTINUED"), {Usual(c.date)}).as_logic()) << c.what;
    ASSERT_EQ(folder.boxes().size() - before, *c.warning ? 1u : 0u) << c.what;
    if (*c.warning) {
      EXPECT_EQ(folder.boxes().back().caption, "WARNING");
      EXPECT_EQ(folder.boxes().back().text, c.warning);
    }
  }

  // Product-level stock control: 10 - 12 + 1 goes negative, 10 - 12 + 2 does not.
  folder.sys().STOCKCTRL = "2";
  const auto before = folder.boxes().size();
  const auto ask = [&](double new_qty) {
    return products
        ->send(Symbol("CHECKNEWSTOCK"), {Usual(), Usual("A1"), Usual("A1"), Usual(""), Usual(""), Usual(12.0),
                                         Usual(new_qty), Usual("01")})
        .as_logic();
  };
  EXPECT_TRUE(ask(2));
  EXPECT_EQ(folder.boxes().size(), before);
  EXPECT_FALSE(ask(1));
  ASSERT_EQ(folder.boxes().size(), before + 1);
  EXPECT_EQ(folder.boxes().back().kind, util::BoxKind::Error);
  EXPECT_EQ(folder.boxes().back().text, "Product Stock will become negative can't delete or change");
  EXPECT_FALSE(inventory::CHECKNEWSTOCK(*products, nullptr, "A1", "A1", "", "", 12, 1, "01"));
  EXPECT_EQ(folder.boxes().size(), before + 2);
}

TEST_F(TableChecks, ABatchNearExpiryWarnsOnlyWhenAskedToShow) {
  auto batches = data::open_table<BATCH>(in_order(Usual("BH_PB")));
  ASSERT_TRUE(batches->ADDNEWBATCH("A1", "B1", {.expiry = ymd(2009, 12, 31)}));
  const auto before = folder.boxes().size();
  EXPECT_FALSE(inventory::CHKNEAREXPIRED(*batches, ymd(2009, 9, 1)));
  EXPECT_TRUE(inventory::CHKNEAREXPIRED(*batches, ymd(2010, 1, 1), false));
  EXPECT_EQ(folder.boxes().size(), before);
  EXPECT_TRUE(batches->send(Symbol("CHKNEAREXPIRED"), {Usual(ymd(2009, 12, 31))}).as_logic());
  ASSERT_EQ(folder.boxes().size(), before + 1);
  EXPECT_EQ(folder.boxes().back().caption, "WARNING");
  EXPECT_EQ(folder.boxes().back().text, "Expired Batch No.");
}

TEST_F(TableChecks, MenuRightsThatCannotBeSavedAreRefusedInAnErrorBox) {
  folder.check({"URMENU"});
  auto rights = data::open_table<data::inventory::URMENU>(in_order(Usual("UM_CD")));
  ASSERT_TRUE(rights->USED());
  const auto before = folder.boxes().size();
  EXPECT_TRUE(rights->send(Symbol("UPDATEMENUID"), {Usual("ADMIN"), Usual("0012300456")}).as_logic());
  EXPECT_EQ(folder.boxes().size(), before);
  auto other = data::open_table<data::inventory::URMENU>(in_order(Usual("UM_CD")));
  ASSERT_TRUE(other->FLOCK());
  EXPECT_FALSE(inventory::UPDATEMENUID(*rights, "ADMIN", "00999"));
  ASSERT_EQ(folder.boxes().size(), before + 1);
  EXPECT_EQ(folder.boxes().back().kind, util::BoxKind::Error);
  EXPECT_EQ(folder.boxes().back().text,
            "The menu rights of user ADMIN were not saved: URMENU.DBF is in use by another user.");
  other->UNLOCK();
  other->CLOSE();
  rights->CLOSE();
}

TEST(TableCheckFunctions, AnUnknownNoteSeriesIsReportedAndWorksUnderOptionOne) {
  inventory::register_table_check_methods();
  struct Case {
    const char* series;
    int option;
    bool reported;
  } cases[] = {{"o", 1, false}, {"c", 2, false}, {"p", 6, false}, {"O", 1, true}, {"", 1, true}};
  for (const Case& c : cases) {
    util::BoxRecorder boxes;
    EXPECT_EQ(inventory::GETCDOPT(c.series), c.option) << c.series;
    ASSERT_EQ(boxes.boxes().size(), c.reported ? 1u : 0u) << c.series;
    if (c.reported) EXPECT_EQ(boxes.boxes()[0].text, "Invalid series in crdrdtl");
  }
  ASSERT_NE(rt::find_function(Symbol("GETCDOPT")), nullptr);
}

}  // namespace
