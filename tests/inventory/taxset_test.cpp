// The standard tax-type set: what a run adds to the tax types and the
// accounts, that it only adds, the claim postings of every tax type, and
// the window that picks the types.
#include "inventory/taxset.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/inventory/common.h"
#include "data/inventory/masters/taxtype.h"
#include "data_inventory/inventory_support.h"
#include "platform/gui/host.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::inventory;
using data::inventory::TAXTYPE;
using quim::test::col;
using rt::Usual;

class StandardSet : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.check({"TAXTYPE"});
    folder.make_table("ACCOUNT.DBF",
                      rt::Array{col("ACISNO", "C", 7), col("ACNAME", "C", 40), col("ACSCISNO", "N", 3),
                                col("ACPNAME", "C", 40)},
                      {{{"ACISNO", Usual("SVAT1")}, {"ACNAME", Usual("OUR OWN SALES")}}}, {{"AC_SR", "ACISNO"}});
    register_tax_set_classes();
  }
  rt::Ref<TAXTYPE> types() {
    auto t = data::open_table<TAXTYPE>();
    t->SETORDER(Usual("TX_NO"));
    return t;
  }
  std::string type_field(const char* code, const char* field) {
    auto t = types();
    std::string v;
    if (t->SEEK(Usual(code))) v = util::rtrim(data::inventory::text_of(t->FIELDGET(Usual(field))));
    t->CLOSE();
    return v;
  }
  bool type_flag(const char* code, const char* field) {
    auto t = types();
    bool v = false;
    if (t->SEEK(Usual(code))) v = data::inventory::logic_of(t->FIELDGET(Usual(field)));
    t->CLOSE();
    return v;
  }
  double type_number(const char* code, const char* field) {
    auto t = types();
    double v = -1;
    if (t->SEEK(Usual(code))) v = t->FIELDGET(Usual(field)).as_double();
    t->CLOSE();
    return v;
  }
  std::map<std::string, std::pair<std::string, std::string>> accounts() {
    std::map<std::string, std::pair<std::string, std::string>> out;
    dbf::Table t;
    t.open(folder.path("ACCOUNT.DBF"), {false, false, true});
    for (t.go_top(); !t.eof(); t.skip())
      out[util::trim(t.field_get("ACISNO").str())] = {util::rtrim(t.field_get("ACNAME").str()),
                                                      util::rtrim(t.field_get("ACPNAME").str())};
    t.close();
    return out;
  }
  void add_type(const char* code, const char* desc, const char* flag, const char* returns) {
    auto t = types();
    t->APPEND();
    t->FIELDPUT(Usual("TXSEQNO"), Usual(code));
    t->FIELDPUT(Usual("TXDESC"), Usual(desc));
    t->FIELDPUT(Usual("TXFLAG"), Usual(flag));
    t->FIELDPUT(Usual("TXRPOSTAC"), Usual(returns));
    t->COMMITANDUNLOCK();
    t->CLOSE();
  }

  test::InventoryFolder folder;
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
};

TEST_F(StandardSet, TheSilentRunAddsEveryTypeAndItsAccounts) {
  const TaxSetResult r = create_all_standard_tax_types({});
  EXPECT_EQ(r.types_added, 25);
  for (const std::string& l : folder.log()) ADD_FAILURE() << l;
  EXPECT_TRUE(folder.boxes().empty());  // nothing is said

  EXPECT_EQ(type_field("SV1", "TXDESC"), "VAT  4.00%");
  EXPECT_EQ(type_field("SV1", "TXPOSTAC"), "SVAT1");
  EXPECT_EQ(type_field("SV1", "TXTAXAC"), "OVAT1");
  EXPECT_EQ(type_field("SV1", "TXFLAG"), "S");
  EXPECT_EQ(type_field("SV1", "TXTAXDESC"), "VAT");
  EXPECT_EQ(type_field("SV1", "TXABTFLAG"), "B");
  EXPECT_TRUE(type_flag("SV1", "TXVATFLAG"));
  EXPECT_DOUBLE_EQ(type_number("SV2", "TXRSTRATE"), 12.5);
  // MRP types carry the abatement of their rate, to five decimals.
  EXPECT_DOUBLE_EQ(type_number("SM1", "TXABATERT"), 3.84615);
  EXPECT_DOUBLE_EQ(type_number("SR2", "TXABATERT"), 11.11111);
  EXPECT_TRUE(type_flag("SM1", "TXMRPFLAG"));
  EXPECT_TRUE(type_flag("SM1", "TXFQTYFLAG"));
  // Composition: the rate is the I.C. rate, the tax rate 0.
  EXPECT_DOUBLE_EQ(type_number("PC1", "TXRSTRATE"), 0);
  EXPECT_DOUBLE_EQ(type_number("PC1", "TXABTRATE"), 4);
  // Inter-state: the central rate, a description cut to the field.
  EXPECT_DOUBLE_EQ(type_number("C31", "TXRSTRATE"), 3);
  EXPECT_EQ(type_field("C31", "TXDESC"), "CST 3% ( 4");
  EXPECT_TRUE(type_flag("C31", "TXCSTFLAG"));
  EXPECT_EQ(type_field("C31", "TXTAXDESC"), "CST");
  EXPECT_EQ(type_field("C31", "TXPOSTAC"), "PC4S1");
  // The claim accounts become the types' default postings.
  EXPECT_EQ(type_field("SV1", "TXRPOSTAC"), "SRNTPCL");
  EXPECT_EQ(type_field("SV1", "TXEPOSTAC"), "SREXPCL");
  EXPECT_EQ(type_field("PV1", "TXBPOSTAC"), "PRBRKCL");

  const auto acs = accounts();
  // 25 posting accounts (one was there), ten tax accounts, six claim accounts.
  EXPECT_EQ(acs.size(), 41u);
  EXPECT_EQ(r.accounts_added, 40);
  EXPECT_EQ(acs.at("SVAT1").first, "OUR OWN SALES");  // kept
  EXPECT_EQ(acs.at("SVAT2").first, "SALES OF 12.50% TAXABLE GOODS");
  EXPECT_EQ(acs.at("SVAT1R").second, "SALES OF TAX Reimb  4.00% OF MRP");
  EXPECT_EQ(acs.at("IVAT1R").first, "INPUT TAX  4.00%(MRP)  Reimburse");
  EXPECT_EQ(acs.at("IVAT1R").second, "INPUT TAX  4.00%(MRP) Reimburse");
  EXPECT_EQ(acs.at("PRNTPCL").first, "PURCHASE RET.(Not in TaxPeriod)");
}

TEST_F(StandardSet, ARunOnlyAddsWhatIsMissing) {
  add_type("SV1", "MY VAT", "S", "");
  add_type("ZZ", "BLANK SIDE", "", "OWNRET");
  const TaxSetResult r = create_standard_tax_types(*types(), nullptr, {"SV1", "SV2"});
  EXPECT_EQ(r.types_added, 1);
  EXPECT_FALSE(r.accounts_open);
  EXPECT_EQ(type_field("SV1", "TXDESC"), "MY VAT");
  EXPECT_EQ(type_field("SV2", "TXDESC"), "VAT 12.50%");
  EXPECT_EQ(type_field("SV0", "TXDESC"), "");
  // A blank side takes the purchase claims; a filled posting stays.
  EXPECT_EQ(type_field("ZZ", "TXRPOSTAC"), "OWNRET");
  EXPECT_EQ(type_field("ZZ", "TXEPOSTAC"), "PREXPCL");
  EXPECT_EQ(type_field("SV1", "TXBPOSTAC"), "SRBRKCL");
}

TEST_F(StandardSet, TheWindowOffersTheBasicTypesAndSaysCompleted) {
  add_type("OLD", "OLD TYPE", "S", "");
  rt::Ref<CREATETAXTYPE> w = rt::make_ref<CREATETAXTYPE>();
  gui::Window::construct(*w, nullptr);
  w->set_shown(true);
  auto ticked = [&w](const char* name) { return w->control(rt::Symbol(name))->value().as_logic(); };
  for (const char* on : {"SV0", "SV1", "SV2", "PV0", "PV1", "PV2", "C20", "C21", "C22"}) EXPECT_TRUE(ticked(on)) << on;
  for (const char* off : {"SM1", "SR2", "SC1", "PR1", "PC2", "C00", "C32"}) EXPECT_FALSE(ticked(off)) << off;
  EXPECT_EQ(w->control(rt::Symbol("SV1"))->caption(), " 4.00% (SV1)");
  EXPECT_EQ(w->control(rt::Symbol("SV2"))->caption(), "12.50%(SV2)");
  EXPECT_EQ(w->control(rt::Symbol("C02"))->caption(), "12.50% (C02)");
  EXPECT_EQ(w->control(rt::Symbol("SV0"))->caption(), "(SV0)");

  // Nothing ticked: the claims are still made and filled.
  for (const std::string& code : standard_tax_codes()) w->control(rt::Symbol(code))->set_value(Usual(false));
  EXPECT_TRUE(w->PBOK());
  EXPECT_TRUE(w->destroyed());
  ASSERT_EQ(folder.boxes().size(), 1u);
  EXPECT_EQ(folder.boxes()[0].caption, "Create Tax Types");
  EXPECT_EQ(folder.boxes()[0].text, "Completed");
  EXPECT_EQ(type_field("OLD", "TXRPOSTAC"), "SRNTPCL");
  EXPECT_EQ(accounts().size(), 7u);  // the six claims and the one that was there
}

TEST_F(StandardSet, EscapeClosesOnlyWithoutShiftCtrlOrAlt) {
  rt::Ref<CREATETAXTYPE> w = rt::make_ref<CREATETAXTYPE>();
  gui::Window::construct(*w, nullptr);
  w->KEYUP(27, 2);  // with Ctrl
  EXPECT_FALSE(w->destroyed());
  w->KEYUP(27, 0);
  EXPECT_TRUE(w->destroyed());
  EXPECT_EQ(type_field("SV0", "TXDESC"), "");  // nothing was created
}

}  // namespace
