#include "app/cnfsetup.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/appid.h"
#include "app/cnfstart.h"
#include "app/curcompany.h"
#include "app/curpcompany.h"
#include "app/globalconst.h"
#include "app/mainwindow.h"
#include "platform/gui/host.h"
#include "data/dbfcreate.h"
#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/messages.h"

#include "support/temp_dir.h"

namespace {

using namespace quim;
using Principal = app::cnf::Setup;
using rt::Date;
using rt::Symbol;
using rt::Usual;

std::string at(const rt::Array& a, std::size_t i) { return a[i].is_string() ? a[i].str() : "<not text>"; }

// ---- depot tables -----------------------------------------------------------------

struct TableShape {
  Principal setup;
  std::size_t rows;
  bool head_office;
  std::set<std::size_t> agents, godowns;
  std::size_t first_address;  // rows from here on have an address
};

TEST(DepotTables, EachSetUpLoadsItsShapeAndLoadingAgainGivesTheSame) {
  auto range = [](std::size_t a, std::size_t b) {
    std::set<std::size_t> s;
    for (std::size_t i = a; i <= b; ++i) s.insert(i);
    return s;
  };
  std::set<std::size_t> xoq_agents = range(7, 15);
  xoq_agents.insert({2, 3});
  std::set<std::size_t> jzq_agents = range(28, 38);
  jzq_agents.insert(20);
  const std::vector<TableShape> cases = {
      {Principal::HOVEX, 17, true, range(2, 16), {}, 2}, {Principal::ZUF, 22, true, {}, {}, 1},
      {Principal::YIZ, 30, true, {23}, {4, 16}, 1},      {Principal::QOJ, 15, true, range(2, 15), {}, 1},
      {Principal::XOQ, 15, false, xoq_agents, {}, 1},    {Principal::WYQ, 9, true, {}, {}, 1},
      {Principal::KJW, 7, true, range(2, 7), {}, 1},     {Principal::JZQ, 39, true, jzq_agents, {}, 1},
      {Principal::GZQ, 8, true, {}, {}, 1},
  };
  for (const TableShape& c : cases) {
    const std::string code = app::cnf::texts(c.setup).code;
    SCOPED_TRACE(code);
    settings::VXCONSTCLASS vx{settings::SYSCONSTCLASS()};
    app::cnf::load_depot_table(vx, c.setup);
    for (const rt::Array* a : {&vx.CNFPREFIXARRAY, &vx.CNFLOCARRAY, &vx.CNFNAMEARRAY, &vx.CNFLOCADDARRAY,
                               &vx.CNFDEPOADDRARRAY})
      ASSERT_EQ(a->size(), c.rows);
    for (std::size_t r = 1; r <= c.rows; ++r) {
      SCOPED_TRACE(r);
      const std::string town = at(vx.CNFLOCARRAY, r);
      EXPECT_EQ(town.size(), 20u);
      EXPECT_EQ(town, app::cnf::station_text(town));  // upper case
      EXPECT_EQ(at(vx.CNFPREFIXARRAY, r).size(), 3u);
      const bool ho_row = c.head_office && r == 1;
      EXPECT_EQ(town.find(" (HO)") != std::string::npos, ho_row);
      if (ho_row) EXPECT_EQ(at(vx.CNFPREFIXARRAY, r), code.size() == 3 ? code : "HVX");
      EXPECT_EQ(!at(vx.CNFNAMEARRAY, r).empty(), c.agents.count(r) == 1);
      EXPECT_EQ(!at(vx.CNFLOCADDARRAY, r).empty(), r >= c.first_address);
      const std::string godown = at(vx.CNFDEPOADDRARRAY, r);
      if (c.godowns.count(r)) {
        ASSERT_EQ(godown.size(), 120u);
        EXPECT_EQ(godown.substr(90), std::string(30, ' '));
        EXPECT_NE(godown.substr(0, 30), std::string(30, ' '));
      } else {
        EXPECT_EQ(godown, "");
      }
    }
    const rt::Array first = vx.CNFLOCARRAY.copy();
    app::cnf::load_depot_table(vx, c.setup);
    ASSERT_EQ(vx.CNFLOCARRAY.size(), c.rows);
    for (std::size_t r = 1; r <= c.rows; ++r) EXPECT_EQ(at(vx.CNFLOCARRAY, r), at(first, r));
  }
}

TEST(DepotTables, NoSetUpFlagLeavesTheArraysAndTheFirstFlagInOrderWins) {
  settings::VXCONSTCLASS vx{settings::SYSCONSTCLASS()};
  app::cnf::load_depot_table(vx);
  EXPECT_EQ(vx.CNFLOCARRAY.size(), 0u);
  EXPECT_FALSE(app::cnf::setup_in_force(vx));
  vx.GZQFLAG = true;
  vx.HOVEXFLAG = true;
  EXPECT_EQ(app::cnf::setup_in_force(vx), Principal::HOVEX);
  vx.HOVEXFLAG = false;
  vx.JZQFLAG = true;
  EXPECT_EQ(app::cnf::setup_in_force(vx), Principal::JZQ);
}

TEST(DepotTables, GodownAddressIsFourLinesOfThirty) {
  const char* lines[] = {"Godown 4", "Ring Road", nullptr};
  const std::string g = app::cnf::godown_address(lines);
  EXPECT_EQ(g, "Godown 4" + std::string(22, ' ') + "Ring Road" + std::string(21, ' ') + std::string(60, ' '));
  const char* none[] = {nullptr, nullptr, nullptr};
  EXPECT_EQ(app::cnf::godown_address(none), "");
}

// ---- imposed settings -----------------------------------------------------------------

struct Captions {
  Principal setup;
  const char* msr;
  const char* dm;
  const char* rm;
  const char* zm;
  const char* msr_rate;  // nullptr: unchanged
  const char* sale;
  const char* purchase;  // nullptr: unchanged
};

TEST(SetUpSettings, CaptionsOfEachSetUp) {
  const std::vector<Captions> cases = {
      {Principal::HOVEX, "ASE", "A.S.M", "R.M", "Z.M", "ASE Rate", "Sale Rate", nullptr},
      {Principal::ZUF, "MSR", "A.S.M", "R.M", "Z.M", nullptr, "Sale Rate", nullptr},
      {Principal::YIZ, "ASE", "A.S.M", "R.S.M", "Z.M", "ASE Rate", "Sale Rate", nullptr},
      {Principal::XOQ, "ASE", "A.S.M", "R.M", "Z.M", "ASE Rate", "Sale Rate", nullptr},
      {Principal::KJW, "MSR", "A.S.M", "R.M", "Z.M", nullptr, "Sale Rate", nullptr},
      {Principal::JZQ, "O-Rep", "ABM", "RBM", "DGM", nullptr, "PTS", "Stock Transfer Form HO"},
  };
  for (const Captions& c : cases) {
    SCOPED_TRACE(app::cnf::texts(c.setup).code);
    settings::SYSCONSTCLASS sys;
    sys.MSRPRMPT = "user's";
    sys.MSRRT = "user's";
    sys.PURPRMPT = "user's";
    settings::VXCONSTCLASS vx{sys};
    auto id = rt::make_ref<app::APPLICATIONID>();
    app::GLOBALCONSTCLASS global(id);
    app::cnf::impose_settings(c.setup, sys, vx, global);
    EXPECT_EQ(sys.MSRPRMPT, c.msr);
    EXPECT_EQ(sys.DMPRMPT, c.dm);
    EXPECT_EQ(sys.RMPRMPT, c.rm);
    EXPECT_EQ(sys.ZMPRMPT, c.zm);
    EXPECT_EQ(sys.MSRRT, c.msr_rate ? c.msr_rate : "user's");
    EXPECT_EQ(sys.SALEPRMPT, c.sale);
    EXPECT_EQ(sys.PURPRMPT, c.purchase ? c.purchase : "user's");
    EXPECT_EQ(sys.TOINVNAME, "Stock Transfer To C&F");
    EXPECT_EQ(sys.TRNINPRMPT, "Stock Transfer From C&F");
    EXPECT_EQ(sys.INVREMPROMPT, std::string(15, ' '));
    EXPECT_EQ(sys.MENUITEMS, "D");
    EXPECT_TRUE(vx.LOCKINVOICE);
    EXPECT_FALSE(global.get(Symbol("SUPERPWD")).as_logic());
    EXPECT_FALSE(global.get(Symbol("EVORANFLAG")).as_logic());
  }
}

TEST(SetUpSettings, DiscountWidthFollowsTheBasisForEverySetUp) {
  for (Principal s : app::cnf::kSetups) {
    for (auto [basis, width] : std::vector<std::pair<const char*, int>>{{"T", 2}, {"M", 2}, {"B", 0}, {"P", 0}}) {
      SCOPED_TRACE(std::string(app::cnf::texts(s).code) + " " + basis);
      settings::SYSCONSTCLASS sys;
      sys.DISCBASIS = basis;
      sys.DISCWIDTH = 1;
      settings::VXCONSTCLASS vx{sys};
      app::GLOBALCONSTCLASS global(rt::make_ref<app::APPLICATIONID>());
      app::cnf::impose_settings(s, sys, vx, global);
      EXPECT_EQ(sys.DISCWIDTH, width);
    }
  }
}

TEST(SetUpSettings, JzqLeavesTheUsersSwitchesAndFieldsNotNamedStayAsTheyWere) {
  struct Case {
    Principal setup;
    bool forces_principals;
    const char* box_loose;  // nullptr: unchanged
    int overdue_days;       // -1: unchanged
  };
  for (const Case& c : {Case{Principal::HOVEX, true, nullptr, -1}, Case{Principal::ZUF, true, "B", 45},
                        Case{Principal::YIZ, true, nullptr, 40}, Case{Principal::JZQ, false, "B", 50},
                        Case{Principal::KJW, true, nullptr, -1}}) {
    SCOPED_TRACE(app::cnf::texts(c.setup).code);
    settings::SYSCONSTCLASS sys;
    sys.MULTIPCOMP = true;
    sys.INVEDIT = false;
    sys.BOXLOOSEFLAG = "L";
    sys.OVERDUEDAYS = 77;
    settings::VXCONSTCLASS vx{sys};
    app::GLOBALCONSTCLASS global(rt::make_ref<app::APPLICATIONID>());
    app::cnf::impose_settings(c.setup, sys, vx, global);
    EXPECT_EQ(sys.MULTIPCOMP, !c.forces_principals);
    EXPECT_EQ(sys.INVEDIT, c.forces_principals);
    EXPECT_EQ(sys.BOXLOOSEFLAG, c.box_loose ? c.box_loose : "L");
    EXPECT_EQ(sys.OVERDUEDAYS, c.overdue_days < 0 ? 77 : c.overdue_days);
  }
}

// ---- working period -------------------------------------------------------------------

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

TEST(WorkingPeriod, LockDateInvoicesAndHeadOffice) {
  using app::cnf::InvoiceFile;
  struct Case {
    const char* what;
    Date lock;
    bool head_office;
    InvoiceFile invoices;
    Date last_invoice;
    bool changed;
    Date idate, end;  // end: ENDFY afterwards (the year's end unless a depot's month)
  };
  const Date sdate = d(2013, 4, 1), endfy = d(2014, 3, 31), today = d(2013, 10, 7), old_idate = d(2013, 5, 5);
  const std::vector<Case> cases = {
      {"lock on the year's end", endfy, false, InvoiceFile::Present, d(2013, 9, 9), false, old_idate, endfy},
      {"lock after the year's end", d(2014, 4, 2), true, InvoiceFile::Present, {}, false, old_idate, endfy},
      {"lock on a month's end", d(2013, 8, 31), false, InvoiceFile::Present, d(2013, 9, 9), true, d(2013, 9, 1),
       d(2013, 9, 30)},
      {"lock mid-month", d(2013, 8, 14), false, InvoiceFile::Missing, {}, true, d(2013, 8, 15), d(2013, 8, 31)},
      {"last invoice's month", {}, false, InvoiceFile::Present, d(2013, 9, 9), true, d(2013, 9, 1), d(2013, 9, 30)},
      {"no invoices: today's month", {}, false, InvoiceFile::Present, {}, true, d(2013, 10, 1), d(2013, 10, 31)},
      {"no invoice table: the year's start", {}, false, InvoiceFile::Missing, {}, true, sdate, d(2013, 4, 30)},
      {"no index: as it was", {}, false, InvoiceFile::WithoutIndex, {}, true, old_idate, d(2013, 5, 31)},
      {"head office: the year", {}, true, InvoiceFile::Present, d(2013, 9, 9), true, sdate, endfy},
      {"head office after a lock", d(2013, 6, 30), true, InvoiceFile::Present, {}, true, d(2013, 7, 1), endfy},
      {"February of a leap year", d(2016, 1, 31), false, InvoiceFile::Present, {}, true, d(2016, 2, 1),
       d(2016, 2, 29)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app::cnf::PeriodInput in;
    in.lock_date = c.lock;
    in.end_fy = c.lock.year() == 2016 ? d(2016, 3, 31) : endfy;
    in.start_date = sdate;
    in.current_date = today;
    in.idate = old_idate;
    in.head_office = c.head_office;
    in.invoices = c.invoices;
    in.last_invoice = c.last_invoice;
    const app::cnf::Period p = app::cnf::working_period(in);
    EXPECT_EQ(p.changed, c.changed);
    EXPECT_EQ(p.idate, c.idate);
    EXPECT_EQ(p.month, c.changed && !c.head_office);
    EXPECT_EQ(p.month ? p.end_fy : in.end_fy, c.end);
    if (p.month) {
      EXPECT_EQ(p.start_fy, p.idate);
      EXPECT_EQ(p.last_date, p.end_fy);
    }
  }
}

// ---- the start-up on the program's objects -------------------------------------------

class CnfStart : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = rt::settings().default_dir;
    rt::settings().default_dir = dir_.path();
    id_ = rt::make_ref<app::APPLICATIONID>();
    global_ = rt::make_ref<app::GLOBALCONSTCLASS>(id_);
    global_->date("CURRENTDATE", d(2013, 10, 7));
    global_->date("SDATE", d(2013, 4, 1));
    global_->date("STARTFY", d(2013, 4, 1));
    global_->date("ENDFY", d(2014, 3, 31));
    settings::set_globalconst(global_);
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    vx_ = rt::make_ref<settings::VXCONSTCLASS>();
    vx_->CNFFLAG = true;
    settings::set_vxconst(vx_);
    company_ = rt::make_ref<app::CURCOMPANYCLASS>();
    company_->NAME = "Own Name";
    company_->ADDRESS = "Own Address";
    company_->REMARKS = "Own Remark";
    app::set_current_company(company_);
    principal_ = rt::make_ref<app::CURPCOMPANYCLASS>();
    principal_->ALIAS = "OWN";
    app::set_current_principal(principal_);
    old_boxes_ = util::set_box_handler([this](const util::Box& b) {
      boxes_.push_back(b.text);
      return true;
    });
  }
  void TearDown() override {
    util::set_box_handler(std::move(old_boxes_));
    app::set_current_principal({});
    app::set_current_company({});
    settings::set_vxconst({});
    settings::set_sysconst({});
    settings::set_globalconst({});
    rt::settings().default_dir = old_dir_;
  }
  // The row of the set-up's table whose town is not a head office's and
  // whose agent column is as asked.
  std::size_t depot_row(Principal s, bool with_agent) {
    const auto rows = app::cnf::depot_rows(s);
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (std::string(rows[i].town).find("(HO)") == std::string::npos && (*rows[i].agent != 0) == with_agent)
        return i;
    ADD_FAILURE() << "no such row";
    return 0;
  }
  std::string heading() { return id_->heading(); }

  test::TempDir dir_;
  std::string old_dir_;
  rt::Ref<app::APPLICATIONID> id_;
  rt::Ref<app::GLOBALCONSTCLASS> global_;
  rt::Ref<settings::VXCONSTCLASS> vx_;
  rt::Ref<app::CURCOMPANYCLASS> company_;
  rt::Ref<app::CURPCOMPANYCLASS> principal_;
  util::BoxHandler old_boxes_;
  std::vector<std::string> boxes_;
};

TEST_F(CnfStart, DepotRunByAnAgentTakesTheAgentsNameAndTheDepotsMonth) {
  vx_->QOJFLAG = true;
  vx_->GZQFLAG = true;
  const auto& row = app::cnf::depot_rows(Principal::QOJ)[depot_row(Principal::QOJ, true)];
  // The station as the company list keeps it: any case, blank-padded.
  std::string station = row.town;
  for (char& c : station) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  company_->STATION = station + std::string(20 - station.size(), ' ');
  app::define_cnf_constants();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(company_->NAME, row.agent);
  EXPECT_EQ(company_->REMARKS, std::string("C&A For ") + app::cnf::texts(Principal::QOJ).firm_name);
  EXPECT_EQ(company_->ADDRESS, row.address);
  EXPECT_EQ(principal_->ALIAS, row.code);
  EXPECT_EQ(principal_->NAME, app::cnf::texts(Principal::QOJ).firm_name);
  EXPECT_EQ(vx_->CNFLOC, app::cnf::station_text(row.town));
  EXPECT_EQ(vx_->CNFHOABBRIV, app::cnf::texts(Principal::QOJ).short_name);
  EXPECT_EQ(vx_->DEPOADDR1, "");
  // No invoice table in the folder: the month of the year's start.
  EXPECT_EQ(global_->date("IDATE"), d(2013, 4, 1));
  EXPECT_EQ(global_->date("ENDFY"), d(2013, 4, 30));
  EXPECT_EQ(global_->date("LDATE"), d(2013, 4, 30));
  EXPECT_FALSE(settings::sysconst().MULTIPCOMP);
  const std::string h = heading();
  EXPECT_NE(h.find("(" + std::string(row.code) + ")  QOJET LTD." + row.town), std::string::npos) << h;
  EXPECT_NE(h.find("  DATE : "), std::string::npos) << h;
}

TEST_F(CnfStart, HeadOfficeAndDepotsWithoutAgentsTakeThePrincipalsName) {
  struct Case {
    Principal setup;
    bool head_office;
  };
  for (const Case& c : {Case{Principal::XOQ, true}, Case{Principal::YIZ, true}, Case{Principal::ZUF, false}}) {
    SCOPED_TRACE(app::cnf::texts(c.setup).code);
    *vx_ = settings::VXCONSTCLASS(settings::sysconst());
    vx_->CNFFLAG = true;
    vx_->CNFHOFLAG = c.head_office;
    app::cnf::flag(*vx_, c.setup) = true;
    const std::size_t r = c.head_office ? 0 : depot_row(c.setup, false);
    const auto& row = app::cnf::depot_rows(c.setup)[r];
    company_->STATION = row.town;
    company_->REMARKS = "Own Remark";
    app::define_cnf_constants();
    EXPECT_EQ(company_->NAME, app::cnf::texts(c.setup).firm_name);
    EXPECT_EQ(company_->REMARKS, "");
    EXPECT_EQ(principal_->ALIAS, row.code);
    EXPECT_EQ(vx_->CNFLOC, app::cnf::station_text(row.town));
    // The head office keeps its year.
    EXPECT_EQ(global_->date("ENDFY"), c.head_office ? d(2014, 3, 31) : d(2013, 4, 30));
    global_->date("ENDFY", d(2014, 3, 31));
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(CnfStart, YizDepotWithAGodownGetsItsFourAddressLines) {
  vx_->YIZFLAG = true;
  const auto& row = app::cnf::depot_rows(Principal::YIZ)[3];  // the fourth row has a godown
  company_->STATION = row.town;
  app::define_cnf_constants();
  EXPECT_EQ(vx_->DEPOADDR1, app::cnf::godown_address(row.godown).substr(0, 30));
  EXPECT_EQ(vx_->DEPOADDR2.size(), 30u);
  EXPECT_EQ(vx_->DEPOADDR4, std::string(30, ' '));
}

TEST_F(CnfStart, AStationOfNoDepotKeepsTheIdentityAndSaysSo) {
  vx_->KJWFLAG = true;
  const auto& row = app::cnf::depot_rows(Principal::KJW)[1];
  company_->STATION = std::string(row.town) + " EAST";
  app::define_cnf_constants();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find(std::string(row.town) + " EAST"), std::string::npos) << boxes_[0];
  EXPECT_EQ(company_->NAME, "Own Name");
  EXPECT_EQ(company_->ADDRESS, "Own Address");
  EXPECT_EQ(company_->REMARKS, "Own Remark");
  EXPECT_EQ(principal_->ALIAS, "OWN");
  EXPECT_EQ(vx_->CNFLOC, "");
  // The start-up runs again for the same opening without a second box; a
  // new opening says it again.
  app::define_cnf_constants();
  EXPECT_EQ(boxes_.size(), 1u);
  app::forget_reported_station();
  app::define_cnf_constants();
  EXPECT_EQ(boxes_.size(), 2u);
  // The settings were still imposed.
  EXPECT_EQ(settings::sysconst().TOINVNAME, "Stock Transfer To C&F");
}

TEST_F(CnfStart, NoSetUpFlagChangesNoIdentity) {
  vx_->CNFHOFLAG = true;
  app::define_cnf_constants();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(company_->NAME, "Own Name");
  EXPECT_EQ(vx_->CNFLOCARRAY.size(), 0u);
}

TEST_F(CnfStart, OpeningACompanyInCnfModeGoesOnWithTheSinglePrincipal) {
  gui::ScriptedHost host;
  gui::HostGuard guard(host);
  settings::sysconst().MULTIPCOMP = true;
  vx_->HOVEXFLAG = true;
  vx_->CNFHOFLAG = true;
  principal_->OLDPCCODE = "X";
  // The company's saved constants, as every opened company has them.
  std::fclose(std::fopen((dir_ / vx_->CONSTDBF).c_str(), "wb"));
  auto shell = rt::make_ref<app::MAINWINDOW>();
  gui::Window::construct(*shell, {});
  // By name, as the company's opening calls it.
  shell->send(Symbol("DEFINEVXMENU"), {Usual(true)});
  EXPECT_FALSE(settings::sysconst().MULTIPCOMP);
  EXPECT_EQ(principal_->OLDPCCODE, "1");  // the single principal, not the principal list
  EXPECT_EQ(company_->NAME, app::cnf::texts(Principal::HOVEX).firm_name);
  EXPECT_EQ(principal_->ALIAS, "HVX");
  EXPECT_NE(heading().find("(HVX)  HOVEX LTD.MUMBAI (HO)"), std::string::npos) << heading();
  shell->DESTROY();
}

TEST(CnfHeading, TheMiddlePartIsCutToFortyFiveAndCentred) {
  EXPECT_EQ(app::cnf::heading_middle(" AP1 ", "HOVEX LTD.", "PUNE                "),
            std::string(12, ' ') + "(AP1)  HOVEX LTD.PUNE" + std::string(12, ' '));
  const std::string long_one = app::cnf::heading_middle("AP1", "A VERY LONG PRINCIPAL NAME LTD.", "VISAKHAPATNAM 530001");
  EXPECT_EQ(long_one, std::string("(AP1)  A VERY LONG PRINCIPAL NAME LTD.VISAKHAPATNAM 530001").substr(0, 45));
  EXPECT_EQ(long_one.size(), 45u);
}

// The invoice-header table as far as the working month reads it.
class InvoiceDates final : public data::DBFSERVER {
 public:
  void PREINIT(const Usual&) override { CDBFNAME = "SIHDR.DBF"; }
  rt::Array FIELDDESC() const override {
    return rt::Array{Usual(rt::Array{Symbol("SIDATE"), "SIDATE", Usual(rt::Ref<rt::Object>(rt::make_ref<data::DATEFS>()))})};
  }
  rt::Array INDEXLIST() const override {
    rt::Array tag{"SI_DT", true, true, "SIDATE", "", data::key_block("SIDATE")};
    return rt::Array{Usual(rt::Array{"SIHDR.CDX", "", Usual(rt::Array{Usual(tag)})})};
  }
};

TEST_F(CnfStart, ADepotWorksInTheMonthOfItsLastInvoice) {
  vx_->WYQFLAG = true;
  company_->STATION = app::cnf::depot_rows(Principal::WYQ)[2].town;
  data::InitArgs closed;
  closed.open_mode = Usual(false);
  auto t = data::open_table<InvoiceDates>(closed);
  ASSERT_TRUE(data::DBFCREATE(*t));
  ASSERT_TRUE(data::CREATEALLINDEX(*t));
  {
    auto w = data::open_table<InvoiceDates>();
    ASSERT_TRUE(w->USED());
    for (Date day : {d(2013, 11, 3), d(2014, 1, 20), d(2013, 12, 31)}) {
      ASSERT_TRUE(w->APPEND());
      w->FIELDPUT(Usual(Symbol("SIDATE")), Usual(day));
      ASSERT_TRUE(w->COMMIT());
    }
    w->CLOSE();
  }
  app::define_cnf_constants();
  EXPECT_EQ(global_->date("IDATE"), d(2014, 1, 1));
  EXPECT_EQ(global_->date("STARTFY"), d(2014, 1, 1));
  EXPECT_EQ(global_->date("ENDFY"), d(2014, 1, 31));

  // A table that cannot be read leaves the start as it was, and says so.
  std::filesystem::resize_file(std::filesystem::path(dir_.path()) / "SIHDR.DBF", 10);
  global_->date("IDATE", d(2014, 2, 3));
  app::define_cnf_constants();
  EXPECT_EQ(global_->date("IDATE"), d(2014, 2, 3));
  EXPECT_EQ(global_->date("ENDFY"), d(2014, 2, 28));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("SIHDR"), std::string::npos) << boxes_[0];
}

}  // namespace
