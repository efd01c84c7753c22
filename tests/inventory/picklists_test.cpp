// The pick lists over a small company: what each lists, in which order,
// with which flags, and what the pick window hands back.
#include "inventory/picklists.h"

#include <gtest/gtest.h>

#include "data/inventory/masters/fieldforce.h"
#include "data/inventory/masters/group.h"
#include "data/inventory/masters/location.h"
#include "data/inventory/masters/pdlink.h"
#include "data/inventory/masters/productmasters.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/parties/supplier.h"
#include "inventory/seriespick.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "ui/dialogs/selectwin.h"
#include "util/strings.h"

#include "inventory/stock_company.h"

namespace {

using namespace quim;
using namespace quim::inventory;
using data::inventory::PRODUCT;
using gui::Driver;
using gui::Window;
using rt::Array;
using rt::Usual;
using test::ymd;

std::vector<std::string> keys(const Array& returns) {
  std::vector<std::string> k;
  for (const Usual& r : returns.items()) k.push_back(util::trim(r.as_array()[1].str()));
  return k;
}
std::vector<bool> flags(const Array& returns) {
  std::vector<bool> f;
  for (const Usual& r : returns.items()) f.push_back(r.as_array()[2].as_logic());
  return f;
}
std::string line(const Array& display, std::size_t i) { return display[i].as_array()[1].str(); }
Usual pick(const char* code, bool on) { return Usual(Array{Usual(code), Usual(on)}); }

class PickLists : public ::testing::Test {
 protected:
  void SetUp() override {
    host.set_screen_size(1024, 768);
    co.globals->date("IDATE", ymd(2024, 4, 1));
    co.product("P1", "ZINC TAB", {{"PDGPCODE", Usual("G1")}, {"PDGENCODE", Usual("ZN")}, {"PDCATCD", Usual("TAB")}});
    co.product("P2", "ALOE GEL", {{"PDGPCODE", Usual("G2")}, {"PDGENCODE", Usual("AL")}, {"PDCATCD", Usual("GEL")}});
    co.product("P3", "BETA SYR", {{"PDGPCODE", Usual("G1")}, {"PDCATCD", Usual("XXX")},  // no such category
                                  {"PDDISDT", Usual(ymd(2024, 4, 1))}});                   // discontinued on IDATE
    co.product("P4", "DELTA CAP", {{"PDGPCODE", Usual("G3")}, {"PDDISDT", Usual(ymd(2024, 4, 2))}});
    co.rows<data::inventory::CATMST>({{{"PDCATCD", Usual("TAB")}, {"PDCATNAME", Usual("TABLETS")}},
                                      {{"PDCATCD", Usual("GEL")}, {"PDCATNAME", Usual("GELS")}}});
    co.rows<data::inventory::ATLIST>({{{"ALPDCODE", Usual("P1")}, {"ALATCODE", Usual("A01")}}});
    products = co.open<PRODUCT>("PD_CD");
  }
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  test::StockCompany co{{"PRODUCT", "CATMST", "ATLIST", "GROUP", "CUSTOMER", "SUPPLIER", "DM", "MSR", "SERIES"}};
  rt::Ref<PRODUCT> products;
};

TEST_F(PickLists, ProductsComeInTheWalkOrderWithTheLayoutOfThatOrder) {
  Array display, returns;
  ProductPick p;
  EXPECT_TRUE(GETPDLIST(*products, display, returns, p));
  EXPECT_EQ(keys(returns), (std::vector<std::string>{"P1", "P2", "P4"}));  // P3 discontinued on IDATE
  EXPECT_EQ(line(display, 1), "P1    ZINC TAB                      10 TAB    ");
  EXPECT_EQ(returns[1].as_array().size(), 5u);
  EXPECT_EQ(util::trim(returns[1].as_array()[3].str()), "G1");
  EXPECT_EQ(flags(returns), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(products->INDEXORD(), 1);

  p.order = Usual(2);
  EXPECT_TRUE(GETPDLIST(*products, display, returns, p));
  EXPECT_EQ(keys(returns), (std::vector<std::string>{"P2", "P4", "P1"}));
  EXPECT_EQ(line(display, 1), "ALOE GEL                      10 TAB     P2   ");
  EXPECT_EQ(products->INDEXORD(), 1);  // the entry order is back
}

TEST_F(PickLists, FiltersLetThroughWhatTheyName) {
  auto none = std::optional<Array>();
  struct Case {
    const char* name;
    std::optional<Array> groups;
    Array attributes, generics;
    bool discontinued;
    std::string mode;
    std::vector<std::string> listed;
  } cases[] = {
      {"no filter", none, {}, {}, false, "GEN", {"P1", "P2", "P4"}},
      {"with discontinued", none, {}, {}, true, "GEN", {"P1", "P2", "P3", "P4"}},
      {"empty group list", Array(), {}, {}, false, "GEN", {}},
      {"group G1 (blanks around)", Array{pick(" G1 ", true), pick("G2", false)}, {}, {}, true, "GEN", {"P1", "P3"}},
      {"generic list", none, {}, Array{pick("AL", true), pick("ZN", false)}, false, "GEN", {"P2"}},
      {"attributes as generics", none, Array{pick("ZN", true)}, {}, false, "GEN", {"P1"}},
      {"attribute A01", none, Array{pick("A01", true)}, {}, false, "ATT", {"P1"}},
      {"only Others", none, Array{pick("Others", true), pick("A01", false)}, {}, false, "ATT", {"P2", "P4"}},
  };
  for (Case& c : cases) {
    co.folder.sys().REPPRODLISTOPT = c.mode;
    ProductPick p;
    p.groups = c.groups;
    p.attributes = c.attributes;
    p.generics = c.generics;
    p.include_discontinued = c.discontinued;
    Array display, returns;
    EXPECT_TRUE(GETPDLIST(*products, display, returns, p)) << c.name;
    EXPECT_EQ(keys(returns), c.listed) << c.name;
    EXPECT_EQ(display.size(), returns.size()) << c.name;
  }
}

TEST_F(PickLists, TheCategoryWindowNarrowsTheProductsAndTheProductWindowHandsBackTheFlags) {
  int windows = 0;
  // Categories: leave all selected; products: drop the first.
  host.answer_modal([&](Window& w) {
    ++windows;
    EXPECT_EQ(w.caption(), "Select Category");
    Driver(w).click("PBOK");
    return Usual();
  });
  host.answer_modal([&](Window& w) {
    ++windows;
    EXPECT_EQ(w.caption(), "PRODUCT LIST");
    Driver(w).click("PBSELECT").click("PBOK");
    return Usual();
  });
  ProductPick p;
  p.window.show = true;
  p.include_discontinued = true;
  Array display, returns;
  EXPECT_TRUE(GETPDLIST(*products, display, returns, p));
  EXPECT_EQ(windows, 2);
  EXPECT_EQ(keys(returns), (std::vector<std::string>{"P1", "P2", "P3", "P4"}));  // P3's unknown category too
  EXPECT_EQ(flags(returns), (std::vector<bool>{false, true, true, true}));

  // Deselecting one category: products of unknown categories go as well.
  host.answer_modal([&](Window& w) {
    auto& s = dynamic_cast<ui::SELECTIONWINDOW&>(w);
    s.list().go_record(2);  // GEL: after the blank row, in code order
    Driver(w).click("PBSELECT").click("PBEXIT");  // Cancel still leaves the flags
    return Usual();
  });
  host.answer_modal([&](Window& w) {
    Driver(w).click("PBEXIT");
    return Usual();
  });
  EXPECT_FALSE(GETPDLIST(*products, display, returns, p));
  EXPECT_EQ(keys(returns), (std::vector<std::string>{"P1", "P4"}));  // P4 has the blank category

  // Lists handed in filled are shown as they are, without categories.
  host.answer_modal([&](Window& w) {
    Driver(w).click("PBOK");
    return Usual();
  });
  p.use_categories = false;
  Array kept = returns;
  EXPECT_TRUE(GETPDLIST(*products, display, returns, p));
  EXPECT_TRUE(returns.same(kept));
}

TEST_F(PickLists, AnEmptyListSaysSoAndAnswersFalse) {
  host.answer_box(gui::id::OK, "No Item Exist");
  ProductPick p;
  p.window.show = true;
  p.use_categories = false;
  p.groups = Array();
  Array display, returns;
  EXPECT_FALSE(GETPDLIST(*products, display, returns, p));
  ASSERT_EQ(host.boxes().size(), 1u);
  EXPECT_EQ(host.boxes()[0].caption, "Selection");
}

TEST_F(PickLists, CustomersOfASchedulePersistTheirFlagsAcrossCalls) {
  co.folder.make_table("SCHEDULE.DBF", Array{test::col("SCISNO", "N", 3), test::col("SCMISNO", "N", 3)},
                       {{{"SCISNO", Usual(20)}, {"SCMISNO", Usual(9)}}, {{"SCISNO", Usual(21)}, {"SCMISNO", Usual(20)}}});
  co.rows<data::inventory::CUSTOMER>(
      {{{"CUCODE", Usual("C1")}, {"CUNAME", Usual("MEHTA")}, {"CUSCISNO", Usual(21)}, {"CUSPCODE", Usual("D1")}},
       {{"CUCODE", Usual("C2")}, {"CUNAME", Usual("ARORA")}, {"CUSCISNO", Usual(9)}},
       {{"CUCODE", Usual("C3")}, {"CUNAME", Usual("KHAN")}, {"CUSCISNO", Usual(30)}, {"CUSPCODE", Usual("D1")}}});
  Array display, returns;
  PartyPick p;
  p.schedule = 9;
  p.cache_key = "Sundry Debtors";
  host.answer_modal([&](Window& w) {
    Driver(w).click("PBSELECT").click("PBEXIT");  // mark the first, then cancel
    return Usual();
  });
  EXPECT_FALSE(GETSCACCU(display, returns, p));
  EXPECT_EQ(keys(returns), (std::vector<std::string>{"C2", "C1"}));  // by name; 21 lies under 20 under 9
  EXPECT_EQ(line(display, 1).size(), 64u);
  EXPECT_EQ(flags(returns), (std::vector<bool>{true, false}));

  co.rows<data::inventory::CUSTOMER>({{{"CUCODE", Usual("C4")}, {"CUNAME", Usual("BOSE")}, {"CUSCISNO", Usual(9)}}});
  p.window.show = false;
  Array again_d, again_r;
  EXPECT_TRUE(GETSCACCU(again_d, again_r, p));  // the cache: the table is not read
  EXPECT_TRUE(again_r.same(returns));
  EXPECT_EQ(flags(again_r), (std::vector<bool>{true, false}));

  p.delivery_boy = "D1";
  EXPECT_TRUE(GETSCACCU(again_d, again_r, p));
  EXPECT_EQ(keys(again_r), (std::vector<std::string>{"C3", "C1"}));
  EXPECT_EQ(flags(again_r), (std::vector<bool>{true, true}));
  EXPECT_TRUE(settings::vxconst().CURNGARRAY.same(returns));  // the cache stays

  p.delivery_boy.clear();
  p.cache_key.clear();
  EXPECT_TRUE(GETSCACCU(again_d, again_r, p));  // no key: rebuilt, all unselected
  EXPECT_EQ(keys(again_r), (std::vector<std::string>{"C2", "C4", "C1"}));
  EXPECT_EQ(flags(again_r), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(settings::vxconst().REPSCISNO, 9u);
}

TEST_F(PickLists, SuppliersCanBeListedByTheirPostingAccount) {
  co.folder.make_table("ACCOUNT.DBF",
                       Array{test::col("ACISNO", "C", 7), test::col("ACNAME", "C", 40), test::col("ACSTATION", "C", 20)},
                       {{{"ACISNO", Usual("AC1")}, {"ACNAME", Usual("PHARMA LTD")}, {"ACSTATION", Usual("DELHI")}}},
                       {test::order("AC_SR", "ACISNO")});
  co.rows<data::inventory::SUPPLIER>(
      {{{"SUCODE", Usual("S1")}, {"SUNAME", Usual("ZETA")}, {"SUACISNO", Usual("AC1")}},
       {{"SUCODE", Usual("S2")}, {"SUNAME", Usual("ALFA")}, {"SUACISNO", Usual("AC1")}, {"SUSPCODE", Usual("D1")}},
       {{"SUCODE", Usual("S3")}, {"SUNAME", Usual("BETA")}, {"SUACISNO", Usual("AC9")}},  // no such account
       {{"SUCODE", Usual("S4")}, {"SUNAME", Usual("GAMMA")}, {"SUACISNO", Usual("AC9")}}});
  Array display, returns;
  PartyPick p;
  p.window.show = false;
  EXPECT_TRUE(GETSCACSUP(display, returns, p));
  EXPECT_EQ(keys(returns), (std::vector<std::string>{"S2", "S3", "S4", "S1"}));
  p.by_account = true;
  EXPECT_TRUE(GETSCACSUP(display, returns, p));
  EXPECT_EQ(keys(returns), (std::vector<std::string>{"AC1", "AC9"}));
  EXPECT_EQ(line(display, 1).size(), 69u);
  EXPECT_EQ(util::trim(line(display, 1)).substr(0, 10), "PHARMA LTD");
  EXPECT_EQ(util::trim(returns[1].as_array()[5].str()), "AC1");
  p.delivery_boy = "D1";
  EXPECT_TRUE(GETSCACSUP(display, returns, p));  // supplier rows, selected
  EXPECT_EQ(keys(returns), (std::vector<std::string>{"S2"}));
  EXPECT_EQ(flags(returns), (std::vector<bool>{true}));
}

TEST_F(PickLists, RegionalManagersAreListedOnceIgnoringCaseAndSorted) {
  co.rows<data::inventory::DM>({{{"DMCODE", Usual("D1")}, {"DMNAME", Usual("ANIL")}, {"DMRM", Usual("Ravi")}},
                                {{"DMCODE", Usual("D2")}, {"DMNAME", Usual("BINA")}, {"DMRM", Usual("RAVI")}},
                                {{"DMCODE", Usual("D3")}, {"DMNAME", Usual("CHAND")}, {"DMRM", Usual("kiran")}},
                                {{"DMCODE", Usual("D4")}, {"DMNAME", Usual("DAS")}, {"DMRM", Usual("")}}});
  co.rows<data::inventory::MSR>({{{"MRCODE", Usual("M1")}, {"MRNAME", Usual("ZOYA")}},
                                 {{"MRCODE", Usual("M2")}, {"MRNAME", Usual("amit")}}});
  auto dm = co.open<data::inventory::DM>();
  auto msr = co.open<data::inventory::MSR>();
  Array display, returns;
  PickWindow w;
  EXPECT_TRUE(GETRMDMMRLIST(dm.get(), msr.get(), "R", display, returns, w));
  EXPECT_EQ(keys(returns), (std::vector<std::string>{"", "kiran", "Ravi"}));
  EXPECT_EQ(util::trim(line(display, 3)), "Ravi");
  EXPECT_EQ(dm->INDEXORD(), 1);

  Array d2, r2;
  EXPECT_TRUE(GETRMDMMRLIST(dm.get(), msr.get(), "d", d2, r2, w));  // lower case: representatives
  EXPECT_EQ(keys(r2), (std::vector<std::string>{"M2", "M1"}));
  r2[1].as_array()[2] = Usual(false);
  EXPECT_TRUE(GETRMDMMRLIST(dm.get(), msr.get(), "D", d2, r2, w));  // handed in filled: kept
  EXPECT_EQ(flags(r2), (std::vector<bool>{false, true}));
}

TEST_F(PickLists, ProductsOfMasterGroupsComeGroupByGroup) {
  co.rows<data::inventory::GROUP>({{{"GPCODE", Usual("G1")}, {"GPNAME", Usual("VITAMINS")}, {"GPMGPCODE", Usual("M1")}},
                                   {{"GPCODE", Usual("G2")}, {"GPNAME", Usual("SKIN")}, {"GPMGPCODE", Usual("M2")}},
                                   {{"GPCODE", Usual("G3")}, {"GPNAME", Usual("CAPS")}, {"GPMGPCODE", Usual("M1")}}});
  co.product("P5", "ACE TAB", {{"PDGPCODE", Usual("G3")}});
  auto groups = co.open<data::inventory::GROUP>("GP_CD");
  MasterGroupPick p;
  p.window.show = false;
  p.master_groups = Array{pick(" M2", true), pick("M1", true), pick("M9", false)};
  Array display, returns, group_rows;
  EXPECT_TRUE(GETADVPDLIST(*products, *groups, display, returns, group_rows, p));
  // M2, then M1's G1 and G3, each group in the product table's group order (by name).
  EXPECT_EQ(keys(returns), (std::vector<std::string>{"P2", "P1", "P5", "P4"}));
  EXPECT_EQ(returns[1].as_array()[3].str(), " M2");  // the master group as the list holds it
  EXPECT_EQ(flags(returns), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(line(display, 1).size(), 40u);
  EXPECT_TRUE(group_rows.empty());

  p.order = 1;
  p.initial_flag = true;
  EXPECT_TRUE(GETADVPDLIST(*products, *groups, display, returns, group_rows, p));
  EXPECT_EQ(keys(returns), (std::vector<std::string>{"P2", "P1", "P4", "P5"}));
  EXPECT_EQ(flags(returns), (std::vector<bool>{true, true, true, true}));

  p.order = 3;
  p.products = false;
  EXPECT_TRUE(GETADVPDLIST(*products, *groups, display, returns, group_rows, p));
  ASSERT_EQ(group_rows.size(), 3u);
  EXPECT_EQ(util::trim(group_rows[2].as_array()[2].str()), "VITAMINS");
  EXPECT_EQ(group_rows[2].as_array().size(), 8u);
  EXPECT_EQ(products->INDEXORD(), 1);
}

// ---- series -------------------------------------------------------------------------

class SeriesPick : public PickLists {
 protected:
  void series(std::initializer_list<std::pair<const char*, const char*>> rows) {
    std::vector<test::Values> v;
    auto t = co.open<data::inventory::SERIES>();
    t->GOTOP();
    while (!t->EOF_()) t->DELETE_(), t->SKIP();
    for (const auto& [letter, location] : rows)
      test::add(*t, {{"SRSERIES", Usual(letter)}, {"SRLOCCODE", Usual(location)}});
    t->CLOSE();
  }
};

TEST_F(SeriesPick, TheSeriesOfAKindFollowTheMultiSeriesSetting) {
  struct Case {
    bool multi;
    const char* kind;
    bool by_location;
    std::vector<std::string> display;
  } cases[] = {
      {false, "S", false, {"S"}},
      {false, "S", true, {"S 01", "S 02"}},
      {true, "C", false, {" ", "C", "S", "X"}},
      {false, "", false, {" ", "A", "X"}},
      {true, "", false, {" ", "A", "X"}},
      {false, "Q", false, {}},
      {false, "s", false, {}},
  };
  series({{"S", "01"}, {"S", "02"}, {"C", "01"}, {"A", "01"}, {"X", "01"}, {" ", "01"}, {" ", "02"}, {"P", "01"}});
  co.folder.sys().DEFAULTSSR = "S";
  for (const Case& c : cases) {
    co.folder.sys().MULTISERIES = c.multi;
    Array display, returns;
    PickWindow w;
    EXPECT_TRUE(GETSERIESLIST(display, returns, c.by_location, w, c.kind)) << c.kind;
    std::vector<std::string> got;
    for (const Usual& r : display.items()) got.push_back(r.as_array()[1].str());
    EXPECT_EQ(got, c.display) << c.kind << " multi " << c.multi;
    for (const Usual& r : returns.items()) EXPECT_TRUE(r.as_array()[2].as_logic());
  }
  Array display, returns;
  PickWindow w;
  co.folder.sys().MULTISERIES = false;
  GETSERIESLIST(display, returns, false, w, "S");
  EXPECT_EQ(returns[1].as_array()[3].str(), "01");  // the location met first
}

TEST_F(SeriesPick, TheKindsOfTransactionGiveTheirLettersJoined) {
  host.answer_modal([&](Window& w) {
    EXPECT_EQ(w.caption(), "Series");
    auto& s = dynamic_cast<ui::SELECTIONWINDOW&>(w);
    EXPECT_EQ(s.list().server()->DATA().size(), 6u);
    Driver(w).click("PBSELECT");  // Purchase Invoice
    s.list().go_record(5);
    Driver(w).click("PBSELECT").click("PBEXIT");  // Sales Return; Cancel counts as Ok
    return Usual();
  });
  std::string letters = "old";
  Array returns;
  bool all = true;
  EXPECT_TRUE(GETSERIES("P", letters, returns, all, {}, Usual("Series"), Usual()));
  EXPECT_EQ(letters, "PRcsakomu");
  EXPECT_FALSE(all);

  co.folder.sys().PKINVNAME = std::string(15, ' ');
  co.folder.sys().TOINVNAME = "";
  host.answer_modal([&](Window& w) {
    auto& s = dynamic_cast<ui::SELECTIONWINDOW&>(w);
    const Array rows = s.list().server()->DATA();
    EXPECT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[4].as_array()[1].str(), "Transfer Out");
    Driver(w).click("PBSELECTALL").click("PBOK");
    return Usual();
  });
  EXPECT_TRUE(GETSERIES("S", letters, returns, all, {}, Usual("Series"), Usual()));
  EXPECT_TRUE(all);
  EXPECT_EQ(letters, "SCKOHBLDEeirMwdblv");

  host.answer_box(gui::id::OK, "No Item Exist");
  EXPECT_TRUE(GETSERIES("X", letters, returns, all, {}, Usual("Series"), Usual()));
  EXPECT_EQ(letters, "");
  EXPECT_TRUE(all);
}

}  // namespace
