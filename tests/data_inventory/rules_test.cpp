// Invoice locks, item rates, schemes and free goods.
#include <gtest/gtest.h>

#include "data/fieldspecs.h"
#include "data/inventory/masters/invoicelock.h"
#include "data/inventory/masters/itemrates.h"
#include "data/inventory/masters/scheme.h"
#include "util/messages.h"

#include "master_fixture.h"

namespace {

using namespace quim;
using namespace quim::data;
using namespace quim::data::inventory;
using rt::Date;
using rt::Usual;

// ---------------------------------------------------------------- invoice locks

class Locks : public test::MasterTest {
 protected:
  rt::Ref<LOCKDTL> locks(std::initializer_list<std::array<const char*, 5>> rows) {
    auto t = make<LOCKDTL>();
    for (const auto& r : rows)
      test::add_row(*t, {{"ILCUCODE", Usual(r[0])}, {"ILCATCODE", Usual(r[1])}, {"ILGPCODE", Usual(r[2])},
                         {"ILPDCODE", Usual(r[3])}, {"ILBHNO", Usual(r[4])}});
    t->SETORDER(Usual("IL_CD"));
    return t;
  }
};

TEST_F(Locks, WhichRowLocksALine) {
  struct Case {
    std::initializer_list<std::array<const char*, 5>> rows;
    const char* batch;
    const char* message;  // "" when the line passes
  };
  const Case cases[] = {
      {{{"S01", "", "", "", ""}}, "B1", ""},  // no wild batch number: never locked
      {{{"S01", "", "", "", ""}}, "B***1", "Lock Invoice With Combination S01    "},
      {{{"S01", "", "", "P1", ""}}, "X***", "Lock Invoice With Combination S01     P1          "},
      {{{"S01", "", "", "P1", "X***"}}, "X***", "Lock Invoice With Combination S01     P1           X***"},
      {{{"S01", "", "", "P1", "Y***"}}, "X***", ""},
      {{{"S01", "", "", "", ""}, {"", "TAB", "", "", ""}}, "***", "Lock Invoice With Combination S01    "},
      {{{"", "TAB", "", "P1", ""}}, "***", "Lock Invoice With Combination TAB P1          "},
      {{{"S01", "TAB", "", "P1", ""}}, "***", ""},  // a combination never sought
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    test::TempDir fresh("lock");
    rt::settings().default_dir = fresh.path() + "/";
    auto t = locks(cases[i].rows);
    util::BoxRecorder boxes;
    const auto lock = t->invoice_lock("S01    ", "TAB", "G1     ", "P1          ", cases[i].batch);
    EXPECT_EQ(!lock, *cases[i].message == 0);
    EXPECT_EQ(lock.value_or(""), cases[i].message);
    EXPECT_TRUE(boxes.boxes().empty());  // the table itself shows nothing
    t->CLOSE();
  }
}

TEST_F(Locks, AnEmptyWildBatchNumberLocksNothing) {
  sys_->WILDBHNO = "";
  auto t = locks({{"S01", "", "", "", ""}});
  EXPECT_FALSE(t->invoice_lock("S01    ", "TAB", "G1     ", "P1          ", "B1"));
}

// The batch width is checked before it goes into the key text.
TEST_F(Locks, KeyFollowsACheckedBatchWidth) {
  auto reader = set_constant_reader([](rt::Symbol f) {
    return f == rt::Symbol("BHNOWIDTH") ? Usual("10)+CHR(65") : Usual();
  });
  EXPECT_EQ(open_table<LOCKDTL>(InitArgs{.open_mode = Usual(false)})->INDEXLIST()[1].as_array()[3].as_array()[1].as_array()[4].str(),
            invoice_lock_key_text(10));
  set_constant_reader([](rt::Symbol f) { return f == rt::Symbol("BHNOWIDTH") ? Usual(12L) : Usual(); });
  EXPECT_EQ(open_table<LOCKDTL>(InitArgs{.open_mode = Usual(false)})->INDEXLIST()[1].as_array()[3].as_array()[1].as_array()[4].str(),
            "ILCUCODE+ILCATCODE+ILGPCODE+ILPDCODE+PADL(ALLTRIM(ILBHNO),12)");
  set_constant_reader(reader);
}

// ---------------------------------------------------------------- item rates

class Rates : public test::MasterTest {};

TEST_F(Rates, TheLatestDocumentKeepsTheRate) {
  auto t = make<ITEMRT>();
  t->SETORDER(Usual("Ir_pd"));
  const Date d10 = Date::from_ymd(2024, 4, 10), d12 = Date::from_ymd(2024, 4, 12);
  auto rate = [&] {
    t->SEEK(Usual("P1          C1     "));
    return t->FIELDGET(Usual("IRRATE")).as_double();
  };
  EXPECT_TRUE(t->store_item_rate("P1", "C1", d12, 50, 10, "S", 7));
  EXPECT_EQ(t->LASTREC(), 1);
  EXPECT_EQ(t->FIELDGET(Usual("IRSICMSERI")).str(), " ");
  EXPECT_TRUE(t->store_item_rate("P1", "C1", d10, 40, 10, "S", 8));  // older, other document
  EXPECT_EQ(rate(), 50);
  EXPECT_TRUE(t->store_item_rate("P1", "C1", d10, 45, 10, "S", 7));  // the same document again
  EXPECT_EQ(rate(), 45);
  EXPECT_TRUE(t->store_item_rate("P1", "C1", d10, 46, 10, "C", 3));  // same date, other document
  EXPECT_EQ(rate(), 46);
  EXPECT_EQ(t->LASTREC(), 1);
}

// Two servers on one file: a row added by one is seen by the other under
// its lock, so the pair never gets two rows; a held lock refuses the write.
TEST_F(Rates, TwoStationsNeverAddTwoRowsForOnePair) {
  auto a = make<ITEMRT>();
  auto b = open_table<ITEMRT>();
  a->SETORDER(Usual("Ir_pd"));
  b->SETORDER(Usual("Ir_pd"));
  ASSERT_TRUE(a->FLOCK());
  server_services().lock_pause = [](std::chrono::milliseconds) {};
  util::BoxRecorder boxes;
  std::string failure;
  EXPECT_FALSE(b->store_item_rate("P1", "C1", Date::from_ymd(2024, 4, 1), 10, 1, "S", 1, &failure));
  EXPECT_EQ(failure, "The item rate was not saved: ITEMRT is locked by another station.");
  EXPECT_TRUE(boxes.boxes().empty());  // the table itself shows nothing
  a->UNLOCK();
  EXPECT_TRUE(a->store_item_rate("P1", "C1", Date::from_ymd(2024, 4, 1), 10, 1, "S", 1));
  EXPECT_TRUE(b->store_item_rate("P1", "C1", Date::from_ymd(2024, 4, 2), 11, 1, "S", 2));
  server_services().lock_pause = nullptr;
  a->GOTOP();
  EXPECT_EQ(a->LASTREC(), 1);
  EXPECT_EQ(a->FIELDGET(Usual("IRRATE")).as_double(), 11);
}

TEST_F(Rates, UpgradeGivesNamedDocumentsTheDefaultSeries) {
  auto t = make<ITEMRT>();
  test::add_row(*t, {{"IRPDCODE", Usual("P1")}, {"IRSICMSR", Usual("S")}, {"IRSICMNO", Usual(5L)}});
  test::add_row(*t, {{"IRPDCODE", Usual("P2")}});
  t->CLOSE();
  rt::Array old{Usual(rt::Array{"IRPDCODE", "C", 12, 0})};
  EXPECT_TRUE(t->POSTCHANGE(Usual(old), Usual()));
  auto u = open_table<ITEMRT>();
  u->SETORDER(Usual(0));
  u->GOTOP();
  EXPECT_EQ(u->FIELDGET(Usual("IRSICMSERI")).str(), "A");
  u->SKIP();
  EXPECT_EQ(u->FIELDGET(Usual("IRSICMSERI")).str(), " ");
}

TEST_F(Rates, CustomerRatesByMrpAndNamesFromTheirTables) {
  auto t = make<CURATES>();
  test::add_row(*t, {{"CUCODE", Usual("C1")}, {"PDCODE", Usual("P1")}, {"MRP", Usual(12.0)}});
  test::add_row(*t, {{"CUCODE", Usual("C1")}, {"PDCODE", Usual("P1")}, {"MRP", Usual(10.5)}});
  t->SETORDER(Usual("CU_RT"));
  t->GOTOP();
  EXPECT_EQ(t->FIELDGET(Usual("MRP")).as_double(), 10.5);
  EXPECT_EQ(t->CUNAME(), "");  // no customer table assigned: blank, not a crash
}

// ---------------------------------------------------------------- schemes

struct Scheme {
  const char* kind;
  const char* product;
  const char* batch;
  const char* party;
  Date start, end;
  long base;
  double free;
  const char* category = "ABC";
};

class Schemes : public test::MasterTest {
 protected:
  rt::Ref<SCHMAS> schemes(std::initializer_list<Scheme> rows) {
    auto t = make<SCHMAS>();
    for (const Scheme& s : rows)
      test::add_row(*t, {{"SMSR", Usual(s.kind)}, {"SMPDCODE", Usual(s.product)}, {"SMBHNO", Usual(s.batch)},
                         {"SMSTOCKIST", Usual(s.party)}, {"SMIDATE", Usual(s.start)}, {"SMFDATE", Usual(s.end)},
                         {"SMBASEQTY", Usual(s.base)}, {"SMFREEQTY", Usual(s.free)},
                         {"SMCATEGORY", Usual(s.category)}});
    t->SETORDER(Usual("SM_CD"));
    return t;
  }
  static std::string found(SCHMAS& t, const char* party, const char* batch, std::optional<double> qty = {},
                           const char* category = "ABC") {
    if (!t.SETSCHPTR(party, "P1", batch, Date::from_ymd(2024, 5, 15), Date::from_ymd(2024, 5, 15), "S", qty, {},
                     category))
      return "none";
    return t.PRNSCHEME(3, 3);
  }
};

const Date kApr = Date::from_ymd(2024, 4, 1), kMay = Date::from_ymd(2024, 5, 1), kJun = Date::from_ymd(2024, 6, 30);

TEST_F(Schemes, WhichSchemeALineGets) {
  struct Case {
    std::initializer_list<Scheme> rows;
    const char* party;
    const char* batch;
    std::optional<double> qty;
    const char* category;
    const char* expect;
  };
  const Case cases[] = {
      // Later start date first; then the highest base the quantity reaches.
      {{{"S", "P1", "", "", kApr, kJun, 10, 1}, {"S", "P1", "", "", kMay, kJun, 10, 2}}, "", "", {}, "ABC", " 10+2  "},
      {{{"S", "P1", "", "", kMay, kJun, 10, 1}, {"S", "P1", "", "", kMay, kJun, 20, 3}}, "", "", 15.0, "A", " 10+1  "},
      // An open-ended row is valid on every date.
      {{{"S", "P1", "", "", Date(), Date(), 5, 1}}, "", "", {}, "ABC", "  5+1  "},
      // A party with any row for the product gets no general scheme.
      {{{"S", "P1", "", "", kMay, kJun, 10, 1}, {"S", "P1", "", "C1", kApr, kApr, 8, 1}}, "C1", "", {}, "ABC", "none"},
      // With a batch, a party whose rows are for other batches falls back to the general rows.
      {{{"S", "P1", "B1", "", kMay, kJun, 10, 1}, {"S", "P1", "B2", "C1", kMay, kJun, 8, 1}}, "C1", "B1", {}, "ABC",
       " 10+1  "},
      // The party's own batch scheme wins over its product-level one.
      {{{"S", "P1", "", "C1", kMay, kJun, 10, 1}, {"S", "P1", "B1", "C1", kMay, kJun, 6, 1}}, "C1", "B1", {}, "ABC",
       "  6+1  "},
      // A category outside the row's list skips the quantity test.
      {{{"S", "P1", "", "", kMay, kJun, 50, 5, "AB"}}, "C9", "", 1.0, "C", " 50+5  "},
      {{{"S", "P1", "", "", kMay, kJun, 50, 5, "AB"}}, "C9", "", 1.0, "", "none"},
      // Without a party the general rows are taken as the blank party's own: no category test.
      {{{"S", "P1", "", "", kMay, kJun, 50, 5, "AB"}}, "", "", 1.0, "C", "none"},
      // Out of date.
      {{{"S", "P1", "", "", kJun, kJun, 10, 1}}, "", "", {}, "ABC", "none"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    test::TempDir fresh("sch");
    rt::settings().default_dir = fresh.path() + "/";
    auto t = schemes(cases[i].rows);
    EXPECT_EQ(found(*t, cases[i].party, cases[i].batch, cases[i].qty, cases[i].category), cases[i].expect);
    EXPECT_EQ(t->INDEXORD(), 1);  // the order in force is put back
    t->CLOSE();
  }
}

TEST_F(Schemes, PercentageBasisTakesAnyQuantity) {
  vx_->FREEBASIS1 = "P";
  auto t = schemes({{"S", "P1", "", "", kMay, kJun, 100, 10}});
  EXPECT_EQ(found(*t, "", "", 1.0, ""), "100+10 ");
}

TEST_F(Schemes, ListsWithAndWithoutADate) {
  auto t = schemes({{"S", "P1", "", "", kMay, kJun, 10, 1}, {"S", "P1", "B1", "", kApr, kApr, 20, 3}});
  EXPECT_EQ(t->GETSCHEMES("S", "P1", "B1"),
            (std::vector<std::string>{"  20+3   01/04/24 01/04/24", "  10+1   (Product) 01/05/24 30/06/24"}));
  EXPECT_EQ(t->GETSCHEMES("S", "P1", "B1", Date::from_ymd(2024, 5, 15)),
            (std::vector<std::string>{"  10+1   (Product)"}));
  EXPECT_EQ(t->GETTOTSCHEMES("S", "P1").size(), 2u);
  t->GOTOP();  // the product-level row comes first in SM_CD
  EXPECT_TRUE(t->POSITIONED("P1", "", Date::from_ymd(2024, 5, 15), Date::from_ymd(2024, 5, 15)));
  EXPECT_FALSE(t->POSITIONED("P1", "B1", Date::from_ymd(2024, 5, 15), Date::from_ymd(2024, 5, 15)));
}

TEST_F(Schemes, FreeGoodsOfALine) {
  struct Case {
    double base, free;
    bool order_mode;
    double qty, box_size;
    bool in_box;
    double expect_free, expect_charged;  // free loose units; charged loose units (order mode)
  };
  const Case cases[] = {
      {10, 1, false, 25, 1, false, 2, 25},
      {10, 1.5, false, 25, 1, false, 3.8, 25},
      {10, 3, false, 15, 1, false, 4, 15},
      {10, 2, true, 30, 1, false, 5, 25},
      {0, 0, false, 25, 1, false, 0, 25},  // base and free both 0: no scheme
      {0, 0, true, 30, 1, false, 0, 30},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    test::TempDir fresh("free");
    rt::settings().default_dir = fresh.path() + "/";
    auto t = schemes({{"S", "P1", "", "", kMay, kJun, static_cast<long>(cases[i].base), cases[i].free}});
    FreeGoodsLine l;
    l.product = "P1";
    l.date = Date::from_ymd(2024, 5, 15);
    l.box_size = cases[i].box_size;
    l.order_mode = cases[i].order_mode;
    l.old_charged_total = l.old_ordered_total = -1;
    (cases[i].order_mode ? l.ordered_loose : l.charged_loose) = cases[i].qty;
    util::BoxRecorder boxes;
    EXPECT_FALSE(t->GETFREEQTY(l));
    EXPECT_DOUBLE_EQ(l.free_loose, cases[i].expect_free);
    EXPECT_DOUBLE_EQ(l.charged_loose, cases[i].expect_charged);
    EXPECT_EQ(l.slab_notice, i == 3 ? "Order Qty    30 not in Multiple OF Scheme Slab10+2" : "");
    EXPECT_TRUE(boxes.boxes().empty());  // the table itself shows nothing
    t->CLOSE();
  }
}

TEST_F(Schemes, FreeGoodsInBoxesAndUnchangedLines) {
  sys_->SALESINBOX = true;
  auto t = schemes({{"S", "P1", "", "", kMay, kJun, 10, 1}});
  FreeGoodsLine l;
  l.product = l.old_product = "P1";
  l.date = Date::from_ymd(2024, 5, 15);
  l.box_size = 10;
  l.charged_boxes = 23;
  l.old_charged_total = -1;
  t->GETFREEQTY(l);  // 230 units: 23 free
  EXPECT_EQ(l.free_boxes, 2);
  EXPECT_EQ(l.free_loose, 3);
  FreeGoodsLine same = l;
  same.free_boxes = same.free_loose = 99;
  same.charged_loose = 0;
  same.old_charged_total = 230;
  t->GETFREEQTY(same);
  EXPECT_EQ(same.free_loose, 99);  // an unchanged line is left alone
}

TEST_F(Schemes, UpgradeGivesGeneralSalesSchemesAllCategories) {
  auto t = schemes({{"S", "P1", "", "", kMay, kJun, 10, 1, ""}, {"S", "P1", "", "C1", kMay, kJun, 10, 1, ""},
                    {"P", "P1", "", "", kMay, kJun, 10, 1, ""}});
  t->CLOSE();
  EXPECT_TRUE(t->POSTCHANGE(Usual(rt::Array{Usual(rt::Array{"SMSR", "C", 1, 0})}), Usual()));
  auto u = open_table<SCHMAS>();
  u->SETORDER(Usual(0));
  std::string cats;
  for (u->GOTOP(); !u->EOF_(); u->SKIP()) cats += u->FIELDGET(Usual("SMCATEGORY")).str() + "|";
  EXPECT_EQ(cats, "ABC|   |   |");
}

}  // namespace
