#include "data/inventory/documents/orderforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/inventory/masters/masterdesc.h"
#include "data_inventory/inventory_support.h"
#include "data_inventory/other_station.h"
#include "platform/runtime/date.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::data::inventory;
using rt::Usual;
using test::col;

using Values = std::vector<std::pair<const char*, Usual>>;

void add(data::DBFSERVER& t, const Values& row) {
  ASSERT_TRUE(t.APPEND());
  for (const auto& [f, v] : row) t.FIELDPUT(Usual(f), v);
  ASSERT_TRUE(t.COMMITANDUNLOCK());
}

double num(data::DBFSERVER& t, const char* f) { return desc::number(t.FIELDGET(Usual(f))); }
std::string txt(data::DBFSERVER& t, const char* f) { return desc::text(t.FIELDGET(Usual(f))); }

data::InitArgs test_closed() {
  data::InitArgs a;
  a.open_mode = Usual(false);
  return a;
}

TEST(OrderForms, LineAmountsAndBoxesFollowTheLineBoxSize) {
  test::InventoryFolder folder;
  folder.sys().SALESINBOX = true;
  folder.check({"FRFMDTL"});
  auto lines = data::open_table<FRFMDTL>();
  struct Case {
    double box, qty, rate, amount;
    const char* flag;
    const char* boxes;
  } cases[] = {
      {0, 25, 40, 1000, " ", "     0+    25"},  // no box size: one unit per box
      {1, 25, 40, 1000, " ", "     0+    25"},
      {10, 25, 40, 100, "*", "     2+     5"},
  };
  for (const Case& c : cases) {
    add(*lines, {{"FDBOXSIZE", Usual(c.box)},
                 {"FDQTY", Usual(c.qty)},
                 {"FDRATE", Usual(c.rate)},
                 {"FDDUEQTY", Usual(c.qty)}});
    EXPECT_DOUBLE_EQ(lines->FDAMOUNT(), c.amount) << c.box;
    EXPECT_EQ(lines->FDBOXLOOSEFLAG(), c.flag) << c.box;
    EXPECT_EQ(lines->FDBOXLOOSEQTY(), c.boxes) << c.box;
    EXPECT_EQ(lines->FDBOXLOOSEDUEQTY(), c.boxes) << c.box;
  }
}

TEST(OrderForms, ACustomerOrderShowsItsInvoiceOrItsDate) {
  test::InventoryFolder folder;
  folder.check({"PORDER"});
  auto orders = data::open_table<PORDER>();
  const rt::Date day = rt::Date::from_ymd(2024, 5, 17);
  add(*orders, {{"PODATE", Usual(day)}, {"POINVSR", Usual("SS")}, {"POINVNO", Usual(42)}});
  folder.sys().CMNOWIDTH = 6;
  EXPECT_EQ(orders->POORDDATE().str(), "INVSS000042");
  folder.sys().CMNOWIDTH = 8;
  EXPECT_EQ(orders->POORDDATE().str(), "INVSS00000042");
  add(*orders, {{"PODATE", Usual(day)}, {"POORDQTY", Usual(25)}, {"POBOXSIZE", Usual(0)}});
  ASSERT_TRUE(orders->POORDDATE().is_date());
  EXPECT_EQ(orders->POORDDATE().as_date(), day);
  folder.sys().SALESINBOX = true;
  EXPECT_EQ(orders->POORDBOXLOOSEQTY(), "     0+    25");  // a box size of 0 is passed as stored
}

// The names come from the tables the user lends; none lent, blanks.
TEST(OrderForms, NamesComeFromTheLentTablesOrAreBlank) {
  test::InventoryFolder folder;
  folder.check({"FRFMHDR"});
  ASSERT_TRUE(data::check_tables({{"SUPPLIER", ""}}, false));
  auto suppliers = data::create_table(rt::Symbol("SUPPLIER"));
  ASSERT_TRUE(suppliers && suppliers->USED());
  add(*suppliers, {{"SUCODE", Usual("S1")}, {"SUNAME", Usual("Shree Pharma")}});
  suppliers->SETORDER(Usual("SU_CD"));
  auto headers = data::open_table<ORDERFORMBROWSERDETAIL_FRFMHDR>();
  add(*headers, {{"FHSPCD", Usual("S1")}});
  EXPECT_EQ(headers->FHSPNAME(), std::string(40, ' '));
  headers->SUPTBL.attach(Usual(rt::Ref<rt::Object>(suppliers)));
  EXPECT_EQ(headers->FHSPNAME(), desc::pad("Shree Pharma", 40));
  add(*headers, {{"FHSPCD", Usual("S9")}});
  EXPECT_EQ(headers->FHSPNAME(), std::string(40, ' '));
}

// An old line file without supplier, series, location and box size: the
// check run rebuilds it and the lines of each order form take the form's
// supplier and date and numbers of their own; circulars keep theirs.
TEST(OrderFormMigration, OrderLinesTakeTheirFormsSupplierAndDate) {
  test::InventoryFolder folder;
  folder.check({"FRFMHDR"});
  const rt::Date day = rt::Date::from_ymd(2024, 6, 3);
  {
    auto h = data::open_table<FRFMHDR>();
    add(*h, {{"FHSR", Usual("O")},
             {"FHSERIES", Usual("A")},
             {"FHSEQNO", Usual(7)},
             {"FHSPCD", Usual("SUP1")},
             {"FHDATE", Usual(day)}});
    add(*h, {{"FHSR", Usual("H")},
             {"FHSERIES", Usual("A")},
             {"FHSEQNO", Usual(7)},
             {"FHSPCD", Usual("SUP2")},
             {"FHDATE", Usual(day)}});
  }
  rt::Array old{col("FDSR", "C", 1),   col("FDSEQNO", "N", 6),  col("FDPDCODE", "C", 12),
                col("FDQTY", "N", 5),  col("FDQTY1", "N", 5),   col("FDQTY2", "N", 5),
                col("FDQTY3", "N", 5), col("FDISEQNO", "N", 6), col("FDDATE", "D", 8)};
  folder.make_table(
      "2FRFMDTL.DBF", old,
      {{{"FDSR", Usual("O")}, {"FDSEQNO", Usual(7)}, {"FDPDCODE", Usual("P1")}, {"FDQTY", Usual(10)}},
       {{"FDSR", Usual("H")},
        {"FDSEQNO", Usual(7)},
        {"FDPDCODE", Usual("P9")},
        {"FDQTY", Usual(4)},
        {"FDISEQNO", Usual(55)}},
       {{"FDSR", Usual("O")},
        {"FDSEQNO", Usual(7)},
        {"FDPDCODE", Usual("P2")},
        {"FDQTY", Usual(20)},
        {"FDQTY2", Usual(3)}},
       {{"FDSR", Usual("O")}, {"FDSEQNO", Usual(7)}, {"FDPDCODE", Usual("P3")}, {"FDQTY", Usual(30)}},
       {{"FDSR", Usual("O")}, {"FDSEQNO", Usual(8)}, {"FDPDCODE", Usual("P4")}, {"FDQTY", Usual(40)}}});
  folder.check({"FRFMDTL"});
  EXPECT_TRUE(folder.log().empty()) << folder.log().front();
  auto lines = data::open_table<FRFMDTL>();
  lines->SETORDER(Usual(0));
  ASSERT_EQ(lines->COUNT(), 5);
  std::set<double> numbers;
  struct Want {
    const char* product;
    const char* supplier;
    double qty1;
  } want[] = {{"P1", "SUP1", 10}, {"P9", "", 4}, {"P2", "SUP1", 0}, {"P3", "SUP1", 30}, {"P4", "", 40}};
  lines->GOTOP();
  for (const Want& w : want) {
    SCOPED_TRACE(w.product);
    EXPECT_EQ(util::trim(txt(*lines, "FDPDCODE")), w.product);
    EXPECT_EQ(util::trim(txt(*lines, "FDSPCD")), w.supplier);
    EXPECT_EQ(num(*lines, "FDQTY1"), w.qty1);
    EXPECT_EQ(num(*lines, "FDBOXSIZE"), 1);
    EXPECT_EQ(txt(*lines, "FDSERIES"), "A");
    EXPECT_EQ(txt(*lines, "FDLOCCODE"), "01");
    if (*w.supplier) {
      EXPECT_EQ(lines->FIELDGET(Usual("FDDATE")).as_date(), day);
      numbers.insert(num(*lines, "FDISEQNO"));
    }
    lines->SKIP();
  }
  EXPECT_EQ(numbers.size(), 3u);  // each line of the form a number of its own
  lines->GOTO(2);
  EXPECT_EQ(num(*lines, "FDISEQNO"), 55);  // the circular's line keeps its number
}

// While another station has the file open the migration cannot hold it
// alone: nothing changes, the error log says so, the answer is false.
TEST(OrderFormMigration, AFileInUseIsLeftAsItIsAndTheAnswerSaysSo) {
  test::InventoryFolder folder;
  folder.check({"PORDER"});
  {
    auto o = data::open_table<PORDER>();
    add(*o, {{"POINVNO", Usual(5)}});
  }
  test::OtherStation other("PORDER", 1);
  ASSERT_TRUE(other.locked());
  auto migrating = data::open_table<PORDER>(test_closed());
  EXPECT_FALSE(migrating->POSTCHANGE(Usual(rt::Array{}), Usual()));
  ASSERT_EQ(folder.log().size(), 1u);
  EXPECT_NE(folder.log()[0].find("2PORDER.DBF"), std::string::npos) << folder.log()[0];
  auto o = data::open_table<PORDER>();
  EXPECT_EQ(txt(*o, "POINVSR"), "  ");
}

TEST(OrderFormMigration, BilledOrdersTakeTheSalesSeries) {
  test::InventoryFolder folder;
  folder.make_table("2PORDER.DBF", rt::Array{col("POSEQNO", "N", 6), col("POINVNO", "N", 6)},
                    {{{"POSEQNO", Usual(1)}, {"POINVNO", Usual(42)}}, {{"POSEQNO", Usual(2)}}});
  folder.check({"PORDER"});
  auto o = data::open_table<PORDER>();
  o->SETORDER(Usual(0));
  o->GOTOP();
  EXPECT_EQ(txt(*o, "POINVSR"), "SS");
  EXPECT_EQ(num(*o, "POBOXSIZE"), 1);
  o->SKIP();
  EXPECT_EQ(txt(*o, "POINVSR"), "  ");
  EXPECT_EQ(num(*o, "POBOXSIZE"), 1);
}

}  // namespace

namespace {

TEST(OrderFormMigration, HeadersTakeTheDefaultSeriesAndLocation) {
  test::InventoryFolder folder;
  folder.sys().DEFAULTSSR = "B";
  folder.sys().DEFLOCATION = "04";
  std::vector<std::string> status;
  data::server_services().status_text = [&](std::string_view t) { status.emplace_back(t); };
  folder.make_table(
      "2FRFMHDR.DBF", rt::Array{col("FHSR", "C", 1), col("FHSEQNO", "N", 6)},
      {{{"FHSR", Usual("O")}, {"FHSEQNO", Usual(1)}}, {{"FHSR", Usual("H")}, {"FHSEQNO", Usual(2)}}});
  folder.check({"FRFMHDR"});
  data::server_services().status_text = nullptr;
  auto h = data::open_table<FRFMHDR>(data::InitArgs{.order = Usual(0)});
  EXPECT_EQ(h->COUNT(), 2);
  for (h->GOTOP(); !h->EOF_(); h->SKIP()) {
    EXPECT_EQ(txt(*h, "FHSERIES"), "B");
    EXPECT_EQ(txt(*h, "FHLOCCODE"), "04");
  }
  EXPECT_NE(std::find(status.begin(), status.end(), "Updating FRFMHDR Series Please Wait....."),
            status.end());
  EXPECT_NE(std::find(status.begin(), status.end(), "Updating FRFMHDR Location Please Wait....."),
            status.end());
}

}  // namespace
