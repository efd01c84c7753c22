// Stock adjustments, short supplies, salesperson bills, remark texts and
// stock valuation entries: their migrations and computed fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/inventory/documents/adjhdr.h"
#include "data/inventory/documents/svhdr.h"
#include "data/inventory/masters/masterdesc.h"
#include "data_inventory/inventory_support.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::data::inventory;
using rt::Usual;
using test::col;

using Values = std::vector<std::pair<const char*, Usual>>;

void add(data::DBFSERVER& t, const Values& row) {
  ASSERT_TRUE(t.APPEND());
  for (const auto& [f, v] : row) t.FIELDPUT(Usual(f), v);
  ASSERT_TRUE(t.COMMITANDUNLOCK());
}

std::string txt(data::DBFSERVER& t, const char* f) { return desc::text(t.FIELDGET(Usual(f))); }

data::InitArgs closed() {
  data::InitArgs a;
  a.open_mode = Usual(false);
  return a;
}

// The adjustment migration fills only what is empty, at every rebuild.
TEST(Adjustments, OnlyEmptySeriesAndLocationsAreFilled) {
  test::InventoryFolder folder;
  folder.sys().DEFAULTSSR = "B";
  folder.sys().DEFLOCATION = "07";
  folder.check({"ADJHDR"});
  {
    auto a = data::open_table<ADJHDR>();
    add(*a, {{"ADSR", Usual("L")}, {"ADSERIES", Usual("C")}, {"ADLOCCODE", Usual("03")}});
    add(*a, {{"ADSR", Usual("U")}});
    add(*a, {{"ADSR", Usual("H")}, {"ADLOCCODE", Usual("05")}});
  }
  auto m = data::open_table<ADJHDR>(closed());
  for (int run = 0; run < 2; ++run) {
    EXPECT_TRUE(m->POSTCHANGE(Usual(rt::Array{}), Usual()));
    auto a = data::open_table<ADJHDR>(data::InitArgs{.order = Usual(0)});
    const char* want[][2] = {{"C", "03"}, {"B", "07"}, {"B", "05"}};
    a->GOTOP();
    for (auto& w : want) {
      EXPECT_EQ(txt(*a, "ADSERIES"), w[0]);
      EXPECT_EQ(txt(*a, "ADLOCCODE"), w[1]);
      a->SKIP();
    }
  }
  EXPECT_FALSE(m->USED());
}

// The search for a party's adjustments walks the file and leaves the
// shared index as it was: no tag is added to it, even for a moment.
TEST(Adjustments, APartyIsFoundWithoutTouchingTheSharedIndex) {
  test::InventoryFolder folder;
  folder.check({"ADJHDR"});
  auto a = data::open_table<ADJHDR>(data::InitArgs{.order = Usual("AD_DT")});
  add(*a, {{"ADSR", Usual("L")}, {"ADACCD", Usual("CU01")}});
  add(*a, {{"ADSR", Usual("U")}, {"ADACCD", Usual("CU02")}});
  const auto before = std::filesystem::last_write_time(folder.path("2ADJHDR.CDX"));
  const auto size = std::filesystem::file_size(folder.path("2ADJHDR.CDX"));
  a->GOTO(1);
  EXPECT_TRUE(a->has_party("CU02"));
  EXPECT_TRUE(a->has_party("CU01   "));
  EXPECT_FALSE(a->has_party("CU0"));
  EXPECT_FALSE(a->has_party("CU03"));
  EXPECT_EQ(a->RECNO(), 1);
  EXPECT_EQ(a->INDEXORD(), 2);
  EXPECT_EQ(std::filesystem::last_write_time(folder.path("2ADJHDR.CDX")), before);
  EXPECT_EQ(std::filesystem::file_size(folder.path("2ADJHDR.CDX")), size);
  EXPECT_FALSE(a->SETORDER(Usual("AD_AC")));
}

TEST(ShortSupplies, OnlyRowsWithAnInvoiceTakeTheFirstLetterOfTheirSeries) {
  test::InventoryFolder folder;
  rt::Array old{col("SSSR", "C", 2), col("SSINVNO", "N", 6), col("SSPDCODE", "C", 12)};
  folder.make_table(
      "SHORTSTK.DBF", old,
      {{{"SSSR", Usual("SA")}, {"SSINVNO", Usual(12)}}, {{"SSSR", Usual("CB")}, {"SSINVNO", Usual(0)}}});
  ASSERT_TRUE(data::check_tables({{"SHORTSTK", ""}}, false));
  auto s = data::open_table<SHORTSTK>(data::InitArgs{.order = Usual(0)});
  s->GOTOP();
  EXPECT_EQ(txt(*s, "SSINVSR"), "S");
  s->SKIP();
  EXPECT_EQ(txt(*s, "SSINVSR"), " ");
  EXPECT_TRUE(folder.log().empty());
}

TEST(SalespersonBills, TheSeriesIsFilledOnlyWhenTheColumnIsNew) {
  test::InventoryFolder folder;
  folder.make_table("2SPOSDTL.DBF", rt::Array{col("SPNO", "N", 6), col("SPSR", "C", 1)},
                    {{{"SPNO", Usual(1)}, {"SPSR", Usual("S")}}});
  folder.check({"SPOSDTL"});
  auto s = data::open_table<SPOSDTL>();
  EXPECT_EQ(txt(*s, "SPINVSR"), "A");
  ASSERT_TRUE(s->RECLOCK());
  s->FIELDPUT(Usual("SPINVSR"), Usual("Z"));
  ASSERT_TRUE(s->COMMITANDUNLOCK());
  s->CLOSE();
  auto m = data::open_table<SPOSDTL>(closed());
  EXPECT_TRUE(m->POSTCHANGE(Usual(rt::Array{col("SPINVSR", "C", 1)}), Usual()));
  s = data::open_table<SPOSDTL>();
  EXPECT_EQ(txt(*s, "SPINVSR"), "Z");
}

TEST(RemarkTexts, TheColumnIsAtLeastTenWideAndCaptionedWithThePrompt) {
  test::InventoryFolder folder;
  test::GlobalSettings globals;
  auto s = data::open_table<STPART>(closed());
  for (auto [width, want] : {std::pair{0, 10}, {4, 10}, {25, 25}}) {
    globals.set("INVREMWIDTH", Usual(width));
    EXPECT_EQ(s->FIELDDESCSTRUCT()[1].as_array()[3].as_long(), want) << width;
  }
  folder.sys().INVREMPROMPT = "Godown Slip";
  EXPECT_EQ(s->FIELDDESC()[1].as_array()[4].str(), "Godown Slip");
  folder.sys().INVREMPROMPT = "Carton";
  EXPECT_EQ(s->FIELDDESC()[1].as_array()[4].str(), "Carton");
}

TEST(StockValuation, SchemeTextsShowBaseAndFreeInSevenPlacesEach) {
  test::InventoryFolder folder;
  folder.check({"SVDTL1", "SVDTL2"});
  auto one = data::open_table<SVDTL1>();
  auto two = data::open_table<SVDTL2>();
  struct Case {
    double base, free;
    const char* products;
    const char* batches;
  } cases[] = {
      {10, 1, "     10+      1", "     10 +       1"},
      {0, 0, "      0+      0", "      0 +       0"},
      {12345678, 2, "*******+      2", "******* +       2"},
  };
  for (const Case& c : cases) {
    add(*one, {{"SV1BASEQTY", Usual(std::min(c.base, 9999999.0))}, {"SV1FREEQTY", Usual(c.free)}});
    add(*two, {{"SV2BASEQTY", Usual(c.base)}, {"SV2FREEQTY", Usual(c.free)}});
    if (c.base <= 9999999) EXPECT_EQ(one->SV1SCHEME(), c.products) << c.base;
    EXPECT_EQ(two->SV2SCHEME(), c.batches) << c.base;
  }
}

TEST(StockValuation, LinesFromTransfersKeepAnEmptySubSeries) {
  test::InventoryFolder folder;
  std::vector<std::string> status;
  data::server_services().status_text = [&](std::string_view t) { status.emplace_back(t); };
  folder.make_table(
      "2SVDTL2.DBF", rt::Array{col("SV2SEQNO", "N", 6), col("SV2SR", "C", 1)},
      {{{"SV2SEQNO", Usual(1)}, {"SV2SR", Usual("P")}}, {{"SV2SEQNO", Usual(1)}, {"SV2SR", Usual("O")}}});
  folder.check({"SVDTL2"});
  data::server_services().status_text = nullptr;
  auto s = data::open_table<SVDTL2>(data::InitArgs{.order = Usual(0)});
  s->GOTOP();
  EXPECT_EQ(txt(*s, "SV2PISSR"), "A");
  EXPECT_EQ(txt(*s, "SV2LOCCODE"), "01");
  s->SKIP();
  EXPECT_EQ(txt(*s, "SV2PISSR"), " ");
  EXPECT_EQ(txt(*s, "SV2LOCCODE"), "01");
  // Each message is cleared after its step (the check run clears the line
  // once more at its end).
  std::vector<std::string> mine;
  for (const auto& t : status)
    if (t.empty() || t.find("Stock valuation") != std::string::npos) mine.push_back(t);
  mine.resize(std::min<std::size_t>(mine.size(), 4));
  EXPECT_EQ(mine, (std::vector<std::string>{"Updating Stock valuation Location  Please Wait....", "",
                                            "Updating Stock valuation Series  Please Wait....", ""}));
}

TEST(StockValuation, HeadersTakeTheDefaultSeriesWhenTheColumnIsNew) {
  test::InventoryFolder folder;
  folder.sys().DEFAULTSSR = "Q";
  folder.make_table("2SVHDR.DBF", rt::Array{col("SHSEQNO", "N", 6)}, {{{"SHSEQNO", Usual(3)}}});
  folder.check({"SVHDR"});
  auto s = data::open_table<SVHDR>();
  EXPECT_EQ(txt(*s, "SHSERIES"), "Q");
}

}  // namespace
