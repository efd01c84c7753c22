// The stock table's migration, its look-up of a document line, its kind
// names, and its rows filled from challan, packing-slip and note lines.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/inventory/masters/product.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/stock.h"
#include "data_inventory/inventory_support.h"
#include "data_inventory/other_station.h"
#include "support/file_bytes.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::data::inventory;
using rt::Usual;
using test::col;

using Values = std::vector<std::pair<std::string, Usual>>;

void add(data::DBFSERVER& s, const Values& values) {
  ASSERT_TRUE(s.APPEND());
  for (const auto& [f, v] : values) s.FIELDPUT(Usual(f), v);
  ASSERT_TRUE(s.COMMITANDUNLOCK());
}

dbf::Table::OrderSpec order(const char* tag, const char* key) {
  dbf::Table::OrderSpec o;
  o.tag = tag;
  o.key = key;
  return o;
}

std::string text(data::DBFSERVER& s, const char* f) { return util::rtrim(s.FIELDGET(Usual(f)).str()); }
double number(data::DBFSERVER& s, const char* f) { return s.FIELDGET(Usual(f)).as_double(); }

rt::Ref<data::DBFSERVER> plain(test::InventoryFolder& folder, const char* file, const char* tag) {
  auto s = data::open_table<data::DBFSERVER>(data::InitArgs{.file = Usual(folder.path(file)), .shared = Usual(true)});
  if (tag) s->SETORDER(Usual(tag));
  return s;
}

Usual day(int d) { return Usual(rt::Date::from_ymd(2024, 3, d)); }

// ---- migration ---------------------------------------------------------------------------

// An old stock file without the challan, M.R.P., party and bar-code columns
// keeps every row and takes series by kind, locations, challan links, the
// batch's M.R.P. and bar code, and the party of the document's header.
TEST(StockMigration, AnOldFileKeepsEveryRowAndTakesItsNewColumns) {
  test::InventoryFolder folder;
  folder.sys().DEFAULTSSR = "D";
  folder.sys().DEFLOCATION = "07";
  folder.check({"PRODUCT", "BATCH"});
  {
    auto p = data::open_table<PRODUCT>();
    add(*p, {{"PDCODE", Usual("A1")}, {"PDBOXSIZE", Usual(10)}});
    rt::Ref<data::DBFSERVER> b = data::create_table(rt::Symbol("BATCH"));
    add(*b, {{"BHPDCODE", Usual("A1")}, {"BHNO", Usual("B1")}, {"BHBOXSIZE", Usual(1)}, {"BHMRP", Usual(2.5)},
             {"LOTNO", Usual(1001)}});
    add(*b, {{"BHPDCODE", Usual("A1")}, {"BHNO", Usual("B10")}, {"BHBOXSIZE", Usual(10)}, {"BHMRP", Usual(25.0)}});
    add(*b, {{"BHPDCODE", Usual("A1")}, {"BHNO", Usual("B11")}, {"BHBOXSIZE", Usual(1)}, {"BHMRP", Usual(7.0)}});
    add(*b, {{"BHPDCODE", Usual("Q9")}, {"BHNO", Usual("B1")}, {"BHBOXSIZE", Usual(1)}, {"BHMRP", Usual(3.0)}});
  }
  folder.make_table("2SIHDR.DBF", rt::Array{col("SISERIES", "C", 1), col("SISEQNO", "N", 6), col("SISTOCKIST", "C", 7)},
                    {{{"SISERIES", Usual("S")}, {"SISEQNO", Usual(12)}, {"SISTOCKIST", Usual("CU1")}}},
                    {order("SI_NO", "SISERIES+PADL(SISEQNO,6,\"0\")")});
  folder.make_table("2CMHDR.DBF", rt::Array{col("SISERIES", "C", 1), col("SISEQNO", "N", 6), col("SISTOCKIST", "C", 7)},
                    {{{"SISERIES", Usual("C")}, {"SISEQNO", Usual(1)}, {"SISTOCKIST", Usual("CU9")}}},
                    {order("CM_NO", "SISERIES+PADL(SISEQNO,6,\"0\")")});
  folder.make_table("2CRDRHDR.DBF",
                    rt::Array{col("CHSR", "C", 1), col("CHSERIES", "C", 1), col("CHSEQNO", "N", 6),
                              col("CHSTOCKIST", "C", 7)},
                    {{{"CHSR", Usual("o")}, {"CHSERIES", Usual("D")}, {"CHSEQNO", Usual(12)}, {"CHSTOCKIST", Usual("CU4")}}},
                    {order("CH_NO", "CHSR+CHSERIES+PADL(CHSEQNO,6,\"0\")")});
  struct Row {
    const char* kind;
    const char* series_before;
    const char* location_before;
    double number, extdon, oseqno;
    const char* code;
    const char* batch;
    double box;
    // after
    const char* series;
    const char* location;
    const char* challan_series;
    double challan_number, extdon_after, oseqno_after, mrp;
    const char* party;
    double lot;
  } rows[] = {
      {"c", "X", "01", 1, 0, 0, "A1", "B9", 1, "C", "01", "", 0, 0, 0, 0, "CU9", 0},
      {"u", "", "01", 2, 0, 0, "", "", 1, "O", "01", "", 0, 0, 0, 0, "", 0},
      {"e", "", "01", 3, 0, 0, "", "", 1, "P", "01", "", 0, 0, 0, 0, "", 0},
      {"K", "Z", "01", 4, 0, 3, "", "", 1, "D", "01", "", 0, 0, 3, 0, "", 0},  // keeps its slip line
      {"C", "", "", 5, 12, 0, "", "", 1, "C", "07", "D", 12, 0, 0, 0, "", 0},
      {"I", "", "01", 6, 0, 5, "", "", 1, "I", "01", "D", 5, 0, 0, 0, "", 0},
      {"S", "", "02", 7, 0, 0, "", "", 1, "S", "02", "", 0, 0, 0, 0, "", 0},
      {"P", "", "01", 8, 0, 0, "A1", "B1", 10, "P", "01", "", 0, 0, 0, 25, "", 1001},
      {"P", "", "01", 9, 0, 0, "A1", " B10 ", 1, "P", "01", "", 0, 0, 0, 2.5, "", 0},
      {"P", "", "01", 10, 0, 0, "A1", "B11", 1, "P", "01", "", 0, 0, 0, 7, "", 0},
      {"P", "", "01", 11, 0, 0, "Q9", "B1", 10, "P", "01", "", 0, 0, 0, 3, "", 0},  // no product: the batch's
      {"s", "", "01", 12, 0, 0, "", "", 1, "S", "01", "", 0, 0, 0, 0, "CU1", 0},
      {"o", "", "01", 12, 0, 0, "", "", 1, "D", "01", "", 0, 0, 0, 0, "CU4", 0},
      {"H", "", "01", 12, 0, 0, "A1", "", 1, "D", "01", "", 0, 0, 0, 0, "", 0},
      {"C", "", "01", 1, 0, 0, "A1", "", 1, "C", "01", "", 0, 0, 0, 0, "CU9", 0},
      {"C", "", "01", 1, 0, 0, "Q9", "", 1, "C", "01", "", 0, 0, 0, 0, "", 0},  // a product that is missing
      {"K", "", "01", 1, 0, 0, "A1", "", 1, "D", "01", "", 0, 0, 0, 0, "", 0},  // no slip headers at all
  };
  std::vector<std::vector<std::pair<std::string, Usual>>> old_rows;
  for (const Row& r : rows)
    old_rows.push_back({{"STSR", Usual(r.kind)},       {"STSERIES", Usual(r.series_before)},
                        {"STLOCCODE", Usual(r.location_before)}, {"STSEQNO", Usual(r.number)},
                        {"STEXTDON", Usual(r.extdon)}, {"STOSEQNO", Usual(r.oseqno)},
                        {"STPDCODE", Usual(r.code)},   {"STBHNO", Usual(r.batch)},
                        {"STBOXSIZE", Usual(r.box)},   {"STDATE", day(1)}});
  folder.make_table("2STOCK.DBF",
                    rt::Array{col("STSR", "C", 1), col("STSERIES", "C", 1), col("STLOCCODE", "C", 2),
                              col("STSEQNO", "N", 6), col("STDATE", "D", 8), col("STOSEQNO", "N", 6),
                              col("STPDCODE", "C", 12), col("STBHNO", "C", 10), col("STEXTDON", "N", 11, 4),
                              col("STBOXSIZE", "N", 3)},
                    old_rows);
  folder.check({"STOCK"});
  EXPECT_TRUE(folder.log().empty()) << folder.log().front();
  EXPECT_FALSE(folder.exists("2PKHDR.DBF"));
  EXPECT_FALSE(folder.exists("2CR2HDR.DBF"));

  auto s = data::open_table<STOCK>(data::InitArgs{.order = Usual(0)});
  ASSERT_TRUE(s->USED());
  EXPECT_TRUE(s->SHARED());
  ASSERT_EQ(s->LASTREC(), static_cast<std::int64_t>(std::size(rows)));
  s->GOTOP();
  for (const Row& r : rows) {
    const std::string at = std::string(r.kind) + " " + std::to_string(s->RECNO());
    EXPECT_EQ(text(*s, "STSR"), r.kind) << at;
    EXPECT_EQ(text(*s, "STSERIES"), r.series) << at;
    EXPECT_EQ(text(*s, "STLOCCODE"), r.location) << at;
    EXPECT_EQ(text(*s, "STCHSERIES"), r.challan_series) << at;
    EXPECT_EQ(number(*s, "STCHSEQNO"), r.challan_number) << at;
    EXPECT_EQ(number(*s, "STEXTDON"), r.extdon_after) << at;
    EXPECT_EQ(number(*s, "STOSEQNO"), r.oseqno_after) << at;
    EXPECT_DOUBLE_EQ(number(*s, "STMRP"), r.mrp) << at;
    EXPECT_EQ(text(*s, "STSTOCKIST"), r.party) << at;
    EXPECT_EQ(number(*s, "STLOTNO"), r.lot) << at;
    s->SKIP();
  }
  // The party order was kept up to date by the walk.
  ASSERT_TRUE(s->SETORDER(Usual("St_St")));
  EXPECT_TRUE(s->SEEK(Usual("CU4")));
  EXPECT_TRUE(data::open_table<STOCK>()->USED());  // the file is shared again
  s->CLOSE();

  // Another xBase reader sees the same rows.
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0) return;
  const std::string script = folder.path("read.py");
  test::write_file_bytes(script,
                         "import sys, dbfread\n"
                         "t = dbfread.DBF(sys.argv[1], load=True)\n"
                         "print(len(t.records))\n"
                         "for i in (4, 7, 11):\n"
                         "  r = t.records[i]\n"
                         "  print(r['STSR'], r['STSERIES'], r['STLOCCODE'], r['STCHSEQNO'], r['STMRP'], r['STSTOCKIST'],"
                         " r['STLOTNO'])\n");
  const std::string out = folder.path("out.txt");
  ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + folder.path("2STOCK.DBF") + " > " + out + " 2>&1").c_str()), 0)
      << test::read_file_bytes(out);
  EXPECT_EQ(test::read_file_bytes(out),
            "17\n"
            "C C 07 12 0.0  0.0\n"
            "P P 01 None 25.0  1001.0\n"  // a new column the row never had reads blank
            "s S 01 None 0.0 CU1 0.0\n");
}

// A later change of structure: series only where empty, and then only
// while one series is in use; locations where empty; nothing else.
TEST(StockMigration, ALaterChangeFillsOnlyEmptySeriesAndLocations) {
  struct Case {
    bool multi;
    const char* kind;
    const char* series_before;
    const char* series;
  } cases[] = {{false, "s", "", "S"}, {false, "s", "B", "B"}, {false, "K", "", "D"}, {false, "u", "", "O"},
               {true, "s", "", "D"},  {true, "s", "B", "B"},  {true, "u", "", "D"}};
  const rt::Array old{col("STCHSERIES", "C", 1), col("STMRP", "N", 10, 2), col("STSTOCKIST", "C", 7),
                      col("STLOTNO", "N", 15)};
  for (const Case& c : cases) {
    test::InventoryFolder folder;
    folder.sys().DEFAULTSSR = "D";
    folder.sys().DEFLOCATION = "07";
    folder.sys().MULTISERIES = c.multi;
    folder.check({"STOCK"});
    {
      auto s = data::open_table<STOCK>();
      add(*s, {{"STSR", Usual(c.kind)}, {"STSERIES", Usual(c.series_before)}, {"STEXTDON", Usual(12)},
               {"STMRP", Usual(9.0)}, {"STSTOCKIST", Usual("CU1")}, {"STLOTNO", Usual(5)}});
    }
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto s = data::open_table<STOCK>(closed);
    EXPECT_TRUE(s->POSTCHANGE(Usual(old), Usual()));
    EXPECT_FALSE(s->USED());
    ASSERT_TRUE(s->OPEN());
    EXPECT_TRUE(s->SHARED());
    s->GOTOP();
    const std::string at = std::string(c.kind) + "/" + c.series_before + (c.multi ? " multi" : "");
    EXPECT_EQ(text(*s, "STSERIES"), c.series) << at;
    EXPECT_EQ(text(*s, "STLOCCODE"), "07") << at;
    EXPECT_EQ(number(*s, "STEXTDON"), 12) << at;  // challans were linked by an earlier change
    EXPECT_EQ(text(*s, "STCHSERIES"), "") << at;
    EXPECT_DOUBLE_EQ(number(*s, "STMRP"), 9) << at;
    EXPECT_EQ(text(*s, "STSTOCKIST"), "CU1") << at;
    EXPECT_EQ(number(*s, "STLOTNO"), 5) << at;
  }
}

// Another station has the file open: nothing changes, the log says so and
// the answer is false.
TEST(StockMigration, AFileInUseIsNotMigratedAndTheAnswerSaysSo) {
  test::InventoryFolder folder;
  folder.check({"STOCK"});
  {
    auto s = data::open_table<STOCK>();
    add(*s, {{"STSR", Usual("c")}, {"STSERIES", Usual("X")}});
  }
  auto other = data::open_table<STOCK>();
  data::InitArgs closed;
  closed.open_mode = Usual(false);
  auto migrating = data::open_table<STOCK>(closed);
  EXPECT_FALSE(migrating->POSTCHANGE(Usual(rt::Array{}), Usual()));
  ASSERT_EQ(folder.log().size(), 1u);
  EXPECT_NE(folder.log()[0].find("STOCK.DBF"), std::string::npos) << folder.log()[0];
  other->GOTOP();
  EXPECT_EQ(text(*other, "STSERIES"), "X");
}

// The product, tax-type and batch migrations hold the file alone on the
// server they are given and then let it open shared again, as its user asks.
TEST(MigrationShareMode, TheMigratedServerOpensSharedAgain) {
  for (const char* name : {"PRODUCT", "TAXTYPE", "BATCH", "EXBATCH"}) {
    test::InventoryFolder folder;
    folder.check({name});
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    rt::Ref<data::DBFSERVER> s = data::create_table(rt::Symbol(name), closed);
    ASSERT_TRUE(s) << name;
    EXPECT_TRUE(s->POSTCHANGE(Usual(rt::Array{}), Usual())) << name;
    EXPECT_FALSE(s->USED()) << name;
    ASSERT_TRUE(s->OPEN()) << name;
    EXPECT_TRUE(s->SHARED()) << name;
    EXPECT_TRUE(data::create_table(rt::Symbol(name))->USED()) << name;  // another station gets in
  }
}

// ---- look-ups and names ------------------------------------------------------------------

TEST(StockLines, ALineOfADocumentIsFoundByItsDetailNumber) {
  test::InventoryFolder folder;
  folder.check({"STOCK"});
  auto s = data::open_table<STOCK>(data::InitArgs{.order = Usual("St_no")});
  for (int line : {1, 2, 3})
    add(*s, {{"STSR", Usual("K")}, {"STSERIES", Usual("A")}, {"STSEQNO", Usual(7)}, {"STOSEQNO", Usual(line)}});
  add(*s, {{"STSR", Usual("K")}, {"STSERIES", Usual("B")}, {"STSEQNO", Usual(7)}, {"STOSEQNO", Usual(4)}});
  add(*s, {{"STSR", Usual("K")}, {"STSERIES", Usual("A")}, {"STSEQNO", Usual(8)}, {"STOSEQNO", Usual(4)}});
  struct Case {
    const char* kind;
    long number, detail;
    const char* series;
    bool found;
  } cases[] = {{"K", 7, 2, "A", true},  {"K", 7, 3, "A", true}, {"K", 7, 4, "A", false},
               {"K", 7, 4, "B", true},  {"k", 7, 2, "A", false}, {"K", 9, 1, "A", false}, {"", 0, 0, "", false}};
  for (const Case& c : cases) {
    const std::string at = std::string(c.kind) + c.series + std::to_string(c.number) + "/" + std::to_string(c.detail);
    EXPECT_EQ(s->SEEKOSEQNO(c.kind, c.number, c.detail, c.series), c.found) << at;
    if (!c.found) continue;
    EXPECT_EQ(number(*s, "STOSEQNO"), c.detail) << at;
    EXPECT_EQ(text(*s, "STSERIES"), c.series) << at;
  }
}

TEST(StockLines, KindNamesFollowTheCaptionsAndAreEightCharacters) {
  test::InventoryFolder folder;
  folder.sys().WSALEPRMPT = "Wholesale";
  folder.sys().DISTPRMPT = "Ds";
  folder.sys().PURPRMPT = "Purchase Invoice";
  folder.sys().TRNINPRMPT = "Transfer In";
  folder.sys().TOINVNAME = "Out";
  folder.check({"STOCK"});
  auto s = data::open_table<STOCK>(data::InitArgs{.shared = Usual(false)});
  ASSERT_TRUE(s->APPEND());
  struct Case {
    const char* kind;
    const char* name;
  } cases[] = {{"C", "WholeInv"}, {"S", "Ds   Inv"}, {"A", "     Inv"}, {"P", "PurchInv"}, {"I", "Transfer"},
               {"O", "Out     "}, {"K", "PackSlip"}, {"p", "Challan "}, {"H", "Shortage"}, {"U", "Surplus "},
               {"B", "Breakage"}, {"L", "Sample  "}, {"D", "Hold    "}, {"c", "S.Return"}, {"k", "S.Return"},
               {"e", "P.Return"}, {"T", "ReplRecd"}, {"M", "Repl-Isu"}, {"l", "Repl-Isu"}, {"X", "U.Def.  "},
               {"", "U.Def.  "}};
  for (const Case& c : cases) {
    s->FIELDPUT(Usual("STSR"), Usual(c.kind));
    EXPECT_EQ(s->STTRNTYPE(), c.name) << c.kind;
    EXPECT_EQ(s->send(rt::Symbol("STTRNTYPE"), {}).str(), c.name) << c.kind;
  }
  // The other kind word keeps its built-in captions.
  for (const Case& c : {Case{"C", "W.SalInv"}, Case{"S", "Dist.Inv"}, Case{"I", "TrnIn   "}, Case{"O", "Trnout  "},
                        Case{"c", "S.Return"}}) {
    s->FIELDPUT(Usual("STSR"), Usual(c.kind));
    EXPECT_EQ(s->STTRNTYPEVX(), c.name) << c.kind;
  }
}

// ---- rows from challan and packing-slip lines ----------------------------------------------

TEST(StockLines, AChallanLineFillsTheRowItsCallerHolds) {
  for (int remarks : {0, 20}) {
    test::InventoryFolder folder;
    folder.sys().INVREMWIDTH = remarks;
    folder.check({"STOCK"});
    folder.make_table("2CHLNDTL.DBF",
                      rt::Array{col("LDSEQNO", "N", 6), col("LDISEQNO", "N", 6), col("LDQTY", "N", 6),
                                col("LDFREEQTY", "N", 8, 2), col("LDDATE", "D", 8), col("LDPDCODE", "C", 12),
                                col("LDBHNO", "C", 10), col("LDSERIES", "C", 1), col("LDBOXSIZE", "N", 3),
                                col("LDPART", "C", 20), col("LDCARGO", "C", 10), col("LDMRP", "N", 10, 2),
                                col("LDSPCODE", "C", 7), col("LDLOCCODE", "C", 2)},
                      {{{"LDSEQNO", Usual(31)}, {"LDISEQNO", Usual(2)}, {"LDQTY", Usual(10)}, {"LDFREEQTY", Usual(2)},
                        {"LDDATE", day(4)}, {"LDPDCODE", Usual("A1")}, {"LDBHNO", Usual(" B7 ")},
                        {"LDSERIES", Usual("A")}, {"LDBOXSIZE", Usual(10)}, {"LDPART", Usual("remark")},
                        {"LDCARGO", Usual("cargo")}, {"LDMRP", Usual(12.5)}, {"LDSPCODE", Usual("SU1")},
                        {"LDLOCCODE", Usual("03")}}});
    auto line = plain(folder, "2CHLNDTL.DBF", nullptr);
    line->GOTOP();
    auto s = data::open_table<STOCK>();
    add(*s, {{"STPART", Usual("kept")}, {"STRATE", Usual(4.0)}, {"STCARGO", Usual("old")}});
    ASSERT_TRUE(s->RECLOCK());
    EXPECT_TRUE(s->UPDATEFROMPCHLN(*line, "p"));
    ASSERT_TRUE(s->COMMITANDUNLOCK());
    const std::string at = "remark width " + std::to_string(remarks);
    EXPECT_EQ(text(*s, "STSR"), "p");
    EXPECT_EQ(number(*s, "STSEQNO"), 31);
    EXPECT_EQ(number(*s, "STOSEQNO"), 2);
    EXPECT_EQ(number(*s, "STQTYOUT"), 12);
    EXPECT_EQ(number(*s, "STQTYIN"), 10);
    EXPECT_EQ(number(*s, "STFREEQTY"), 2);
    EXPECT_EQ(s->FIELDGET(Usual("STBHNO")).str().substr(0, 3), "B7 ");
    EXPECT_EQ(s->FIELDGET(Usual("STDATE")).as_date(), day(4).as_date());
    EXPECT_EQ(text(*s, "STSERIES"), "A");
    EXPECT_DOUBLE_EQ(number(*s, "STMRP"), 12.5);
    EXPECT_EQ(text(*s, "STSTOCKIST"), "SU1");
    EXPECT_EQ(text(*s, "STLOCCODE"), "03");
    EXPECT_EQ(text(*s, "STPART"), remarks ? "remark" : "kept") << at;
    EXPECT_EQ(text(*s, "STCARGO"), "old") << at;  // no cargo column in use
    EXPECT_DOUBLE_EQ(number(*s, "STRATE"), 4) << at;  // a challan line has no rate
  }
}

TEST(StockLines, APackingSlipLineFillsTheRowAndItsDiscountTypeOnlyWhenRateWise) {
  struct Case {
    const char* disc_type;
    bool editable;
    const char* stored;
  } cases[] = {{"R", false, "R"}, {"W", false, "R"}, {"%", true, "R"}, {"%", false, "%"}};
  for (const Case& c : cases) {
    test::InventoryFolder folder;
    folder.sys().DISCTYPE = c.disc_type;
    folder.sys().EDTDISCTYPE = c.editable;
    folder.check({"STOCK"});
    folder.make_table(
        "2PACKING.DBF",
        rt::Array{col("PKSEQNO", "N", 6),    col("PKISEQNO", "N", 6),   col("PKDATE", "D", 8),
                  col("PKPDCODE", "C", 12),  col("PKBHNO", "C", 10),    col("PKRATE", "N", 10, 2),
                  col("PKDISCOUNT", "N", 6, 2), col("PKDISCTPR", "N", 6, 2), col("PKDISCTYPE", "C", 1),
                  col("PKQTY", "N", 6),      col("PKFREEQTY", "N", 8, 2), col("PKSCHBASE", "N", 4),
                  col("PKSCHFREE", "N", 3),  col("PKREPLQTY", "N", 5),  col("PKBOXSIZE", "N", 3),
                  col("PKTXSEQNO", "C", 7),  col("PKSDISCTYP", "C", 1), col("PKSDISCOUN", "N", 7, 2),
                  col("PKLOTDISC", "N", 8, 2), col("PKPART", "C", 10),  col("PKCARGO", "C", 10),
                  col("PKMRP", "N", 10, 2),  col("PKSTOCKIST", "C", 7), col("PKLOCCODE", "C", 2),
                  col("PKSERIES", "C", 1)},
        {{{"PKSEQNO", Usual(44)},      {"PKISEQNO", Usual(3)},     {"PKDATE", day(9)},
          {"PKPDCODE", Usual("A1")},   {"PKBHNO", Usual(" B1")},   {"PKRATE", Usual(55.0)},
          {"PKDISCOUNT", Usual(2.0)},  {"PKDISCTPR", Usual(1.5)},  {"PKDISCTYPE", Usual("R")},
          {"PKQTY", Usual(20)},        {"PKFREEQTY", Usual(2)},    {"PKSCHBASE", Usual(10)},
          {"PKSCHFREE", Usual(1)},     {"PKREPLQTY", Usual(3)},    {"PKBOXSIZE", Usual(10)},
          {"PKTXSEQNO", Usual("VAT5")}, {"PKSDISCTYP", Usual("%")}, {"PKSDISCOUN", Usual(4.0)},
          {"PKLOTDISC", Usual(6.0)},   {"PKPART", Usual("part")},  {"PKCARGO", Usual("cargo")},
          {"PKMRP", Usual(80.0)},      {"PKSTOCKIST", Usual("CU2")}, {"PKLOCCODE", Usual("05")},
          {"PKSERIES", Usual("B")}}});
    auto line = plain(folder, "2PACKING.DBF", nullptr);
    line->GOTOP();
    auto s = data::open_table<STOCK>();
    add(*s, {{"STQTYOUT", Usual(99)}, {"STDISCTYPE", Usual("%")}, {"STPART", Usual("kept")}});
    ASSERT_TRUE(s->RECLOCK());
    EXPECT_TRUE(s->UPDATEFROMPK(*line, "K"));
    ASSERT_TRUE(s->COMMITANDUNLOCK());
    const std::string at = std::string(c.disc_type) + (c.editable ? " editable" : "");
    EXPECT_EQ(text(*s, "STDISCTYPE"), c.stored) << at;
    EXPECT_EQ(text(*s, "STSR"), "K") << at;
    EXPECT_EQ(number(*s, "STSEQNO"), 44) << at;
    EXPECT_EQ(number(*s, "STOSEQNO"), 3) << at;
    EXPECT_EQ(s->FIELDGET(Usual("STBHNO")).str().substr(0, 2), "B1") << at;
    EXPECT_DOUBLE_EQ(number(*s, "STRATE"), 55) << at;
    EXPECT_DOUBLE_EQ(number(*s, "STDISCOUNT"), 2) << at;
    EXPECT_DOUBLE_EQ(number(*s, "STDISCTPR"), 1.5) << at;
    EXPECT_EQ(number(*s, "STQTYIN"), 20) << at;
    EXPECT_EQ(number(*s, "STQTYOUT"), 99) << at;  // never from a slip line
    EXPECT_EQ(number(*s, "STREPLQTY"), 3) << at;
    EXPECT_EQ(number(*s, "STSCHBASE"), 10) << at;
    EXPECT_EQ(number(*s, "STSCHFREE"), 1) << at;
    EXPECT_EQ(text(*s, "STTXSEQNO"), "VAT5") << at;
    EXPECT_DOUBLE_EQ(number(*s, "STSDISCOUN"), 4) << at;
    EXPECT_DOUBLE_EQ(number(*s, "STLOTDISC"), 6) << at;
    EXPECT_EQ(text(*s, "STPART"), "kept") << at;
    EXPECT_EQ(text(*s, "STSTOCKIST"), "CU2") << at;
    EXPECT_EQ(text(*s, "STLOCCODE"), "05") << at;
    EXPECT_EQ(text(*s, "STSERIES"), "B") << at;
  }
}

// ---- rows of a credit or debit note ---------------------------------------------------------

class NoteRows : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.check({"STOCK"});
    std::vector<std::vector<std::pair<std::string, Usual>>> rows;
    auto line = [&](const char* series, const char* sub, long number, const char* type, double qty, double base,
                    double free, const char* code) {
      rows.push_back({{"CDSERIES", Usual(series)},   {"CDSSR", Usual(sub)},      {"CDSEQNO", Usual(number)},
                      {"CDTYPE", Usual(type)},       {"CDDATE", day(6)},         {"CDPDCODE", Usual(code)},
                      {"CDBHNO", Usual(" N1 ")},     {"CDPRICE", Usual(30.0)},   {"CDDISCOUNT", Usual(2.5)},
                      {"CDQTY", Usual(qty)},         {"CDBASEQTY", Usual(base)}, {"CDFREEQTY", Usual(free)},
                      {"CDTXSEQNO", Usual("VAT5")},  {"CDBOXSIZE", Usual(1)},    {"CDLOTDISC", Usual(1.0)},
                      {"CDSDISCOUN", Usual(3.0)},    {"CDSDISCTYP", Usual("%")}, {"CDSTOCKIST", Usual("CU3")},
                      {"CDMRP", Usual(40.0)},        {"CDLOCCODE", Usual("04")}, {"CDLOTNO", Usual(77)}});
    };
    line("o", "A", 5, "R", 12, 10, 2, "R1");
    line("o", "A", 5, "X", 9, 0, 0, "X1");  // neither returned goods nor replacement
    line("o", "A", 5, "M", 5, 10, 1, "M1");
    line("o", "A", 5, "N", 7, 0, 0, "N1");
    line("o", "A", 6, "R", 1, 0, 0, "Z1");  // the next note
    line("t", "A", 5, "T", 4, 0, 0, "T1");
    line("q", "A", 5, "R", 4, 0, 0, "Q1");  // a series with no stock kinds
    folder.make_table("2CRDRDTL.DBF",
                      rt::Array{col("CDSERIES", "C", 1),   col("CDSSR", "C", 1),       col("CDSEQNO", "N", 6),
                                col("CDTYPE", "C", 1),     col("CDDATE", "D", 8),      col("CDPDCODE", "C", 12),
                                col("CDBHNO", "C", 10),    col("CDPRICE", "N", 10, 2), col("CDDISCOUNT", "N", 6, 2),
                                col("CDQTY", "N", 6),      col("CDBASEQTY", "N", 4),   col("CDFREEQTY", "N", 3),
                                col("CDTXSEQNO", "C", 7),  col("CDBOXSIZE", "N", 3),   col("CDPART", "C", 10),
                                col("CDLOTDISC", "N", 8, 2), col("CDSDISCOUN", "N", 7, 2), col("CDSDISCTYP", "C", 1),
                                col("CDSTOCKIST", "C", 7), col("CDMRP", "N", 10, 2),   col("CDLOCCODE", "C", 2),
                                col("CDLOTNO", "N", 15)},
                      rows, {order("CD_NO", "CDSERIES+CDSSR+PADL(CDSEQNO,6,\"0\")")});
    lines = plain(folder, "2CRDRDTL.DBF", "CD_NO");
    stock = data::open_table<STOCK>(data::InitArgs{.order = Usual("St_no")});
  }

  // Adds `n` rows standing for an earlier posting of the note.
  std::vector<std::int64_t> earlier_rows(int n) {
    std::vector<std::int64_t> records;
    for (int i = 0; i < n; ++i) {
      add(*stock, {{"STSR", Usual("o")}, {"STSERIES", Usual("A")}, {"STSEQNO", Usual(5)}, {"STPDCODE", Usual("OLD")},
                   {"STOSEQNO", Usual(9)}, {"STCARGO", Usual("kept")}});
      records.push_back(stock->RECNO());
    }
    return records;
  }

  test::InventoryFolder folder;
  rt::Ref<data::DBFSERVER> lines;
  rt::Ref<STOCK> stock;
};

TEST_F(NoteRows, ReturnedAndReplacedGoodsTakeTheirKindsAndQuantities) {
  std::size_t position = 1;
  EXPECT_TRUE(stock->UPDATESTCD(*lines, "o", 5, nullptr, position, "A"));
  EXPECT_EQ(position, 1u);
  ASSERT_EQ(stock->LASTREC(), 3);
  struct Row {
    const char* kind;
    const char* code;
    double free, in, repl, out, base, scheme_free;
  } rows[] = {{"o", "R1", 2, 10, 0, 12, 10, 2}, {"r", "M1", 0.45, 0, 5, 5, 10, 1}, {"o", "N1", 0, 7, 0, 7, 0, 0}};
  stock->SETORDER(Usual(0));
  stock->GOTOP();
  for (const Row& r : rows) {
    EXPECT_EQ(text(*stock, "STSR"), r.kind) << r.code;
    EXPECT_EQ(text(*stock, "STPDCODE"), r.code);
    EXPECT_DOUBLE_EQ(number(*stock, "STFREEQTY"), r.free) << r.code;
    EXPECT_EQ(number(*stock, "STQTYIN"), r.in) << r.code;
    EXPECT_EQ(number(*stock, "STREPLQTY"), r.repl) << r.code;
    EXPECT_EQ(number(*stock, "STQTYOUT"), r.out) << r.code;
    EXPECT_EQ(number(*stock, "STSCHBASE"), r.base) << r.code;
    EXPECT_EQ(number(*stock, "STSCHFREE"), r.scheme_free) << r.code;
    EXPECT_EQ(number(*stock, "STSEQNO"), 5) << r.code;
    EXPECT_EQ(text(*stock, "STSERIES"), "A") << r.code;
    EXPECT_EQ(stock->FIELDGET(Usual("STBHNO")).str().substr(0, 3), "N1 ") << r.code;
    EXPECT_DOUBLE_EQ(number(*stock, "STRATE"), 30) << r.code;
    EXPECT_DOUBLE_EQ(number(*stock, "STDISCTPR"), 2.5) << r.code;
    EXPECT_EQ(text(*stock, "STSTOCKIST"), "CU3") << r.code;
    EXPECT_EQ(text(*stock, "STLOCCODE"), "04") << r.code;
    EXPECT_EQ(number(*stock, "STLOTNO"), 77) << r.code;
    stock->SKIP();
  }
  // Series "t" moves under "E" and "T"; a series of no kinds writes nothing.
  EXPECT_TRUE(stock->UPDATESTCD(*lines, "t", 5, nullptr, position, "A"));
  stock->GOBOTTOM();
  EXPECT_EQ(text(*stock, "STSR"), "T");
  EXPECT_TRUE(stock->UPDATESTCD(*lines, "q", 5, nullptr, position, "A"));
  EXPECT_EQ(stock->LASTREC(), 4);
}

TEST_F(NoteRows, EarlierRowsAreReusedInOrderAndThePositionSaysHowMany) {
  const std::vector<std::int64_t> two = earlier_rows(2);
  std::size_t position = 1;
  EXPECT_TRUE(stock->UPDATESTCD(*lines, "o", 5, &two, position, "A"));
  EXPECT_EQ(position, 3u);
  ASSERT_EQ(stock->LASTREC(), 3);  // two rewritten, one appended
  stock->GOTO(two[0]);
  EXPECT_EQ(text(*stock, "STPDCODE"), "R1");
  EXPECT_EQ(number(*stock, "STOSEQNO"), 9);  // fields a note does not fill are kept
  EXPECT_EQ(text(*stock, "STCARGO"), "kept");
  stock->GOTO(two[1]);
  EXPECT_EQ(text(*stock, "STPDCODE"), "M1");
  stock->GOTO(3);
  EXPECT_EQ(text(*stock, "STPDCODE"), "N1");
  EXPECT_EQ(number(*stock, "STOSEQNO"), 0);

  // One line for three earlier rows: the caller deletes from the position on.
  const std::vector<std::int64_t> three{1, 2, 3};
  position = 1;
  EXPECT_TRUE(stock->UPDATESTCD(*lines, "o", 6, &three, position, "A"));
  EXPECT_EQ(position, 2u);
  EXPECT_EQ(stock->LASTREC(), 3);
  EXPECT_TRUE(stock->DELETESTCD(three, position));
}

// A row another station holds keeps its contents; the run goes on and the
// answer says that not every row was written.
TEST_F(NoteRows, ARowAnotherStationHoldsIsLeftAndReported) {
  const std::vector<std::int64_t> two = earlier_rows(2);
  auto& pause = data::server_services().lock_pause;
  auto old_pause = pause;
  pause = [](std::chrono::milliseconds) {};
  {
    test::OtherStation other("STOCK", two[0]);
    ASSERT_TRUE(other.locked());
    std::size_t position = 1;
    EXPECT_FALSE(stock->UPDATESTCD(*lines, "o", 5, &two, position, "A"));
    EXPECT_EQ(position, 3u);
  }
  pause = old_pause;
  ASSERT_FALSE(folder.log().empty());
  EXPECT_NE(folder.log().back().find("record 1"), std::string::npos) << folder.log().back();
  stock->GOTO(two[0]);
  EXPECT_EQ(text(*stock, "STPDCODE"), "OLD");
  stock->GOTO(two[1]);
  EXPECT_EQ(text(*stock, "STPDCODE"), "M1");
  EXPECT_EQ(stock->LASTREC(), 3);
}

}  // namespace
