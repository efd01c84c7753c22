// The movements of a period, a batch's stock as on a date, the short
// supplies, a customer's representative, the near-expiry list and the
// history lock, on a small company.
#include "inventory/stockqueries.h"

#include <gtest/gtest.h>

#include "data/inventory/documents/adjhdr.h"
#include "data/inventory/masters/fieldforce.h"
#include "data/inventory/masters/group.h"
#include "data/inventory/masters/productmasters.h"
#include "data/inventory/stock/stockrules.h"
#include "inventory/nearexpiry.h"
#include "inventory/stockfunctions.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/memvar.h"
#include "util/messages.h"
#include "util/strings.h"

#include "inventory/stock_company.h"

namespace {

using namespace quim;
using namespace quim::inventory;
using data::inventory::BATCH;
using data::inventory::PRODUCT;
using data::inventory::STOCK;
using rt::Array;
using rt::Usual;
using test::ymd;

class Movements_ : public ::testing::Test {
 protected:
  test::StockCompany co;
};

TEST_F(Movements_, APeriodCountsIssuesReceiptsAndBreakageByKindAndSeries) {
  // Product A1: sales of series A and B, a purchase, a breakage, 2.5 free.
  co.stock("S", "A", "A1", "B1", ymd(2024, 5, 10), 10, 2.5);  // moves 12
  co.stock("C", "A", "A1", "B1", ymd(2024, 6, 10), 4);
  co.stock("S", "B", "A1", "B1", ymd(2024, 5, 12), 7);  // series B: not counted
  co.stock("P", "A", "A1", "B1", ymd(2024, 5, 1), 50);
  co.stock("B", "X", "A1", "B1", ymd(2024, 5, 20), 3);
  co.stock("S", "A", "A1", "B1", ymd(2024, 4, 30), 100);  // before the period
  co.stock("S", "A", "A2", "B1", ymd(2024, 5, 10), 9);    // another product
  auto stock = co.open<STOCK>("ST_NO");
  const int order = stock->INDEXORD();
  const struct {
    const char* kinds;
    const char* batch;
    const char* series;
    double issues, receipts, recent, breakage;
  } cases[] = {
      {"SC", "", "A", 16, 0, 4, 3},       // breakage counted though "B" is not asked for
      {"SCP", "", "A", 16, 50, 4, 3},     // a receipt letter adds to receipts, never issues
      {"SC", "", "", 0, 0, 0, 3},         // no series: nothing but breakage
      {"SC", "", "AB", 23, 0, 4, 3},
      {"SCB", "B1", "A", 16, 0, 4, 3},    // by batch: breakage met in the "B" round
      {"SC", "B1", "A", 16, 0, 4, 0},
  };
  for (const auto& c : cases) {
    const Movements m = GETLASTTRANS(*stock, c.kinds, "A1", c.batch, ymd(2024, 5, 1), ymd(2024, 6, 30),
                                     ymd(2024, 6, 1), c.series);
    EXPECT_EQ(m.issues, c.issues) << c.kinds << "/" << c.batch << "/" << c.series;
    EXPECT_EQ(m.receipts, c.receipts) << c.kinds << "/" << c.batch << "/" << c.series;
    EXPECT_EQ(m.recent_issues, c.recent) << c.kinds << "/" << c.batch << "/" << c.series;
    EXPECT_EQ(m.breakage, c.breakage) << c.kinds << "/" << c.batch << "/" << c.series;
    EXPECT_EQ(stock->INDEXORD(), order);
  }
}

TEST_F(Movements_, ABatchAsOnADateStartsFromItsOpeningAndLeavesHoldRowsOut) {
  co.batch("A1", "B1", {{"BHOPQTY", Usual(20)}, {"BHOPFRQTY", Usual(1)}, {"BHCURQTY", Usual(77)},
                        {"BHCURFRQTY", Usual(5)}});
  co.stock("P", "A", "A1", "B1", ymd(2024, 6, 15), 40);          // bought today
  co.stock("S", "A", "A1", "B1", ymd(2024, 6, 1), 5, 2.5);       // moves 7, free 2.5
  co.stock("D", "A", "A1", "B1", ymd(2024, 6, 2), 6);            // on hold: never counted
  co.stock("R", "A", "A1", "B1", ymd(2024, 6, 3), 3);            // a sales return comes back
  co.stock("S", "A", "A1", "B2", ymd(2024, 6, 1), 9);            // another batch
  auto batches = co.open<BATCH>("BH_PB");
  auto stock = co.open<STOCK>("ST_NO");
  ASSERT_TRUE(batches->SEEK(Usual("A1          " + data::inventory::batch_no_key("B1"))));
  double q = 0, f = 0;
  EXPECT_EQ(GETBHCURQTY(*batches, *stock, ymd(2024, 6, 14), q, f), 16);  // 20 - 7 + 3
  EXPECT_EQ(q, 16);
  EXPECT_DOUBLE_EQ(f, 1 - 2.5);
  EXPECT_EQ(stock->INDEXORD(), 1);
  EXPECT_EQ(GETBHCURQTY(*batches, *stock, ymd(2024, 6, 15), q, f), 77);  // today: the current figures
  EXPECT_EQ(f, 5);
  EXPECT_EQ(GETBHCURQTY(*batches, *stock, {}, q, f), 77);
}

TEST_F(Movements_, ShortSuppliesAddUpPerProductSortedByMasterGroupAndName) {
  test::StockCompany shorts({"PRODUCT", "GROUP", "MSGROUP"});
  ASSERT_TRUE(data::check_tables({{"SHORTSTK", ""}}, false));
  shorts.product("P1", "ZINC TAB", {{"PDGPCODE", Usual("G1")}});
  shorts.product("P2", "ALOE GEL", {{"PDGPCODE", Usual("G2")}});
  shorts.product("P3", "BETA SYR", {{"PDGPCODE", Usual("G9")}});  // a group that is missing
  shorts.rows<data::inventory::GROUP>({{{"GPCODE", Usual("G1")}, {"GPMGPCODE", Usual("M1")}},
                                       {{"GPCODE", Usual("G2")}, {"GPMGPCODE", Usual("M2")}}});
  shorts.rows<data::inventory::MSGROUP>({{{"MGCODE", Usual("M1")}, {"MGNAME", Usual("ACUTE")}},
                                         {{"MGCODE", Usual("M2")}, {"MGNAME", Usual("DERMA")}}});
  auto row = [](const char* code, rt::Date d, double inv, double stk) {
    return test::Values{{"SSPDCODE", Usual(code)}, {"SSDATE", Usual(d)}, {"SSINVQTY", Usual(inv)},
                        {"SSSTKQTY", Usual(stk)}};
  };
  shorts.rows<data::inventory::SHORTSTK>({row("P1", ymd(2024, 4, 30), 99, 0), row("P1", ymd(2024, 5, 2), 10, 4),
                                          row("P2", ymd(2024, 5, 3), 5, 1), row("P1", ymd(2024, 5, 9), 6, 2),
                                          row("P3", ymd(2024, 5, 9), 2, 0), row("XX", ymd(2024, 5, 9), 1, 1),
                                          row("P2", ymd(2024, 6, 2), 50, 0)});
  auto products = shorts.open<PRODUCT>("PD_CD");
  auto groups = shorts.open<data::inventory::GROUP>("GP_CD");
  auto masters = shorts.open<data::inventory::MSGROUP>("MG_CD");
  const Array list = SSLIST(*products, *groups, *masters, ymd(2024, 5, 1), ymd(2024, 5, 31));
  ASSERT_EQ(list.size(), 3u);
  auto at = [&](std::size_t r, std::size_t c) { return list[r].as_array()[c]; };
  EXPECT_EQ(util::trim(at(1, 2).str()), "BETA SYR");  // no master group sorts first
  EXPECT_EQ(util::trim(at(1, 1).str()), "");
  EXPECT_EQ(util::trim(at(2, 1).str()), "ACUTE");
  EXPECT_EQ(at(2, 4).as_double(), 16);
  EXPECT_EQ(at(2, 5).as_double(), 6);
  EXPECT_EQ(util::trim(at(3, 2).str()), "ALOE GEL");
  EXPECT_EQ(at(3, 4).as_double(), 5);
}

TEST_F(Movements_, ARepresentativeIsFoundByMasterGroupElseWithoutOne) {
  test::StockCompany force({"MS", "MSR", "DM"});
  force.rows<data::inventory::MSR>({{{"MRCODE", Usual("R1")}, {"MRNAME", Usual("RAVI")}, {"MRDM", Usual("D1")}},
                                    {{"MRCODE", Usual("R2")}, {"MRNAME", Usual("SITA")}, {"MRDM", Usual("D1")}}});
  force.rows<data::inventory::DM>(
      {{{"DMCODE", Usual("D1")}, {"DMNAME", Usual("DEV")}, {"DMREGION", Usual("WEST")}, {"DMRM", Usual("RAM")}}});
  force.rows<data::inventory::MS>({{{"MSCUCODE", Usual("C1")}, {"MSMRCODE", Usual("R1")}, {"MSMGCODE", Usual("")}},
                                   {{"MSCUCODE", Usual("C1")}, {"MSMRCODE", Usual("R2")}, {"MSMGCODE", Usual("M2")}},
                                   {{"MSSTCODE", Usual("PUNE")}, {"MSMRCODE", Usual("R2")}}});
  const struct {
    const char *customer, *station, *group;
    int what;
    const char* answer;
  } cases[] = {
      {"C1", "", "M2", 1, "SITA"}, {"C1", "", "M9", 1, "RAVI"}, {"C1", "", "", 2, "R1"},
      {"", "PUNE", "", 1, "SITA"}, {"C10", "", "", 1, ""},      {"C9", "", "", 2, ""},
  };
  for (const auto& c : cases) {
    const std::string name = MRNAME(c.customer, c.station, c.group, c.what);
    EXPECT_EQ(name.size(), c.what == 1 ? 30u : 5u) << c.customer << c.station;
    EXPECT_EQ(util::trim(name), c.answer) << c.customer << c.station << "/" << c.group;
  }
  Manager m;
  m.name = "untouched";
  MRNAME("C9", "", "", 1, &m);
  EXPECT_EQ(m.name, "untouched");
  MRNAME("C1", "", "", 1, &m);
  EXPECT_EQ(util::trim(m.name), "DEV");
  EXPECT_EQ(util::trim(m.region), "WEST");
  EXPECT_EQ(util::trim(m.regional_manager), "RAM");
}

TEST_F(Movements_, StoredTextGetsTheFiguresBackThroughItsVariables) {
  register_stock_and_pick_functions();
  co.stock("S", "A", "A1", "B1", ymd(2024, 5, 10), 10, 2.5);
  co.stock("B", "A", "A1", "B1", ymd(2024, 5, 20), 3);
  auto stock = co.open<STOCK>("ST_NO");
  namespace mv = rt::memvar;
  mv::declare_private(rt::Symbol("OST"), Usual(stock));
  mv::declare_private(rt::Symbol("DFROM"), Usual(ymd(2024, 5, 1)));
  mv::declare_private(rt::Symbol("DTO"), Usual(ymd(2024, 5, 31)));
  for (const char* n : {"NISS", "NREC", "NRECENT", "NBRK"}) mv::declare_private(rt::Symbol(n), Usual(-1));
  EXPECT_TRUE(rt::macro_eval("GetLastTrans(oSt, 'SC', 'A1', '', dFrom, dTo, @nIss, @nRec, dFrom, @nRecent, 'A', @nBrk)")
                  .as_logic());
  EXPECT_EQ(mv::get(rt::Symbol("NISS")).as_double(), 12);
  EXPECT_EQ(mv::get(rt::Symbol("NREC")).as_double(), 0);
  EXPECT_EQ(mv::get(rt::Symbol("NRECENT")).as_double(), 12);
  EXPECT_EQ(mv::get(rt::Symbol("NBRK")).as_double(), 3);
  mv::release_all();
}

TEST(StockFigures, AdvIntRoundsHalfDown) {
  const struct {
    double in;
    long out;
  } cases[] = {{2.5, 2}, {2.51, 3}, {2.505, 3}, {7, 7}, {-2.7, -2}, {0.49, 0}};
  for (const auto& c : cases) EXPECT_EQ(ADVINT(c.in), c.out) << c.in;
}

// ---- near-expiry list and history lock ------------------------------------------------

class NearExpiry : public ::testing::Test {
 protected:
  void SetUp() override {
    co.product("A1", "ALPHA");
    co.batch("A1", "E0", {{"BHEXPIRY", Usual(ymd(2023, 1, 31))}, {"BHCURQTY", Usual(5)}, {"BHMRP", Usual(60)},
                          {"BHBOXSIZE", Usual(10)}});  // expired last year, still in stock
    co.batch("A1", "E1", {{"BHEXPIRY", Usual(ymd(2024, 7, 15))}, {"BHCURQTY", Usual(8)}, {"BHMRP", Usual(45.5)},
                          {"BHBOXSIZE", Usual(0)}});  // on the limit, box 0
    co.batch("A1", "E2", {{"BHEXPIRY", Usual(ymd(2024, 7, 16))}, {"BHCURQTY", Usual(8)}});  // the day after
    co.batch("A1", "E3", {{"BHEXPIRY", Usual(ymd(2024, 6, 20))}, {"BHCURQTY", Usual(0)}});  // nothing in stock
    co.batch("A1", "E4", {{"BHCURQTY", Usual(9)}});                                        // no expiry
    co.batch("Z9", "E5", {{"BHEXPIRY", Usual(ymd(2024, 6, 1))}, {"BHCURQTY", Usual(-2)}});  // product missing
  }
  test::StockCompany co;
};

TEST_F(NearExpiry, TheListHoldsBatchesInStockExpiringByTheLimit) {
  const Array list = near_expiry_list(30);  // 15/06 + 30 = 15/07
  ASSERT_EQ(list.size(), 3u);
  auto row = [&](std::size_t r) { return list[r].as_array(); };
  EXPECT_EQ(util::trim(row(1)[4].str()), "E0");
  EXPECT_EQ(row(1)[8].as_double(), 6);  // MRP per unit
  EXPECT_EQ(util::trim(row(2)[4].str()), "E1");
  EXPECT_EQ(row(2)[8].as_double(), 45.5);  // box 0 divides by 1
  EXPECT_EQ(util::trim(row(2)[2].str()), "ALPHA");
  EXPECT_EQ(util::trim(row(3)[1].str()), "Z9");
  EXPECT_EQ(util::trim(row(3)[2].str()), "");  // a missing product: blank name
  EXPECT_EQ(row(3)[6].as_double(), -2);
}

TEST_F(NearExpiry, TheListWaitsForTheShellsTimerAndOnlyForAUserWhoWantsIt) {
  std::function<void()> pending;
  std::chrono::seconds asked{0};
  long ticker = 0;
  inventory::NearExpiryServices saved = near_expiry_services();
  near_expiry_services().later = [&](std::chrono::seconds d, std::function<void()> w) {
    asked = d;
    pending = std::move(w);
  };
  near_expiry_services().register_ticker = [&](long s) { ticker = s; };
  co.globals->set(rt::Symbol("USERSHOWEXP"), Usual(false));
  EXPECT_TRUE(GETNEAREXP(30, true));
  EXPECT_FALSE(pending);
  co.globals->set(rt::Symbol("USERSHOWEXP"), Usual(true));
  EXPECT_TRUE(GETNEAREXP(30, true));
  ASSERT_TRUE(pending);
  EXPECT_EQ(asked, std::chrono::seconds(15));
  EXPECT_TRUE(co.globals->get(rt::Symbol("MAINARRAY")).as_array().empty());  // nothing yet
  pending();
  EXPECT_EQ(co.globals->get(rt::Symbol("MAINARRAY")).as_array().size(), 3u);
  EXPECT_EQ(ticker, 4);
  co.globals->set(rt::Symbol("MAINARRAY"), Usual(Array()));
  EXPECT_TRUE(GETNEAREXP(30, false));  // no wait: built at once
  EXPECT_EQ(co.globals->get(rt::Symbol("MAINARRAY")).as_array().size(), 3u);
  near_expiry_services() = saved;
}

TEST_F(NearExpiry, HistoryLockRefusesDatesUpToTheLockDate) {
  const struct {
    rt::Date lock, date;
    bool show, answer;
    std::size_t boxes;
  } cases[] = {
      {{}, ymd(2020, 1, 1), true, true, 0},
      {ymd(2024, 3, 31), ymd(2024, 3, 31), true, false, 1},
      {ymd(2024, 3, 31), ymd(2024, 4, 1), true, true, 0},
      {ymd(2024, 3, 31), ymd(2024, 3, 1), false, false, 0},
  };
  for (const auto& c : cases) {
    util::BoxRecorder boxes;
    co.folder.sys().HISTORYDT = c.lock;
    EXPECT_EQ(HISTLOCK(c.date, c.show), c.answer) << c.date.dtoc();
    ASSERT_EQ(boxes.boxes().size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(boxes.boxes()[0].caption, "Information");
      EXPECT_EQ(boxes.boxes()[0].text, "Data Is Locked Till " + c.lock.dtoc());
    }
  }
}

// ---- called by name from stored text --------------------------------------------------

TEST(StoredText, TheFunctionsAreCalledByNameWithTheirDeclaredArguments) {
  register_stock_and_pick_functions();
  const struct {
    const char* name;
    int declared;
  } names[] = {{"VALIDQTY", 28},     {"GETLASTTRANS", 12}, {"GETBHCURQTY", 6},   {"SSLIST", 5},
               {"MRNAME", 7},        {"ADVINT", 1},        {"GETNEAREXP", 2},    {"HISTLOCK", 2},
               {"GETPDLIST", 16},    {"CHKPDFORLIST", 3},  {"GETSCACCU", 12},    {"GETSCACSUP", 13},
               {"GETRMDMMRLIST", 11}, {"GETADVPDLIST", 20}, {"GETSERIES", 7},     {"GETSERIESLIST", 10}};
  for (const auto& n : names) {
    const rt::FunctionInfo* f = rt::find_function(rt::Symbol(n.name), rt::Trust::User);
    ASSERT_NE(f, nullptr) << n.name;
    EXPECT_EQ(f->max_args, n.declared) << n.name;
  }
  EXPECT_EQ(rt::macro_eval("AdvInt(2.505)").as_long(), 3);
}

}  // namespace
