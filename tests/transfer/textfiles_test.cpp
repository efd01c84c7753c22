// The second collector's text files: names, the text of values, the plain
// sales file's records and scrambling, the rural files' pieces, and the
// plain export from a small VX company compared byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/inventory/batch.h"
#include "data/inventory/crdrdtl.h"
#include "data/inventory/group.h"
#include "data/inventory/pinvhdr.h"
#include "data/inventory/product.h"
#include "data/inventory/stock.h"
#include "data/inventory/supplier.h"
#include "data/inventory/taxtype.h"
#include "platform/runtime/settings.h"
#include "transfer/textexport.h"
#include "transfer/textfiles.h"
#include "transfer/transfer_support.h"
#include "util/scramble.h"

namespace {

using namespace quim;
using namespace quim::test;
using namespace quim::transfer;
using rt::Usual;
namespace fs = std::filesystem;
namespace inv = data::inventory;

const TextPeriod kApril{ymd(2008, 4, 1), ymd(2008, 4, 30)};

std::string read_all(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

std::string unscramble(const std::string& bytes) { return util::ENCRYPT(bytes); }

// The plain lines of an unscrambled file.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end + 2 - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return out;
}

TEST(TextFiles, NamesComeFromTheFirstDaysMonthAndYear) {
  struct Case {
    TextPeriod period;
    const char* plain;
    const char* folder;
    const char* from_text;
    const char* to_text;
    const char* customers;
  } cases[] = {
      {kApril, "S0130048.TXT", "R0130048", "01042008", "30042008", "C0104081.TXT"},
      {{ymd(2009, 1, 15), ymd(2009, 2, 14)}, "S1514019.TXT", "R1514019", "15012009", "14022009", "C1501091.TXT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plain_file_name(c.period), c.plain);
    const RuralNames n = rural_names(c.period);
    EXPECT_EQ(n.folder_code, c.folder);
    EXPECT_EQ(n.from_text, c.from_text);
    EXPECT_EQ(n.to_text, c.to_text);
    EXPECT_EQ(n.customers, c.customers);
    EXPECT_EQ(n.products[0], 'P');
    EXPECT_EQ(n.transactions.substr(1), n.customers.substr(1));
  }
  EXPECT_EQ(period_problem({}), "Enter both days of the period.");
  EXPECT_EQ(period_problem({ymd(2008, 4, 2), ymd(2008, 4, 1)}), "The first day of the period lies after its last day.");
  EXPECT_EQ(period_problem({ymd(2008, 4, 1), ymd(2008, 4, 1)}), "");
}

TEST(TextFiles, NumbersCarryTheirDecimalsAndDatesLoseTheirSlashes) {
  struct Case {
    Num n;
    const char* text;
  } cases[] = {{{12.5, 2}, "12.50"}, {{120, 0}, "120"}, {{4, 5}, "4.00000"}, {{-5, 0}, "-5"},
               {Num{12.5, 4} + Num{0, 5}, "12.50000"}, {{-0.001, 2}, "0.00"}, {{2.345, 2}, "2.35"}};
  for (const Case& c : cases) EXPECT_EQ(number_text(c.n), c.text) << c.text;
  EXPECT_EQ(clean_text("  A,B  "), "A B");
  EXPECT_EQ(date_digits(ymd(2008, 4, 1)), "010408");
  EXPECT_EQ(date_digits({}), "      ");
  rt::SettingGuard<bool> century(&rt::RunSettings::century, true);
  EXPECT_EQ(date_digits(ymd(2008, 4, 1)), "01042008");
  EXPECT_EQ(date_digits({}), "        ");
}

TEST(PlainFile, RecordsHaveTheirWidthsCutsAndScrambling) {
  PlainSalesFile f("12K,X          ", kApril);
  ProductRecord p;
  p.group_code = "G1";
  p.group_name = "Alpha, Labs";
  p.code = "ABCDEFGHIJKL";  // 12: cut to 10
  p.name = "Paracetamol";
  p.packing = "10x10";
  p.selling = {12.5, 2};
  p.opening = {-5, 0};
  p.tax_rate = Num{100, 4} + Num{0, 5};  // 100.00000: cut to 8
  p.closing = {23, 0};
  f.add(p);
  f.add(BatchRecord{"Paracetamol", "10x10", "  B,1  ", {}, {13, 0}});
  f.add(DocumentRecord{"S01", "Mahalaxmi Agencies Private Limited Pune", "INV,12345678901234567", ymd(2008, 4, 4),
                       {1234.5, 2}});
  const std::vector<std::string> l = f.lines();
  ASSERT_EQ(l.size(), 10u);
  EXPECT_EQ(l[0], "H1|1.0|12K X          |010408|300408\r\n");
  EXPECT_EQ(l[1],
            "T1|    1|G1        |Alpha  Labs                   |ABCDEFGHIJ|Paracetamol                             |"
            "10x10     |                |12.50       |0           |0           |-5       |0        |0        |"
            "0       |0       |0       |0           |100.0000|0      |0      |0      |0      |23     \r\n");
  EXPECT_EQ(l[2], "F1|COMPLETED\r\n");
  EXPECT_EQ(l[3].substr(0, 3), "H2|");
  EXPECT_EQ(l[4], "T2|    1|Paracetamol                             |10x10     |                |B,1         |"
                  "            |13     \r\n");
  EXPECT_EQ(l[7], "T3|    1|S01       |Mahalaxmi Agencies Private Lim|INV,12345678901|040408      |1234.50     \r\n");
  EXPECT_EQ(l[9], "FF|QEV03\r\n");
  const std::size_t lengths[] = {38, 290, 14, 38, 113, 14, 38, 94, 14, 10};
  for (std::size_t i = 0; i < l.size(); ++i) EXPECT_EQ(l[i].size(), lengths[i]) << i;
  EXPECT_TRUE(f.warnings().empty());

  const std::string bytes = scramble_plain(l);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 200);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 177);
  EXPECT_EQ(static_cast<unsigned char>(bytes[bytes.size() - 2]), 141);
  EXPECT_EQ(static_cast<unsigned char>(bytes.back()), 138);
  EXPECT_EQ(bytes.find("\r\n"), std::string::npos);
  std::string plain;
  for (const auto& s : l) plain += s;
  ASSERT_EQ(bytes.size(), plain.size());
  for (std::size_t i = 0; i < bytes.size(); ++i)
    ASSERT_EQ(static_cast<unsigned char>(bytes[i]) ^ 0x80u, static_cast<unsigned char>(plain[i])) << i;
}

TEST(PlainFile, AnEmptyFileHoldsItsSectionsAndAWholeNumberTooWideIsNeverCut) {
  PlainSalesFile empty("12K            ", kApril);
  std::string all;
  for (const auto& s : empty.lines()) all += s.substr(0, 2) + " ";
  EXPECT_EQ(all, "H1 F1 H2 F2 H3 F3 FF ");

  rt::SettingGuard<bool> century(&rt::RunSettings::century, true);
  PlainSalesFile f("12K            ", kApril);
  EXPECT_EQ(f.lines()[0].size(), 42u);
  ProductRecord p;
  p.closing = {123456789, 0};  // 9 digits in a place of 7
  f.add(p);
  const std::string t1 = f.lines()[1];
  EXPECT_EQ(t1.substr(t1.size() - 9), "*******\r\n");
  ASSERT_EQ(f.warnings().size(), 1u);
  EXPECT_EQ(f.warnings()[0], "T1 record 1 closing: 123456789 does not fit 7");
}

TEST(RuralFiles, FieldsAreScrambledPieceByPieceAndLineEndsStayPlain) {
  const auto columns = rural_transaction_columns(8);
  EXPECT_EQ(columns[7].name, "Batch_Num");
  std::vector<std::string> row(columns.size());
  row[0] = "12K";
  row[1] = "C,1";
  row[3] = "Paracetamol Tablets";
  row.back() = "30042008";
  const std::string bytes = rural_bytes(columns, {row});
  const std::string completed = util::ENCRYPT("COMPLETED");
  ASSERT_GT(bytes.size(), completed.size());
  EXPECT_EQ(bytes.substr(bytes.size() - completed.size()), completed);
  const unsigned char tail[] = {195, 207, 205, 208, 204, 197, 212, 197, 196};
  EXPECT_EQ(completed, std::string(reinterpret_cast<const char*>(tail), sizeof tail));

  const std::vector<std::string> lines = lines_of(bytes);
  ASSERT_EQ(lines.size(), 3u);  // header, one row, COMPLETED
  for (std::size_t i = 0; i < 2; ++i) {
    ASSERT_EQ(lines[i].substr(lines[i].size() - 2), "\r\n");
    const std::string plain = util::ENCRYPT(lines[i].substr(0, lines[i].size() - 2));
    EXPECT_EQ(plain.find('\r'), std::string::npos);
  }
  const std::string header = util::ENCRYPT(lines[0].substr(0, lines[0].size() - 2));
  EXPECT_NE(header.find("|Batch_Nu|Exp_Date|"), std::string::npos) << header;
  const std::string data = util::ENCRYPT(lines[1].substr(0, lines[1].size() - 2));
  EXPECT_EQ(data.substr(0, 16 + 10 + 13 + 13),
            "12K            |C,1      |            |Paracetamol |");
  EXPECT_EQ(static_cast<unsigned char>(lines[1][3]), 160);   // a blank
  EXPECT_EQ(static_cast<unsigned char>(lines[1][15]), 252);  // "|"

  // No rows: the header and COMPLETED.
  const std::string empty = rural_bytes(rural_product_columns(), {});
  EXPECT_EQ(util::ENCRYPT(empty.substr(0, empty.size() - 2 - completed.size())),
            "ACode          |Manu_Code|Manu_Name                     |Item_Code   |UPC             |Item_Name   |"
            "Pack_Size |From_Date |To_Date   ");
}

TEST(TextFiles, AFileThatCannotBeWrittenNamesItsPathAndLeavesNothing) {
  TempDir dir("txtwrite");
  std::string error;
  const std::string missing = (fs::path(dir.path()) / "no" / "S0130048.TXT").string();
  EXPECT_FALSE(write_text_file(missing, "x", error));
  EXPECT_NE(error.find((fs::path(dir.path()) / "no").string()), std::string::npos) << error;
  const std::string ok = (fs::path(dir.path()) / "S0130048.TXT").string();
  ASSERT_TRUE(write_text_file(ok, "abc", error)) << error;
  EXPECT_EQ(read_all(ok), "abc");
  ASSERT_TRUE(write_text_file(ok, "de", error)) << error;
  EXPECT_EQ(read_all(ok), "de");
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "~S0130048.TXT"));
}

// ---- the plain export from the VX tables -------------------------------------------

Row stock_row(const char* sr, rt::Date d, const char* product, const char* batch, double qty, double free_qty = 0,
              double repl = 0) {
  return {{"STSR", Usual(sr)},          {"STSERIES", Usual("A")},       {"STSEQNO", Usual(1L)},
          {"STDATE", Usual(d)},         {"STPDCODE", Usual(product)},   {"STBHNO", Usual(batch)},
          {"STQTYIN", Usual(qty)},      {"STFREEQTY", Usual(free_qty)}, {"STREPLQTY", Usual(repl)}};
}

// April 2008. Group G1: P1 (opening 10, bought 20 in March, sold, returned,
// adjusted, on hold in the period), P2 (sold into minus stock, discontinued
// after the period), P3 (discontinued before it). P4 is in G2.
void write_company(const std::string& f) {
  write_table<inv::TAXTYPE>(f, {{{"TXSEQNO", Usual("V12")}, {"TXRSTRATE", Usual(12.5)}, {"TXABTRATE", Usual(0.0)}}});
  write_table<inv::GROUP>(f, {{{"GPCODE", Usual("G1")}, {"GPNAME", Usual("Alpha, Labs")}},
                              {{"GPCODE", Usual("G2")}, {"GPNAME", Usual("Beta")}}});
  write_table<inv::PRODUCT>(f, {{{"PDCODE", Usual("P1")}, {"PDNAME", Usual("Paracetamol")}, {"PDPACKING", Usual("10x10")},
                                 {"PDGPCODE", Usual("G1")}, {"PDSTXSEQNO", Usual("V12")}, {"PDOPQTY", Usual(10.0)}},
                                {{"PDCODE", Usual("P2")}, {"PDNAME", Usual("Cough Syrup")}, {"PDPACKING", Usual("100ml")},
                                 {"PDGPCODE", Usual("G1")}, {"PDDISDT", Usual(ymd(2008, 5, 10))}},
                                {{"PDCODE", Usual("P3")}, {"PDNAME", Usual("Old Drug")}, {"PDGPCODE", Usual("G1")},
                                 {"PDOPQTY", Usual(5.0)}, {"PDDISDT", Usual(ymd(2008, 3, 1))}},
                                {{"PDCODE", Usual("P4")}, {"PDNAME", Usual("Other")}, {"PDGPCODE", Usual("G2")},
                                 {"PDOPQTY", Usual(5.0)}}});
  write_table<inv::BATCH>(f, {{{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B1")}, {"BHEXPIRY", Usual(ymd(2009, 4, 30))},
                               {"BHSPRICE", Usual(12.5)}, {"BHTPRICE", Usual(11.0)}, {"BHMRP", Usual(15.0)}},
                              {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B9")}, {"BHOPQTY", Usual(4.0)},
                               {"BHSPRICE", Usual(13.0)}, {"BHTPRICE", Usual(11.5)}, {"BHMRP", Usual(16.0)}},
                              {{"BHPDCODE", Usual("P2")}, {"BHNO", Usual("B2")}, {"BHSPRICE", Usual(1.0)},
                               {"BHTPRICE", Usual(2.0)}, {"BHMRP", Usual(3.0)}}});
  write_table<inv::STOCK>(f, {stock_row("P", ymd(2008, 3, 15), "P1", "B1", 20),
                              stock_row("S", ymd(2008, 4, 5), "P1", "B1", 10, 2.25),
                              stock_row("R", ymd(2008, 4, 6), "P1", "B1", 3),
                              stock_row("N", ymd(2008, 4, 7), "P1", "B1", 5),
                              stock_row("U", ymd(2008, 4, 8), "P1", "B1", 2),
                              stock_row("S", ymd(2008, 5, 2), "P1", "B1", 1),
                              stock_row("S", ymd(2008, 4, 10), "P2", "B2", 4),
                              stock_row("S", ymd(2008, 4, 10), "P4", "", 1)});
  write_table<inv::CRDRDTL>(f, {{{"CDPDCODE", Usual("P1")}, {"CDDATE", Usual(ymd(2008, 4, 9))}, {"CDTYPE", Usual("E")},
                                 {"CDQTY", Usual(1.5)}},
                                {{"CDPDCODE", Usual("P1")}, {"CDDATE", Usual(ymd(2008, 4, 9))}, {"CDTYPE", Usual("R")},
                                 {"CDQTY", Usual(7.0)}}});
  write_table<inv::CR2DTL>(f, {{{"CDPDCODE", Usual("P1")}, {"CDDATE", Usual(ymd(2008, 4, 11))}, {"CDTYPE", Usual("E")},
                                {"CDQTY", Usual(2.0)}}});
  write_table<inv::SUPPLIER>(f, {{{"SUCODE", Usual("S01")}, {"SUNAME", Usual("Mahalaxmi Agencies Private Limited Pune")}}});
  write_table<inv::PIHDR>(f, {{{"PIDATE", Usual(ymd(2008, 3, 1))}, {"PISERIES", Usual("A")}, {"PISEQNO", Usual(1L)},
                               {"PISPCD", Usual("S01")}, {"PIINVNO", Usual("OLD")}, {"PINETAMT", Usual(5.0)}},
                              {{"PIDATE", Usual(ymd(2008, 4, 5))}, {"PISERIES", Usual("A")}, {"PISEQNO", Usual(2L)},
                               {"PISPCD", Usual("S01")}, {"PIINVNO", Usual("INV,12345678901234567")},
                               {"PIINVDATE", Usual(ymd(2008, 4, 4))}, {"PINETAMT", Usual(1234.5)}}});
  write_table<inv::TIHDR>(f, {{{"PIDATE", Usual(ymd(2008, 4, 30))}, {"PISERIES", Usual("A")}, {"PISEQNO", Usual(1L)},
                               {"PISPCD", Usual("S99")}, {"PIINVNO", Usual("T1")}, {"PINETAMT", Usual(10.0)}}});
}

// Stands in for the archive library: records what it was asked to pack.
struct FakeArchives {
  FakeArchives(bool succeed) : old_(archive_maker()) {
    archive_maker() = [this, succeed](const std::string& archive, const std::vector<PackMember>& members,
                                      std::string& error) {
      calls.push_back(archive);
      for (const auto& m : members) {
        names.push_back(m.name);
        packed = read_all(m.path);
      }
      if (!succeed) error = "Cannot write the archive " + archive + ".";
      return succeed;
    };
  }
  ~FakeArchives() { archive_maker() = old_; }
  ArchiveMaker old_;
  std::vector<std::string> calls, names;
  std::string packed;
};

class PlainExport : public ::testing::Test {
 protected:
  void SetUp() override { write_company(dir_.path()); }
  TextExportRequest request() {
    TextExportRequest r;
    r.data_folder = dir_.path();
    r.path = " " + dir_.path() + "  ";
    r.stockist_code = "12K            ";
    r.period = kApril;
    r.groups = "/G1        /";
    r.status = [this](const std::string& s) { statuses.push_back(s); };
    return r;
  }
  TempDir dir_{"txtplain"};
  std::vector<std::string> statuses;
};

TEST_F(PlainExport, TheFileFollowsTheBooksByteForByteAndIsPackedThenErased) {
  FakeArchives archives(true);
  const TextExportResult r = export_plain_text(request());
  ASSERT_TRUE(r.ok) << r.error;
  const fs::path text = fs::path(dir_.path()) / "S0130048.TXT";
  EXPECT_EQ(r.text_file, text.string());
  EXPECT_EQ(r.archive, (fs::path(dir_.path()) / "S0130048.zip").string());
  EXPECT_EQ(archives.calls, std::vector<std::string>{r.archive});
  EXPECT_EQ(archives.names, std::vector<std::string>{"S0130048.TXT"});
  EXPECT_FALSE(fs::exists(text));

  const std::vector<std::string> l = lines_of(unscramble(archives.packed));
  const std::vector<std::string> expected = {
      "H1|1.0|12K            |010408|300408\r\n",
      // P2: sold into minus stock, discontinued after the period.
      "T1|    1|G1        |Alpha  Labs                   |P2        |Cough Syrup                             |"
      "100ml     |                |1.00        |2.00        |3.00        |0        |4.00     |0.00     |"
      "0       |0       |0       |0           |0       |0      |0      |0      |0      |-4     \r\n",
      "T1|    2|G1        |Alpha  Labs                   |P1        |Paracetamol                             |"
      "10x10     |                |13.00       |11.50       |16.00       |30       |9.75     |2.25     |"
      "3       |1.50    |0       |0           |12.50000|5      |0      |2.00   |2      |23     \r\n",
      "F1|COMPLETED\r\n",
      "H2|1.0|12K            |010408|300408\r\n",
      "T2|    1|Cough Syrup                             |100ml     |                |B2          |"
      "            |-4     \r\n",
      "T2|    2|Paracetamol                             |10x10     |                |B1          |"
      "300409      |13     \r\n",
      "T2|    3|Paracetamol                             |10x10     |                |B9          |"
      "            |4      \r\n",
      "F2|COMPLETED\r\n",
      "H3|1.0|12K            |010408|300408\r\n",
      "T3|    1|S01       |Mahalaxmi Agencies Private Lim|INV,12345678901|040408      |1234.50     \r\n",
      "T3|    2|S99       |                              |T1             |            |10.00       \r\n",
      "F3|COMPLETED\r\n",
      "FF|QEV03\r\n"};
  ASSERT_EQ(l.size(), expected.size());
  for (std::size_t i = 0; i < l.size(); ++i) EXPECT_EQ(l[i], expected[i]) << i;
  EXPECT_EQ(r.products, 2);
  EXPECT_EQ(r.batches, 3);
  EXPECT_EQ(r.documents, 2);
  EXPECT_NE(std::find_if(statuses.begin(), statuses.end(),
                         [](const std::string& s) { return s.rfind("Generate Data For Product P1", 0) == 0; }),
            statuses.end());
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Generating Invoice I1,Please Wait...."), statuses.end());
}

TEST_F(PlainExport, WithoutAWorkingArchiverTheFileStaysAndTheRunFails) {
  {
    FakeArchives none(true);
    archive_maker() = nullptr;
    const TextExportResult r = export_plain_text(request());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("stays unpacked"), std::string::npos) << r.error;
    EXPECT_TRUE(fs::exists(r.text_file));
  }
  fs::remove(fs::path(dir_.path()) / "S0130048.TXT");
  FakeArchives failing(false);
  const TextExportResult r = export_plain_text(request());
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("Cannot write the archive"), std::string::npos) << r.error;
  EXPECT_TRUE(fs::exists(r.text_file));
}

TEST_F(PlainExport, BadEntriesAreRefusedBeforeAnythingIsWritten) {
  FakeArchives archives(true);
  struct Case {
    TextPeriod period;
    std::string path;
    const char* error;
  } cases[] = {{{ymd(2008, 4, 30), ymd(2008, 4, 1)}, "", "The first day of the period lies after its last day."},
               {{{}, ymd(2008, 4, 1)}, "", "Enter both days of the period."},
               {kApril, "/no/such/folder", "The folder /no/such/folder does not exist."}};
  for (const Case& c : cases) {
    TextExportRequest r = request();
    r.period = c.period;
    if (!c.path.empty()) r.path = c.path;
    const TextExportResult res = export_plain_text(r);
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(res.error, c.error);
  }
  EXPECT_TRUE(archives.calls.empty());
  EXPECT_FALSE(fs::exists(fs::path(dir_.path()) / "S0130048.TXT"));
}

TEST_F(PlainExport, NoGroupsStillGiveTheDocumentSection) {
  FakeArchives archives(true);
  TextExportRequest r = request();
  r.groups = "/";
  const TextExportResult res = export_plain_text(r);
  ASSERT_TRUE(res.ok) << res.error;
  EXPECT_EQ(res.products, 0);
  EXPECT_EQ(res.batches, 0);
  EXPECT_EQ(res.documents, 2);
}

}  // namespace
