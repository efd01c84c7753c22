// The product, group and tax-type tables as files: layouts, names, tags,
// and the check run that creates and widens them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "data/inventory/masters/group.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/masters/taxtype.h"
#include "data_inventory/inventory_support.h"
#include "support/file_bytes.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::data::inventory;
using rt::Usual;

// The record length stored in a DBF header.
int record_length(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  unsigned char h[12] = {};
  f.read(reinterpret_cast<char*>(h), sizeof h);
  return h[10] | (h[11] << 8);
}

struct TableCase {
  const char* name;
  int fields;
  int length;  // at the initial settings
  std::vector<std::pair<const char*, const char*>> tags;
};

const std::vector<TableCase>& table_cases() {
  static const std::vector<TableCase> cases = {
      {"PRODUCT",
       44,
       440,
       {{"PD_CD", "PDCODE"},
        {"PD_NM", "UPPER(PDNAME)"},
        {"PD_GP", "PDGPCODE+PADL(PDPRINTORD,2,\"0\")+PDNAME"},
        {"PD_SH", "PDSHELFID+UPPER(PDNAME)"},
        {"PD_GN", "PDGENCODE"},
        {"PD1_LN", "LOTNO"},
        {"PD1_CT", "PDCATCD+Upper(PDNAME)"},
        {"PD1_NM1", "UPPER(PDNAME)"},
        {"PD_UPC", "UPC"},
        {"PD1_PK", "UPPER(PDNAME)+Upper(PDPACKING)"}}},
      {"GROUP", 23, 235, {{"GP_CD", "GPCODE"}, {"GP_GP", "GPMGPCODE"}, {"GP_NM", "UPPER(GPNAME)"}}},
      {"TAXTYPE", 47, 296, {{"TX_NO", "TXSEQNO"}}},
  };
  return cases;
}

void add(data::DBFSERVER& s, std::vector<std::pair<const char*, Usual>> values) {
  ASSERT_TRUE(s.APPEND());
  for (const auto& [f, v] : values) s.FIELDPUT(Usual(f), v);
  ASSERT_TRUE(s.COMMITANDUNLOCK());
}

// The codes of a table in one of its orders.
std::vector<std::string> codes_in(data::DBFSERVER& s, const char* order, const char* field) {
  std::vector<std::string> out;
  EXPECT_TRUE(s.SETORDER(Usual(order)));
  for (s.GOTOP(); !s.EOF_(); s.SKIP()) out.push_back(util::rtrim(s.FIELDGET(Usual(field)).str()));
  return out;
}

TEST(InventoryTables, TheCheckRunCreatesEachFileWithItsLayoutAndTags) {
  test::InventoryFolder folder;
  folder.check({"PRODUCT", "GROUP", "TAXTYPE"});
  for (const auto& c : table_cases()) {
    const std::string file = std::string("2") + c.name + ".DBF";
    ASSERT_TRUE(folder.exists(file)) << file;
    ASSERT_TRUE(folder.exists(std::string("2") + c.name + ".CDX")) << c.name;
    EXPECT_EQ(record_length(folder.path(file)), c.length) << c.name;
    rt::Ref<data::DBFSERVER> s = data::create_table(rt::Symbol(c.name));
    ASSERT_TRUE(s && s->USED()) << c.name;
    EXPECT_EQ(s->FCOUNT(), c.fields) << c.name;
    EXPECT_EQ(s->FIELDDESC().size(), static_cast<std::size_t>(c.fields)) << c.name;
    ASSERT_EQ(data::work_area(*s).order_count(), static_cast<int>(c.tags.size())) << c.name;
    for (std::size_t i = 0; i < c.tags.size(); ++i) {
      EXPECT_EQ(rt::upper_ascii(data::work_area(*s).order_name(static_cast<int>(i + 1))), c.tags[i].first) << c.name;
      EXPECT_EQ(data::work_area(*s).order_key(static_cast<int>(i + 1)), c.tags[i].second) << c.tags[i].first;
    }
  }
  // A second run finds every file in order and leaves it alone.
  const auto boxes = folder.boxes().size();
  folder.check({"PRODUCT", "GROUP", "TAXTYPE"});
  EXPECT_EQ(folder.boxes().size(), boxes);
  EXPECT_TRUE(folder.log().empty());
}

TEST(InventoryTables, ThePrincipalPrefixNamesTheFiles) {
  test::InventoryFolder folder;
  struct Case {
    const char* principal;
    const char* file;
  } cases[] = {{"3", "3GROUP.DBF"}, {"1", "GROUP.DBF"}, {"", "GROUP.DBF"}, {"45", "4GROUP.DBF"}};
  for (const auto& c : cases) {
    const std::string p = c.principal;
    data::server_services().principal = [p] { return p; };
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto g = data::open_table<GROUP>(closed);
    ASSERT_TRUE(data::check_tables({{"GROUP", g->PCOMP()}}, false));
    EXPECT_TRUE(folder.exists(c.file)) << c.principal;
    auto open = data::open_table<GROUP>();
    EXPECT_TRUE(open->USED()) << c.principal;
  }
}

TEST(InventoryTables, ARaisedQuantityWidthWidensTheProductFileAndKeepsItsRows) {
  test::InventoryFolder folder;
  test::GlobalSettings globals;
  folder.check({"PRODUCT"});
  {
    auto p = data::open_table<PRODUCT>();
    add(*p, {{"PDCODE", Usual("A1")}, {"PDNAME", Usual("Aspirin")}, {"PDCURQTY", Usual(99999999)}});
    add(*p, {{"PDCODE", Usual("B2")}, {"PDNAME", Usual("Brufen")}, {"PDOPQTY", Usual(12)}});
  }
  globals.set("STQTYWIDTH", Usual(6));
  globals.set("STRATEWIDTH", Usual(10));
  folder.check({"PRODUCT"});
  EXPECT_EQ(record_length(folder.path("2PRODUCT.DBF")), 440 + 7 * 2 + 2);
  auto p = data::open_table<PRODUCT>();
  ASSERT_TRUE(p->USED());
  EXPECT_EQ(p->FIELDINFO(3, p->FIELDPOS(Usual("PDOPQTY"))).as_long(), 10);
  EXPECT_EQ(p->FIELDINFO(3, p->FIELDPOS(Usual("PDQZVRATE"))).as_long(), 12);
  EXPECT_EQ(codes_in(*p, "PD_CD", "PDCODE"), (std::vector<std::string>{"A1", "B2"}));
  p->SEEK(Usual("A1"));
  EXPECT_EQ(p->FIELDGET(Usual("PDCURQTY")).as_long(), 99999999);
  // Lowered again: the wider file stays as it is.
  globals.clear();
  p->CLOSE();
  folder.check({"PRODUCT"});
  EXPECT_EQ(record_length(folder.path("2PRODUCT.DBF")), 456);
}

TEST(InventoryTables, ProductOrdersSortAndFilterAsTheirKeysSay) {
  test::InventoryFolder folder;
  folder.check({"PRODUCT"});
  auto p = data::open_table<PRODUCT>();
  const std::string hidden = std::string(2, static_cast<char>(128)) + "X";
  add(*p, {{"PDCODE", Usual("C3")}, {"PDNAME", Usual("cough syrup")}, {"PDGPCODE", Usual("G1")},
           {"PDPRINTORD", Usual(10)}});
  add(*p, {{"PDCODE", Usual("A1")}, {"PDNAME", Usual("Aspirin")}, {"PDGPCODE", Usual("G1")}, {"PDPRINTORD", Usual(2)}});
  add(*p, {{"PDCODE", Usual(hidden)}, {"PDNAME", Usual("Bandage")}, {"PDGPCODE", Usual("G0")}});
  EXPECT_EQ(codes_in(*p, "PD_NM", "PDCODE"), (std::vector<std::string>{"A1", hidden, "C3"}));
  EXPECT_EQ(codes_in(*p, "PD1_NM1", "PDCODE"), (std::vector<std::string>{"A1", "C3"}));
  // Group, then the print order as two digits (02 before 10), then the name.
  EXPECT_EQ(codes_in(*p, "PD_GP", "PDCODE"), (std::vector<std::string>{hidden, "A1", "C3"}));
}

TEST(InventoryTables, GroupTagsAcceptDuplicatesAndPartyCodeIsTheSupplier) {
  test::InventoryFolder folder;
  folder.check({"GROUP"});
  auto g = data::open_table<GROUP>();
  add(*g, {{"GPCODE", Usual("G1")}, {"GPNAME", Usual("Tonics")}, {"GPMGPCODE", Usual("m1")}, {"SUPCD", Usual("S01")}});
  add(*g, {{"GPCODE", Usual("G1")}, {"GPNAME", Usual("TONICS")}, {"GPMGPCODE", Usual("M1")}});
  EXPECT_EQ(codes_in(*g, "GP_CD", "GPCODE").size(), 2u);
  ASSERT_TRUE(g->SETORDER(Usual("GP_NM")));
  EXPECT_TRUE(g->SEEK(Usual("TONICS")));
  EXPECT_EQ(g->ORDERKEYVAL().str(), "TONICS" + std::string(24, ' '));
  ASSERT_TRUE(g->SETORDER(Usual("GP_GP")));
  EXPECT_TRUE(g->SEEK(Usual("M1")));
  EXPECT_EQ(g->FIELDGET(Usual("GPNAME")).str().substr(0, 6), "TONICS");  // kept as stored: "m1" sorts after

  ASSERT_TRUE(g->SETORDER(Usual("GP_CD")));
  g->GOTOP();
  EXPECT_EQ(g->PARTYCD().str(), "S01    ");
  ASSERT_TRUE(g->RECLOCK());
  g->PARTYCD(Usual("S02"));
  ASSERT_TRUE(g->COMMITANDUNLOCK());
  EXPECT_EQ(g->FIELDGET(Usual("SUPCD")).str(), "S02    ");
  EXPECT_EQ(util::rtrim(g->FIELDGET(Usual("GPNAME")).str()), "Tonics");
  EXPECT_EQ(g->get(rt::Symbol("PARTYCD")).str(), "S02    ");
}

// python3-dbfread, when it is there, reads the layout we write.
TEST(InventoryTables, AnotherXbaseReaderReadsTheFiles) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3 with dbfread is not installed";
  test::InventoryFolder folder;
  folder.check({"PRODUCT", "GROUP", "TAXTYPE"});
  {
    auto t = data::open_table<TAXTYPE>();
    add(*t, {{"TXSEQNO", Usual("VAT4")}, {"TXRSTRATE", Usual(4.0)}, {"TXCSTFLAG", Usual(true)}, {"TXINCL", Usual(1.5)}});
  }
  const std::string script = folder.path("read.py");
  test::write_file_bytes(script,
                         "import sys, dbfread\n"
                         "for name in sys.argv[2:]:\n"
                         "  t = dbfread.DBF(sys.argv[1] + '/' + name, load=True)\n"
                         "  f = t.fields\n"
                         "  print(name, len(f), f[0].name, f[-1].name, sum(x.length for x in f) + 1, len(t.records))\n"
                         "t = dbfread.DBF(sys.argv[1] + '/2TAXTYPE.DBF', load=True)\n"
                         "r = t.records[0]\n"
                         "print(r['TXSEQNO'], r['TXRSTRATE'], r['TXCSTFLAG'], r['TXINCLINRT'])\n");
  const std::string out = folder.path("out.txt");
  const std::string dir = folder.path("");
  ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + dir + " 2PRODUCT.DBF 2GROUP.DBF 2TAXTYPE.DBF > " + out +
                         " 2>&1")
                            .c_str()),
            0)
      << test::read_file_bytes(out);
  EXPECT_EQ(test::read_file_bytes(out),
            "2PRODUCT.DBF 44 PDCODE UPCPDNAME 440 0\n"
            "2GROUP.DBF 23 GPCODE MARGIN 235 0\n"
            "2TAXTYPE.DBF 47 TXSEQNO TXVATINCL 296 1\n"
            "VAT4 4.0 True 1.5\n");
}

}  // namespace
