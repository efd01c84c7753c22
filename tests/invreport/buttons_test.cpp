// The pick-list buttons and the series pick over a small company: a choice
// changes only on OK, a changed group choice drops the product choice, and
// Exit in either series window gives up the pick.
#include "invreport/invreport.h"

#include <gtest/gtest.h>

#include "data/inventory/masters/group.h"
#include "data/inventory/masters/location.h"
#include "data/inventory/masters/productmasters.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "ui/dialogs/selectwin.h"
#include "util/strings.h"

#include "inventory/stock_company.h"

namespace {

using namespace quim;
using namespace quim::invreport;
using gui::Driver;
using gui::Window;
using rt::Array;
using rt::Usual;

std::vector<std::string> keys(const Array& range) {
  std::vector<std::string> k;
  for (const Usual& r : range.items()) k.push_back(util::trim(r.as_array()[1].str()));
  return k;
}
std::vector<std::string> chosen(const Array& range) {
  std::vector<std::string> k;
  for (const std::string& s : selected_keys(range)) k.push_back(util::trim(s));
  return k;
}

class Buttons : public ::testing::Test {
 protected:
  void SetUp() override {
    host.set_screen_size(1024, 768);
    co.globals->date("IDATE", test::ymd(2024, 4, 1));
    co.product("P1", "ZINC TAB", {{"PDGPCODE", Usual("G1")}});
    co.product("P2", "ALOE GEL", {{"PDGPCODE", Usual("G2")}});
    co.product("P3", "BETA SYR", {{"PDGPCODE", Usual("G1")}, {"PDDISDT", Usual(test::ymd(2024, 4, 1))}});
    co.product("P4", "DELTA CAP", {{"PDGPCODE", Usual("g1 ")}, {"PDDISDT", Usual(test::ymd(2024, 4, 2))}});
    co.rows<data::inventory::GROUP>({{{"GPCODE", Usual("G1")}, {"GPNAME", Usual("ANTACIDS")}, {"GPMGPCODE", Usual("M1")}},
                                     {{"GPCODE", Usual("G2")}, {"GPNAME", Usual("SKIN CARE")}}});
    co.rows<data::inventory::SERIES>({{{"SRSERIES", Usual("A")}}, {{"SRSERIES", Usual("B")}}, {{"SRSERIES", Usual("A")}}});
    report = rt::make_ref<TBWINREPORTVX>();
    report->INIT(nullptr, false, true, false);
    report->PRODTBL = co.open<data::inventory::PRODUCT>("PD_CD");
    report->GROUPTBL = co.open<data::inventory::GROUP>();
  }
  void answer(std::function<void(ui::SELECTIONWINDOW&)> f) {
    host.answer_modal([f](Window& w) {
      f(dynamic_cast<ui::SELECTIONWINDOW&>(w));
      return Usual();
    });
  }
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  test::StockCompany co{{"PRODUCT", "GROUP", "SERIES", "CATMST", "ATLIST", "ATTRIBS"}};
  rt::Ref<TBWINREPORTVX> report;
};

TEST_F(Buttons, AGroupChoiceChangesOnlyOnOkAndAChangedOneDropsTheProducts) {
  // Built silently: every group, none selected.
  EXPECT_TRUE(report->PBGROUPLIST(nullptr, false, false));
  EXPECT_EQ(keys(report->GPRNGARRAY), (std::vector<std::string>{"G1", "G2"}));  // by name
  EXPECT_TRUE(chosen(report->GPRNGARRAY).empty());
  report->PDARRAY = Array{Usual(Array{Usual("x")})};
  report->PDRNGARRAY = Array{Usual(Array{Usual("P1"), Usual(true)})};

  // Toggled, then Exit: the stored choice is as it was, products too.
  answer([](ui::SELECTIONWINDOW& w) {
    EXPECT_EQ(w.caption(), "Group List");
    Driver(w).click("PBSELECT").click("PBEXIT");
  });
  const Array before = report->GPRNGARRAY;
  report->PBGROUPLIST();
  EXPECT_TRUE(report->GPRNGARRAY.same(before));
  EXPECT_TRUE(chosen(report->GPRNGARRAY).empty());
  EXPECT_EQ(report->PDRNGARRAY.size(), 1u);

  // OK without a change keeps the products.
  answer([](ui::SELECTIONWINDOW& w) { Driver(w).click("PBOK"); });
  report->PBGROUPLIST();
  EXPECT_EQ(report->PDRNGARRAY.size(), 1u);

  // OK with a change stores it and empties the product choice.
  answer([](ui::SELECTIONWINDOW& w) { Driver(w).click("PBSELECT").click("PBOK"); });
  report->PBGROUPLIST();
  EXPECT_EQ(chosen(report->GPRNGARRAY), (std::vector<std::string>{"G1"}));
  EXPECT_TRUE(report->PDRNGARRAY.empty());
  EXPECT_TRUE(report->PDARRAY.empty());

  // Repeated use lists each group once.
  answer([](ui::SELECTIONWINDOW& w) { Driver(w).click("PBOK"); });
  report->PBGROUPLIST();
  EXPECT_EQ(report->GPRNGARRAY.size(), 2u);
}

TEST_F(Buttons, ProductsInsideChosenGroupsOrTheGroupRowsAlone) {
  Array groups{Usual(Array{Usual("G1 "), Usual(true)}), Usual(Array{Usual("G2"), Usual(false)})};
  GroupProductPick p;
  p.groups = groups;
  p.show = false;
  Array d, r, rows;
  EXPECT_TRUE(GETADVGROUPPDLIST(*report->PRODTBL, *report->GROUPTBL, d, r, rows, p));
  EXPECT_TRUE(r.empty());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[1].as_array().size(), 9u);
  EXPECT_EQ(util::trim(rows[1].as_array()[2].str()), "ANTACIDS");

  // Shown: the products of G1 (codes compared trimmed, without case), P3
  // discontinued on the inventory date left out; the group code as stored.
  p.show = true;
  p.order = 1;
  answer([](ui::SELECTIONWINDOW& w) {
    EXPECT_EQ(w.caption(), "PRODUCT LIST");
    Driver(w).click("PBOK");
  });
  EXPECT_TRUE(GETADVGROUPPDLIST(*report->PRODTBL, *report->GROUPTBL, d, r, rows, p));
  EXPECT_EQ(keys(r), (std::vector<std::string>{"P1", "P4"}));
  EXPECT_EQ(r[1].as_array()[3].str(), "G1 ");
  EXPECT_FALSE(r[1].as_array()[2].as_logic());

  // A caller's row text is given the product table on its row and the group.
  p.text = rt::make_block([](std::span<const Usual> a) {
    auto* products = a.empty() || !a[0].is_object() ? nullptr : dynamic_cast<data::DBFSERVER*>(a[0].as_object().get());
    return Usual(products ? util::trim(products->FIELDGET(Usual("PDCODE")).str()) + "/" + util::trim(a[1].str())
                          : std::string("no table"));
  });
  answer([](ui::SELECTIONWINDOW& w) { Driver(w).click("PBOK"); });
  EXPECT_TRUE(GETADVGROUPPDLIST(*report->PRODTBL, *report->GROUPTBL, d, r, rows, p));
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[1].as_array()[1].str(), "P1/G1");
  p.text = {};

  // No group chosen: "No Item Exist" and false.
  host.answer_box(gui::id::OK, "No Item Exist");
  p.groups = Array();
  EXPECT_FALSE(GETADVGROUPPDLIST(*report->PRODTBL, *report->GROUPTBL, d, r, rows, p));
}

TEST_F(Buttons, TheSeriesPickCombinesKindsAndLettersAndExitGivesItUp) {
  auto sys = rt::make_ref<settings::SYSCONSTCLASS>();
  sys->PKINVNAME = "";
  sys->TOINVNAME = "";
  settings::set_sysconst(sys);
  SeriesPick p;
  p.window.show = false;
  Array d, r;
  EXPECT_TRUE(GETINVSERIES(nullptr, d, r, p));
  EXPECT_EQ(keys(r), (std::vector<std::string>{"CA", "CB", "SA", "SB"}));
  EXPECT_EQ(r[1].as_array()[3].str(), "A/B/");
  EXPECT_EQ(d[1].as_array()[1].str(), std::string("Wholesale") + std::string(21, ' ') + "(A)");
  EXPECT_EQ(d[3].as_array()[2].str(), "S");

  // Purchase side with challans: the challan selected in the kinds window.
  p.window.show = true;
  p.purchase = true;
  p.challans = true;
  answer([](ui::SELECTIONWINDOW& w) {
    w.list().go_record(3);  // Purchase Challan
    Driver(w).click("PBSELECT").click("PBOK");
  });
  EXPECT_TRUE(GETINVSERIES(nullptr, d, r, p));
  EXPECT_EQ(keys(r), (std::vector<std::string>{"PA", "PB", "pA", "pB"}));
  EXPECT_EQ(d[3].as_array()[1].str(), std::string("Purchase Challan") + std::string(14, ' ') + "(A)");

  // Several series: only B kept. Exit in the letters window gives up all.
  sys->MULTISERIES = true;
  p.purchase = false;
  p.challans = false;
  answer([](ui::SELECTIONWINDOW& w) { Driver(w).click("PBOK"); });
  answer([](ui::SELECTIONWINDOW& w) { Driver(w).click("PBSELECT").click("PBOK"); });  // A off
  EXPECT_TRUE(GETINVSERIES(nullptr, d, r, p));
  EXPECT_EQ(keys(r), (std::vector<std::string>{"CB", "SB"}));
  EXPECT_EQ(r[1].as_array()[3].str(), "B/");
  answer([](ui::SELECTIONWINDOW& w) { Driver(w).click("PBOK"); });
  answer([](ui::SELECTIONWINDOW& w) { Driver(w).click("PBEXIT"); });
  EXPECT_FALSE(GETINVSERIES(nullptr, d, r, p));
  EXPECT_TRUE(r.empty());
  answer([](ui::SELECTIONWINDOW& w) { Driver(w).click("PBEXIT"); });
  EXPECT_FALSE(GETINVSERIES(nullptr, d, r, p));
  settings::set_sysconst({});
}

TEST_F(Buttons, NoteTypesStoreTheChosenCodesOnlyOnOk) {
  report->SALERTNTYPES = "RB";
  answer([](ui::SELECTIONWINDOW& w) {
    EXPECT_EQ(w.caption(), "Select Types");
    Driver(w).click("PBSELECT").click("PBEXIT");  // Sales Return off, then Exit
  });
  report->PBCDTYPELISTWITHCRDR();
  EXPECT_EQ(report->SALERTNTYPES, "RB");
  answer([](ui::SELECTIONWINDOW& w) { Driver(w).click("PBSELECT").click("PBOK"); });
  report->PBCDTYPELISTWITHCRDR();
  EXPECT_EQ(report->SALERTNTYPES, "B");
  EXPECT_FALSE(report->note_type_chosen("R"));
}

TEST_F(Buttons, EveryAttributeOrGenericNameStartsSelectedWithAClosingOthersRow) {
  auto sys = rt::make_ref<settings::SYSCONSTCLASS>();
  sys->REPPRODLISTOPT = "ATT";
  settings::set_sysconst(sys);
  co.rows<data::inventory::ATTRIBS>({{{"ATCODE", Usual("A01")}, {"ATNAME", Usual("COLD CHAIN")}}});
  report->FILLATARRAY();
  ASSERT_EQ(report->ATRNGARRAY.size(), 2u);
  EXPECT_EQ(util::trim(report->ATRNGARRAY[1].as_array()[1].str()), "A01");
  const Array others = report->ATRNGARRAY[2].as_array();
  EXPECT_EQ(others[1].str(), "Others");
  EXPECT_TRUE(others[2].as_logic());
  EXPECT_EQ(others[3].str(), "000");
  EXPECT_EQ(report->ATARRAY[2].as_array()[1].str(), std::string("Others") + std::string(34, ' ') + " 000");

  sys->REPPRODLISTOPT = "GEN";
  report->FILLATARRAY();
  ASSERT_EQ(report->ATRNGARRAY.size(), 1u);  // no generic names in this company
  EXPECT_EQ(report->ATRNGARRAY[1].as_array()[1].str(), std::string(5, ' '));
  EXPECT_TRUE(report->ATRNGARRAY[1].as_array()[2].as_logic());
  settings::set_sysconst({});
}

TEST_F(Buttons, AConfirmedMasterGroupProductListLeavesNoGroupRows) {
  report->MGRNGARRAY = Array{Usual(Array{Usual("M1"), Usual(true), Usual("MASTER")})};
  report->MGARRAY = Array{Usual(Array{Usual("MASTER")})};
  answer([](ui::SELECTIONWINDOW& w) { Driver(w).click("PBOK"); });  // categories
  answer([](ui::SELECTIONWINDOW& w) { Driver(w).click("PBOK"); });  // products
  report->PBADVPRODLIST();
  EXPECT_TRUE(report->MGARRAY.empty());
  EXPECT_EQ(report->MGRNGARRAY.size(), 1u);
}

}  // namespace
