#include "data/inventory/masters/product.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/inventory/masters/group.h"
#include "data_inventory/inventory_support.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::data::inventory;
using rt::Usual;
using test::col;

using test::Values;
using test::add;

using test::order;

class Products : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.check({"PRODUCT"});
    product = data::open_table<PRODUCT>();
    add(*product, {{"PDCODE", Usual("A1")}, {"PDNAME", Usual("Aspirin")}, {"PDCURQTY", Usual(10)},
                   {"PDPACKING", Usual("TAB")}, {"PDLOWUNIT", Usual(10.0)}, {"PDBOXSIZE", Usual(12)},
                   {"PDGPCODE", Usual("G1")}, {"PDDISDT", Usual(rt::Date::from_ymd(2024, 5, 10))}});
    add(*product, {{"PDCODE", Usual("B2")}, {"PDNAME", Usual("Brufen")}, {"PDCURQTY", Usual(3)},
                   {"PDPACKING", Usual("STRIP")}, {"PDLOWUNIT", Usual(1.0)}});
    product->SETORDER(Usual("PD_NM"));
    product->GOBOTTOM();  // Brufen: the guard must put the server back here
  }
  // Batch stock and location stock of A1, batch "B1".
  void stock(double batch_qty, double location_qty) {
    folder.make_table("2BATCH.DBF",
                      rt::Array{col("BHPDCODE", "C", 12), col("BHNO", "C", 10), col("BHCURQTY", "N", 10)},
                      {{{"BHPDCODE", Usual("A1")}, {"BHNO", Usual("B1")}, {"BHCURQTY", Usual(batch_qty)}}},
                      {order("BH_PB", "BHPDCODE+PADL(ALLTRIM(BHNO),10)")});
    folder.make_table("2STKLOC.DBF",
                      rt::Array{col("LOCCODE", "C", 2), col("PDCODE", "C", 12), col("BHNO", "C", 10),
                                col("CURQTY", "N", 10)},
                      {{{"LOCCODE", Usual("L1")}, {"PDCODE", Usual("A1")}, {"BHNO", Usual("B1")},
                        {"CURQTY", Usual(location_qty)}}},
                      {order("STK_LC", "LOCCODE+PDCODE+PADL(ALLTRIM(BHNO),10)")});
  }
  test::InventoryFolder folder;
  rt::Ref<PRODUCT> product;
};

TEST_F(Products, NegativeStockGuard) {
  const std::string a1 = "A1          ";
  struct Case {
    const char* what;
    const char* control;
    bool allow_negative, locations;
    double batch_qty, location_qty;
    std::string new_code, new_batch;
    double old_qty, new_qty;
    bool allowed;
    const char* box;  // the error box's text, or empty
  } cases[] = {
      {"product: 10 - 12 + 1", "2", false, false, 0, 0, a1, "B1", 12, 1, false,
       "Product Stock will become negative can't delete or change"},
      {"product: 10 - 12 + 2", "2", false, false, 0, 0, a1, "B1", 12, 2, true, ""},
      {"product changes: new quantity ignored", "2", false, false, 0, 0, "B2", "B1", 12, 5, false,
       "Product Stock will become negative can't delete or change"},
      {"nothing changes", "2", false, false, 0, 0, a1, "B1", 50, 50, true, ""},
      {"no control", "3", false, false, 0, 0, "", "", 500, 0, true, ""},
      {"no control with stock", "4", false, false, 0, 0, "", "", 500, 0, true, ""},
      {"stock may fall below zero", "2", true, false, 0, 0, "", "", 500, 0, true, ""},
      {"batch: deleting 5 of 5", "1", false, false, 5, 0, "", "", 5, 0, true, ""},
      {"batch: deleting 6 of 5", "1", false, false, 5, 0, "", "", 6, 0, false,
       "Batch No. Stock will become negative can't delete or change"},
      {"batch changes: new quantity ignored", "1", false, false, 5, 0, a1, "B9", 6, 6, false,
       "Batch No. Stock will become negative can't delete or change"},
      {"location short, several locations", "1", false, true, 50, 3, "", "", 5, 0, false,
       "Location Stock will become negative can't delete or change"},
      {"location short, one location", "1", false, false, 50, 3, "", "", 5, 0, true, ""},
      {"unknown setting", "9", false, false, 0, 0, "", "", 500, 0, true, ""},
  };
  for (const auto& c : cases) {
    folder.sys().STOCKCTRL = c.control;
    folder.sys().STFALLOW = c.allow_negative;
    folder.sys().MULTIGODOWN = c.locations;
    stock(c.batch_qty, c.location_qty);
    const auto before = folder.boxes().size();
    const auto refused = product->new_stock_refusal(nullptr, a1, c.new_code, "B1", c.new_batch, c.old_qty, c.new_qty, "L1");
    EXPECT_EQ(!refused, c.allowed) << c.what;
    EXPECT_EQ(refused.value_or(""), c.box) << c.what;
    EXPECT_EQ(folder.boxes().size(), before) << c.what;  // the table itself shows nothing
    EXPECT_EQ(util::rtrim(product->FIELDGET(Usual("PDCODE")).str()), "B2") << c.what;
    EXPECT_EQ(data::work_area(*product).order_name(), "PD_NM") << c.what;
  }
  // A caller's batch server keeps its order and place.
  folder.sys().STOCKCTRL = "1";
  stock(5, 0);
  auto batches = data::open_table<data::DBFSERVER>(data::InitArgs{.file = Usual(folder.path("2BATCH.DBF"))});
  batches->SETORDER(Usual(0));
  batches->GOBOTTOM();
  EXPECT_TRUE(product->new_stock_refusal(batches.get(), a1, "", "B1", "", 6, 0, "L1"));
  EXPECT_EQ(batches->INDEXORD(), 0);
}

TEST_F(Products, PackSizeDiscontinuedAndBoxLooseTexts) {
  std::string packing;
  product->SETORDER(Usual("PD_CD"));  // the code is sought on the current order
  struct Case {
    bool in_boxes;
    double units;
    const char* code;
    const char* text;
  } cases[] = {{false, 6, "A1", "TAB       "}, {true, 6, "A1", "6x10 TAB       "}, {true, 1, "A1", "10 TAB       "},
               {true, 1, "B2", "STRIP     "},  {true, 6, "ZZ", "6x          "}};
  for (const auto& c : cases) {
    folder.sys().SALESINBOX = c.in_boxes;
    EXPECT_EQ(product->GETPACKSIZE(packing, c.units, c.code), c.text) << c.code << c.units;
    EXPECT_EQ(packing, c.text);
  }

  product->SETORDER(Usual("PD_CD"));
  ASSERT_TRUE(product->SEEK(Usual("A1")));
  struct Day {
    rt::Date date;
    bool warns;
  } days[] = {{rt::Date::from_ymd(2024, 5, 9), false}, {rt::Date::from_ymd(2024, 5, 10), true},
              {rt::Date::from_ymd(2025, 1, 1), true}};
  const auto before = folder.boxes().size();
  for (const auto& d : days)
    EXPECT_EQ(product->discontinued_warning(d.date).value_or(""), d.warns ? "Product already Discontinued" : "")
        << d.date.dtos();
  ASSERT_TRUE(product->SEEK(Usual("B2")));
  EXPECT_FALSE(product->discontinued_warning(rt::Date::from_ymd(2099, 1, 1)));  // no discontinue date: never
  EXPECT_EQ(folder.boxes().size(), before);  // the table itself shows nothing

  ASSERT_TRUE(product->SEEK(Usual("A1")));  // 10 units, 12 to a box
  folder.sys().SALESINBOX = false;
  EXPECT_EQ(product->PDBOXLOOSECTQTY(), "            10");
  folder.sys().SALESINBOX = true;
  EXPECT_EQ(product->PDBOXLOOSECTQTY(), "      0+     10");
  ASSERT_TRUE(product->RECLOCK());
  product->FIELDPUT(Usual("PDCURQTY"), Usual(30));
  product->FIELDPUT(Usual("PDCURFRQTY"), Usual(2.5));
  ASSERT_TRUE(product->COMMITANDUNLOCK());
  EXPECT_EQ(product->PDBOXLOOSECTQTY(), "      2+      6");
  EXPECT_EQ(product->PDBOXLOOSECFQTY(), "      0+   2.50");
  rt::Array detail = product->PACKINGDETAIL();
  ASSERT_EQ(detail.size(), 4u);
  EXPECT_EQ(detail[1].str(), "TAB       ");
  EXPECT_EQ(detail[3].as_long(), 12);
}

TEST_F(Products, GroupNameOpensTheGroupTableOnFirstUse) {
  product->SETORDER(Usual("PD_CD"));
  ASSERT_TRUE(product->SEEK(Usual("A1")));
  // No group table yet: blanks, and no file is made.
  EXPECT_EQ(product->PDGPNAME(), std::string(30, ' '));
  EXPECT_FALSE(folder.exists("2GROUP.DBF"));
  folder.check({"GROUP"});
  {
    auto g = data::open_table<GROUP>();
    add(*g, {{"GPCODE", Usual("G1")}, {"GPNAME", Usual("Analgesics")}});
  }
  EXPECT_EQ(util::rtrim(product->PDGPNAME()), "Analgesics");
  ASSERT_TRUE(product->SEEK(Usual("B2")));
  EXPECT_EQ(product->PDGPNAME(), std::string(30, ' '));
  EXPECT_EQ(util::rtrim(product->get(rt::Symbol("PDGPNAME")).str()), "");
  rt::Ref<data::DBFSERVER> opened = product->GRPTBL;
  ASSERT_TRUE(opened && opened->USED());
  product->CLOSE();
  EXPECT_FALSE(opened->USED());  // closed with its owner

  // A group server the user attached is read, and left open.
  auto mine = data::open_table<GROUP>(data::InitArgs{.order = Usual("GP_CD")});
  auto p = data::open_table<PRODUCT>(data::InitArgs{.order = Usual("PD_CD")});
  p->GRPTBL = mine;
  ASSERT_TRUE(p->SEEK(Usual("A1")));
  EXPECT_EQ(util::rtrim(p->PDGPNAME()), "Analgesics");
  p->CLOSE();
  EXPECT_TRUE(mine->USED());
}

// An old product file without PDLTI takes it from each product's latest batch.
TEST(ProductMigration, LocalTaxFlagComesFromTheLatestBatchOfThatProduct) {
  test::InventoryFolder folder;
  auto day = [](int d) { return Usual(rt::Date::from_ymd(2024, 1, d)); };
  folder.make_table("2PRODUCT.DBF", rt::Array{col("PDCODE", "C", 12), col("PDNAME", "C", 40), col("PDCURQTY", "N", 8)},
                    {{{"PDCODE", Usual("A")}, {"PDNAME", Usual("Alpha")}, {"PDCURQTY", Usual(7)}},
                     {{"PDCODE", Usual("A1")}, {"PDNAME", Usual("Alpha one")}},
                     {{"PDCODE", Usual("C")}, {"PDNAME", Usual("No batches")}}});
  folder.make_table("2BATCH.DBF",
                    rt::Array{col("BHPDCODE", "C", 12), col("BHNO", "C", 10), col("BHSTOCKDT", "D", 8),
                              col("BHLTI", "L", 1)},
                    {{{"BHPDCODE", Usual("A")}, {"BHNO", Usual("late")}, {"BHSTOCKDT", day(20)}, {"BHLTI", Usual(true)}},
                     {{"BHPDCODE", Usual("A")}, {"BHNO", Usual("early")}, {"BHSTOCKDT", day(2)}, {"BHLTI", Usual(false)}},
                     {{"BHPDCODE", Usual("A1")}, {"BHNO", Usual("x")}, {"BHSTOCKDT", day(1)}, {"BHLTI", Usual(false)}},
                     {{"BHPDCODE", Usual("C0")}, {"BHNO", Usual("y")}, {"BHSTOCKDT", day(30)}, {"BHLTI", Usual(true)}}},
                    {order("BH_PB", "BHPDCODE+BHNO")});
  const auto batch_index = std::filesystem::file_size(folder.path("2BATCH.CDX"));
  folder.check({"PRODUCT"});
  EXPECT_TRUE(folder.log().empty()) << folder.log().front();
  auto p = data::open_table<PRODUCT>(data::InitArgs{.order = Usual("PD_CD")});
  ASSERT_EQ(p->COUNT(), 3);
  struct Row {
    const char* code;
    bool lti;
  } rows[] = {{"A", true}, {"A1", false}, {"C", false}};
  for (const auto& r : rows) {
    ASSERT_TRUE(p->SEEK(Usual(r.code))) << r.code;
    EXPECT_EQ(p->FIELDGET(Usual("PDLTI")).as_logic(), r.lti) << r.code;
  }
  ASSERT_TRUE(p->SEEK(Usual("A")));
  EXPECT_EQ(p->FIELDGET(Usual("PDCURQTY")).as_long(), 7);
  // The batch index is untouched and the temporary order left nothing behind.
  EXPECT_EQ(std::filesystem::file_size(folder.path("2BATCH.CDX")), batch_index);
  for (const auto& e : std::filesystem::directory_iterator(folder.path("")))
    EXPECT_EQ(e.path().filename().string().rfind("QT", 0), std::string::npos) << e.path();
}

// Without a batch file the migration fills nothing and makes no batch file.
TEST(ProductMigration, NoBatchFileIsMadeByTheMigration) {
  test::InventoryFolder folder;
  folder.make_table("2PRODUCT.DBF", rt::Array{col("PDCODE", "C", 12)}, {{{"PDCODE", Usual("A")}}});
  folder.check({"PRODUCT"});
  EXPECT_FALSE(folder.exists("2BATCH.DBF"));
  EXPECT_TRUE(folder.log().empty());
  auto p = data::open_table<PRODUCT>();
  EXPECT_EQ(p->COUNT(), 1);
}

}  // namespace
