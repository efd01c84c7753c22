// The customer and supplier tables: their rules, the migrations after a
// change of structure, and the first filling of a new supplier file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/inventory/parties/customer.h"
#include "data/inventory/parties/supplier.h"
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

std::string text(data::DBFSERVER& s, const char* field) { return util::rtrim(s.FIELDGET(Usual(field)).str()); }

// The company's account groups: 12 under 1, 13 under 12, 14 under 13, 7 alone.
void make_schedules(test::InventoryFolder& folder) {
  folder.make_table("SCHEDULE.DBF", rt::Array{col("SCISNO", "N", 3), col("SCMISNO", "N", 3), col("SCNAME", "C", 40)},
                    {{{"SCISNO", Usual(12)}, {"SCMISNO", Usual(1)}, {"SCNAME", Usual("Sundry Creditors")}},
                     {{"SCISNO", Usual(13)}, {"SCMISNO", Usual(12)}, {"SCNAME", Usual("Local Creditors")}},
                     {{"SCISNO", Usual(14)}, {"SCMISNO", Usual(13)}, {"SCNAME", Usual("Town Creditors")}},
                     {{"SCISNO", Usual(7)}, {"SCMISNO", Usual(0)}, {"SCNAME", Usual("Chemists")}}},
                    {order("SC_SR", "SCISNO")});
}

// ---- customers -------------------------------------------------------------------------

class Customers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data::check_tables({{"CUSTOMER", ""}}, false));
    customers = data::open_table<CUSTOMER>();
    ASSERT_TRUE(customers->USED());
    add(*customers, {{"CUCODE", Usual("C1")}, {"CUNAME", Usual("City Chemists")}, {"CUPNAME", Usual("CITY CHEM")},
                     {"CUSCISNO", Usual(7)}, {"CUSTATION", Usual("Pune")}, {"CUPERSON", Usual("Mr Rao")},
                     {"CUPHONE", Usual("2345")}, {"CURESPHONE", Usual("6789")}, {"CUFAX", Usual("11")},
                     {"CUMOBILE", Usual("98220")}, {"CUEMAIL", Usual("c@x.in")}, {"CURATEHIKE", Usual(12.5)},
                     {"CUSTATUS", Usual("D")}});
    add(*customers, {{"CUCODE", Usual("C2")}, {"CUNAME", Usual("Hill Medicals")}, {"CUSCISNO", Usual(99)},
                     {"CUSTATION", Usual("nowhere")}, {"CURATEHIKE", Usual(5.0)}});
  }
  test::InventoryFolder folder;
  rt::Ref<CUSTOMER> customers;
};

TEST_F(Customers, StatusWarnsOnlyForAnUpperCaseD) {
  struct Case {
    Usual status;
    bool warns;
  } cases[] = {{Usual("D"), true}, {Usual("d"), false}, {Usual(""), false}, {Usual("X"), false}, {Usual(), true}};
  customers->GOTOP();  // C1 is discontinued
  for (const auto& c : cases) {
    const auto warning = customers->status_warning(c.status);
    EXPECT_EQ(warning.value_or(""), c.warns ? "Customer is Discontinued, Check for Billing" : "")
        << (c.status.is_string() ? c.status.str() : "(none)");
  }
  EXPECT_TRUE(folder.boxes().empty());  // the table itself shows nothing
}

TEST_F(Customers, RateHikeIsAMultiplier) {
  struct Case {
    double hike, multiplier;
  } cases[] = {{0, 1}, {5, 1.05}, {12.5, 1.125}, {-5, 0.95}};
  customers->GOTOP();
  for (const auto& c : cases) {
    ASSERT_TRUE(customers->RECLOCK());
    customers->FIELDPUT(Usual("CURATEHIKE"), Usual(c.hike));
    ASSERT_TRUE(customers->COMMITANDUNLOCK());
    EXPECT_DOUBLE_EQ(customers->RATEHIKE(), c.multiplier) << c.hike;
    EXPECT_DOUBLE_EQ(customers->get(rt::Symbol("RATEHIKE")).as_double(), c.multiplier);
  }
}

TEST_F(Customers, ImportRecordTakesTheAccountGroupAsProfession) {
  make_schedules(folder);
  customers->SETORDER(Usual("CU_CD"));
  customers->GOTOP();
  const auto recno = customers->RECNO();
  rt::Ref<PAIMPORT> r = customers->PAIMPORT();
  EXPECT_EQ(customers->RECNO(), recno);
  EXPECT_EQ(r->field("CSCD"), "C1     ");
  EXPECT_EQ(r->field("CSPFCD"), "00007");
  EXPECT_EQ(util::rtrim(r->field("CSPFNAME")), "Chemists");
  EXPECT_EQ(util::rtrim(r->field("CSNAME")), "City Chemists");
  EXPECT_EQ(util::rtrim(r->field("CSPNAME")), "CITY CHEM");
  EXPECT_EQ(util::rtrim(r->field("CSADDR4")), "Mr Rao");
  EXPECT_EQ(util::rtrim(r->field("CSPHONE2")), "6789");
  for (const char* empty : {"CSPAGER", "CSMOBILE", "CSEMAIL", "CSWEB"}) EXPECT_EQ(r->field(empty), "") << empty;
  // The record answers by name, as the mailing list reads it.
  EXPECT_EQ(r->get(rt::Symbol("CSPFCD")).str(), "00007");
  // A group the schedule does not know: a blank profession name.
  customers->SKIP();
  EXPECT_EQ(util::trim(customers->PAIMPORT()->field("CSPFNAME")), "");
  EXPECT_EQ(customers->PAIMPORT()->field("CSPFCD"), "00099");
}

TEST_F(Customers, ImportRecordWithoutAScheduleTable) {
  customers->GOTOP();
  EXPECT_EQ(customers->PAIMPORT()->field("CSPFNAME"), "");
  EXPECT_FALSE(folder.exists("SCHEDULE.DBF"));
}

// The station table is opened on first use, closed with the customers, and
// never made when it is missing.
TEST_F(Customers, StdCodeOpensTheStationTableOnFirstUse) {
  EXPECT_EQ(util::trim(customers->CUSTDCODE()), "");
  EXPECT_FALSE(folder.exists("STATION.DBF"));
  EXPECT_TRUE(folder.log().empty());
  customers->CLOSE();

  folder.make_table("STATION.DBF", rt::Array{col("SNNAME", "C", 15), col("SNSTDCODE", "C", 6)},
                    {{{"SNNAME", Usual("PUNE")}, {"SNSTDCODE", Usual("020")}},
                     {{"SNNAME", Usual("Nashik")}, {"SNSTDCODE", Usual("0253")}}},
                    {order("Sn_nm", "UPPER(SNNAME)")});
  customers = data::open_table<CUSTOMER>(data::InitArgs{.order = Usual("CU_CD")});
  customers->GOTOP();
  EXPECT_EQ(util::rtrim(customers->CUSTDCODE()), "020");  // "Pune" found upper case
  EXPECT_TRUE(customers->OSTATION.value().is_object());
  customers->SKIP();
  EXPECT_EQ(util::trim(customers->get(rt::Symbol("CUSTDCODE")).str()), "");
  customers->CLOSE();
  EXPECT_TRUE(customers->OSTATION.value().is_nil());
  // Nothing holds the station file any more.
  dbf::Table alone;
  EXPECT_NO_THROW(alone.open(folder.path("STATION.DBF"), {false, false, false}));
}

TEST_F(Customers, AnAttachedStationServerIsUsedAndLeftOpen) {
  folder.make_table("STATION.DBF", rt::Array{col("SNNAME", "C", 15), col("SNSTDCODE", "C", 6)},
                    {{{"SNNAME", Usual("HILL")}, {"SNSTDCODE", Usual("0111")}}}, {order("Sn_nm", "UPPER(SNNAME)")});
  data::InitArgs a;
  a.file = Usual("STATION.DBF");
  auto stations = data::open_table<data::DBFSERVER>(a);
  stations->SETORDER(Usual("Sn_nm"));
  customers->set(rt::Symbol("OSTATION"), Usual(rt::Ref<rt::Object>(stations)));
  customers->SETORDER(Usual("CU_CD"));
  customers->GOTOP();
  ASSERT_TRUE(customers->RECLOCK());
  customers->FIELDPUT(Usual("CUSTATION"), Usual("hill"));
  ASSERT_TRUE(customers->COMMITANDUNLOCK());
  EXPECT_EQ(util::rtrim(customers->CUSTDCODE()), "0111");
  customers->CLOSE();
  EXPECT_TRUE(stations->USED());
}

TEST(CustomerMigration, TheChangeThatBringsAccountAndCategoryFillsThem) {
  test::InventoryFolder folder;
  folder.make_table("CUSTOMER.DBF", rt::Array{col("CUCODE", "C", 7), col("CUNAME", "C", 40), col("CUPNAME", "C", 40)},
                    {{{"CUCODE", Usual("C1")}, {"CUNAME", Usual("City Chemists")}},
                     {{"CUCODE", Usual("C2")}, {"CUNAME", Usual("Hill")}, {"CUPNAME", Usual("HILL MED")}},
                     {{"CUCODE", Usual("C3")}, {"CUNAME", Usual("Same Name")}},
                     {{"CUCODE", Usual("C4")}, {"CUNAME", Usual("Same Name")}}});
  ASSERT_TRUE(data::check_tables({{"CUSTOMER", ""}}, false));
  EXPECT_TRUE(folder.log().empty()) << folder.log().front();
  auto c = data::open_table<CUSTOMER>(data::InitArgs{.order = Usual("CU_CD")});
  ASSERT_EQ(c->COUNT(), 4);
  struct Row {
    const char* code;
    const char* print;
  } rows[] = {{"C1", "City Chemists"}, {"C2", "HILL MED"}, {"C3", "Same Name"}, {"C4", "Same Name"}};
  for (const auto& r : rows) {
    ASSERT_TRUE(c->SEEK(Usual(r.code))) << r.code;
    EXPECT_EQ(text(*c, "CUPNAME"), r.print) << r.code;
    EXPECT_EQ(text(*c, "CUACISNO"), r.code);
    EXPECT_EQ(text(*c, "CUCATEGORY"), "C");
  }
  // Customers of one name are both in the name order.
  ASSERT_TRUE(c->SETORDER(Usual("CU_NM")));
  c->SEEK(Usual("SAME NAME"));
  EXPECT_EQ(text(*c, "CUCODE"), "C3");
  c->SKIP();
  EXPECT_EQ(text(*c, "CUCODE"), "C4");
  ASSERT_TRUE(c->SETORDER(Usual("CU_AC")));
  EXPECT_TRUE(c->SEEK(Usual("C4")));
}

TEST(CustomerMigration, ALaterChangeFillsOnlyPrintNames) {
  test::InventoryFolder folder;
  folder.make_table("CUSTOMER.DBF",
                    rt::Array{col("CUCODE", "C", 7), col("CUNAME", "C", 40), col("CUPNAME", "C", 40),
                              col("cuacisno ", "C", 7), col("CUCATEGORY", "C", 1)},
                    {{{"CUCODE", Usual("C1")}, {"CUNAME", Usual("City")}, {"CUACISNO", Usual("A9")},
                      {"CUCATEGORY", Usual("R")}},
                     {{"CUCODE", Usual("C2")}, {"CUNAME", Usual("Hill")}}});
  ASSERT_TRUE(data::check_tables({{"CUSTOMER", ""}}, false));
  auto c = data::open_table<CUSTOMER>(data::InitArgs{.order = Usual("CU_CD")});
  ASSERT_TRUE(c->SEEK(Usual("C1")));
  EXPECT_EQ(text(*c, "CUACISNO"), "A9");
  EXPECT_EQ(text(*c, "CUCATEGORY"), "R");
  EXPECT_EQ(text(*c, "CUPNAME"), "City");
  ASSERT_TRUE(c->SEEK(Usual("C2")));
  EXPECT_EQ(text(*c, "CUACISNO"), "");
  EXPECT_EQ(text(*c, "CUCATEGORY"), "");
  EXPECT_EQ(text(*c, "CUPNAME"), "Hill");
}

// Another station has the file open: the migration changes nothing, says
// so in the error log and answers false.
TEST(CustomerMigration, AFileInUseIsNotMigratedAndTheAnswerSaysSo) {
  test::InventoryFolder folder;
  ASSERT_TRUE(data::check_tables({{"CUSTOMER", ""}}, false));
  {
    auto c = data::open_table<CUSTOMER>();
    add(*c, {{"CUCODE", Usual("C1")}, {"CUNAME", Usual("City")}});
  }
  auto other = data::open_table<CUSTOMER>();
  ASSERT_TRUE(other->USED());
  data::InitArgs closed;
  closed.open_mode = Usual(false);
  auto migrating = data::open_table<CUSTOMER>(closed);
  EXPECT_FALSE(migrating->POSTCHANGE(Usual(rt::Array{}), Usual()));
  ASSERT_EQ(folder.log().size(), 1u);
  EXPECT_NE(folder.log()[0].find("CUSTOMER.DBF"), std::string::npos) << folder.log()[0];
  other->GOTOP();
  EXPECT_EQ(text(*other, "CUPNAME"), "");
}

// The migration holds the file alone on the server it is given; that
// server then opens as its user asks, shared.
TEST(CustomerMigration, TheMigratedServerStillOpensShared) {
  test::InventoryFolder folder;
  ASSERT_TRUE(data::check_tables({{"CUSTOMER", ""}}, false));
  data::InitArgs closed;
  closed.open_mode = Usual(false);
  auto c = data::open_table<CUSTOMER>(closed);
  EXPECT_TRUE(c->POSTCHANGE(Usual(rt::Array{}), Usual()));
  EXPECT_FALSE(c->USED());
  ASSERT_TRUE(c->OPEN());
  EXPECT_TRUE(c->SHARED());
  EXPECT_TRUE(data::open_table<CUSTOMER>()->USED());
}

// ---- suppliers -------------------------------------------------------------------------

TEST(SupplierMigration, PrintNamesFollowTheNameThenEachOther) {
  test::InventoryFolder folder;
  folder.make_table("SUPPLIER.DBF",
                    rt::Array{col("SUCODE", "C", 7), col("SUNAME", "C", 40), col("SUPPNAME", "C", 40),
                              col("SUPNAME", "C", 40)},
                    {{{"SUCODE", Usual("S1")}, {"SUNAME", Usual("Alpha Pharma")}},
                     {{"SUCODE", Usual("S2")}, {"SUNAME", Usual("Beta")}, {"SUPPNAME", Usual("BETA LTD")}},
                     {{"SUCODE", Usual("S3")}, {"SUNAME", Usual("Gamma")}, {"SUPPNAME", Usual("G1")},
                      {"SUPNAME", Usual("G2")}}});
  ASSERT_TRUE(data::check_tables({{"SUPPLIER", ""}}, false));
  EXPECT_TRUE(folder.log().empty()) << folder.log().front();
  auto s = data::open_table<SUPPLIER>(data::InitArgs{.order = Usual("SU_CD")});
  ASSERT_EQ(s->COUNT(), 3);
  struct Row {
    const char *code, *to_print, *print;
  } rows[] = {{"S1", "Alpha Pharma", "Alpha Pharma"}, {"S2", "BETA LTD", "BETA LTD"}, {"S3", "G1", "G2"}};
  for (const auto& r : rows) {
    ASSERT_TRUE(s->SEEK(Usual(r.code))) << r.code;
    EXPECT_EQ(text(*s, "SUPPNAME"), r.to_print) << r.code;
    EXPECT_EQ(text(*s, "SUPNAME"), r.print) << r.code;
  }
}

TEST(Suppliers, StatusAndImportRecord) {
  test::InventoryFolder folder;
  make_schedules(folder);
  ASSERT_TRUE(data::check_tables({{"SUPPLIER", ""}}, false));
  auto s = data::open_table<SUPPLIER>();
  add(*s, {{"SUCODE", Usual("S1")}, {"SUNAME", Usual("Alpha")}, {"SUPPNAME", Usual("ALPHA TO PRINT")},
           {"SUSCISNO", Usual(12)}, {"SUSTATUS", Usual("D")}, {"SUMOBILE", Usual("9")}});
  s->GOTOP();
  EXPECT_EQ(s->status_warning().value_or(""), "Supplier is Discontinued");
  EXPECT_FALSE(s->status_warning(Usual("x")));
  EXPECT_TRUE(folder.boxes().empty());
  rt::Ref<PAIMPORT> r = s->PAIMPORT();
  EXPECT_EQ(util::trim(r->field("CSNAME")), "");  // from the empty "PrintName"
  EXPECT_EQ(util::rtrim(r->field("CSPNAME")), "ALPHA TO PRINT");
  EXPECT_EQ(r->field("CSPFCD"), "00012");
  EXPECT_EQ(util::rtrim(r->field("CSPFNAME")), "Sundry Creditors");
  EXPECT_EQ(r->field("CSMOBILE"), "");
}

// A company with accounts in groups 12, 13 (under 12), 14 (under 13) and
// 7, and the purchase documents of principals 2 and 3.
class SupplierFilling : public ::testing::Test {
 protected:
  void SetUp() override {
    make_schedules(folder);
    auto account = [](const char* code, const char* name, int group) {
      return std::vector<std::pair<std::string, Usual>>{{"ACISNO", Usual(code)},
                                                        {"ACNAME", Usual(name)},
                                                        {"ACSTATION", Usual("Pune")},
                                                        {"ACSCISNO", Usual(group)},
                                                        {"ACCREDITDY", Usual(30)},
                                                        {"ACPNAME", Usual(std::string(name) + " (print)")}};
    };
    folder.make_table("ACCOUNT.DBF",
                      rt::Array{col("ACISNO", "C", 7), col("ACNAME", "C", 40), col("ACSTATION", "C", 15),
                                col("ACSCISNO", "N", 3), col("ACCREDITDY", "N", 3), col("ACPNAME", "C", 40)},
                      {account("A12", "Creditor Twelve", 12), account("A13", "Local Creditor", 13),
                       account("A14", "Town Creditor", 14), account("A7", "A Chemist", 7),
                       account("A71", "Another Chemist", 7)},
                      {order("AC_SR", "ACISNO")});
    folder.make_table("ACADDRES.DBF",
                      rt::Array{col("ACISNO", "C", 7), col("ACADDRESS1", "C", 30), col("ACPHONE1", "C", 20),
                                col("ACTIN", "C", 20), col("ACTINDT", "D", 8)},
                      {{{"ACISNO", Usual("A12")}, {"ACADDRESS1", Usual("1 Mill Road")}, {"ACPHONE1", Usual("555")},
                        {"ACTIN", Usual("TIN12")}, {"ACTINDT", Usual(rt::Date::from_ymd(2020, 4, 1))}}},
                      {order("ACADD_SR", "ACISNO")});
    folder.make_table("PCOMPANY.DBF", rt::Array{col("PCNAME", "C", 30), col("PCCODE", "C", 1)},
                      {{{"PCNAME", Usual("Second")}, {"PCCODE", Usual("2")}},
                       {{"PCNAME", Usual("Third")}, {"PCCODE", Usual("3")}}},
                      {order("PC_NM", "UPPER(PCNAME)"), order("PC_CD", "PCCODE")});
    auto docs = [&](const std::string& file, const char* field, const char* tag, const char* key,
                    std::vector<const char*> codes) {
      std::vector<std::vector<std::pair<std::string, Usual>>> rows;
      for (const char* c : codes) rows.push_back({{field, Usual(c)}});
      folder.make_table(file, rt::Array{col(field, "C", 7), col("PINO", "N", 6)}, rows, {order(tag, key)});
    };
    docs("2PIHDR.DBF", "PISPCD", "PI_NO", "PINO", {"A7", "A7", "NOACC", "A12", ""});
    docs("2TIHDR.DBF", "PISPCD", "TI_NO", "PINO", {"A7"});
    docs("2CHLNHDR.DBF", "LHSPCD", "LH_NO", "PINO", {"A71"});
    docs("3PIHDR.DBF", "PISPCD", "PI_NO", "PINO", {"A7", "A71"});
  }

  std::vector<std::string> supplier_codes() {
    auto s = data::open_table<SUPPLIER>(data::InitArgs{.order = Usual("SU_CD")});
    std::vector<std::string> codes;
    for (s->GOTOP(); !s->EOF_(); s->SKIP()) codes.push_back(text(*s, "SUCODE"));
    return codes;
  }

  test::InventoryFolder folder;
};

TEST_F(SupplierFilling, GroupAccountsAndEveryPrincipalsDocumentsGiveOneRowEach) {
  folder.sys().SUPSCISNO = 12;
  folder.sys().MULTIPCOMP = true;
  ASSERT_TRUE(data::check_tables({{"SUPPLIER", ""}}, false));
  EXPECT_TRUE(folder.log().empty()) << folder.log().front();
  EXPECT_EQ(supplier_codes(), (std::vector<std::string>{"A12", "A13", "A7", "A71"}));
  // Principal 3 keeps no transfers or challans: none was made for it.
  EXPECT_FALSE(folder.exists("3TIHDR.DBF"));
  EXPECT_FALSE(folder.exists("3CHLNHDR.DBF"));

  auto s = data::open_table<SUPPLIER>(data::InitArgs{.order = Usual("SU_CD")});
  ASSERT_TRUE(s->SEEK(Usual("A12")));
  EXPECT_EQ(text(*s, "SUNAME"), "Creditor Twelve");
  EXPECT_EQ(text(*s, "SUPNAME"), "Creditor Twelve (print)");
  EXPECT_EQ(text(*s, "SUPPNAME"), "");
  EXPECT_EQ(text(*s, "SUACISNO"), "A12");
  EXPECT_EQ(text(*s, "SUADDRESS1"), "1 Mill Road");
  EXPECT_EQ(text(*s, "SUPHONE"), "555");
  EXPECT_EQ(text(*s, "SUSTNO"), "TIN12");
  EXPECT_EQ(s->FIELDGET(Usual("SUSTDT")).as_date(), rt::Date::from_ymd(2020, 4, 1));
  EXPECT_EQ(s->FIELDGET(Usual("SUSCISNO")).as_long(), 12);
  EXPECT_EQ(s->FIELDGET(Usual("SUCREDITDY")).as_long(), 30);
  // An account without an address row leaves the address empty.
  ASSERT_TRUE(s->SEEK(Usual("A7")));
  EXPECT_EQ(text(*s, "SUADDRESS1"), "");
  EXPECT_EQ(text(*s, "SUSTATION"), "Pune");
}

TEST_F(SupplierFilling, WithoutASupplierGroupOnlyTheDocumentsCount) {
  folder.sys().SUPSCISNO = 0;
  folder.sys().MULTIPCOMP = false;  // one principal: the files without a prefix
  folder.make_table("PIHDR.DBF", rt::Array{col("PISPCD", "C", 7)}, {{{"PISPCD", Usual("A13")}}},
                    {order("PI_NO", "PISPCD")});
  ASSERT_TRUE(data::check_tables({{"SUPPLIER", ""}}, false));
  EXPECT_EQ(supplier_codes(), (std::vector<std::string>{"A13"}));
  EXPECT_FALSE(folder.exists("TIHDR.DBF"));
  EXPECT_FALSE(folder.exists("CHLNHDR.DBF"));
}

TEST_F(SupplierFilling, ASupplierGroupOutOfRangeTakesNoAccounts) {
  folder.sys().SUPSCISNO = 1200;
  folder.sys().MULTIPCOMP = true;
  ASSERT_TRUE(data::check_tables({{"SUPPLIER", ""}}, false));
  EXPECT_EQ(supplier_codes(), (std::vector<std::string>{"A12", "A7", "A71"}));
  ASSERT_EQ(folder.log().size(), 1u);
  EXPECT_NE(folder.log()[0].find("1200"), std::string::npos);
}

// A supplier file made by the open-time check is filled and then opened
// as its user asked: shared.
TEST_F(SupplierFilling, AFileMadeWhenOpenedIsFilledAndStillOpensShared) {
  folder.sys().SUPSCISNO = 0;
  folder.sys().MULTIPCOMP = true;
  data::register_table_check();
  struct Reset {
    ~Reset() { data::server_services().open_check = nullptr; }
  } reset;
  auto s = data::open_table<SUPPLIER>(data::InitArgs{.open_mode = Usual(2)});
  ASSERT_TRUE(s->USED());
  EXPECT_TRUE(s->SHARED());
  EXPECT_EQ(s->LASTREC(), 3);  // A7, A12 and A71 from the documents
  auto other = data::open_table<SUPPLIER>();
  EXPECT_TRUE(other->USED());
}

}  // namespace
