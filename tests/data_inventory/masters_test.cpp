// Descriptions, purchase methods, name lists, reminders, user tables and
// the principal prefix.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/inventory/masters/pcompany.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/masters/productmasters.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/reminders.h"
#include "data/inventory/masters/reportlayout.h"
#include "data/inventory/masters/transporters.h"
#include "data/inventory/masters/usertables.h"
#include "util/messages.h"

#include "master_fixture.h"

namespace {

using namespace quim;
using namespace quim::data;
using namespace quim::data::inventory;
using rt::Usual;

class Masters : public test::MasterTest {};

TEST_F(Masters, DescriptionsAreRewrittenLineByLine) {
  auto t = make<PRODDTL>();
  t->SETORDER(Usual("Pl_cd"));
  const std::string code = "P1          ";
  EXPECT_TRUE(t->UPDATEITEMDESC(code, std::string(100, 'x')));  // three lines
  EXPECT_EQ(t->GETITEMDESC(code), std::string(100, 'x') + std::string(20, ' '));
  EXPECT_TRUE(t->UPDATEITEMDESC(code, std::string(50, 'y')));  // line 03 goes
  EXPECT_EQ(t->GETITEMDESC(code), std::string(50, 'y') + std::string(30, ' '));
  EXPECT_TRUE(t->UPDATEITEMDESC(code, ""));
  EXPECT_EQ(t->GETITEMDESC(code), "");
  util::BoxRecorder boxes;
  EXPECT_FALSE(t->UPDATEITEMDESC(code, std::string(40 * 100, 'z')));  // line 100 cannot be numbered
  EXPECT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(t->GETITEMDESC(code).size(), 40u * 99);
}

// The head-office table repeats the product table's layout.
TEST_F(Masters, HeadOfficeProductTableTakesTheProductTagNames) {
  PRODUCT::klass();
  auto t = make<PRODMAS>();
  test::add_row(*t, {{"PDCODE", Usual("P2")}, {"PDNAME", Usual("b")}, {"PDGPCODE", Usual("G1")}, {"PDPRINTORD", Usual(1L)}});
  test::add_row(*t, {{"PDCODE", Usual("P1")}, {"PDNAME", Usual("a")}, {"PDGPCODE", Usual("G1")}, {"PDPRINTORD", Usual(1L)}});
  EXPECT_TRUE(t->SETORDER(Usual(" pd_gp ")));
  t->GOTOP();
  EXPECT_EQ(t->FIELDGET(Usual("PDCODE")).str(), "P1          ");
  EXPECT_TRUE(t->SETORDER(Usual("PD_NM")));
  EXPECT_EQ(t->INDEXKEY(), "UPPER(PDNAME)");
  util::BoxRecorder boxes;
  EXPECT_FALSE(t->SETORDER(Usual("PD_SH")));
}

TEST_F(Masters, PurchaseMethodRules) {
  auto t = make<PURMAS>("");
  EXPECT_TRUE(t->add_default_methods());
  EXPECT_TRUE(t->add_default_methods());
  EXPECT_EQ(t->LASTREC(), 2);
  test::add_row(*t, {{"PMNAME", Usual("")}, {"PMEXFLAG", Usual("E")}});
  t->SETORDER(Usual("PM_NM"));
  auto m = t->GETPMINFO("EXCISE");
  EXPECT_EQ(m->MEXFLAG, "I");
  EXPECT_EQ(m->MTDFLAG, "R");
  EXPECT_EQ(m->MFREIGHTAC, "FREIGHT");
  EXPECT_EQ(m->MDISCAC, "DISCOUN");
  for (const char* name : {"", "excise"}) {  // no name, and a name the upper-case key never holds
    auto d = t->GETPMINFO(name);
    EXPECT_EQ(d->MEXFLAG, "N");
    EXPECT_EQ(d->MFREIGHTAC, "       ");
    EXPECT_EQ(d->MDISCAC, "");
  }
}

TEST_F(Masters, NewTransporterAndBankListsComeFromTheCustomers) {
  ASSERT_TRUE(create_table_file(path("CUSTOMER.DBF"),
                                rt::Array{Usual(rt::Array{"CUCODE", "C", 7, 0}), Usual(rt::Array{"CUTRANS", "C", 30, 0}),
                                          Usual(rt::Array{"CUSTATION", "C", 15, 0}), Usual(rt::Array{"CUBANK", "C", 30, 0}),
                                          Usual(rt::Array{"CUBADDRESS", "C", 30, 0})}));
  {
    auto c = desc::open_by_file(dir_.path() + "/", "CUSTOMER", false);
    ASSERT_TRUE(c);
    for (auto [trans, stn] : {std::pair{"ROADWAYS", "PUNE"}, {"ROADWAYS", "GOA"}, {"Roadways", "GOA"}, {"", "X"}}) {
      ASSERT_TRUE(c->APPEND());
      c->FIELDPUT(Usual("CUTRANS"), Usual(trans));
      c->FIELDPUT(Usual("CUSTATION"), Usual(stn));
      c->FIELDPUT(Usual("CUBANK"), Usual(*trans ? "SBI" : ""));
      c->COMMIT();
    }
    c->CLOSE();
  }
  auto t = make<TRANMAS>("");
  EXPECT_EQ(t->LASTREC(), 2);  // ROADWAYS and Roadways: the key keeps the case
  t->SETORDER(Usual("TR_NM"));
  ASSERT_TRUE(t->SEEK(Usual(desc::pad("ROADWAYS", 30))));
  EXPECT_EQ(t->FIELDGET(Usual("TRANSTN")).str(), desc::pad("PUNE", 15));
  auto b = make<BANKMAS>("");
  EXPECT_EQ(b->LASTREC(), 1);
}

TEST_F(Masters, OldSevenCharacterInvoiceNumbersAreWidened) {
  auto t = make<REMIND>("");
  test::add_row(*t, {{"INVNO", Usual("A001234")}});
  test::add_row(*t, {{"INVNO", Usual("")}});
  t->CLOSE();
  status_.clear();
  rt::Array old{Usual(rt::Array{"INVNO", "C", 7, 0})};
  EXPECT_TRUE(t->POSTCHANGE(Usual(old), Usual()));
  auto u = open_table<REMIND>();
  u->SETORDER(Usual(0));
  u->GOTOP();
  EXPECT_EQ(u->FIELDGET(Usual("INVNO")).str(), "AA001234 ");
  u->SKIP();
  EXPECT_EQ(u->FIELDGET(Usual("INVNO")).str(), std::string(9, ' '));
  EXPECT_EQ(status_, (std::vector<std::string>{"Updating Reminder Please Wait....", ""}));
  EXPECT_EQ(u->RECUSTNAME(), "");
}

TEST_F(Masters, UserTablesArePerPrincipalWithStandardUsersWithoutPassword) {
  auto a = make<USER>();
  EXPECT_TRUE(std::filesystem::exists(path("AUSER.DBF")));
  EXPECT_EQ(a->LASTREC(), 2);
  for (const char* code : kStandardUsers) {
    ASSERT_TRUE(a->SEEK(Usual(desc::pad(code, 5))));
    EXPECT_TRUE(a->FIELDGET(Usual("URSUPER")).as_logic());
    EXPECT_TRUE(user_needs_password(a->FIELDGET(Usual("URPASSWORD")).str()));
  }
  a->CLOSE();
  vx_->PCOMP = "B";
  auto f = make<URFILE>("B");
  EXPECT_TRUE(std::filesystem::exists(path("BURFILE.DBF")));
  vx_->PCOMP = "1";
  auto m = make<URMENU>("");
  EXPECT_TRUE(std::filesystem::exists(path("URMENU.DBF")));
  auto u = open_table<USER>(InitArgs{.order = Usual("UR_NM")});
  EXPECT_TRUE(std::filesystem::exists(path("USER.DBF")));
  EXPECT_EQ(rt::upper_ascii(u->INDEXKEY()), "UPPER(URNAME)");
}

TEST_F(Masters, PrincipalListAndLayoutIndexNames) {
  auto p = make<PCOMPANY>("");
  test::add_row(*p, {{"PCNAME", Usual("Maker")}, {"PCCODE", Usual("A")}});
  test::add_row(*p, {{"PCNAME", Usual("Maker")}, {"PCCODE", Usual("B")}});
  p->SETORDER(Usual("PC_NM"));
  EXPECT_EQ(p->COUNT(), 2);
  EXPECT_TRUE(std::filesystem::exists(path("PCOMPANY.CDX")));
  auto r = make<REPOHDR>("");
  EXPECT_TRUE(std::filesystem::exists(path("REPOHDR.CDX")));
  EXPECT_FALSE(std::filesystem::exists(path("REPOHR.CDX")));
  EXPECT_TRUE(r->SETORDER(Usual("RPH_NM")));
}

}  // namespace
