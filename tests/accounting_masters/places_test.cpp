// The place masters through their lists and forms: adding and renaming
// under reservations, the rename carried into the stations, the delete
// guards, and the station's octroi controls.
#include "accounting/masters/narrations.h"
#include "accounting/masters/places.h"

#include "data_accounting/accounting_support.h"
#include "masters_support.h"

namespace {

using namespace quim;
using accounting::masters::AREAWINDOW;
using accounting::masters::LOCALITYWINDOW;
using accounting::masters::REGIONWINDOW;
using accounting::masters::STATIONWINDOW;
using rt::Symbol;
using rt::Usual;
using test::str;

class PlaceMasters : public test::MasterWindows {
 protected:
  // The node table's rows of a series: kind and value, in table order.
  std::vector<std::string> marks(const char* series) {
    data::GLOBALTABLE* g = data::global_table();
    std::vector<std::string> out;
    g->SETORDER(Usual(0));
    for (g->GOTOP(); !g->EOF_(); g->SKIP(1)) {
      if (util::trim(str(g->FIELDGET(Usual("SR")))) != series) continue;
      std::string no = str(g->FIELDGET(Usual("NO")));
      no.erase(0, std::min(no.find_first_not_of('0'), no.size()));
      out.push_back(str(g->FIELDGET(Usual("TRNID"))) + " " + util::trim(no));
    }
    return out;
  }
};

TEST_F(PlaceMasters, AnAreaAddedThroughItsListIsStoredAndItsNameFreedAfterwards) {
  ui::TBTABLE& list = open_list("AREABROWSER");
  EXPECT_EQ(list.caption(), "Area List");
  list.TBADD();
  AREAWINDOW& f = form<AREAWINDOW>(list);
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(f.caption(), "Area Information");
  f.value("MARNAME", Usual("North"));
  EXPECT_TRUE(f.check_key(Usual("North"), f.control(Symbol("MARNAME"))));
  EXPECT_EQ(marks("ARNM"), std::vector<std::string>{"A NORTH"});
  EXPECT_TRUE(f.TBOK());
  // A saved add frees its reservation; the form waits for the next area.
  EXPECT_EQ(marks("ARNM"), std::vector<std::string>{"C NORTH"});
  // The same name, typed in small letters, is a duplicate.
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(f.check_key(Usual("north"), f.control(Symbol("MARNAME"))));
  EXPECT_EQ(box_texts().back(), "Duplicate Area Name\r\nNot Allowed");
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(f.check_key(Usual("   "), f.control(Symbol("MARNAME"))));
  EXPECT_EQ(box_texts().back(), "Empty Area Name\r\n Not Allowed");
  f.value("MARNAME", Usual(std::string(15, ' ')));
  host_.answer_box(gui::id::OK);
  f.TBCANCEL();
  EXPECT_EQ(column("AREA", "ARNAME"), std::vector<std::string>{"North"});
}

TEST_F(PlaceMasters, AnAreaOneFormHoldsIsRefusedToAnotherFormUntilItIsLeft) {
  add_row("AREA", {{"ARNAME", Usual("North")}});
  ui::TBTABLE& first = open_list("AREABROWSER");
  ui::TBTABLE& second = open_list("AREABROWSER", true);
  go_to(first, "ARNAME", "North");
  first.TBMODIFY();
  AREAWINDOW& f1 = form<AREAWINDOW>(first);
  ASSERT_TRUE(f1.visible());

  go_to(second, "ARNAME", "North");
  host_.answer_box(gui::id::OK);
  second.TBVIEW();
  EXPECT_EQ(box_texts().back(), "Same Area Name is being used at other node/Option.\r\n Can not edit/delete it");
  EXPECT_FALSE(form<AREAWINDOW>(second).visible());

  // A name one form is adding is refused to the other, whatever its case,
  // until the first types another.
  second.TBADD();
  AREAWINDOW& f2 = form<AREAWINDOW>(second);
  ASSERT_TRUE(f2.check_key(Usual("EAST"), f2.control(Symbol("MARNAME"))));
  f1.TBCANCEL();
  first.TBADD();
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(f1.check_key(Usual("east"), f1.control(Symbol("MARNAME"))));
  EXPECT_EQ(box_texts().back(), "Same Area Name is being used at other node/Option.\r\n Please Change it");
  ASSERT_TRUE(f2.check_key(Usual("WEST"), f2.control(Symbol("MARNAME"))));
  EXPECT_TRUE(f1.check_key(Usual("east"), f1.control(Symbol("MARNAME"))));

  // Cancelling an add leaves its name pending; leaving a change frees it.
  f1.value("MARNAME", Usual(std::string(15, ' ')));
  f1.TBCANCEL();
  f2.value("MARNAME", Usual(std::string(15, ' ')));
  f2.TBCANCEL();
  const auto m = marks("ARNM");
  EXPECT_NE(std::find(m.begin(), m.end(), "P EAST"), m.end());
  EXPECT_NE(std::find(m.begin(), m.end(), "P WEST"), m.end());
  EXPECT_EQ(std::count_if(m.begin(), m.end(), [](const std::string& x) { return x[0] == 'A' || x[0] == 'M'; }), 0);
}

TEST_F(PlaceMasters, RenamingAnAreaRenamesTheStationsThatNameItInAnyCase) {
  add_row("AREA", {{"ARNAME", Usual("North")}});
  add_row("STATION", {{"SNNAME", Usual("Kota")}, {"SNARNAME", Usual("North")}});
  add_row("STATION", {{"SNNAME", Usual("Bundi")}, {"SNARNAME", Usual("NORTH")}});
  add_row("STATION", {{"SNNAME", Usual("Ajmer")}, {"SNARNAME", Usual("Northern")}});
  ui::TBTABLE& list = open_list("AREABROWSER");
  go_to(list, "ARNAME", "North");
  list.TBMODIFY();
  AREAWINDOW& f = form<AREAWINDOW>(list);
  EXPECT_EQ(util::trim(f.EAREA()), "North");
  f.value("MARNAME", Usual("Uttar"));
  EXPECT_TRUE(f.TBOK());
  EXPECT_EQ(column("AREA", "ARNAME"), std::vector<std::string>{"Uttar"});
  EXPECT_EQ(column("STATION", "SNARNAME"), (std::vector<std::string>{"Uttar", "Uttar", "Northern"}));

  // Adding an area right after one was shown changes no station.
  list.TBADD();
  form<AREAWINDOW>(list).value("MARNAME", Usual("South"));
  EXPECT_TRUE(form<AREAWINDOW>(list).TBOK());
  form<AREAWINDOW>(list).value("MARNAME", Usual(std::string(15, ' ')));
  host_.answer_box(gui::id::OK);
  form<AREAWINDOW>(list).TBCANCEL();
  EXPECT_EQ(column("STATION", "SNARNAME"), (std::vector<std::string>{"Uttar", "Uttar", "Northern"}));
}

TEST_F(PlaceMasters, ARenameWhileAStationIsHeldElsewhereIsNotSavedAtAll) {
  add_row("REGION", {{"RGNAME", Usual("East")}});
  add_row("STATION", {{"SNNAME", Usual("Puri")}, {"SNRGNAME", Usual("East")}});
  ui::TBTABLE& list = open_list("REGIONBROWSER");
  go_to(list, "RGNAME", "East");
  list.TBMODIFY();
  REGIONWINDOW& f = form<REGIONWINDOW>(list);
  f.value("MRGNAME", Usual("Purab"));
  {
    test::OtherStation other(dir_ / "STATION.DBF", 1);
    ASSERT_TRUE(other.holding());
    host_.answer_box(gui::id::OK);
    f.TBOK();
    EXPECT_NE(box_texts().back().find("cannot take its new name now, so it was not saved"), std::string::npos);
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(column("REGION", "RGNAME"), std::vector<std::string>{"East"});
    EXPECT_EQ(column("STATION", "SNRGNAME"), std::vector<std::string>{"East"});
  }
  // Once the station is free the same OK goes through.
  EXPECT_TRUE(f.TBOK());
  EXPECT_EQ(column("REGION", "RGNAME"), std::vector<std::string>{"Purab"});
  EXPECT_EQ(column("STATION", "SNRGNAME"), std::vector<std::string>{"Purab"});
}

TEST_F(PlaceMasters, AnAreaOrRegionThatAStationNamesIsNotDeleted) {
  add_row("AREA", {{"ARNAME", Usual("North")}});
  add_row("REGION", {{"RGNAME", Usual("West")}});
  add_row("STATION", {{"SNNAME", Usual("Kota")}, {"SNARNAME", Usual("NORTH")}});
  ui::TBTABLE& areas = open_list("AREABROWSER");
  go_to(areas, "ARNAME", "North");
  areas.TBREMOVE();
  AREAWINDOW& f = form<AREAWINDOW>(areas);
  host_.answer_box(gui::id::OK);
  f.TBDEL();
  EXPECT_EQ(host_.boxes().back().text, "Entry  Exist in Station Master, Can't Delete");
  EXPECT_EQ(host_.boxes().back().caption, "Information");
  EXPECT_TRUE(f.visible());
  f.TBCANCEL();
  EXPECT_EQ(column("AREA", "ARNAME"), std::vector<std::string>{"North"});

  // A region no station names goes after the confirmation.
  ui::TBTABLE& regions = open_list("REGIONBROWSER");
  go_to(regions, "RGNAME", "West");
  regions.TBREMOVE();
  host_.answer_box(gui::id::YES, "Delete this Entry");
  form<REGIONWINDOW>(regions).TBDEL();
  auto r = data::accounting::open_declared("REGION");
  r->GOTOP();
  EXPECT_TRUE(r->EOF_());
  r->CLOSE();
}

TEST_F(PlaceMasters, AStationShowsItsOctroiTypeAndOffersItOnlyForARate) {
  const struct {
    const char* name;
    const char* stored;
    double rate;
    const char* shown;
    bool buttons;
  } cases[] = {{"Sikar", "P", 2.5, "P", true},
               {"Churu", "%", 1, "P", true},
               {"Alwar", " ", 3, "R", true},
               {"Barmer", "R", 0, "R", false}};
  for (const auto& c : cases)
    add_row("STATION", {{"SNNAME", Usual(c.name)},
                        {"SNARNAME", Usual("North")},
                        {"SNRGNAME", Usual("East")},
                        {"SNOCTRT", Usual(c.rate)},
                        {"SNOCTTYPE", Usual(c.stored)}});
  ui::TBTABLE& list = open_list("STATIONBROWSER");
  for (const auto& c : cases) {
    go_to(list, "SNNAME", c.name);
    list.TBMODIFY();
    STATIONWINDOW& f = form<STATIONWINDOW>(list);
    EXPECT_EQ(f.text("MSNOCTTYPE"), c.shown) << c.stored;
    EXPECT_EQ(f.control(Symbol("MPERCENT"))->enabled(), c.buttons) << c.stored;
    if (std::string(c.stored) == " ") {
      // Saved as shown.
      EXPECT_TRUE(f.TBOK());
      auto s = data::accounting::open_declared("STATION");
      s->SETORDER(Usual(0));
      s->GOTO(3);
      EXPECT_EQ(str(s->FIELDGET(Usual("SNOCTTYPE"))), "R");
      s->CLOSE();
    } else {
      f.TBCANCEL();
    }
  }
  list.TBADD();
  STATIONWINDOW& f = form<STATIONWINDOW>(list);
  // The STD code takes seven digits and nothing else.
  EXPECT_EQ(f.control(Symbol("MSNSTDCODE"))->entry_mask(), "9999999");
  EXPECT_EQ(f.text("MSNOCTTYPE"), "P");
  EXPECT_FALSE(f.control(Symbol("MRSQTL"))->enabled());
  f.send(Symbol("TBVALID_MSNOCTRTKEYPRESS"), {Usual(4.0), Usual(), Usual(false), Usual()});
  EXPECT_TRUE(f.control(Symbol("MRSQTL"))->enabled());
  f.VALIDOCT(Usual(0.0));
  EXPECT_FALSE(f.control(Symbol("MPERCENT"))->enabled());
  // Blank keys are refused in order.
  f.value("MSNNAME", Usual("Tonk"));
  EXPECT_EQ(f.TBVALIDATERECORD(false), "Blank Area Name");
  f.value("MSNARNAME", Usual("North"));
  EXPECT_EQ(f.TBVALIDATERECORD(false), "Blank Region Name");
  f.value("MSNNAME", Usual(std::string(15, ' ')));
  host_.answer_box(gui::id::OK);
  f.TBCANCEL();
}

TEST_F(PlaceMasters, ALocalityRemarkLosesItsOuterBlanks) {
  add_row("LOCALITY", {{"LOCNAME", Usual("Civil Lines")}, {"LOCREMARK", Usual("   near the court  ")}});
  ui::TBTABLE& list = open_list("LOCALITYBROWSER");
  go_to(list, "LOCNAME", "Civil Lines");
  list.TBMODIFY();
  LOCALITYWINDOW& f = form<LOCALITYWINDOW>(list);
  EXPECT_EQ(f.text("MLOCREMARK"), "near the court");
  f.value("MLOCREMARK", Usual("  by the river"));
  EXPECT_TRUE(f.TBOK());
  auto s = data::accounting::open_declared("LOCALITY");
  s->GOTOP();
  EXPECT_EQ(util::rtrim(str(s->FIELDGET(Usual("LOCREMARK")))), "by the river");
  s->CLOSE();
}

}  // namespace

namespace {

using namespace quim;
using rt::Usual;

class PlacesUnderALockDate : public test::MasterWindows {};

TEST_F(PlacesUnderALockDate, PlacesStayOpenToChangeWhileOtherMastersAreRefused) {
  settings::set_globalconst(rt::make_ref<test::GlobalConstants>(test::GlobalConstants::Fields{
      {"MACHINEID", Usual("WDESK07")},
      {"SUPERUSER", Usual(false)},
      {"CUSERCODE", Usual("RAVI ")},
      {"LOCKDATE", Usual(rt::Date::from_ymd(2025, 6, 30))}}));
  add_row("AREA", {{"ARNAME", Usual("North")}});
  ui::TBTABLE& areas = open_list("AREABROWSER");
  areas.TBMODIFY();
  auto& area = form<accounting::masters::AREAWINDOW>(areas);
  EXPECT_TRUE(area.visible());
  area.TBCANCEL();

  // A master without the exemption keeps the framework's refusal.
  ui::TBTABLE& narrations = open_list("NARRATIONBROWSER");
  host_.answer_box(gui::id::OK);
  narrations.TBADD();
  EXPECT_NE(box_texts().back().find("Security Check"), std::string::npos);
  EXPECT_FALSE(form<accounting::masters::NARRATIONWINDOW>(narrations).visible());
}

}  // namespace
