// The second collector's text files: names, the text of values, the plain
// sales file's records and scrambling, the rural files' pieces, and the
// plain export from a small VX company compared byte for byte.
#include <gtest/gtest.h>

#include <stdexcept>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/documents/invhdr.h"
#include "data/inventory/documents/pinvhdr.h"
#include "data/inventory/masters/group.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/parties/supplier.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stock.h"
#include "platform/runtime/settings.h"
#include "transfer/telva/ruralexport.h"
#include "transfer/telva/textexport.h"
#include "transfer/telva/textfiles.h"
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



// ---- the rural export from the VX tables -------------------------------------------

namespace rural {

Row stock_line(const char* sr, long no, const char* product, const char* batch, double qty, double free_qty,
               double repl, double rate, double disc) {
  return {{"STSR", Usual(sr)},       {"STSERIES", Usual("A")},       {"STSEQNO", Usual(no)},
          {"STDATE", Usual(ymd(2008, 4, 5))}, {"STPDCODE", Usual(product)}, {"STBHNO", Usual(batch)},
          {"STQTYIN", Usual(qty)},   {"STFREEQTY", Usual(free_qty)}, {"STREPLQTY", Usual(repl)},
          {"STRATE", Usual(rate)},   {"STDISCOUNT", Usual(disc)}};
}

Row note(const char* series, long no, rt::Date d, const char* type, const char* party, double qty) {
  return {{"CDSERIES", Usual(series)}, {"CDSEQNO", Usual(no)},    {"CDDATE", Usual(d)},
          {"CDTYPE", Usual(type)},     {"CDSTOCKIST", Usual(party)}, {"CDPDCODE", Usual("P1")},
          {"CDBHNO", Usual("B1")},     {"CDQTY", Usual(qty)},     {"CDFREEQTY", Usual(1.0)},
          {"CDDISCOUNT", Usual(2.5)},  {"CDPRICE", Usual(12.0)}};
}

Row sale(rt::Date d, long no, const char* customer) {
  return {{"SIDATE", Usual(d)}, {"SISERIES", Usual("A")}, {"SINO", Usual(no)}, {"SISTOCKIST", Usual(customer)}};
}

// The plain export's company with documents and notes for the rural lines:
// a cash memo, two sales invoices in the period (one on its last day) and
// one before it, a purchase, notes of every type out of date order.
void write_company(const std::string& f) {
  ::write_company(f);
  write_table<inv::CUSTOMER>(f, {{{"CUCODE", Usual("C002")}, {"CUNAME", Usual("Om Chemists")}},
                                 {{"CUCODE", Usual("C001")}, {"CUNAME", Usual("Shree, Medicals")},
                                  {"CUADDRESS1", Usual("12, Station Road")}, {"CUSTATION", Usual("Pune")},
                                  {"CUPINCODE", Usual("411001")}, {"CUMOBILE", Usual("98220")}}});
  write_table<inv::CMHDR>(f, {sale(ymd(2008, 4, 2), 7, "C002")});
  write_table<inv::SIHDR>(f, {sale(ymd(2008, 3, 31), 41, "C001"), sale(ymd(2008, 4, 5), 42, "C,01"),
                              sale(ymd(2008, 4, 30), 43, "C001")});
  write_table<inv::STOCK>(f, {stock_line("C", 7, "P1", "B1", 1, 0, 0, 12.5, 0),
                              stock_line("S", 41, "P1", "B1", 1, 0, 0, 12.5, 0),
                              stock_line("S", 42, "P1", "B1", 10, 2, 0, 12.5, 5),
                              stock_line("S", 42, "P2", "B2", 0, 0, 3, 1, 0),
                              stock_line("S", 43, "P2", "B2", 1, 0, 0, 1, 0),
                              stock_line("P", 2, "P1", "B1", 20, 0, 0, 10.25, 0)});
  write_table<inv::PIHDR>(f, {{{"PIDATE", Usual(ymd(2008, 4, 5))}, {"PISERIES", Usual("A")}, {"PISEQNO", Usual(2L)},
                               {"PISPCD", Usual("S01")}, {"PIPMNAME", Usual("LOCAL")}}});
  write_table<inv::TIHDR>(f, {});
  write_table<inv::CRDRDTL>(f, {note("c", 3, ymd(2008, 4, 20), "E", "C001", 5.03),
                                note("c", 2, ymd(2008, 4, 9), "R", "C002", 1),
                                note("c", 4, ymd(2008, 4, 9), "X", "C002", 1),
                                note("c", 1, ymd(2008, 3, 9), "R", "C002", 1)});
  write_table<inv::CR2DTL>(f, {note("t", 1, ymd(2008, 4, 12), "N", "S01", 2), note("t", 2, ymd(2008, 4, 11), "E", "S01", 1)});
}

// Stands in for the tax engine: a fixed tax by kind of line.
struct FakeTax {
  FakeTax() : old_(rural_line_tax()) {
    rural_line_tax() = [this](data::DBFSERVER&) { return RuralTaxOfLine([this](const RuralTaxQuery& q) {
      kinds.push_back(q.kind);
      if (q.kind == RuralTaxQuery::Kind::Purchase) methods.push_back(q.purchase_method);
      switch (q.kind) {
        case RuralTaxQuery::Kind::Sale: return 1.2;
        case RuralTaxQuery::Kind::Purchase: return 12.3456789;
        default: return 0.5;
      }
    }); };
  }
  ~FakeTax() { rural_line_tax() = old_; }
  RuralLineTax old_;
  std::vector<RuralTaxQuery::Kind> kinds;
  std::vector<std::string> methods;
};

// Every archived member, unscrambled field by field (line ends kept).
struct Packed {
  std::vector<std::string> names;
  std::map<std::string, std::string> text;
};

}  // namespace rural

class RuralExport : public ::testing::Test {
 protected:
  void SetUp() override {
    rural::write_company(dir_.path());
    old_ = archive_maker();
    archive_maker() = [this](const std::string& archive, const std::vector<PackMember>& members, std::string&) {
      archive_ = archive;
      for (const auto& m : members) {
        packed_.names.push_back(m.name);
        packed_.text[m.name] = read_all(m.path);
      }
      return true;
    };
  }
  void TearDown() override { archive_maker() = old_; }
  TextExportRequest request() {
    TextExportRequest r;
    r.data_folder = dir_.path();
    r.path = dir_.path() + " ";
    r.stockist_code = "12K            ";
    r.period = kApril;
    r.groups = "/G2/";
    return r;
  }
  // The data lines of a packed file in clear, without the header.
  std::vector<std::string> rows(const std::string& member) {
    const std::string bytes = packed_.text[member];
    std::vector<std::string> out;
    for (const std::string& l : lines_of(bytes)) {
      if (l.size() < 2 || l.substr(l.size() - 2) != "\r\n") continue;  // COMPLETED
      out.push_back(util::ENCRYPT(l.substr(0, l.size() - 2)));
    }
    out.erase(out.begin());
    return out;
  }
  TempDir dir_{"txtrural"};
  ArchiveMaker old_;
  std::string archive_;
  rural::Packed packed_;
};

TEST_F(RuralExport, ThreeFilesArePackedUnderTheirFolderAndRemoved) {
  rural::FakeTax tax;
  const RuralExportResult r = export_rural_text(request());
  ASSERT_TRUE(r.ok) << r.error;
  const fs::path outer = fs::path(dir_.path()) / "R0130048";
  EXPECT_EQ(r.outer_folder, outer.string());
  EXPECT_EQ(archive_, outer.string() + ".zip");
  EXPECT_EQ(packed_.names, (std::vector<std::string>{"R0130048/C0104081.TXT", "R0130048/P0104081.TXT",
                                                      "R0130048/T0104081.TXT"}));
  EXPECT_FALSE(fs::exists(outer));

  // Every customer and product in code order, whatever the groups chosen.
  const auto c = rows("R0130048/C0104081.TXT");
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0],
            "12K            |C001     |Shree  Medicals               |12  Station Road              |"
            "                              |                              |Pune           |                    |"
            "411001 |                    |98220                                             |R         |"
            "01042008  |30042008  ");
  EXPECT_EQ(c[1].substr(16, 10), "C002     |");
  const auto p = rows("R0130048/P0104081.TXT");
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0], "12K            |G1       |Alpha  Labs                   |P1          |                |"
                  "Paracetamol |10x10     |01042008  |30042008  ");
  EXPECT_EQ(p[3].substr(16, 10), "G2       |");

  const auto t = rows("R0130048/T0104081.TXT");
  const std::vector<std::string> expected = {
      // cash memo, then the invoices of the period in date order
      "12K            |C002     |P1          |Paracetamol |10x10     |020408    |7                   |"
      "B1        |0409    |1.00           |0.00      |0.00      |12.50     |1.20      |S         |01042008  |30042008  ",
      "12K            |C,01     |P1          |Paracetamol |10x10     |050408    |42                  |"
      "B1        |0409    |10.00          |2.00      |5.00      |12.50     |1.20      |S         |01042008  |30042008  ",
      "12K            |C,01     |P2          |Cough Syrup |100ml     |050408    |42                  |"
      "B2        |        |3              |0.00      |0.00      |1.00      |1.20      |S         |01042008  |30042008  ",
      "12K            |C001     |P2          |Cough Syrup |100ml     |300408    |43                  |"
      "B2        |        |1.00           |0.00      |0.00      |1.00      |1.20      |S         |01042008  |30042008  ",
      "12K            |S01      |P1          |Paracetamol |10x10     |050408    |2                   |"
      "B1        |0409    |20.00          |0.00      |0.00      |10.25     |12.34568  |P         |01042008  |30042008  ",
      // customer notes by date, then supplier notes
      "12K            |C002     |P1          |Paracetamol |10x10     |090408    |2                   |"
      "B1        |0409    |1.00           |1         |2.50      |12.00     |0.500     |T         |01042008  |30042008  ",
      "12K            |C001     |P1          |Paracetamol |10x10     |200408    |3                   |"
      "B1        |0409    |5.03           |1         |2.50      |12.00     |0.500     |E         |01042008  |30042008  ",
      "12K            |S01      |P1          |Paracetamol |10x10     |110408    |2                   |"
      "B1        |0409    |1.00           |1         |2.50      |12.00     |0.500     |O         |01042008  |30042008  ",
      "12K            |S01      |P1          |Paracetamol |10x10     |120408    |1                   |"
      "B1        |0409    |2.00           |1         |2.50      |12.00     |0.500     |R         |01042008  |30042008  ",
  };
  ASSERT_EQ(t.size(), expected.size());
  for (std::size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i], expected[i]) << i;
  EXPECT_EQ(tax.methods, std::vector<std::string>{"LOCAL     "});
  EXPECT_EQ(r.lines, 9);
}

// A period without any document line is asked about before its files are
// written; "No" writes and packs nothing and leaves no folder behind.
TEST_F(RuralExport, APeriodWithoutLinesIsAskedAboutFirst) {
  rural::FakeTax tax;
  TextExportRequest r = request();
  r.period = {ymd(2008, 6, 1), ymd(2008, 6, 30)};
  std::vector<std::string> statuses;
  r.status = [&statuses](const std::string& t) { statuses.push_back(t); };
  std::vector<std::string> asked;
  r.confirm_no_documents = [&asked](const std::string& q) {
    asked.push_back(q);
    return false;
  };
  const RuralExportResult declined = export_rural_text(r);
  EXPECT_FALSE(declined.ok);
  EXPECT_TRUE(declined.declined);
  EXPECT_EQ(asked, std::vector<std::string>{
                       "No sale, purchase or note from 01/06/2008 to 30/06/2008. Write the files all the same?"});
  EXPECT_TRUE(archive_.empty());
  EXPECT_FALSE(fs::exists(fs::path(dir_.path()) / "R0130068"));
  // The masters' progress texts are gone from the status bar.
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.back(), "");

  r.confirm_no_documents = [](const std::string&) { return true; };
  const RuralExportResult written = export_rural_text(r);
  ASSERT_TRUE(written.ok) << written.error;
  EXPECT_EQ(written.lines, 0);
  EXPECT_EQ(written.customers, 2);
  EXPECT_EQ(archive_, (fs::path(dir_.path()) / "R0130068").string() + ".zip");

  // April has lines: nothing is asked.
  TextExportRequest april = request();
  april.confirm_no_documents = [](const std::string&) -> bool { throw std::logic_error("asked"); };
  EXPECT_TRUE(export_rural_text(april).ok);
}

TEST_F(RuralExport, WithoutTaxesOrArchiveNothingIsLostAndTheRunFails) {
  {
    const RuralExportResult r = export_rural_text(request());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("no tax calculation"), std::string::npos) << r.error;
    EXPECT_FALSE(fs::exists(fs::path(dir_.path()) / "R0130048"));
  }
  rural::FakeTax tax;
  archive_maker() = [](const std::string& a, const std::vector<PackMember>&, std::string& e) {
    e = "Cannot write the archive " + a + ".";
    return false;
  };
  const RuralExportResult r = export_rural_text(request());
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("stay unpacked"), std::string::npos) << r.error;
  EXPECT_TRUE(fs::exists(fs::path(dir_.path()) / "R0130048" / "R0130048" / "T0104081.TXT"));

  // A file where the folder should be: the folder cannot be made.
  fs::remove_all(fs::path(dir_.path()) / "R0130048");
  std::ofstream(fs::path(dir_.path()) / "R0130048") << "x";
  const RuralExportResult blocked = export_rural_text(request());
  EXPECT_FALSE(blocked.ok);
  EXPECT_EQ(blocked.error, "Cannot make the folder " + (fs::path(dir_.path()) / "R0130048").string() + ".");
}
}  // namespace
