// The customer and supplier grouping rows of a report's parameter window,
// and the shared master lists: shelves, categories, suppliers of a schedule.
#include <gtest/gtest.h>

#include "data/accounting/schedule.h"
#include "data/dbfcreate.h"
#include "data/inventory/masters/pdlink.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/parties/supplier.h"
#include "inventory/lookupfields.h"
#include "invreport/invreport.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/dialogs/selectwin.h"
#include "util/strings.h"

#include "inventory/stock_company.h"

namespace {

using namespace quim;
using namespace quim::invreport;
using gui::Driver;
using gui::Window;
using rt::Array;
using rt::Symbol;
using rt::Usual;

std::vector<std::string> keys(const Array& range) {
  std::vector<std::string> k;
  for (const Usual& r : range.items()) k.push_back(util::trim(r.as_array()[1].str()));
  return k;
}

// A report with both grouping rows.
class PARTYLIST : public TBWINREPORTVX {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("PARTYLIST", &TBWINREPORTVX::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool DRAWWINDOW(const Usual& row = {}, const Usual& col = {}) override {
    CUSTLISTGROUPADDPARAM(1, 2, 15, 22, 1, 40, 12);
    SUPLISTGROUPADDPARAM(3, 2, 8, 22, 3, 40, 12);
    return TBWINREPORT::DRAWWINDOW(row, col);
  }
};

class Parties : public ::testing::Test {
 protected:
  void SetUp() override {
    host.set_screen_size(1024, 768);
    co.rows<data::inventory::CUSTOMER>(
        {{{"CUCODE", Usual("C1")}, {"CUNAME", Usual("CITY MEDICAL")}, {"CUSTATION", Usual("PUNE")}},
         {{"CUCODE", Usual("C2")}, {"CUNAME", Usual("GANESH CHEMISTS")}, {"CUSTATION", Usual("NASIK")}},
         {{"CUCODE", Usual("C3")}, {"CUNAME", Usual("LIFE CARE")}, {"CUSTATION", Usual("Pune")}}});
    co.rows<data::inventory::SUPPLIER>(
        {{{"SUCODE", Usual("S1")}, {"SUNAME", Usual("WESTERN PHARMA")}, {"SUSTATION", Usual("MUMBAI")}},
         {{"SUCODE", Usual("S2")}, {"SUNAME", Usual("DECCAN MEDICO")}, {"SUSTATION", Usual("PUNE")},
          {"SUSPCODE", Usual("SP1")}}});
    sys = rt::make_ref<settings::SYSCONSTCLASS>();
    settings::set_sysconst(sys);
  }
  void TearDown() override { settings::set_sysconst({}); }
  rt::Ref<PARTYLIST> open_report() {
    auto r = rt::make_ref<PARTYLIST>();
    r->INIT(nullptr, false, false);
    r->CUSTTBL = co.open<data::inventory::CUSTOMER>();
    r->SUPTBL = co.open<data::inventory::SUPPLIER>();
    r->EXPOSE(Usual("Parties"));
    return r;
  }
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  test::StockCompany co{{"PRODUCT", "CUSTOMER", "SUPPLIER", "CATMST"}};
  rt::Ref<settings::SYSCONSTCLASS> sys;
};

TEST_F(Parties, AStationGroupTakesThePartiesOfThatStationWhateverItsCase) {
  sys->REPCUSTLISTOPT = "SN";
  auto r = open_report();
  EXPECT_EQ(r->CUSTLISTGROUPPROMPT(), "Station");
  EXPECT_EQ(r->CUSTLISTGROUPNAMEWIDTH(), 15);
  gui::Control* field = r->GETCONTROL(Symbol("CUSTLISTGROUP"));
  ASSERT_NE(field, nullptr);
  ASSERT_NE(r->GETCONTROL(Symbol("PBCUSTLISTBYGROUP")), nullptr);

  // An empty group: every customer, each selected, without a window.
  r->PBCUSTLISTBYGROUP(nullptr, false);
  EXPECT_EQ(keys(r->CURNGARRAY), (std::vector<std::string>{"C1", "C2", "C3"}));
  EXPECT_EQ(r->CUARRAY[2].as_array()[1].str().substr(0, 20), "GANESH CHEMISTS     ");

  field->set_value(Usual("pune "));
  r->PBCUSTLISTBYGROUP(nullptr, false);
  EXPECT_EQ(keys(r->CURNGARRAY), (std::vector<std::string>{"C1", "C3"}));

  // Shown and left by Cancel: the lists stay as they were.
  field->set_value(Usual("NASIK"));
  host.answer_modal([](Window& w) {
    EXPECT_EQ(w.caption(), "CUSTOMER LIST");
    Driver(w).click("PBEXIT");
    return Usual();
  });
  r->PBCUSTLISTBYGROUP();
  EXPECT_EQ(keys(r->CURNGARRAY), (std::vector<std::string>{"C1", "C3"}));

  r->CUSTLISTGROUPUPDATEPARAM();
  EXPECT_EQ(util::trim(r->CUSTLISTGROUP), "NASIK");
  r->PUSHREPEXITBUTTON(nullptr);
}

TEST_F(Parties, AUserChosenSupplierGroupingAsksFirstAndDoesNotOfferRepresentatives) {
  sys->REPSUPLISTOPT = "UD";
  std::vector<std::string> offered;
  host.answer_modal([&offered](Window& w) {
    EXPECT_EQ(w.caption(), "Supplier List Option");
    auto& p = dynamic_cast<ui::PARAMETERWINDOW&>(w);
    gui::Control* c = p.GETCONTROL(Symbol("SUPLISTOPT"));
    EXPECT_NE(c, nullptr);
    if (c)
      for (const auto& item : c->items()) offered.push_back(item.value.is_string() ? item.value.str() : item.text);
    Driver(w).set_value("SUPLISTOPT", Usual("SP")).click(p.OOKBUTTON->name().name());
    return Usual();
  });
  auto r = open_report();
  EXPECT_EQ(r->SUPLISTOPT, "SP");
  EXPECT_EQ(offered, (std::vector<std::string>{"SC", "SN", "AR", "RG", "SP", "LC"}));
  r->GETCONTROL(Symbol("SUPLISTGROUP"))->set_value(Usual("sp1"));
  r->PBSUPLISTBYGROUP(nullptr, false);
  EXPECT_EQ(keys(r->SURNGARRAY), (std::vector<std::string>{"S2"}));
  r->PUSHREPEXITBUTTON(nullptr);

  // Left without OK: the schedule grouping.
  host.answer_modal([](Window& w) {
    w.end_dialog();
    return Usual();
  });
  auto again = open_report();
  EXPECT_EQ(again->SUPLISTOPT, "SC");
  again->PUSHREPEXITBUTTON(nullptr);
}

TEST_F(Parties, SharedListsKeepTheirRowsAndTheirFlags) {
  co.product("P1", "ZINC TAB", {{"PDSHELFID", Usual("A1")}});
  co.product("P2", "ALOE GEL", {{"PDSHELFID", Usual(" A1")}});
  co.product("P3", "BETA SYR");
  Array d, r;
  ListWindow hidden;
  hidden.show = false;
  EXPECT_TRUE(GETSHELFLIST(d, r, hidden));
  EXPECT_EQ(keys(r), (std::vector<std::string>{"A1", ""}));
  EXPECT_FALSE(r[1].as_array()[2].as_logic());
  EXPECT_TRUE(GETSHELFLIST(d, r, hidden));
  EXPECT_EQ(r.size(), 2u);  // nothing added twice

  co.rows<data::inventory::CATMST>({{{"PDCATCD", Usual("TAB")}, {"PDCATNAME", Usual("TABLETS")}}});
  Array cd, cr;
  EXPECT_TRUE(GETCATEGORYLIST(cd, cr, hidden));
  EXPECT_EQ(cd[1].as_array()[1].str(), "Others" + std::string(24, ' ') + " " + "   ");
  EXPECT_EQ(cr[1].as_array()[1].str(), "");
  EXPECT_TRUE(cr[1].as_array()[2].as_logic());
  EXPECT_EQ(keys(cr), (std::vector<std::string>{"", "TAB"}));

  // Suppliers of schedule 0 are kept for the run; a sales person's are not.
  Array sd, sr;
  EXPECT_TRUE(GETSCACSU(0, "", "", nullptr, sd, sr, hidden));
  EXPECT_EQ(keys(sr), (std::vector<std::string>{"S2", "S1"}));  // by name
  EXPECT_TRUE(settings::vxconst().SURNGARRAY.same(sr));
  Array pd, pr;
  EXPECT_TRUE(GETSCACSU(0, "ALL", "SP1", nullptr, pd, pr, hidden));
  EXPECT_EQ(keys(pr), (std::vector<std::string>{"S2"}));
  EXPECT_TRUE(settings::vxconst().SURNGARRAY.same(sr));
  Array again_d, again_r;
  EXPECT_TRUE(GETSCACSU(0, "ALL", "", nullptr, again_d, again_r, hidden));
  EXPECT_TRUE(again_r.same(sr));
}

TEST_F(Parties, PostingAccountsListEachAccountOnceAndTheirCustomersOnce) {
  co.folder.make_table("SCHEDULE.DBF", Array{test::col("SCISNO", "N", 3), test::col("SCMISNO", "N", 3)},
                       {{{"SCISNO", Usual(20)}, {"SCMISNO", Usual(9)}}});
  co.folder.make_table("ACCOUNT.DBF",
                       Array{test::col("ACISNO", "C", 7), test::col("ACNAME", "C", 40), test::col("ACSTATION", "C", 20),
                             test::col("ACSCISNO", "N", 3)},
                       {{{"ACISNO", Usual("A1")}, {"ACNAME", Usual("PUNE DEBTORS")}, {"ACSCISNO", Usual(20)}},
                        {{"ACISNO", Usual("A2")}, {"ACNAME", Usual("UNUSED")}, {"ACSCISNO", Usual(20)}},
                        {{"ACISNO", Usual("A3")}, {"ACNAME", Usual("OTHER GROUP")}, {"ACSCISNO", Usual(30)}}});
  auto c = co.open<data::inventory::CUSTOMER>();
  for (const char* code : {"C1", "C3"}) {
    c->GOTOP();
    while (!c->EOF_() && util::trim(c->FIELDGET(Usual("CUCODE")).str()) != code) c->SKIP();
    ASSERT_TRUE(c->RLOCK());
    c->FIELDPUT(Usual("CUACISNO"), Usual("A1"));
    c->COMMITANDUNLOCK();
  }
  c->CLOSE();
  Array d, r;
  std::vector<std::string> accounts;
  host.answer_modal([&accounts](Window& w) {
    auto& s = dynamic_cast<ui::SELECTIONWINDOW&>(w);
    for (const Usual& row : s.list().ARETURN.items()) accounts.push_back(util::trim(row.as_array()[1].str()));
    Driver(w).click("PBOK");
    return Usual();
  });
  ListWindow w;
  EXPECT_TRUE(GETCUPOSTAC(9, d, r, w));
  EXPECT_EQ(accounts, (std::vector<std::string>{"A1"}));
  EXPECT_EQ(keys(r), (std::vector<std::string>{"C1", "C3"}));
  w.show = false;
  EXPECT_TRUE(GETCUPOSTAC(9, d, r, w));
  EXPECT_EQ(keys(r), (std::vector<std::string>{"C1", "C3"}));  // the same pick again adds nothing

  // No schedule: no account, "No Item Exist", and the lists as they were.
  host.answer_box(gui::id::OK, "No Item Exist");
  w.show = true;
  EXPECT_FALSE(GETCUPOSTAC(0, d, r, w));
  EXPECT_EQ(r.size(), 2u);
}

TEST_F(Parties, AScheduleGroupComesBackThroughItsNumber) {
  {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto made = data::open_table<data::accounting::SCHEDULE>(closed);
    ASSERT_TRUE(data::DBFCREATE(*made));
    ASSERT_TRUE(data::CREATEALLINDEX(*made));
  }
  {
    auto t = data::open_table<data::accounting::SCHEDULE>();
    ASSERT_TRUE(t->APPENDRECORD(9, "SUNDRY DEBTORS", "B", false, false, 0, "S"));
    ASSERT_TRUE(t->APPENDRECORD(20, "DEBTORS PUNE", "B", false, false, 9, "S"));
    t->CLOSE();
  }
  sys->SCH_CUST = 9;
  inventory::register_lookup_field_classes();  // the program registers them at start
  auto r = open_report();
  ASSERT_EQ(r->CUSTLISTOPT, "SC");
  ASSERT_NE(dynamic_cast<ui::TBTABLESLE*>(r->GETCONTROL(Symbol("CUSTLISTGROUP"))), nullptr);
  r->MSCISNO = 20;
  EXPECT_TRUE(r->CUSTLISTGROUPPOSTINIT());
  EXPECT_EQ(util::trim(r->GETCONTROL(Symbol("CUSTLISTGROUP"))->value().str()), "DEBTORS PUNE");
  r->CUSTLISTGROUPUPDATEPARAM();
  EXPECT_EQ(r->MSCISNO, 20u);
  EXPECT_EQ(util::trim(r->MSCNAME), "DEBTORS PUNE");
  EXPECT_EQ(r->MSCNAME, r->CUSTLISTGROUP);

  // An emptied field: no schedule.
  r->GETCONTROL(Symbol("CUSTLISTGROUP"))->set_value(Usual(std::string(40, ' ')));
  r->CUSTLISTGROUPUPDATEPARAM();
  EXPECT_EQ(r->MSCISNO, 0u);
  EXPECT_TRUE(r->CUSTLISTGROUP.empty());
  r->PUSHREPEXITBUTTON(nullptr);
}

TEST_F(Parties, AnAreaGroupTakesTheCustomersOfItsStationsOnly) {
  co.folder.make_table("STATION.DBF",
                       Array{test::col("SNNAME", "C", 15), test::col("SNARNAME", "C", 15), test::col("SNRGNAME", "C", 15)},
                       {{{"SNNAME", Usual("PUNE")}, {"SNARNAME", Usual("DECCAN")}, {"SNRGNAME", Usual("WEST")}}});
  sys->REPCUSTLISTOPT = "AR";
  auto r = open_report();
  EXPECT_EQ(r->CUSTLISTGROUPPROMPT(), "Area");
  r->GETCONTROL(Symbol("CUSTLISTGROUP"))->set_value(Usual("Deccan"));
  r->PBCUSTLISTBYGROUP(nullptr, false);
  // NASIK is in no station row: not taken.
  EXPECT_EQ(keys(r->CURNGARRAY), (std::vector<std::string>{"C1", "C3"}));
  r->PUSHREPEXITBUTTON(nullptr);
}

}  // namespace
