// The customer, supplier, second-product, order-exchange, import-layout,
// product-link, category, expiry-message and document-export tables as
// files: layouts at the initial settings, widths that follow the settings,
// tag keys as stored, and a second xBase reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "data/inventory/masters/expmsg.h"
#include "data/inventory/stock/cstock.h"
#include "data_inventory/inventory_support.h"
#include "support/file_bytes.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::data::inventory;
using rt::Usual;

int record_length(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  unsigned char h[12] = {};
  f.read(reinterpret_cast<char*>(h), sizeof h);
  return h[10] | (h[11] << 8);
}

struct TableCase {
  const char* name;
  const char* prefix;  // "2" for the tables kept per principal
  int fields;
  int length;  // at the initial settings
  std::vector<std::pair<const char*, const char*>> tags;
};

const std::vector<TableCase>& cases() {
  static const std::vector<TableCase> c = {
      {"CUSTOMER",
       "",
       42,
       836,
       {{"CU_CD", "CUCODE"}, {"CU_NM", "UPPER(CUNAME)"}, {"CU_DL", "UPPER(CUDLNO)"}, {"CU_AC", "CUACISNO"},
        {"CU_EM", "ECUST"}}},
      {"SUPPLIER",
       "",
       35,
       799,
       {{"SU_CD", "SUCODE"}, {"SU_NM", "UPPER(SUNAME)"}, {"SU_DL", "UPPER(SUDLNO)"}, {"SU_AC", "SUACISNO"},
        {"SU_EM", "ESUP"}}},
      {"C_STOCK",
       "",
       41,
       328,
       {{"ST_NO", "STSR+STSEQSR+PadL(STSEQNO,6,\"0\")+STISEQNO"},
        {"ST_PB", "PDCD+BHNO+STSR+DTOS(STDATE)"},
        {"ST_DT", "PDCD+DTOS(STDATE)"},
        {"ST_LC", "STLOCCODE+PDCD+BHNO"},
        {"ST_ST", "STSTOCKIST+PDCD+DTOS(STDATE)"},
        {"ST_IS", "STISEQSR"},
        {"ST_TX", "PADR(ALLTRIM(TXCD),7)"}}},
      {"C_FDDTL",
       "",
       29,
       357,
       {{"FD_NO", "FDSR+FDSSR+PadL(FDSEQNO,6,'0')+PadL(FDISEQNO,6,'0')+WORDERNO"},
        {"FD_SUP", "SUPCD+DTOS(FDDATE)"},
        {"FD_PD", "FDSR+FDSSR+PDCD"},
        {"FD_IN", "FDISEQNO"},
        {"FD_SU", "SUPID"},
        {"FD_WB", "DTOS(FDDATE)+WORDERNO"},
        {"FD_INV", "INVSR+INVSEQSR+PadL(INVSEQNO,6,'0')"},
        {"FD_BY", "BUYERID+DTOS(FDDATE)"},
        {"FD_WI", "SUPCD+WORDERNO+BATCHID"}}},
      {"INV_DTL",
       "",
       46,
       825,
       {{"IN_NO", "TRANSR+TRANNO"},
        {"IN_DT", "DTOS(TRANDT)+TRANSR+TRANNO"},
        {"IN_SP", "SUPCODE+DTOS(TRANDT)+TRANSR+TRANNO"}}},
      {"IMCSVHDR", "", 6, 155, {{"ICH_FS", "Upper(FNAME)"}}},
      {"IMCSVDTL", "", 8, 160, {{"ICD_FS", "Upper(FNAME)"}, {"ICD_FL", "Upper(FNAME)+Upper(QUIMFLD)"}}},
      {"PDLINK", "2", 7, 119, {{"PDL_SP", "PDLSUPCODE+PDLSPDCODE"}}},
      {"CATMST", "2", 12, 91, {{"CT_CD", "PDCATCD"}, {"CT_NM", "UPPER(PDCATNAME)"}}},
      {"EXPMSG", "", 8, 100, {{"EX_PD", "EPDCODE+PADL(ALLTRIM(EBHNO),10)"}}},
      {"DOCEXPO", "", 8, 118, {{"DOC_NO", "DOCSR+DOCSEQNO+PadL(DOCISEQNO,5,'0')"}, {"DOC_FIELD", "FIELDID"}}},
  };
  return c;
}

void check_all() {
  std::vector<data::CatalogueEntry> list;
  for (const auto& c : cases()) list.push_back({c.name, c.prefix});
  ASSERT_TRUE(data::check_tables(list, false));
}

TEST(CompanyTables, TheCheckRunCreatesEachFileWithItsLayoutAndTags) {
  test::InventoryFolder folder;
  check_all();
  for (const auto& c : cases()) {
    const std::string file = std::string(c.prefix) + c.name + ".DBF";
    ASSERT_TRUE(folder.exists(file)) << file;
    ASSERT_TRUE(folder.exists(std::string(c.prefix) + c.name + ".CDX")) << c.name;
    EXPECT_EQ(record_length(folder.path(file)), c.length) << c.name;
    rt::Ref<data::DBFSERVER> s = data::create_table(rt::Symbol(c.name));
    ASSERT_TRUE(s && s->USED()) << c.name;
    EXPECT_EQ(s->FCOUNT(), c.fields) << c.name;
    ASSERT_EQ(data::work_area(*s).order_count(), static_cast<int>(c.tags.size())) << c.name;
    for (std::size_t i = 0; i < c.tags.size(); ++i) {
      EXPECT_EQ(rt::upper_ascii(data::work_area(*s).order_name(static_cast<int>(i + 1))), c.tags[i].first) << c.name;
      EXPECT_EQ(data::work_area(*s).order_key(static_cast<int>(i + 1)), c.tags[i].second) << c.tags[i].first;
    }
  }
  // A second run finds every file in order and leaves it alone.
  const auto boxes = folder.boxes().size();
  check_all();
  EXPECT_EQ(folder.boxes().size(), boxes);
  EXPECT_TRUE(folder.log().empty());
}

// The document export declares no captions: its fields show their names.
TEST(CompanyTables, DocumentExportFieldsHaveNoCaptions) {
  test::InventoryFolder folder;
  const rt::Array desc = DOCEXPO().FIELDDESC();
  ASSERT_EQ(desc.size(), 8u);
  for (std::size_t i = 1; i <= desc.size(); ++i) EXPECT_EQ(desc[i].as_array().size(), 3u);
}

// Batch, rate, quantity and box widths come from the settings; the batch
// width also enters the expiry messages' key, checked before it does.
TEST(CompanyTables, WidthsAndTheBatchKeyFollowTheSettings) {
  test::InventoryFolder folder;
  test::GlobalSettings globals;
  struct Case {
    std::vector<std::pair<const char*, Usual>> settings;
    const char* table;
    const char* field;
    const char* type;
    int width, decimals;
  } cases[] = {
      {{}, "C_STOCK", "RATE", "F", 9, 2},
      {{{"STRATEWIDTH", Usual(10)}}, "C_STOCK", "RATE", "F", 10, 2},
      {{{"STRATEWIDTH", Usual(10)}}, "C_STOCK", "STMRP", "F", 10, 2},
      {{{"STRATEWIDTH", Usual(10)}}, "C_STOCK", "NETRT", "F", 10, 2},
      {{{"BHNOWIDTH", Usual(12)}}, "C_STOCK", "BHNO", "C", 12, 0},
      {{{"STRATEWIDTH", Usual(11)}}, "C_FDDTL", "RATE", "F", 11, 2},
      {{}, "EXPMSG", "EBHCURQTY", "N", 8, 0},
      {{{"STQTYWIDTH", Usual(6)}}, "EXPMSG", "EBHCURQTY", "N", 10, 0},
      {{{"PDBOXWIDTH", Usual(5)}}, "EXPMSG", "EBHBOXSIZE", "N", 5, 0},
      {{{"BHNOWIDTH", Usual(12)}}, "EXPMSG", "EBHNO", "C", 12, 0},
  };
  for (const auto& c : cases) {
    globals.clear();
    for (const auto& [n, v] : c.settings) globals.set(n, v);
    rt::Ref<data::DBFSERVER> s = data::create_table(rt::Symbol(c.table), data::InitArgs{.open_mode = Usual(false)});
    const rt::Array st = s->FIELDDESCSTRUCT();
    bool seen = false;
    for (std::size_t i = 1; i <= st.size(); ++i) {
      const rt::Array& row = st[i].as_array();
      if (util::trim(row[1].str()) != c.field) continue;
      seen = true;
      EXPECT_EQ(row[2].str(), c.type) << c.table << " " << c.field;
      EXPECT_EQ(row[3].as_long(), c.width) << c.table << " " << c.field;
      EXPECT_EQ(row[4].as_long(), c.decimals) << c.table << " " << c.field;
    }
    EXPECT_TRUE(seen) << c.field;
  }

  struct KeyCase {
    Usual width;
    const char* key;
  } keys[] = {{Usual(12), "EPDCODE+PADL(ALLTRIM(EBHNO),12)"},
              {Usual(), "EPDCODE+PADL(ALLTRIM(EBHNO),10)"},
              {Usual("12)+CHR(65"), "EPDCODE+PADL(ALLTRIM(EBHNO),10)"},
              {Usual(40), "EPDCODE+PADL(ALLTRIM(EBHNO),10)"},
              {Usual(-3), "EPDCODE+PADL(ALLTRIM(EBHNO),10)"}};
  for (const auto& k : keys) {
    globals.clear();
    globals.set("BHNOWIDTH", k.width);
    const rt::Array list = EXPMSG().INDEXLIST();
    EXPECT_EQ(list[1].as_array()[3].as_array()[1].as_array()[4].str(), k.key);
  }

  // With a batch width of 12, batch 7 of a product sorts before batch 10.
  globals.clear();
  globals.set("BHNOWIDTH", Usual(12));
  ASSERT_TRUE(data::check_tables({{"EXPMSG", ""}}, false));
  auto e = data::open_table<EXPMSG>();
  for (const char* batch : {"10", "7"}) {
    ASSERT_TRUE(e->APPEND());
    e->FIELDPUT(Usual("EPDCODE"), Usual("P1"));
    e->FIELDPUT(Usual("EBHNO"), Usual(batch));
    ASSERT_TRUE(e->COMMITANDUNLOCK());
  }
  ASSERT_TRUE(e->SETORDER(Usual("EX_PD")));
  e->GOTOP();
  EXPECT_EQ(util::trim(e->FIELDGET(Usual("EBHNO")).str()), "7");
  EXPECT_EQ(e->ORDERKEYVAL().str(), "P1" + std::string(10, ' ') + std::string(11, ' ') + "7");
}

// python3-dbfread, when it is there, reads the layouts we write.
TEST(CompanyTables, AnotherXbaseReaderReadsTheFiles) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3 with dbfread is not installed";
  test::InventoryFolder folder;
  check_all();
  {
    auto s = data::open_table<C_STOCK>();
    ASSERT_TRUE(s->APPEND());
    s->FIELDPUT(Usual("STSR"), Usual("S"));
    s->FIELDPUT(Usual("PDCD"), Usual("P1"));
    s->FIELDPUT(Usual("TOTQTY1"), Usual(12));
    s->FIELDPUT(Usual("NETRT"), Usual(10.25));
    s->FIELDPUT(Usual("NETRTINCTX"), Usual(true));
    s->FIELDPUT(Usual("STDATE"), Usual(rt::Date::from_ymd(2024, 3, 31)));
    ASSERT_TRUE(s->COMMITANDUNLOCK());
  }
  const std::string script = folder.path("read.py");
  test::write_file_bytes(script,
                         "import sys, dbfread\n"
                         "for name in sys.argv[2:]:\n"
                         "  t = dbfread.DBF(sys.argv[1] + '/' + name, load=True)\n"
                         "  f = t.fields\n"
                         "  print(name, len(f), f[0].name, f[-1].name, sum(x.length for x in f) + 1, len(t.records))\n"
                         "r = dbfread.DBF(sys.argv[1] + '/C_STOCK.DBF', load=True).records[0]\n"
                         "print(r['STSR'], r['PDCD'], r['TOTQTY1'], r['NETRT'], r['NETRTINCTX'], r['STDATE'])\n");
  std::string files;
  for (const auto& c : cases()) files += std::string(" ") + c.prefix + c.name + ".DBF";
  const std::string out = folder.path("out.txt");
  ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + folder.path("") + files + " > " + out + " 2>&1").c_str()),
            0)
      << test::read_file_bytes(out);
  EXPECT_EQ(test::read_file_bytes(out),
            "CUSTOMER.DBF 42 CUCODE CUDCID 836 0\n"
            "SUPPLIER.DBF 35 SUCODE SUFOODLIC 799 0\n"
            "C_STOCK.DBF 41 STSR LOTNO 328 1\n"
            "C_FDDTL.DBF 29 FDSR CHECKED 357 0\n"
            "INV_DTL.DBF 46 TRANSR CHECKED 825 0\n"
            "IMCSVHDR.DBF 6 FNAME FOOTDATA 155 0\n"
            "IMCSVDTL.DBF 8 FNAME COLWIDTH 160 0\n"
            "2PDLINK.DBF 7 PDLSUPCODE MSTPDCD 119 0\n"
            "2CATMST.DBF 12 PDCATCD MINSM_PUR 91 0\n"
            "EXPMSG.DBF 8 EPDCODE EBHEXPIRY 100 0\n"
            "DOCEXPO.DBF 8 DOCSR DOCSERIES 118 0\n"
            "S P1 12 10.25 True 2024-03-31\n");
}

}  // namespace
