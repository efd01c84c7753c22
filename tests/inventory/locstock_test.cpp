// The stock of batches per location: the rebuild from batches, movements and
// transfers, the placing of unplaced batches, and moves between locations.
#include "data/inventory/stock/locstock.h"

#include <gtest/gtest.h>

#include <map>

#include "data/inventory/stock/stkloc.h"
#include "util/strings.h"

#include "stock_company.h"

namespace {

using namespace quim;
using data::inventory::STKLOC;
using data::inventory::STTFDTL;
using rt::Usual;
using test::ymd;

struct Balance {
  double opening = 0, current = 0, mrp = 0;
};

class LocationStock : public ::testing::Test {
 protected:
  void SetUp() override {
    co.folder.sys().MULTIGODOWN = true;
    co.folder.sys().DEFLOCATION = "01";
    util::working_dates().STARTFY = ymd(2024, 4, 1);
    co.product("A1", "ALPHA");
    co.batch("A1", "B1", {{"BHOPQTY", Usual(10)}, {"BHCURQTY", Usual(12)}, {"BHMRP", Usual(100)},
                          {"BHBOXSIZE", Usual(10)}, {"BHEXPIRY", Usual(ymd(2026, 1, 31))}});
  }
  // Location -> balance of product A1, batch B1.
  std::map<std::string, Balance> balances() {
    std::map<std::string, Balance> out;
    auto t = co.open<STKLOC>();
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
      if (util::trim(t->FIELDGET(Usual("LCBHNO")).str()) != "B1") continue;
      out[util::trim(t->FIELDGET(Usual("LCLOCCODE")).str())] = {t->FIELDGET(Usual("OPQTY")).as_double(),
                                                               t->FIELDGET(Usual("CURQTY")).as_double(),
                                                               t->FIELDGET(Usual("LCBHMRP")).as_double()};
    }
    t->CLOSE();
    return out;
  }
  void move(const char* kind, const char* location, double qty, rt::Date when = ymd(2024, 5, 1)) {
    co.rows<data::inventory::STOCK>({{{"STSR", Usual(kind)},
                                      {"STSERIES", Usual("A")},
                                      {"STSEQNO", Usual(1)},
                                      {"STPDCODE", Usual("A1")},
                                      {"STBHNO", Usual("B1")},
                                      {"STLOCCODE", Usual(location)},
                                      {"STDATE", Usual(when)},
                                      {"STQTYIN", Usual(qty)}}});
  }
  test::StockCompany co{{"PRODUCT", "BATCH", "STOCK", "STKLOC", "STTFDTL"}};
};

TEST_F(LocationStock, TheRebuildSumsMovementsAndTransfersPerLocation) {
  move("P", "02", 5);  // a purchase received at 02
  move("C", "01", 3);  // a sale issued from 01
  co.rows<STTFDTL>({{{"STKFRLOCCD", Usual("02")}, {"STKLOCCODE", Usual("03")}, {"STKPDCODE", Usual("A1")},
                     {"STKBHNO", Usual("B1")}, {"STKTRNQTY", Usual(2)}}});
  for (int run = 0; run < 2; ++run) {  // a second run gives the same balances
    const auto r = data::inventory::STKLOCBALVALID();
    EXPECT_TRUE(r.ok()) << r.message();
    auto b = balances();
    ASSERT_EQ(b.size(), 3u) << run;
    EXPECT_EQ(b["01"].opening, 10);
    EXPECT_EQ(b["01"].current, 7);
    EXPECT_EQ(b["02"].opening, 0);
    EXPECT_EQ(b["02"].current, 3);
    EXPECT_EQ(b["03"].current, 2);
    for (auto& [loc, bal] : b) EXPECT_EQ(bal.mrp, 10) << loc;  // one per-unit MRP rule for every row
  }
}

TEST_F(LocationStock, MovementsBeforeTheYearWithoutNumberAreNotCounted) {
  co.rows<data::inventory::STOCK>({{{"STSR", Usual("C")}, {"STSERIES", Usual("A")}, {"STSEQNO", Usual(0)},
                                    {"STPDCODE", Usual("A1")}, {"STBHNO", Usual("B1")}, {"STLOCCODE", Usual("01")},
                                    {"STDATE", Usual(ymd(2024, 1, 1))}, {"STQTYIN", Usual(4)}}});
  EXPECT_TRUE(data::inventory::STKLOCBALVALID().ok());
  EXPECT_EQ(balances()["01"].current, 10);
}

TEST_F(LocationStock, ARebuildThatCannotHaveTheTableChangesNothingAndSaysSo) {
  EXPECT_TRUE(data::inventory::STKLOCBALVALID().ok());
  move("C", "01", 3);
  auto other = co.open<STKLOC>();
  ASSERT_TRUE(other->FLOCK());  // another station holds the table
  const auto r = data::inventory::STKLOCBALVALID();
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.message().find("not rebuilt"), std::string::npos);
  other->UNLOCK();
  other->CLOSE();
  EXPECT_EQ(balances()["01"].current, 10);  // the balance as before, not a half rebuild
}

TEST_F(LocationStock, AMoveChangesBothRowsOrNeither) {
  ASSERT_TRUE(data::inventory::STKLOCBALVALID().ok());
  ASSERT_TRUE(data::inventory::UPDSTKLOCWISE("", "02", "A1", "B1", 4).ok());
  EXPECT_TRUE(data::inventory::UPDSTKLOCWISE("01", "02", "A1", "B1", 3).ok());
  auto b = balances();
  EXPECT_EQ(b["01"].current, 7);
  EXPECT_EQ(b["02"].current, 7);
  // The receiving row is in use: the giving row keeps its stock too.
  auto other = co.open<STKLOC>();
  for (other->GOTOP(); !other->EOF_(); other->SKIP())
    if (util::trim(other->FIELDGET(Usual("LCLOCCODE")).str()) == "02") break;
  ASSERT_TRUE(other->RLOCK());
  EXPECT_FALSE(data::inventory::UPDSTKLOCWISE("01", "02", "A1", "B1", 5).ok());
  other->UNLOCK();
  other->CLOSE();
  b = balances();
  EXPECT_EQ(b["01"].current, 7);
  EXPECT_EQ(b["02"].current, 7);
  // Nothing to move and no row: none is made.
  EXPECT_TRUE(data::inventory::UPDSTKLOCWISE("", "09", "A1", "B1", 0).ok());
  EXPECT_FALSE(balances().count("09"));
}

TEST_F(LocationStock, OnlyLiveUnplacedBatchesArePlaced) {
  co.batch("A1", "OLD", {{"BHCURQTY", Usual(5)}, {"BHEXPIRY", Usual(ymd(2024, 1, 31))}});
  co.batch("A1", "NOEXP", {{"BHCURQTY", Usual(5)}});
  co.batch("A1", "EMPTY", {{"BHEXPIRY", Usual(ymd(2026, 1, 31))}});
  EXPECT_TRUE(data::inventory::UPDBHLOCATION("04").ok());
  auto t = co.open<STKLOC>();
  int rows = 0;
  for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
    ++rows;
    EXPECT_EQ(util::trim(t->FIELDGET(Usual("LCBHNO")).str()), "B1");
    EXPECT_EQ(t->FIELDGET(Usual("CURQTY")).as_double(), 12);
  }
  t->CLOSE();
  EXPECT_EQ(rows, 1);
  EXPECT_TRUE(data::inventory::UPDBHLOCATION("05").ok());  // already placed: not again
  EXPECT_EQ(balances().size(), 1u);
}

TEST_F(LocationStock, WithOneLocationNothingIsTouched) {
  co.folder.sys().MULTIGODOWN = false;
  EXPECT_TRUE(data::inventory::STKLOCBALVALID().ok());
  EXPECT_TRUE(data::inventory::UPDBHLOCATION("01").ok());
  EXPECT_TRUE(data::inventory::UPDSTKLOCWISE("", "01", "A1", "B1", 3).ok());
  EXPECT_TRUE(balances().empty());
}

}  // namespace
