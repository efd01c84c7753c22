#include "data/inventory/masters/taxtype.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "data_inventory/inventory_support.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::data::inventory;
using rt::Usual;

using Values = std::vector<std::pair<const char*, Usual>>;

class TaxTypes : public ::testing::Test {
 protected:
  void SetUp() override { folder.check({"TAXTYPE"}); }
  rt::Ref<TAXTYPE> with(const Values& row) {
    auto t = data::open_table<TAXTYPE>();
    EXPECT_TRUE(t->APPEND());
    for (const auto& [f, v] : row) t->FIELDPUT(Usual(f), v);
    EXPECT_TRUE(t->COMMITANDUNLOCK());
    return t;
  }
  test::InventoryFolder folder;
};

TEST_F(TaxTypes, TaxAndSurchargesOfTheCurrentRow) {
  struct Case {
    const char* what;
    Values row;
    double amount, total;
  } cases[] = {
      {"surcharge on the tax", {{"TXRSTRATE", Usual(12.5)}, {"TXSCHRG", Usual(10.0)}, {"TXSCON", Usual("T")}}, 1000, 137.5},
      {"surcharge on tax plus value", {{"TXRSTRATE", Usual(12.5)}, {"TXSCHRG", Usual(10.0)}, {"TXSCON", Usual("N")}}, 1000, 237.5},
      {"both surcharges",
       {{"TXRSTRATE", Usual(4.0)}, {"TXSCHRG", Usual(5.0)}, {"TXSCON", Usual("T")}, {"TXADSCHRG", Usual(2.0)},
        {"TXADSCON", Usual("S")}},
       100, 6.2},
      {"blank base counts as the tax", {{"TXRSTRATE", Usual(10.0)}, {"TXSCHRG", Usual(10.0)}}, 100, 11},
      {"no surcharge rate, any base", {{"TXRSTRATE", Usual(5.0)}, {"TXSCON", Usual("S")}}, 100, 5},
      {"central type uses its rate too", {{"TXRSTRATE", Usual(2.0)}, {"TXCSTFLAG", Usual(true)}}, 250, 5},
  };
  for (const auto& c : cases) {
    auto t = with(c.row);
    EXPECT_DOUBLE_EQ(t->GETTAXSCAMOUNT(c.amount), c.total) << c.what;
  }
  auto t = with({{"TXSEQNO", Usual("V4")}, {"TXRSTRATE", Usual(4.0)}});
  EXPECT_DOUBLE_EQ(t->GETTAXSCAMOUNT(100, "V4     "), 4);
  EXPECT_DOUBLE_EQ(t->GETTAXAMT(33.33333), 1.33333);
  EXPECT_DOUBLE_EQ(t->GETTAXSCAMOUNT(100, "NONE"), 0);  // not found: end of file reads 0
}

TEST_F(TaxTypes, TotalFromPassedRatesRoundsEachPartAsAsked) {
  double tax = 0, sc = 0, adsc = 0;
  EXPECT_DOUBLE_EQ(TAXTYPE::GETTAXSCAMOUNTNEW(333.33, tax, sc, adsc, 12.5, 10, 1, "T", "N", 2, 2), 49.59);
  EXPECT_DOUBLE_EQ(tax, 41.67);
  EXPECT_DOUBLE_EQ(sc, 4.17);
  EXPECT_DOUBLE_EQ(adsc, 3.75);
  EXPECT_DOUBLE_EQ(TAXTYPE::GETTAXSCAMOUNTNEW(333.33, tax, sc, adsc, 12.5, 10, 1, "T", "N", 0, 0), 49.58);
  EXPECT_DOUBLE_EQ(tax, 41.66625);
  EXPECT_DOUBLE_EQ(sc, 4.16663);
  EXPECT_DOUBLE_EQ(adsc, 3.74996);
}

TEST_F(TaxTypes, AccessesOfTheCurrentRow) {
  auto local = with({{"TXRSTRATE", Usual(4.0)}, {"TXABTFLAG", Usual("B")}, {"TXABTRATE", Usual(4.0)},
                     {"TXPOSTAC", Usual("SALES")}, {"TXRPOSTAC", Usual("RETURNS")}});
  EXPECT_TRUE(local->ISLST());
  EXPECT_FALSE(local->ISCST());
  EXPECT_DOUBLE_EQ(local->CSTRATE(), 0);
  EXPECT_DOUBLE_EQ(local->RSTRATE(), 4);
  EXPECT_EQ(local->TAXDESC(), "B 4.00");
  struct Post {
    const char *kind, *mode, *account;
  } posts[] = {{"B", "R", "SALES  "}, {"E", "R", "SALES  "}, {"R", "R", "RETURNS"}, {"R", "T", "SALES  "}, {"P", "R", "SALES  "}};
  for (const auto& p : posts) EXPECT_EQ(local->CDPOSTAC(p.kind, p.mode), p.account) << p.kind << p.mode;
  auto central = with({{"TXRSTRATE", Usual(2.0)}, {"TXCSTFLAG", Usual(true)}, {"TXABTDESC", Usual("Octroi")}});
  EXPECT_DOUBLE_EQ(central->CSTRATE(), 2);
  EXPECT_DOUBLE_EQ(central->RSTRATE(), 0);
  EXPECT_EQ(central->TAXDESC(), "Octroi         ");
  EXPECT_EQ(central->get(rt::Symbol("CSTRATE")).as_double(), 2);
}

TEST_F(TaxTypes, SideListsAndAppendedRows) {
  auto t = data::open_table<TAXTYPE>();
  ASSERT_TRUE(t->APPENDRECORD(std::vector<Usual>{Usual("S4"), Usual("VAT 4%"), Usual(4.0), Usual(false), Usual("SALES"),
                                                 Usual("VAT"), Usual("S"), Usual(0.0), Usual("")}));
  ASSERT_TRUE(t->APPENDRECORD(std::vector<Usual>{Usual("P4"), Usual("VAT 4%"), Usual(4.0), Usual(false), Usual("PURCH"),
                                                 Usual("VAT"), Usual("P"), Usual(0.0), Usual("")}));
  t->GOTOP();
  EXPECT_EQ(t->FIELDGET(Usual("TXABTFLAG")).str(), "B");
  EXPECT_EQ(t->FIELDGET(Usual("TXSCON")).str(), "T");
  rt::Array sales = t->FILLFROMTAX("S");
  ASSERT_EQ(sales.size(), 1u);
  EXPECT_EQ(sales[1].as_array()[1].str(), "S4     ");
  EXPECT_TRUE(t->EOF_());

  std::vector<Usual> standard = {Usual("S4"), Usual("Other"), Usual(12.5), Usual(1.0), Usual(0.0), Usual("X"),
                                 Usual("Y"),  Usual("S"),     Usual("A"),  Usual(""),  Usual(""),  Usual(""),
                                 Usual(""),   Usual(true),    Usual(false), Usual(false), Usual(false), Usual(0.0),
                                 Usual(false)};
  ASSERT_TRUE(t->ADDONEREC(standard));  // the code is there: nothing changes
  EXPECT_EQ(t->COUNT(), 2);
  t->SETORDER(Usual("TX_NO"));
  ASSERT_TRUE(t->SEEK(Usual("S4")));
  EXPECT_DOUBLE_EQ(t->FIELDGET(Usual("TXRSTRATE")).as_double(), 4);
  standard[0] = Usual("S12");
  ASSERT_TRUE(t->ADDONEREC(standard));
  ASSERT_TRUE(t->SEEK(Usual("S12")));
  EXPECT_DOUBLE_EQ(t->FIELDGET(Usual("TXRSTRATE")).as_double(), 12.5);
  EXPECT_DOUBLE_EQ(t->FIELDGET(Usual("TXABTRATE")).as_double(), 1);
  EXPECT_EQ(t->FIELDGET(Usual("TXABTFLAG")).str(), "A");
  EXPECT_TRUE(t->FIELDGET(Usual("TXVATFLAG")).as_logic());
}

// Two processes adding the same standard types at once add each code once.
TEST_F(TaxTypes, TwoStationsAddingOneCodeAddItOnce) {
  auto run = [&] {
    auto t = data::open_table<TAXTYPE>();
    t->SETORDER(Usual("TX_NO"));
    bool ok = true;
    for (int i = 0; i < 30; ++i) {
      std::vector<Usual> v(19, Usual());
      v[0] = Usual("T" + std::to_string(i));
      ok &= t->ADDONEREC(v);
    }
    return ok;
  };
  pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) ::_exit(run() ? 0 : 1);
  const bool mine = run();
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(mine) << (folder.log().empty() ? "" : folder.log().front());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto t = data::open_table<TAXTYPE>();
  EXPECT_EQ(t->COUNT(), 30);
}

// An old tax-type file without the central flag and the abatement rate.
TEST(TaxTypeMigration, OldRowsAreConvertedAndEveryRowKept) {
  test::InventoryFolder folder;
  test::GlobalSettings globals;
  globals.set("COMMODITY", Usual("Drugs and Medicines"));
  using test::col;
  rt::Array old{col("TXSEQNO", "C", 7),   col("TXDESC", "C", 10),   col("TXABTRATE", "N", 9, 5), col("TXABTFLAG", "C", 1),
                col("TXABTDESC", "C", 15), col("TXRSTRATE", "N", 8, 4), col("TXCSTRATE", "N", 8, 4), col("TXTAXAC", "C", 7),
                col("TXFLAG", "C", 1),     col("TXMRPFLAG", "L", 1),   col("TXITEMDESC", "C", 20)};
  folder.make_table("2TAXTYPE.DBF", old,
                    {{{"TXSEQNO", Usual("BOTH")}, {"TXCSTRATE", Usual(2.0)}, {"TXRSTRATE", Usual(4.0)},
                      {"TXTAXAC", Usual("VATAC")}, {"TXFLAG", Usual("S")}},
                     {{"TXSEQNO", Usual("CST2")}, {"TXCSTRATE", Usual(2.0)}, {"TXFLAG", Usual("S")}},
                     {{"TXSEQNO", Usual("NIL")}, {"TXDESC", Usual("nil cst")}},
                     {{"TXSEQNO", Usual("IC")}, {"TXABTRATE", Usual(12.5)}, {"TXRSTRATE", Usual(5.0)},
                      {"TXFLAG", Usual("S")}, {"TXMRPFLAG", Usual(true)}, {"TXITEMDESC", Usual("Cosmetics")}},
                     {{"TXSEQNO", Usual("IC4")}, {"TXABTRATE", Usual(4.0)}, {"TXFLAG", Usual("P")}}});
  folder.check({"TAXTYPE"});
  EXPECT_TRUE(folder.log().empty()) << folder.log().front();
  auto t = data::open_table<TAXTYPE>();
  ASSERT_EQ(t->COUNT(), 5);
  t->SETORDER(Usual("TX_NO"));
  auto row = [&](const char* code) {
    EXPECT_TRUE(t->SEEK(Usual(code))) << code;
    return [&](const char* f) { return t->FIELDGET(Usual(f)); };
  };
  auto both = row("BOTH");
  EXPECT_FALSE(both("TXCSTFLAG").as_logic());
  EXPECT_DOUBLE_EQ(both("TXRSTRATE").as_double(), 4);
  EXPECT_DOUBLE_EQ(both("TXABTRATE").as_double(), 2);
  EXPECT_EQ(both("TXABTFLAG").str(), "A");
  EXPECT_EQ(both("TXABTAC").str(), "VATAC  ");
  EXPECT_DOUBLE_EQ(both("TXCSTRATE").as_double(), 0);
  EXPECT_EQ(both("TXTAXDESC").str(), "Tax            ");
  EXPECT_EQ(both("TXABTDESC").str(), "I.C.           ");
  EXPECT_EQ(both("TXITEMDESC").str(), "Drugs and Medicines ");
  auto cst = row("CST2");
  EXPECT_TRUE(cst("TXCSTFLAG").as_logic());
  EXPECT_DOUBLE_EQ(cst("TXRSTRATE").as_double(), 2);
  EXPECT_TRUE(row("NIL")("TXCSTFLAG").as_logic());
  auto ic = row("IC");
  EXPECT_EQ(ic("TXABTFLAG").str(), "B");
  EXPECT_EQ(ic("TXABTDESC").str(), "IC @12.50%     ");
  EXPECT_DOUBLE_EQ(ic("TXABATERT").as_double(), 5);
  EXPECT_EQ(ic("TXITEMDESC").str(), "Cosmetics           ");
  auto ic4 = row("IC4");
  EXPECT_EQ(ic4("TXABTDESC").str(), "IC @ 4%        ");
  EXPECT_EQ(ic4("TXABTFLAG").str(), " ");  // a purchase type keeps its blank flag
}

}  // namespace
