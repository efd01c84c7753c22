// The note-line, packing-slip, purchase-challan, receipt and bank-letter
// tables: layouts and keys, computed values, walks and migrations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/dbfcheck.h"
#include "data/inventory/common.h"
#include "data/inventory/documents/chlndtl.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/documents/packing.h"
#include "data/inventory/parties/receipts.h"
#include "data_inventory/inventory_support.h"
#include "data_inventory/other_station.h"
#include "platform/runtime/symbol.h"
#include "util/notelines.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::data::inventory;
using rt::Array;
using rt::Symbol;
using rt::Usual;
using test::col;

using Values = std::vector<std::pair<std::string, Usual>>;

void add(data::DBFSERVER& s, const Values& values) {
  ASSERT_TRUE(s.APPEND());
  for (const auto& [f, v] : values) s.FIELDPUT(Usual(f), v);
  ASSERT_TRUE(s.COMMITANDUNLOCK());
}

std::string text(data::DBFSERVER& s, const char* field) {
  return util::rtrim(s.FIELDGET(Usual(field)).str());
}
double number(data::DBFSERVER& s, const char* field) { return s.FIELDGET(Usual(field)).as_double(); }
Usual day(int d) { return Usual(rt::Date::from_ymd(2024, 1, d)); }

std::string structure_text(data::DBFSERVER& s) {
  std::string out;
  Array st = s.DBSTRUCT();
  for (std::size_t i = 1; i <= st.size(); ++i) {
    Array r = st[i].as_array();
    if (!out.empty()) out += ',';
    out +=
        r[1].str() + ' ' + r[2].str() + std::to_string(r[3].as_long()) + '.' + std::to_string(r[4].as_long());
  }
  return out;
}

int record_length(data::DBFSERVER& s) {
  int n = 1;
  Array st = s.DBSTRUCT();
  for (std::size_t i = 1; i <= st.size(); ++i) n += static_cast<int>(st[i].as_array()[3].as_long());
  return n;
}

template <class T>
rt::Ref<T> fresh(test::InventoryFolder& folder) {
  const std::string name(T::klass().name().name());
  data::check_tables({{name, T::klass().is_a(Symbol("PDBFSERVER")) ? "2" : ""}}, false);
  (void)folder;
  auto t = data::open_table<T>();
  EXPECT_TRUE(t->USED()) << T::klass().name().name();
  return t;
}

// ---- layouts and keys ------------------------------------------------------------------------

struct Shape {
  const char* klass;
  const char* file;  // as created, principal "2" in front where the table is kept per principal
  int record_length;
  const char* fields;
  const char* tags;  // TAG=KEY|...
};

const Shape kShapes[] = {
    {"CRDRDTL", "2CRDRDTL", 293,
     "CDSERIES C1.0,CDSEQNO N6.0,CDDATE D8.0,CDTYPE C1.0,CDPDCODE C12.0,CDBHNO C10.0,CDPART C10.0,CDQTY F8.2,"
     "CDLOWUNIT N3.0,CDBOXSIZE N3.0,CDBASEQTY N4.0,CDFREEQTY N3.0,CDDISCOUNT F6.2,CDDISCTPR F6.2,CDDISCTYPE "
     "C1.0,"
     "CDSDISCTYP C1.0,CDSDISCOUN F7.2,CDLOTDISC F8.2,CDAMOUNT F10.2,CDPRICE F10.2,CDLESSBY F9.2,CDTXSEQNO "
     "C7.0,"
     "CDTXMETHOD C1.0,CDPOSTAC C7.0,CDTAXAC C7.0,CDEXPIRY D8.0,CDMRP F10.2,CDREMARKS C40.0,CDPHSEQNO N6.0,"
     "CDPHSSR C1.0,CDSTOCKIST C7.0,CDSICMSR C1.0,CDSICMNO N6.0,CDSICMSERI C1.0,CDRTTYPE C1.0,CDEXTDON F9.2,"
     "CDTPR F6.2,CDREFINVNO C20.0,CDREFINVDT D8.0,CDLOCCODE C2.0,CDSSR C1.0,CDRTNFLAG L1.0,CDLOTNO F15.0",
     "CD_NO=CDSERIES+CDSSR+PADL(CDSEQNO,6,\"0\")|CD_DT=CDPDCODE+DTOS(CDDATE)|"
     "CD_SINO=CDSICMSR+CDSICMSERI+PADL(CDSICMNO,6,\"0\")|CD_ST=CDSTOCKIST+CDSERIES+CDSSR+PADL(CDSEQNO,6,"
     "\"0\")"},
    {"CR2DTL", "2CR2DTL", 293,
     "CDSSR C1.0,CDSERIES C1.0,CDSEQNO N6.0,CDDATE D8.0,CDTYPE C1.0,CDPDCODE C12.0,CDBHNO C10.0,CDPART C10.0,"
     "CDQTY F8.2,CDLOWUNIT N3.0,CDBOXSIZE N3.0,CDBASEQTY N4.0,CDFREEQTY N3.0,CDDISCOUNT F6.2,CDDISCTPR F6.2,"
     "CDDISCTYPE C1.0,CDSDISCTYP C1.0,CDSDISCOUN F7.2,CDLOTDISC F8.2,CDAMOUNT F10.2,CDPRICE F10.2,CDLESSBY "
     "F9.2,"
     "CDTXSEQNO C7.0,CDTXMETHOD C1.0,CDPOSTAC C7.0,CDTAXAC C7.0,CDEXPIRY D8.0,CDMRP F10.2,CDREMARKS C40.0,"
     "CDPHSSR C1.0,CDPHSEQNO N6.0,CDSTOCKIST C7.0,CDSICMSR C1.0,CDSICMSERI C1.0,CDSICMNO N6.0,CDRTTYPE C1.0,"
     "CDEXTDON F9.2,CDTPR F6.2,CDREFINVNO C20.0,CDREFINVDT D8.0,CDLOCCODE C2.0,CDRTNFLAG L1.0,CDLOTNO F15.0",
     "CD2_NO=CDSERIES+CDSSR+PADL(CDSEQNO,6,\"0\")|CD2_DT=CDPDCODE+DTOS(CDDATE)|"
     "CD2_SINO=CDSICMSR+CDSICMSERI+PADL(CDSICMNO,6,\"0\")|CD2_ST=CDSTOCKIST+CDSERIES+CDSSR+PADL(CDSEQNO,6,"
     "\"0\")"},
    {"PKHDR", "2PKHDR", 140,
     "PHSEQNO N6.0,PHDATE D8.0,PHSTOCKIST C7.0,PHREMARKS C80.0,PHCRDRSR C1.0,PHCRDRNO N6.0,PHNETAMT F10.2,"
     "PHCASHCR C1.0,PHURCODE C5.0,PHTIME C5.0,PHPRINTED L1.0,PHSPCODE C5.0,PHLOCCODE C2.0,PHSERIES C1.0,"
     "PHCRDRSSR C1.0",
     "PH_NO=PHSERIES+PadL(PHSEQNO,6,'0')|PH_ST=PHSTOCKIST+DTOS(PHDATE)|PH_DT=DTOS(PHDATE)+PHSERIES+STR("
     "PHSEQNO,6)"},
    {"PACKING", "2PACKING", 162,
     "PKSERIES C1.0,PKSEQNO N6.0,PKLOCCODE C2.0,PKISEQNO N6.0,PKDATE D8.0,PKSTOCKIST C7.0,PKPDCODE C12.0,"
     "PKBHNO C10.0,PKRATE F8.2,PKDISCOUNT F6.2,PKDISCTPR F6.2,PKDISCTYPE C1.0,PKSDISCTYP C1.0,PKSDISCOUN "
     "F7.2,"
     "PKLOTDISC F8.2,PKQTY N5.0,PKFREEQTY F8.2,PKSCHBASE N4.0,PKSCHFREE N3.0,PKBOXSIZE N3.0,PKREPLQTY N5.0,"
     "PKTXSEQNO C7.0,PKSTSR C1.0,PKSTSERIES C1.0,PKSTSEQNO N6.0,PKPART C10.0,PKCARGO C10.0,PKTOSALE L1.0,"
     "PKMRP F8.2",
     "PK_NO=PKSERIES+padl(PKSEQNO,6,\"0\")+padl(PKISEQNO,6,\"0\")|PK_ST=PKSTOCKIST+DTOS(PKDATE)|"
     "PK_DT=DTOS(PKDATE)+PKSERIES+STR(PKSEQNO,6)|PK_PD=PKPDCODE+DTOS(PKDATE)"},
    {"CHLNHDR", "2CHLNHDR", 54,
     "LHSERIES C1.0,LHLOCCODE C2.0,LHSEQNO N6.0,LHDATE D8.0,LHCHALANNO C10.0,LHCHALANDT D8.0,LHSPCD C7.0,"
     "LHURCODE C5.0,LHTIME C5.0,LHPRINTED L1.0",
     "LH_NO=LHSERIES+PadL(LHSEQNO,6,'0')|LH_CH=LHSPCD+Upper(LHCHALANNO)"},
    {"CHLNDTL", "2CHLNDTL", 125,
     "LDSERIES C1.0,LDLOCCODE C2.0,LDSEQNO N6.0,LDISEQNO N6.0,LDDATE D8.0,LDSPCODE C7.0,LDPDCODE C12.0,"
     "LDBHNO C10.0,LDQTY N5.0,LDFREEQTY F8.2,LDSCHBASE N4.0,LDSCHFREE N3.0,LDBOXSIZE N3.0,LDPART C10.0,"
     "LDCARGO C10.0,LDMRP F8.2,LDPSERIES C1.0,LDPSEQNO N6.0,LDOSERIES C1.0,LDOSSR C1.0,LDPOSEQNO N6.0,"
     "LDOISEQNO N6.0",
     "LD_NO=LDSERIES+PADL(LDSEQNO,6,\"0\")+PADL(LDISEQNO,6,\"0\")|LD_ST=LDSPCODE+LDSERIES+padl(LDSEQNO,6,"
     "\"0\")"},
    {"RCHDR", "RCHDR", 97,
     "RHSEQNO N6.0,RHDATE D8.0,RHSPCODE C5.0,RHCASHAC C7.0,RHREBATEAC C7.0,RHINTRAC C7.0,RHTOTAMT F10.2,"
     "RHREBATAMT F10.2,RHINTRAMT F10.2,RHSTATION C15.0,RHURCODE C5.0,RHTIME C5.0,RHPRINTED L1.0",
     "RH_NO=RHSEQNO|RH_DT=DTOS(RHDATE)+STR(RHSEQNO,6)"},
    {"RCDTL1", "RCDTL1", 350,
     "RD1SEQNO N6.0,RD1TYPE C1.0,RD1SR C1.0,RD1RCPTNO N5.0,RD1CUCODE C7.0,RD1AMTRECD F10.2,RD1REBATE F8.2,"
     "RD1INTR F8.2,RD1CHQNO C10.0,RD1CHQDT D8.0,RD1BANK C30.0,RD1REMARK C255.0",
     "RD1_NO=RD1SEQNO|RD1_SR=RD1SR+PADL(RD1RCPTNO,5,\"0\")"},
    {"RCDTL2", "RCDTL2", 66,
     "RD2SEQNO N6.0,RD2SR C1.0,RD2RCPTNO N5.0,RD2BILLSR C3.0,RD2BILLNO N6.0,RD2GLVHNO C6.0,RD2GLISNO C2.0,"
     "RD2DUEAMT F10.2,RD2AMTRECD F10.2,RD2REBATE F8.2,RD2INTR F8.2",
     "Rd2_sr=RD2SR+padl(RD2RCPTNO,5,\"0\")"},
    {"BANKLET", "BANKLET", 149,
     "BLNO N6.0,BLDATE D8.0,BLREFNO C10.0,BLREFDT D8.0,BLORDNO C10.0,BLSTOCKIST C7.0,BLINVNO C60.0,"
     "BLCHEQUENO C10.0,BLCHEQUEDT D8.0,BLAMOUNT F10.2,BLCASES N6.0,BLLOOSECS N5.0",
     "BL_NO=BLNO|BL_CD=DTOS(BLDATE)+BLORDNO+BLSTOCKIST"},
};

// Creates the table through the catalogue's check run.
void check(const Shape& sh) { data::check_tables({{sh.klass, sh.file[0] == '2' ? "2" : ""}}, false); }

TEST(DocumentLineTables, EachIsCreatedThroughTheCatalogueWithItsLayoutAndKeys) {
  test::InventoryFolder folder;
  for (const Shape& sh : kShapes) {
    SCOPED_TRACE(sh.klass);
    check(sh);
    EXPECT_TRUE(folder.exists(std::string(sh.file) + ".DBF"));
    EXPECT_TRUE(folder.exists(std::string(sh.file) + ".CDX"));
    rt::Ref<data::DBFSERVER> s = data::create_table(Symbol(sh.klass));
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->USED());
    EXPECT_EQ(structure_text(*s), sh.fields);
    EXPECT_EQ(record_length(*s), sh.record_length);
    std::string tags = sh.tags;
    while (!tags.empty()) {
      const auto bar = tags.find('|');
      const std::string one = tags.substr(0, bar);
      tags = bar == std::string::npos ? "" : tags.substr(bar + 1);
      const auto eq = one.find('=');
      EXPECT_TRUE(s->SETORDER(Usual(one.substr(0, eq)))) << one;
      EXPECT_EQ(rt::upper_ascii(s->INDEXKEY()), rt::upper_ascii(one.substr(eq + 1))) << one;
    }
    s->CLOSE();
  }
  // A second check of the same files finds nothing to change.
  EXPECT_TRUE(data::check_tables({{"CRDRDTL", "2"},
                                  {"CR2DTL", "2"},
                                  {"PACKING", "2"},
                                  {"PKHDR", "2"},
                                  {"CHLNHDR", "2"},
                                  {"CHLNDTL", "2"},
                                  {"RCHDR", ""},
                                  {"RCDTL1", ""},
                                  {"RCDTL2", ""},
                                  {"BANKLET", ""}},
                                 false));
  EXPECT_TRUE(folder.log().empty());
}

TEST(DocumentLineTables, AnotherReaderSeesTheSameFields) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-dbfread missing";
  test::InventoryFolder folder;
  for (const Shape& sh : kShapes) {
    SCOPED_TRACE(sh.klass);
    check(sh);
    const std::string cmd =
        "/usr/bin/python3 -c \"import sys, dbfread; t = dbfread.DBF(sys.argv[1]); "
        "print(','.join(f.name + ' ' + f.type + str(f.length) + '.' + str(f.decimal_count) "
        "for f in t.fields)); print(len(t))\" " +
        folder.path(std::string(sh.file) + ".DBF") + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
    EXPECT_EQ(out, std::string(sh.fields) + "\n0\n");
  }
}

TEST(DocumentLineTables, WidthsFollowTheSettings) {
  struct Case {
    const char* setting;
    Usual value;
    const char* klass;
    const char* field;
    const char* expected;  // TYPE WIDTH.DEC
  } cases[] = {
      {"PR3DECIMAL", Usual(3), "CRDRDTL", "CDAMOUNT", "F11.3"},
      {"PR3DECIMAL", Usual(0), "CR2DTL", "CDPRICE", "F11.3"},
      {"PR3DECIMAL", Usual(2), "CRDRDTL", "CDPRICE", "F10.2"},
      {"STQTYWIDTH", Usual(6), "PACKING", "PKQTY", "N7.0"},
      {"STQTYWIDTH", Usual(6), "CHLNDTL", "LDQTY", "N7.0"},
      {"STRATEWIDTH", Usual(10), "PACKING", "PKMRP", "F10.2"},
      {"STRATEWIDTH", Usual(10), "CHLNDTL", "LDMRP", "F10.2"},
      {"DISCTYPE", Usual("R"), "PACKING", "PKDISCOUNT", "F7.2"},
      {"DISCWIDTH", Usual(1), "CRDRDTL", "CDDISCOUNT", "F8.4"},
      {"BHNOWIDTH", Usual(15), "CR2DTL", "CDBHNO", "C15.0"},
      {"INVREMWIDTH", Usual(25), "PACKING", "PKPART", "C25.0"},
      {"CARGOWIDTH", Usual(4), "CHLNDTL", "LDCARGO", "C10.0"},
      {"PDBOXWIDTH", Usual(5), "CRDRDTL", "CDBOXSIZE", "N5.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " " + c.klass + " " + c.field);
    test::InventoryFolder folder;
    test::GlobalSettings globals;
    globals.set(c.setting, c.value);
    folder.check({c.klass});
    rt::Ref<data::DBFSERVER> s = data::create_table(Symbol(c.klass));
    ASSERT_TRUE(s && s->USED());
    const std::string all = structure_text(*s);
    const std::string want = std::string(c.field) + " " + c.expected;
    EXPECT_NE(("," + all + ",").find("," + want + ","), std::string::npos) << all;
    s->CLOSE();
  }
}

TEST(DocumentLineTables, TheRemarkCaptionIsTheUsersPrompt) {
  test::InventoryFolder folder;
  folder.sys().INVREMPROMPT = "Shelf";
  for (const char* klass : {"CRDRDTL", "PACKING", "CHLNDTL"}) {
    rt::Ref<data::DBFSERVER> s = data::create_table(Symbol(klass), {.open_mode = Usual(false)});
    ASSERT_TRUE(s);
    bool seen = false;
    Array desc = s->FIELDDESC();
    for (std::size_t i = 1; i <= desc.size(); ++i) {
      Array row = desc[i].as_array();
      const std::string name = row[2].str();
      if (name == "CDPART" || name == "PKPART" || name == "LDPART") {
        EXPECT_EQ(util::rtrim(row[4].str()), "Shelf") << klass;
        seen = true;
      }
    }
    EXPECT_TRUE(seen) << klass;
  }
}

// ---- note lines ----------------------------------------------------------------------------

TEST(NoteLines, TheSupplierSideTakesTheCustomerSidesTagNames) {
  test::InventoryFolder folder;
  auto sup = fresh<CR2DTL>(folder);
  auto cus = fresh<CRDRDTL>(folder);
  EXPECT_TRUE(sup->LCR2DTL);
  EXPECT_FALSE(cus->LCR2DTL);
  struct Case {
    Usual order;
    const char* key;
  } cases[] = {{Usual(" cd_sino "), "CDSICMSR+CDSICMSERI+PADL(CDSICMNO,6,\"0\")"},
               {Usual("CD2_DT"), "CDPDCODE+DTOS(CDDATE)"},
               {Usual("cd_st"), "CDSTOCKIST+CDSERIES+CDSSR+PADL(CDSEQNO,6,\"0\")"},
               {Usual(3), "CDSICMSR+CDSICMSERI+PADL(CDSICMNO,6,\"0\")"},
               {Usual("CD_NO"), "CDSERIES+CDSSR+PADL(CDSEQNO,6,\"0\")"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(sup->SETORDER(c.order));
    EXPECT_EQ(rt::upper_ascii(sup->INDEXKEY()), rt::upper_ascii(c.key));
  }
  // Late-bound, as stored text and shared code call it.
  EXPECT_TRUE(sup->send(Symbol("SETORDER"), {Usual("Cd_Dt")}).as_logic());
  EXPECT_EQ(rt::upper_ascii(sup->INDEXKEY()), "CDPDCODE+DTOS(CDDATE)");
  ASSERT_TRUE(cus->SETORDER(Usual("CD_DT")));
  EXPECT_EQ(supplier_line_tag(" other "), "OTHER");
}

TEST(NoteLines, QuantitiesInBoxes) {
  struct Case {
    double quantity, strip, boxes;
  } cases[] = {{3.05, 10, 3.5}, {3.05, 0, 3.05}, {2.0, 10, 2.0}, {0.10, 20, 0.5}, {-1.05, 10, -1.5}};
  for (const auto& c : cases) EXPECT_NEAR(util::decimal_boxes(c.quantity, c.strip), c.boxes, 1e-9) << c.quantity;
}

// An old customer-side file without location, converted series and lot
// number: every row is kept, the sub-series follow the series, batches
// that had a lot number keep it and the others are numbered after the
// highest one.
TEST(NoteLines, TheCustomerSideMigrationFillsTheNewColumnsAndNeverRenumbersALot) {
  test::InventoryFolder folder;
  folder.sys().DEFAULTSSR = "Z";
  folder.sys().DEFLOCATION = "07";
  folder.sys().FIRSTLOTNO = settings::Decimal(500, 15, 0);
  folder.check({"BATCH"});
  {
    auto batches = data::open_table<data::DBFSERVER>({.file = Usual(folder.path("2BATCH.DBF"))});
    ASSERT_TRUE(batches->USED());
    add(*batches, {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B2")}, {"LOTNO", Usual(0)}});
    add(*batches, {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B1")}, {"LOTNO", Usual(900)}});
    add(*batches, {{"BHPDCODE", Usual("P0")}, {"BHNO", Usual("B9")}, {"LOTNO", Usual(0)}});
    batches->CLOSE();
  }
  Array structure{col("CDSERIES", "C", 1), col("CDSEQNO", "N", 6),    col("CDPDCODE", "C", 12),
                  col("CDBHNO", "C", 10),  col("CDSSR", "C", 1),      col("CDSICMSR", "C", 1),
                  col("CDSICMNO", "N", 6), col("CDSICMSERI", "C", 1), col("CDPHSEQNO", "N", 6)};
  folder.make_table("2CRDRDTL.DBF", structure,
                    {{{"CDSERIES", Usual("u")},
                      {"CDSEQNO", Usual(1)},
                      {"CDSSR", Usual("X")},
                      {"CDPDCODE", Usual("P1")},
                      {"CDBHNO", Usual("B1")},
                      {"CDSICMSR", Usual("S")},
                      {"CDSICMNO", Usual(12)}},
                     {{"CDSERIES", Usual("m")},
                      {"CDSEQNO", Usual(2)},
                      {"CDSSR", Usual("X")},
                      {"CDPDCODE", Usual("P1")},
                      {"CDBHNO", Usual("  B2")},
                      {"CDPHSEQNO", Usual(4)}},
                     {{"CDSERIES", Usual("m")},
                      {"CDSEQNO", Usual(3)},
                      {"CDPDCODE", Usual("P1")},
                      {"CDBHNO", Usual("B7")},
                      {"CDSICMSERI", Usual("Q")}},
                     {{"CDSERIES", Usual("C")}, {"CDSEQNO", Usual(4)}, {"CDSSR", Usual("K")}},
                     {{"CDSERIES", Usual("e")}, {"CDSEQNO", Usual(5)}}});
  EXPECT_TRUE(data::check_tables({{"CRDRDTL", "2"}}, false));
  EXPECT_TRUE(folder.log().empty()) << folder.log().front();
  EXPECT_FALSE(folder.exists("2ADJHDR.DBF"));  // a missing adjustment file is not made

  auto lines = data::open_table<CRDRDTL>();
  lines->SETORDER(Usual(0));
  struct Row {
    const char *ssr, *location, *converted, *adjusted;
    double lot;
  } expected[] = {{"O", "07", "", "S", 900},
                  {"X", "07", "Z", "", 902},
                  {"Z", "07", "", "Q", 0},
                  {"K", "07", "", "", 0},
                  {"P", "07", "", "", 0}};
  int n = 0;
  for (lines->GOTOP(); !lines->EOF_(); lines->SKIP(), ++n) {
    ASSERT_LT(n, 5);
    SCOPED_TRACE(n);
    EXPECT_EQ(text(*lines, "CDSSR"), expected[n].ssr);
    EXPECT_EQ(text(*lines, "CDLOCCODE"), expected[n].location);
    EXPECT_EQ(text(*lines, "CDPHSSR"), expected[n].converted);
    EXPECT_EQ(text(*lines, "CDSICMSERI"), expected[n].adjusted);
    EXPECT_EQ(number(*lines, "CDLOTNO"), expected[n].lot);
  }
  EXPECT_EQ(n, 5);

  // The batch that had 900 keeps it; the two without one follow it in
  // BH_PB order (P0 before P1).
  auto batches = data::open_table<data::DBFSERVER>({.file = Usual(folder.path("2BATCH.DBF"))});
  batches->SETORDER(Usual(0));
  std::vector<double> lots;
  for (batches->GOTOP(); !batches->EOF_(); batches->SKIP()) lots.push_back(number(*batches, "LOTNO"));
  EXPECT_EQ(lots, (std::vector<double>{902, 900, 901}));
}

// Every rebuild of the customer-side file, whatever it adds, fills the
// empty series and locations of the stock adjustments.
TEST(NoteLines, EveryCustomerSideRebuildFillsTheStockAdjustments) {
  test::InventoryFolder folder;
  folder.make_table("2ADJHDR.DBF",
                    Array{col("ADSEQNO", "N", 6), col("ADSERIES", "C", 1), col("ADLOCCODE", "C", 2)},
                    {{{"ADSEQNO", Usual(1)}},
                     {{"ADSEQNO", Usual(2)}, {"ADSERIES", Usual("X")}, {"ADLOCCODE", Usual("09")}}},
                    {{"AD_NO", "PADL(ADSEQNO,6,\"0\")"}});
  folder.make_table("2CRDRDTL.DBF",
                    Array{col("CDSERIES", "C", 1), col("CDPHSSR", "C", 1), col("CDLOCCODE", "C", 2),
                          col("CDLOTNO", "N", 15)},
                    {{{"CDSERIES", Usual("c")}}});
  std::vector<std::string> status;
  data::server_services().status_text = [&](std::string_view t) { status.emplace_back(t); };
  EXPECT_TRUE(data::check_tables({{"CRDRDTL", "2"}}, false));
  data::server_services().status_text = nullptr;
  EXPECT_NE(std::find(status.begin(), status.end(), "Updating Adjustment Please Wait... "), status.end());
  auto adj = data::open_table<data::DBFSERVER>({.file = Usual(folder.path("2ADJHDR.DBF"))});
  ASSERT_TRUE(adj->USED());
  adj->SETORDER(Usual(0));
  adj->GOTOP();
  EXPECT_EQ(text(*adj, "ADSERIES") + text(*adj, "ADLOCCODE"), "A01");
  adj->SKIP();
  EXPECT_EQ(text(*adj, "ADSERIES") + text(*adj, "ADLOCCODE"), "X09");
  // The lines' own columns were all there: their sub-series stay.
  auto lines = data::open_table<CRDRDTL>();
  lines->SETORDER(Usual(0));
  lines->GOTOP();
  EXPECT_EQ(text(*lines, "CDSSR"), "");
}

// Lot numbers are handed out under the batch file's lock: while another
// station holds a batch, none is given, the lines keep their rows and the
// check run says the migration did not finish.
TEST(NoteLines, NoLotNumberIsGivenWhileAnotherStationHoldsABatch) {
  test::InventoryFolder folder;
  data::server_services().lock_pause = [](std::chrono::milliseconds) {};
  folder.check({"BATCH"});
  {
    auto batches = data::open_table<data::DBFSERVER>({.file = Usual(folder.path("2BATCH.DBF"))});
    add(*batches, {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B1")}, {"LOTNO", Usual(0)}});
    batches->CLOSE();
  }
  folder.make_table("2CRDRDTL.DBF",
                    Array{col("CDSERIES", "C", 1), col("CDPDCODE", "C", 12), col("CDBHNO", "C", 10)},
                    {{{"CDSERIES", Usual("s")}, {"CDPDCODE", Usual("P1")}, {"CDBHNO", Usual("B1")}}});
  bool ok = true;
  {
    test::OtherStation other("BATCH", 1);
    ASSERT_TRUE(other.locked());
    ok = data::check_tables({{"CRDRDTL", "2"}}, false);
  }
  data::server_services().lock_pause = nullptr;
  EXPECT_FALSE(ok);
  ASSERT_FALSE(folder.log().empty());
  EXPECT_NE(folder.log().front().find("2BATCH"), std::string::npos) << folder.log().front();
  auto lines = data::open_table<CRDRDTL>();
  EXPECT_EQ(lines->LASTREC(), 1);
  lines->GOTOP();
  EXPECT_EQ(text(*lines, "CDSSR"), "S");
  EXPECT_EQ(number(*lines, "CDLOTNO"), 0);
  auto batches = data::open_table<data::DBFSERVER>({.file = Usual(folder.path("2BATCH.DBF"))});
  batches->GOTOP();
  EXPECT_EQ(number(*batches, "LOTNO"), 0);
}

TEST(NoteLines, TheSupplierSideTakesTheLotNumbersAsTheyStand) {
  test::InventoryFolder folder;
  folder.check({"BATCH"});
  {
    auto batches = data::open_table<data::DBFSERVER>({.file = Usual(folder.path("2BATCH.DBF"))});
    add(*batches, {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B1")}, {"LOTNO", Usual(0)}});
    add(*batches, {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B2")}, {"LOTNO", Usual(77)}});
    batches->CLOSE();
  }
  folder.make_table("2CR2DTL.DBF",
                    Array{col("CDSERIES", "C", 1), col("CDPDCODE", "C", 12), col("CDBHNO", "C", 10)},
                    {{{"CDSERIES", Usual("t")}, {"CDPDCODE", Usual("P1")}, {"CDBHNO", Usual("B2")}},
                     {{"CDSERIES", Usual("t")}, {"CDPDCODE", Usual("P1")}, {"CDBHNO", Usual("B1")}}});
  EXPECT_TRUE(data::check_tables({{"CR2DTL", "2"}}, false));
  auto lines = data::open_table<CR2DTL>();
  lines->SETORDER(Usual(0));
  lines->GOTOP();
  EXPECT_EQ(number(*lines, "CDLOTNO"), 77);
  EXPECT_EQ(text(*lines, "CDSSR"), "A");  // "t" without a sub-series takes the default
  lines->SKIP();
  EXPECT_EQ(number(*lines, "CDLOTNO"), 0);
}

TEST(NoteLines, AMigrationThatCannotHaveTheFileAloneSaysSo) {
  test::InventoryFolder folder;
  folder.make_table("2CR2DTL.DBF", Array{col("CDSERIES", "C", 1), col("CDBHNO", "C", 10)},
                    {{{"CDSERIES", Usual("c")}}});
  folder.check({"CR2DTL"});
  auto lines = data::open_table<CR2DTL>({.open_mode = Usual(false)});
  dbf::Table other;
  other.open(folder.path("2CR2DTL.DBF"), {true, false, false});  // another station has it open
  Array old_structure{col("CDSERIES", "C", 1)};
  EXPECT_FALSE(lines->POSTCHANGE(Usual(old_structure), Usual()));
  ASSERT_FALSE(folder.log().empty());
  EXPECT_NE(folder.log().back().find("exclusively"), std::string::npos);
  other.close();
}

// The line amounts reach the tax engine with the line's values read from
// the table.
TEST(NoteLines, TheLineAmountsReadTheCurrentLine) {
  struct Engine : util::NoteServices {
    util::CDAMTINFO CALCCDAMT(const util::CdAmtRequest& r) override {
      seen = *r.line;
      util::CDAMTINFO info;
      info.MAMT = r.quantity * r.line->CDPRICE;
      return info;
    }
    int GETCDOPT(std::string_view) override { return 1; }
    bool ROUNDIT() override { return false; }
    rt::Date ROUNDDT() override { return {}; }
    util::NoteWalkTables open_walk_tables() override { return {}; }
    void close_walk_tables(util::NoteWalkTables&) override {}
    util::NoteLine seen;
  } engine;
  test::InventoryFolder folder;
  auto lines = fresh<CRDRDTL>(folder);
  add(*lines, {{"CDTYPE", Usual("B")},
               {"CDSERIES", Usual("s")},
               {"CDSSR", Usual("S")},
               {"CDSEQNO", Usual(4)},
               {"CDQTY", Usual(3.05)},
               {"CDLOWUNIT", Usual(10)},
               {"CDPRICE", Usual(10.0)},
               {"CDTXSEQNO", Usual("VAT5")},
               {"CDDATE", day(3)}});
  add(*lines, {{"CDTYPE", Usual("C")}, {"CDAMOUNT", Usual(75.5)}});
  lines->SETORDER(Usual("CD_NO"));
  NoteLineCursor cursor(*lines);
  EXPECT_EQ(cursor.order(), "CD_NO");
  lines->GOTO(1);
  EXPECT_DOUBLE_EQ(lines->CALCRECAMT(nullptr, Usual(), Usual(), std::nullopt, nullptr, Usual(), engine).MAMT,
                   35);
  EXPECT_EQ(util::rtrim(engine.seen.CDTXSEQNO), "VAT5");
  EXPECT_EQ(engine.seen.CDSEQNO, 4);
  EXPECT_EQ(engine.seen.CDDATE, day(3).as_date());
  lines->GOTO(2);
  EXPECT_DOUBLE_EQ(lines->CALCRECAMT(nullptr, Usual(), Usual(), 2, nullptr, Usual(), engine).MAMT, 75.5);
}

// ---- expired and broken stock as on a date -------------------------------------------------

class ExpiredStock : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.check({"BATCH", "EXBATCH", "STOCK", "CRDRDTL", "CR2DTL"});
    auto open = [this](const char* file) {
      auto s = data::open_table<data::DBFSERVER>({.file = Usual(folder.path(file))});
      EXPECT_TRUE(s->USED()) << file;
      return s;
    };
    batches = open("2BATCH.DBF");
    expired = open("2EXBATCH.DBF");
    stock = open("2STOCK.DBF");
    customer = data::open_table<CRDRDTL>();
    supplier = data::open_table<CR2DTL>();
    add(*expired, {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("E1")}, {"BHOPQTY", Usual(4)}});
    add(*batches, {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("E1")}});
    add(*batches, {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("L1")}});
    add(*batches, {{"BHPDCODE", Usual("P2")}, {"BHNO", Usual("X1")}});
  }
  double quantity_of(const Array& rows, const std::string& batch) {
    for (std::size_t i = 1; i <= rows.size(); ++i)
      if (util::rtrim(rows[i].as_array()[1].str()) == batch) return rows[i].as_array()[2].as_double();
    ADD_FAILURE() << batch << " not listed";
    return 0;
  }
  Array as_on(int d) {
    return customer->EXSTOCKARRAYASON("P1", day(d).as_date(), *supplier, *expired, *batches, *stock);
  }

  test::InventoryFolder folder;
  rt::Ref<data::DBFSERVER> batches, expired, stock;
  rt::Ref<CRDRDTL> customer;
  rt::Ref<CR2DTL> supplier;
};

TEST_F(ExpiredStock, EachBatchOnceWithItsOpeningQuantity) {
  const Array rows = as_on(31);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(util::rtrim(rows[1].as_array()[1].str()), "E1");
  EXPECT_EQ(quantity_of(rows, "E1"), 4);
  EXPECT_EQ(quantity_of(rows, "L1"), 0);
}

TEST_F(ExpiredStock, BreakageLinesUpToTheDateAreCountedInEverySubSeries) {
  const std::string l1 = "L1" + std::string(8, ' ');
  // Sub-series "A" dated after the date stands before sub-series "B"
  // dated before it in the tag: both sub-series are read.
  add(*stock, {{"STSR", Usual("B")},
               {"STSERIES", Usual("A")},
               {"STPDCODE", Usual("P1")},
               {"STBHNO", Usual(l1)},
               {"STDATE", day(20)},
               {"STQTYIN", Usual(100)}});
  add(*stock, {{"STSR", Usual("B")},
               {"STSERIES", Usual("B")},
               {"STPDCODE", Usual("P1")},
               {"STBHNO", Usual(l1)},
               {"STDATE", day(5)},
               {"STQTYIN", Usual(3)},
               {"STFREEQTY", Usual(2.5)},
               {"STREPLQTY", Usual(1)}});
  add(*stock, {{"STSR", Usual("S")},
               {"STSERIES", Usual("A")},
               {"STPDCODE", Usual("P1")},
               {"STBHNO", Usual(l1)},
               {"STDATE", day(5)},
               {"STQTYIN", Usual(50)}});
  EXPECT_EQ(quantity_of(as_on(10), "L1"), 3 + 2 + 1);
  EXPECT_EQ(quantity_of(as_on(20), "L1"), 106);
}

TEST_F(ExpiredStock, NotesAddOnTheCustomerSideAndTakeAwayOnTheSupplierSide) {
  auto note = [](data::DBFSERVER& t, const char* type, const char* batch, int d, double qty, double strip) {
    add(t, {{"CDTYPE", Usual(type)},
            {"CDPDCODE", Usual("P1")},
            {"CDBHNO", Usual(batch)},
            {"CDDATE", day(d)},
            {"CDQTY", Usual(qty)},
            {"CDLOWUNIT", Usual(strip)}});
  };
  note(*customer, "B", "E1", 10, 3.05, 10);  // 3.5 boxes, on the date
  note(*customer, "E", "E1", 11, 7, 0);      // the next day: not counted
  note(*customer, "R", "E1", 2, 9, 0);       // a sales return changes nothing
  note(*customer, "B", "ZZ", 2, 9, 0);       // a batch in neither table changes nothing
  note(*supplier, "E", "L1", 3, 12, 0);      // more than the batch holds: negative
  note(*supplier, "P", "E1", 3, 1, 0);
  const Array rows = as_on(10);
  EXPECT_DOUBLE_EQ(quantity_of(rows, "E1"), 4 + 3.5);
  EXPECT_DOUBLE_EQ(quantity_of(rows, "L1"), -12);
  // Orders are put back.
  EXPECT_EQ(customer->INDEXORD(), 1);
}

TEST_F(ExpiredStock, AProductWithoutBatchesGivesAnEmptyList) {
  EXPECT_EQ(customer->EXSTOCKARRAYASON("NONE", rt::Date(), *supplier, *expired, *batches, *stock).size(), 0u);
}

// ---- packing slips ---------------------------------------------------------------------------

TEST(PackingSlips, LineValues) {
  struct Case {
    double qty, free, rate, box, discount;
    const char* type;
    double amount, charged, discounted, unit_rate_element;
  } cases[] = {
      // box size 0 divides by 1, but the tax array's rate per unit is 0
      {10, 0, 20, 0, 0, "%", 200, 10, 200, 0},
      // nothing charged
      {0, 2.05, 20, 1, 0, "%", -1.0, 0, 0, 20},
      {-3, 0, 20, 1, 0, "%", -60, 0, 0, 20},
      // 2.05 free: 0.05 is taken from the charged quantity
      {10, 2.05, 20, 1, 0, "%", 199, 9.95, 199, 20},
      // rate-wise discount on 10 units at 20 a unit (rate 200 a box of 10)
      {10, 0, 200, 10, 1.5, "W", 200, 10, 185, 20},
      {10, 0, 200, 10, 1.5, "%", 200, 10, 197, 20},
  };
  test::InventoryFolder folder;
  folder.sys().DISCTYPE = "W";
  auto p = fresh<PACKING>(folder);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.qty) + " " + c.type);
    add(*p, {{"PKQTY", Usual(c.qty)},
             {"PKFREEQTY", Usual(c.free)},
             {"PKRATE", Usual(c.rate)},
             {"PKBOXSIZE", Usual(c.box)},
             {"PKDISCOUNT", Usual(c.discount)},
             {"PKDISCTYPE", Usual(c.type)},
             {"PKMRP", Usual(50)}});
    EXPECT_NEAR(p->PKAMOUNT(), c.amount, 1e-9);
    EXPECT_NEAR(p->PKCHARGEDQTY(), c.charged, 1e-9);
    EXPECT_NEAR(p->PKDISCOUNTEDAMT(), c.discounted, 1e-9);
    const Array calc = p->PKCALCARRAY(Usual(1));
    ASSERT_EQ(calc.size(), 14u);
    EXPECT_NEAR(calc[3].as_double(), c.unit_rate_element, 1e-9);
    EXPECT_NEAR(calc[13].as_double(), 50 / std::max(c.box, 1.0), 1e-9);
    EXPECT_EQ(calc[14].as_double(), std::max(c.box, 1.0));
    EXPECT_EQ(calc[12].as_long(), 1);
  }
  EXPECT_NEAR(physical_quantity(10, 2.05, 1), 13, 1e-9);
}

// A slip store: slip lines and their stock lines.
class SlipRepair : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.check({"STOCK"});
    stock = data::open_table<data::DBFSERVER>({.file = Usual(folder.path("2STOCK.DBF"))});
    ASSERT_TRUE(stock->USED());
    lines = fresh<PACKING>(folder);
  }
  void line(const char* series, long number, long detail, const char* product, double qty) {
    add(*lines, {{"PKSERIES", Usual(series)},
                 {"PKSEQNO", Usual(number)},
                 {"PKISEQNO", Usual(detail)},
                 {"PKPDCODE", Usual(product)},
                 {"PKBHNO", Usual("B1")},
                 {"PKQTY", Usual(qty)}});
  }
  void stock_line(const char* series, long number, long detail, const char* product, double qty) {
    add(*stock, {{"STSR", Usual("K")},
                 {"STSERIES", Usual(series)},
                 {"STSEQNO", Usual(number)},
                 {"STOSEQNO", Usual(detail)},
                 {"STPDCODE", Usual(product)},
                 {"STBHNO", Usual("B1")},
                 {"STQTYIN", Usual(qty)}});
  }
  std::vector<long> details(data::DBFSERVER& t, const char* field) {
    std::vector<long> out;
    t.SETORDER(Usual(0));
    for (t.GOTOP(); !t.EOF_(); t.SKIP()) out.push_back(static_cast<long>(number(t, field)));
    return out;
  }
  test::InventoryFolder folder;
  rt::Ref<data::DBFSERVER> stock;
  rt::Ref<PACKING> lines;
};

TEST_F(SlipRepair, EveryRepeatedDetailNumberOfTheSlipGetsANewOne) {
  line("A", 1, 1, "X", 1);  // another slip, first in the table
  line("A", 7, 1, "P1", 5);
  line("A", 7, 2, "P2", 6);
  line("A", 7, 2, "P3", 7);
  line("A", 7, 2, "P4", 8);
  stock_line("A", 7, 1, "P1", 5);
  stock_line("A", 7, 2, "P2", 6);
  stock_line("A", 7, 2, "P3", 7);
  stock_line("A", 7, 2, "P4", 8);
  lines->SETORDER(Usual("PK_ST"));
  lines->GOTO(2);
  EXPECT_TRUE(lines->CHECKDUPLICATEPKISEQNO(7, *stock, "A"));
  EXPECT_EQ(details(*lines, "PKISEQNO"), (std::vector<long>{1, 1, 2, 2002, 4002}));
  EXPECT_EQ(details(*stock, "STOSEQNO"), (std::vector<long>{1, 2, 2002, 4002}));
  EXPECT_TRUE(folder.log().empty());
}

TEST_F(SlipRepair, TheTablesPositionIsPutBack) {
  line("A", 7, 2, "P2", 6);
  line("A", 7, 2, "P3", 7);
  stock_line("A", 7, 2, "P2", 6);
  stock_line("A", 7, 2, "P3", 7);
  lines->SETORDER(Usual("PK_PD"));
  lines->GOTO(2);
  EXPECT_TRUE(lines->CHECKDUPLICATEPKISEQNO(7, *stock, "A"));
  EXPECT_EQ(lines->RECNO(), 2);
  EXPECT_EQ(rt::upper_ascii(lines->INDEXKEY()), "PKPDCODE+DTOS(PKDATE)");
}

TEST_F(SlipRepair, AStockLineThatAgreesIsLeftAlone) {
  line("A", 7, 1, "P1", 5);
  stock_line("A", 7, 1, "P1", 5);
  lines->SETORDER(Usual(0));
  lines->GOTOP();
  EXPECT_TRUE(lines->SEEKSTREC(*stock));
  EXPECT_EQ(stock->LASTREC(), 1);
  EXPECT_TRUE(folder.log().empty());
}

TEST_F(SlipRepair, AMissingStockLineIsWrittenByTheStockTableOrReported) {
  line("A", 7, 1, "P1", 5);
  rt::Ref<data::DBFSERVER> real = data::create_table(Symbol("STOCK"));
  ASSERT_TRUE(real && real->USED());
  lines->SETORDER(Usual(0));
  lines->GOTOP();
  const bool can_write = real->has_method(Symbol("UPDATEFROMPK"));
  EXPECT_EQ(lines->SEEKSTREC(*real), can_write);
  if (can_write) {
    EXPECT_EQ(real->LASTREC(), 1);
  } else {
    // Nothing half-written: no blank stock line, and the reason logged.
    EXPECT_EQ(real->LASTREC(), 0);
    EXPECT_FALSE(folder.log().empty());
  }
  real->CLOSE();
}

TEST(PackingSlips, TheLineMigrationFillsDefaultsAndTheMrpFromTheBatch) {
  test::InventoryFolder folder;
  folder.check({"PRODUCT", "BATCH"});
  {
    auto products = data::open_table<data::DBFSERVER>({.file = Usual(folder.path("2PRODUCT.DBF"))});
    add(*products, {{"PDCODE", Usual("P1")}, {"PDBOXSIZE", Usual(10)}});
    auto batches = data::open_table<data::DBFSERVER>({.file = Usual(folder.path("2BATCH.DBF"))});
    add(*batches,
        {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B1")}, {"BHBOXSIZE", Usual(1)}, {"BHMRP", Usual(5)}});
    add(*batches,
        {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B2")}, {"BHBOXSIZE", Usual(10)}, {"BHMRP", Usual(250)}});
  }
  bool converted = false;
  packing_note_conversion() = [&] { return converted = true; };
  folder.make_table("2PACKING.DBF",
                    Array{col("PKSERIES", "C", 1), col("PKSEQNO", "N", 6), col("PKPDCODE", "C", 12),
                          col("PKBHNO", "C", 10), col("PKBOXSIZE", "N", 3), col("PKSTSR", "C", 1)},
                    {{{"PKSEQNO", Usual(1)},
                      {"PKPDCODE", Usual("P1")},
                      {"PKBHNO", Usual("B1")},
                      {"PKBOXSIZE", Usual(10)},
                      {"PKSTSR", Usual("S")}},
                     {{"PKSERIES", Usual("B")},
                      {"PKSEQNO", Usual(2)},
                      {"PKPDCODE", Usual("P1")},
                      {"PKBHNO", Usual("B2")},
                      {"PKBOXSIZE", Usual(1)}},
                     {{"PKSEQNO", Usual(3)},
                      {"PKPDCODE", Usual("P1")},
                      {"PKBHNO", Usual("GONE")},
                      {"PKBOXSIZE", Usual(1)}}});
  const bool ok = data::check_tables({{"PACKING", "2"}}, false);
  packing_note_conversion() = nullptr;
  EXPECT_TRUE(ok);
  EXPECT_TRUE(converted);
  auto p = data::open_table<PACKING>();
  p->SETORDER(Usual(0));
  struct Row {
    const char *series, *converted_series;
    double mrp;
  } expected[] = {{"A", "S", 50}, {"B", "", 25}, {"A", "", 0}};
  int n = 0;
  for (p->GOTOP(); !p->EOF_(); p->SKIP(), ++n) {
    ASSERT_LT(n, 3);
    EXPECT_EQ(text(*p, "PKSERIES"), expected[n].series);
    EXPECT_EQ(text(*p, "PKSTSERIES"), expected[n].converted_series);
    EXPECT_EQ(text(*p, "PKLOCCODE"), "01");
    EXPECT_NEAR(number(*p, "PKMRP"), expected[n].mrp, 1e-9);
  }
  EXPECT_EQ(n, 3);
}

TEST(PackingSlips, WithoutTheNoteConversionTheLineMigrationIsReportedNotOk) {
  test::InventoryFolder folder;
  folder.make_table("2PACKING.DBF", Array{col("PKSERIES", "C", 1), col("PKSEQNO", "N", 6)},
                    {{{"PKSEQNO", Usual(1)}}});
  EXPECT_FALSE(data::check_tables({{"PACKING", "2"}}, false));
  ASSERT_FALSE(folder.log().empty());
  auto p = data::open_table<PACKING>();
  EXPECT_EQ(p->LASTREC(), 1);  // the row is kept
}

TEST(PackingSlips, TheHeaderMigrationTellsCashFromCredit) {
  test::InventoryFolder folder;
  data::check_tables({{"CUSTOMER", ""}}, false);
  {
    auto customers = data::open_table<data::DBFSERVER>({.file = Usual(folder.path("CUSTOMER.DBF"))});
    ASSERT_TRUE(customers->USED());
    add(*customers, {{"CUCODE", Usual("C1")}, {"CUCREDITDY", Usual(30)}});
    add(*customers, {{"CUCODE", Usual("C2")}, {"CUCREDITDY", Usual(0)}});
  }
  folder.make_table("2PKHDR.DBF",
                    Array{col("PHSEQNO", "N", 6), col("PHSTOCKIST", "C", 7), col("PHCRDRNO", "N", 6),
                          col("PHLOCCODE", "C", 2)},
                    {{{"PHSEQNO", Usual(1)}, {"PHSTOCKIST", Usual("C1")}, {"PHCRDRNO", Usual(4)}},
                     {{"PHSEQNO", Usual(2)}, {"PHSTOCKIST", Usual("C2")}, {"PHLOCCODE", Usual("05")}},
                     {{"PHSEQNO", Usual(3)}, {"PHSTOCKIST", Usual("NOBODY")}}});
  EXPECT_TRUE(data::check_tables({{"PKHDR", "2"}}, false));
  auto h = data::open_table<PKHDR>();
  h->SETORDER(Usual(0));
  struct Row {
    const char *cash, *series, *location, *note_ssr;
  } expected[] = {{"R", "A", "01", "A"}, {"C", "A", "05", ""}, {"C", "A", "01", ""}};
  int n = 0;
  for (h->GOTOP(); !h->EOF_(); h->SKIP(), ++n) {
    ASSERT_LT(n, 3);
    EXPECT_EQ(text(*h, "PHCASHCR"), expected[n].cash);
    EXPECT_EQ(text(*h, "PHSERIES"), expected[n].series);
    EXPECT_EQ(text(*h, "PHLOCCODE"), expected[n].location);
    EXPECT_EQ(text(*h, "PHCRDRSSR"), expected[n].note_ssr);
  }
  EXPECT_EQ(n, 3);
}

// ---- purchase challans -----------------------------------------------------------------------

TEST(PurchaseChallans, TheLineMigrationFillsSeriesAndTakesTheMrpFromTheBatch) {
  test::InventoryFolder folder;
  folder.sys().DEFAULTSSR = "Q";
  folder.check({"PRODUCT", "BATCH"});
  {
    auto products = data::open_table<data::DBFSERVER>({.file = Usual(folder.path("2PRODUCT.DBF"))});
    add(*products, {{"PDCODE", Usual("P1")}, {"PDBOXSIZE", Usual(10)}});
    auto batches = data::open_table<data::DBFSERVER>({.file = Usual(folder.path("2BATCH.DBF"))});
    add(*batches,
        {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B10")}, {"BHBOXSIZE", Usual(10)}, {"BHMRP", Usual(250)}});
    add(*batches,
        {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B1")}, {"BHBOXSIZE", Usual(1)}, {"BHMRP", Usual(25)}});
  }
  folder.make_table(
      "2CHLNDTL.DBF",
      Array{col("LDSERIES", "C", 1), col("LDSEQNO", "N", 6), col("LDPDCODE", "C", 12), col("LDBHNO", "C", 10),
            col("LDBOXSIZE", "N", 3), col("LDMRP", "N", 8, 2), col("LDPSEQNO", "N", 6), col("LDOSSR", "C", 1),
            col("LDPOSEQNO", "N", 6)},
      {{{"LDSEQNO", Usual(1)},
        {"LDPDCODE", Usual("P1")},
        {"LDBHNO", Usual("B10")},
        {"LDBOXSIZE", Usual(1)},
        {"LDPSEQNO", Usual(3)},
        {"LDPOSEQNO", Usual(9)}},
       {{"LDSEQNO", Usual(2)},
        {"LDPDCODE", Usual("P1")},
        {"LDBHNO", Usual("B1")},
        {"LDBOXSIZE", Usual(10)},
        {"LDOSSR", Usual("K")},
        {"LDPOSEQNO", Usual(9)}},
       {{"LDSEQNO", Usual(3)}, {"LDPDCODE", Usual("P1")}, {"LDBHNO", Usual("B10")}, {"LDBOXSIZE", Usual(10)}},
       {{"LDSEQNO", Usual(4)},
        {"LDPDCODE", Usual("P1")},
        {"LDBHNO", Usual("GONE")},
        {"LDBOXSIZE", Usual(1)},
        {"LDMRP", Usual(12.5)}}});
  EXPECT_TRUE(data::check_tables({{"CHLNDTL", "2"}}, false));
  EXPECT_TRUE(folder.log().empty());
  auto c = data::open_table<CHLNDTL>();
  c->SETORDER(Usual(0));
  struct Row {
    const char *series, *purchase_series, *order_ssr;
    double mrp;
  } expected[] = {{"Q", "P", "Q", 25}, {"Q", "", "K", 250}, {"Q", "", "", 250}, {"Q", "", "", 12.5}};
  int n = 0;
  for (c->GOTOP(); !c->EOF_(); c->SKIP(), ++n) {
    ASSERT_LT(n, 4);
    SCOPED_TRACE(n);
    EXPECT_EQ(text(*c, "LDSERIES"), expected[n].series);
    EXPECT_EQ(text(*c, "LDPSERIES"), expected[n].purchase_series);
    EXPECT_EQ(text(*c, "LDOSSR"), expected[n].order_ssr);
    EXPECT_EQ(text(*c, "LDLOCCODE"), "01");
    EXPECT_NEAR(number(*c, "LDMRP"), expected[n].mrp, 1e-9);
  }
  EXPECT_EQ(n, 4);
}

TEST(PurchaseChallans, TheHeaderMigrationFillsOnlyEmptyValues) {
  test::InventoryFolder folder;
  folder.make_table("2CHLNHDR.DBF",
                    Array{col("LHSERIES", "C", 1), col("LHSEQNO", "N", 6), col("LHLOCCODE", "C", 2)},
                    {{{"LHSEQNO", Usual(1)}},
                     {{"LHSERIES", Usual("X")}, {"LHSEQNO", Usual(2)}, {"LHLOCCODE", Usual("09")}}});
  EXPECT_TRUE(data::check_tables({{"CHLNHDR", "2"}}, false));
  auto h = data::open_table<CHLNHDR>();
  h->SETORDER(Usual(0));
  h->GOTOP();
  EXPECT_EQ(text(*h, "LHSERIES") + text(*h, "LHLOCCODE"), "A01");
  h->SKIP();
  EXPECT_EQ(text(*h, "LHSERIES") + text(*h, "LHLOCCODE"), "X09");
}

TEST(PurchaseChallans, BoxAndLooseViews) {
  test::InventoryFolder folder;
  auto c = fresh<CHLNDTL>(folder);
  for (double box : {0.0, 1.0, 10.0}) {
    add(*c, {{"LDBOXSIZE", Usual(box)}, {"LDQTY", Usual(53)}});
    EXPECT_EQ(c->LDBOXLOOSEFLAG(), box > 1 ? "*" : " ");
    EXPECT_EQ(c->LDBOXLOOSECQTY(), GETBOXLOOSEQTY(53, box, 0, 13));
  }
  EXPECT_EQ(line_mrp(1, 10, 250, 10), 25);
  EXPECT_EQ(line_mrp(10, 1, 25, 10), 250);
  EXPECT_EQ(line_mrp(10, 10, 250, 10), 250);
}

// ---- receipts --------------------------------------------------------------------------------

TEST(Receipts, PrintedNumbersAndAmounts) {
  test::InventoryFolder folder;
  auto r1 = fresh<RCDTL1>(folder);
  add(*r1, {{"RD1SR", Usual("A")},
            {"RD1RCPTNO", Usual(123)},
            {"RD1AMTRECD", Usual(1000.0)},
            {"RD1REBATE", Usual(20.0)},
            {"RD1INTR", Usual(5.0)}});
  EXPECT_EQ(r1->RCPTNO(), "A-000123");
  EXPECT_DOUBLE_EQ(r1->AMTCREDIT(), 1015);
  EXPECT_DOUBLE_EQ(r1->CRAMTTOAC(), 1015);
  ASSERT_TRUE(r1->SETORDER(Usual("RD1_SR")));
  EXPECT_TRUE(r1->SEEK(Usual("A00123")));

  auto r2 = fresh<RCDTL2>(folder);
  add(*r2, {{"RD2BILLSR", Usual("SA")}, {"RD2BILLNO", Usual(0)}, {"RD2GLVHNO", Usual("V 12")}});
  EXPECT_EQ(r2->BILLNO(), "SA -V 12  ");
  add(*r2, {{"RD2BILLSR", Usual("S")}, {"RD2BILLNO", Usual(42)}});
  EXPECT_EQ(r2->BILLNO(), "S  -000042");
}

TEST(Receipts, TwoLetterBillSeriesAreWidened) {
  struct Case {
    int old_width;
    std::vector<const char*> before, after;
  } cases[] = {{2, {"TR", "RT", "SA", "S", "XY"}, {"TRR", "RTA", "SA", "S", "XYY"}},
               {3, {"TR", "RT", "SA", "S", "XY"}, {"TR", "RT", "SA", "S", "XY"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.old_width);
    test::InventoryFolder folder;
    test::GlobalSettings globals;
    globals.set("TRANSERIES", Usual("TR\\XY\\"));
    globals.set("TRANRETSR", Usual("RT\\XY\\"));
    std::vector<std::vector<std::pair<std::string, Usual>>> rows;
    for (const char* s : c.before) rows.push_back({{"RD2BILLSR", Usual(s)}});
    folder.make_table("RCDTL2.DBF", Array{col("RD2BILLSR", "C", c.old_width), col("RD2SR", "C", 1)}, rows);
    std::vector<std::string> status;
    data::server_services().status_text = [&](std::string_view t) { status.emplace_back(t); };
    EXPECT_TRUE(data::check_tables({{"RCDTL2", ""}}, false));
    data::server_services().status_text = nullptr;
    auto r = data::open_table<RCDTL2>();
    r->SETORDER(Usual(0));
    std::vector<std::string> got;
    for (r->GOTOP(); !r->EOF_(); r->SKIP()) got.push_back(text(*r, "RD2BILLSR"));
    EXPECT_EQ(got, std::vector<std::string>(c.after.begin(), c.after.end()));
    if (c.old_width == 3) {
      // Nothing to widen: the message still comes and goes (when the
      // structure changed at all).
      EXPECT_TRUE(status.empty() || status.back().empty());
    }
  }
}

}  // namespace
