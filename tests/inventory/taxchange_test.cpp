// Renaming a tax code: the code proposed for a tax type, the rewrite of
// format lines and code lists, the twenty steps over a small company, and
// the refusals of the run and of the window.
#include "inventory/taxchange.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/globalconst.h"
#include "data/dbfcheck.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/taxtype.h"
#include "data_inventory/inventory_support.h"
#include "platform/gui/host.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/strings.h"


namespace {

using namespace quim;
using namespace quim::inventory;
using quim::test::col;
using rt::Usual;

TEST(TaxCodeProposal, FromTheTypesOwnSettings) {
  struct Case {
    const char* what;
    TaxTypeFacts type;
    const char* code;
    bool form_enabled, central_enabled;
  } cases[] = {
      {"a scheme code at its own rate", {"SV1", "S", false, false, false, 4, 0}, "SV1", false, false},
      {"a local sale with an unknown letter on MRP", {"SX2", "S", false, true, false, 12.5, 0}, "SR2", false, false},
      {"a local sale with the sales-tax letter on MRP", {"S", "S", false, true, false, 5, 0}, "SV4", false, false},
      {"a purchase with I.C. on MRP", {"PV1", "P", false, false, true, 4, 0}, "PR1", false, false},
      {"a purchase of letter M", {"PM2", "P", false, false, false, 12.5, 0}, "PR2", false, false},
      {"composition: the slot of the code", {"S1C", "S", false, false, false, 0, 4}, "SC1", false, false},
      {"an unknown letter at the I.C. rate", {"PCX", "P", false, false, false, 0, 12.5}, "PS2", false, false},
      {"inter-state, not standard, at 3 %", {"CST3", "P", true, false, false, 3, 0}, "C33", true, true},
      {"inter-state, not standard, at 5 %", {"CST5", "P", true, false, false, 5, 0}, "C04", true, true},
      {"inter-state without C form", {"IW2", "S", true, false, false, 2, 0}, "IW2", true, false},
      {"inter-state standard code keeps its slot", {"C21", "P", true, false, false, 2, 0}, "C21", true, true},
  };
  for (const Case& c : cases) {
    const CodeParts p = propose_code(c.type);
    EXPECT_EQ(p.code(), c.code) << c.what;
    EXPECT_EQ(p.form_enabled, c.form_enabled) << c.what;
    EXPECT_EQ(p.central_enabled, c.central_enabled) << c.what;
  }
  const CodeParts w = propose_code({"IW2", "S", true, false, false, 2, 0});
  EXPECT_EQ(w.form, "W");
  EXPECT_EQ(w.central, "");
}

TEST(TaxCodeRewrites, FormatLinesKeepTheirCase) {
  struct Case {
    const char* line;
    const char* result;
  } cases[] = {
      {R"(If TaxType = "sv1" Then Print "Vat")", R"(If TaxType = "PV2" Then Print "Vat")"},
      {R"(iif(x=="SV1  ",a,b) // "SV1")", R"(iif(x=="PV2  ",a,b) // "PV2")"},
      {R"(Print "SV10" and SV1 unquoted)", R"(Print "SV10" and SV1 unquoted)"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(replace_quoted_code(c.line, "SV1    ", "PV2"), c.result) << c.line;
  EXPECT_EQ(replace_quoted_code(R"(x = "")", "   ", "PV2"), R"(x = "")");  // a blank code matches nothing
}

TEST(TaxCodeRewrites, CodeLists) {
  EXPECT_EQ(change_code_list("/SV1/SV2/", "SV1    ", "SX1"), "/SX1/SV2/");
  EXPECT_EQ(change_code_list("/SV1/SX1/", "SV1", "SX1"), "/SV1/SX1/");  // both there: kept
  EXPECT_EQ(change_code_list("/SV1/SV2/", "SV1AB", "NEW"), "/NEW/SV2/");  // by its first three
  EXPECT_EQ(change_code_list("  /SV2/  ", "SV1", "NEW"), "/SV2/");
  EXPECT_EQ(change_vat_list("/sv1/sv2/", "SV1", "PV21X"), "/PV2/SV2/");
  EXPECT_EQ(change_vat_list("/SV1/", "S1", "ZZ"), "/SV1/");
}

TEST(TaxCodeRewrites, WhenAChangeMayRun) {
  EXPECT_EQ(check_change("  ", "SV1", false), ChangeRefusal::EmptyOld);
  EXPECT_EQ(check_change("SV1", "     ", false), ChangeRefusal::BlankNew);
  EXPECT_EQ(check_change("SV1", "SV1  ", true), ChangeRefusal::Exists);
  EXPECT_EQ(check_change("SV1", "SX1", false), ChangeRefusal::None);
}

// A company with the code SV1 in a product, a batch, an invoice of each
// kind, a note line, a format line, an invoice-number record and the settings.
class TaxCodeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.check({"TAXTYPE", "PRODUCT", "BATCH", "EXBATCH", "CMHDR", "SIHDR", "SI2HDR", "TOHDR", "PACKING", "STOCK",
                  "CRDRDTL", "CR2DTL", "SVDTL2", "VINVHDR"});
    folder.make_table("FORMAT.DBF", rt::Array{col("FMTLINE", "C", 60)},
                      {{{"FMTLINE", Usual(R"(If Tax = "sv1" Then "Vat 4")")}}, {{"FMTLINE", Usual("Plain")}}});
    put("TAXTYPE", {{"TXSEQNO", Usual("SV1")}, {"TXFLAG", Usual("S")}, {"TXRSTRATE", Usual(4.0)}});
    put("TAXTYPE", {{"TXSEQNO", Usual("IW1")}, {"TXCSTSEQNO", Usual("SV1")}, {"TXFLAG", Usual("S")},
                    {"TXCSTFLAG", Usual(true)}, {"TXRSTRATE", Usual(1.0)}});
    put("PRODUCT", {{"PDSTXSEQNO", Usual("SV1")}, {"PDPTXSEQNO", Usual("PV1")}});
    put("BATCH", {{"BHSTXSEQNO", Usual("SV1")}});
    put("CMHDR", {{"CMTXSEQNO", Usual("SV1")}});
    put("SIHDR", {{"SITXSEQNO", Usual("SV1")}});
    put("SIHDR", {{"SITXSEQNO", Usual("SV2")}});
    put("CRDRDTL", {{"CDTXSEQNO", Usual("SV1")}});
    put("VINVHDR", {{"VIHTXSEQNO", Usual("/SV1/SV2/")}});
    vx = rt::make_ref<settings::VXCONSTCLASS>();
    vx->PCOMP = "2";
    vx->DBLINVOPT = true;
    vx->CONSTDBF = "2WVCONST.DBF";
    settings::set_vxconst(vx);
    settings::set_globalconst(rt::make_ref<app::GLOBALCONSTCLASS>());
    folder.sys().STD_TXTYPE = "SV1  ";
    folder.sys().VATINVTXSEQNO = "/SV1/SV2/";
  }
  void TearDown() override {
    settings::set_vxconst({});
    settings::set_globalconst({});
    data::table_check_services() = {};
  }
  void put(const char* table, std::vector<std::pair<const char*, Usual>> values) {
    rt::Ref<data::DBFSERVER> t = data::create_table(rt::Symbol(table));
    ASSERT_TRUE(t && t->USED()) << table;
    ASSERT_TRUE(t->APPEND());
    for (const auto& [f, v] : values) t->FIELDPUT(Usual(f), v);
    ASSERT_TRUE(t->COMMITANDUNLOCK());
    t->CLOSE();
  }
  std::vector<std::string> column(const char* table, const char* field) {
    std::vector<std::string> out;
    rt::Ref<data::DBFSERVER> t = data::create_table(rt::Symbol(table));
    t->SETORDER(Usual(0));
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) out.push_back(util::rtrim(data::inventory::text_of(t->FIELDGET(Usual(field)))));
    t->CLOSE();
    return out;
  }
  std::string step_log() {
    std::ifstream in(folder.path("TAXCODE.LOG"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  test::InventoryFolder folder;
  rt::Ref<settings::VXCONSTCLASS> vx;
};

TEST_F(TaxCodeRun, EveryStepRenamesTheCode) {
  TaxCodeChange change("SV1    ", "SX1", true);
  std::vector<int> seen;
  change.before_step = [&seen](int n, std::string_view) {
    seen.push_back(n);
    return true;
  };
  const ChangeReport r = change.run();
  ASSERT_TRUE(r.complete()) << r.failed_step << ": " << r.error;
  EXPECT_EQ(seen.size(), 20u);
  EXPECT_EQ(column("TAXTYPE", "TXSEQNO"), (std::vector<std::string>{"SX1", "IW1"}));
  EXPECT_EQ(column("TAXTYPE", "TXCSTSEQNO"), (std::vector<std::string>{"", "SX1"}));
  EXPECT_EQ(column("PRODUCT", "PDSTXSEQNO"), (std::vector<std::string>{"SX1"}));
  EXPECT_EQ(column("PRODUCT", "PDPTXSEQNO"), (std::vector<std::string>{"PV1"}));
  EXPECT_EQ(column("BATCH", "BHSTXSEQNO"), (std::vector<std::string>{"SX1"}));
  EXPECT_EQ(column("CMHDR", "CMTXSEQNO"), (std::vector<std::string>{"SX1"}));
  EXPECT_EQ(column("SIHDR", "SITXSEQNO"), (std::vector<std::string>{"SX1", "SV2"}));
  EXPECT_EQ(column("CRDRDTL", "CDTXSEQNO"), (std::vector<std::string>{"SX1"}));
  EXPECT_EQ(column("VINVHDR", "VIHTXSEQNO"), (std::vector<std::string>{"/SX1/SV2/"}));
  dbf::Table f;
  ASSERT_TRUE(f.open(folder.path("FORMAT.DBF"), {false, false, true}));
  f.go_top();
  EXPECT_EQ(util::rtrim(f.field_get("FMTLINE").str()), R"(If Tax = "SX1" Then "Vat 4")");
  f.close();
  EXPECT_EQ(util::trim(folder.sys().STD_TXTYPE), "SX1");
  EXPECT_EQ(folder.sys().VATINVTXSEQNO, "/SX1/SV2/");
  EXPECT_EQ(vx->CONSTDBF, "2WVCONST.DBF");  // put back after the save
  const std::string log = step_log();
  EXPECT_NE(log.find("Step 1: Changing TaxType In Format"), std::string::npos) << log;
  EXPECT_NE(log.find("Step 20: Changing TaxType In Tax"), std::string::npos) << log;
  EXPECT_NE(log.find("Done"), std::string::npos) << log;
}

TEST_F(TaxCodeRun, StopsCleanlyBetweenSteps) {
  TaxCodeChange change("SV1", "SX1", true);
  change.before_step = [](int n, std::string_view) { return n <= 4; };
  const ChangeReport r = change.run();
  EXPECT_TRUE(r.aborted);
  EXPECT_EQ(r.steps_done, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(column("BATCH", "BHSTXSEQNO"), (std::vector<std::string>{"SX1"}));  // step 4 ran
  EXPECT_EQ(column("SIHDR", "SITXSEQNO"), (std::vector<std::string>{"SV1", "SV2"}));
  EXPECT_EQ(column("TAXTYPE", "TXSEQNO"), (std::vector<std::string>{"SV1", "IW1"}));
  EXPECT_NE(step_log().find("Stopped by the user before step 5"), std::string::npos);
}

TEST_F(TaxCodeRun, RefusedWhileOtherStationsAreIn) {
  data::table_check_services().hold_company = [] { return false; };
  const ChangeReport r = TaxCodeChange("SV1", "SX1", true).run();
  EXPECT_FALSE(r.held);
  EXPECT_TRUE(r.steps_done.empty());
  EXPECT_EQ(column("PRODUCT", "PDSTXSEQNO"), (std::vector<std::string>{"SV1"}));
}

TEST_F(TaxCodeRun, WithoutSeparateNumberingTheInvoiceRecordsStay) {
  vx->DBLINVOPT = false;
  ASSERT_TRUE(TaxCodeChange("SV1", "SX1", false).run().complete());
  EXPECT_EQ(column("VINVHDR", "VIHTXSEQNO"), (std::vector<std::string>{"/SV1/SV2/"}));
  EXPECT_EQ(util::trim(folder.sys().STD_TXTYPE), "SV1");  // a purchase-side change leaves the default
}

TEST_F(TaxCodeRun, TheWindowProposesAndRefuses) {
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  register_tax_change_classes();
  rt::Ref<CHANGETAXCODEWINDOW> w = rt::make_ref<CHANGETAXCODEWINDOW>();
  gui::Window::construct(*w, nullptr);
  gui::Control* change = w->control(rt::Symbol("PBCHANGE"));
  EXPECT_FALSE(change->enabled());  // a blank new code never runs
  EXPECT_FALSE(w->control(rt::Symbol("MTXFORMTYPE"))->enabled());

  w->control(rt::Symbol("MOLDTAXTYPE"))->set_value(Usual("SV1    "));
  w->propose();
  EXPECT_EQ(w->new_code(), "SV1  ");
  EXPECT_TRUE(change->enabled());
  EXPECT_FALSE(w->PBCHANGE());
  ASSERT_EQ(folder.boxes().size(), 1u);
  EXPECT_EQ(folder.boxes()[0].text, "New Tax Code Already Exists");
  EXPECT_FALSE(w->destroyed());

  w->control(rt::Symbol("MOLDTAXTYPE"))->set_value(Usual("IW1"));
  w->propose();
  EXPECT_EQ(w->new_code(), "IW1  ");
  EXPECT_TRUE(w->control(rt::Symbol("MTXFORMTYPE"))->enabled());
  EXPECT_FALSE(w->control(rt::Symbol("MTXRATE"))->enabled());

  w->control(rt::Symbol("MOLDTAXTYPE"))->set_value(Usual(""));
  EXPECT_FALSE(w->PBCHANGE());
  EXPECT_EQ(folder.boxes().back().text, "Empty Old Tax Type");
  w->DESTROY();
}

}  // namespace

namespace {

TEST(TaxCodeWindow, WithoutATaxTypeTableItSaysSo) {
  quim::test::InventoryFolder folder;
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  register_tax_change_classes();
  rt::Ref<CHANGETAXCODEWINDOW> w = rt::make_ref<CHANGETAXCODEWINDOW>();
  gui::Window::construct(*w, nullptr);
  w->control(rt::Symbol("MOLDTAXTYPE"))->set_value(Usual("SV1"));
  w->control(rt::Symbol("MNEWTAXTYPE1"))->set_value(Usual("SX1"));
  EXPECT_FALSE(w->PBCHANGE());
  ASSERT_FALSE(folder.boxes().empty());
  EXPECT_EQ(folder.boxes().back().text,
            "The tax-type table of this company could not be opened; no tax code was changed.");
  w->DESTROY();
}

}  // namespace
