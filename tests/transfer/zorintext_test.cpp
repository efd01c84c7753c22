// The second collector's text exports from a small Zorin company: the plain
// sales file byte for byte (fields scrambled piece by piece, the line ends
// of header and record lines plain), the rural transaction lines, and the
// file viewer that shows either kind in clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "data/inventory/masters/group.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/parties/supplier.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/cstock.h"
#include "transfer/sourcetable.h"
#include "transfer/telva/telvaview.h"
#include "transfer/telva/zorintext.h"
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

// A Zorin stock row: letter, sub-kind, document series and number, date,
// product, batch, whole and loose units with their factor, free goods,
// rate, discount and tax type.
struct Move {
  const char* letter;
  const char* sub;
  const char* series;
  long no;
  rt::Date date;
  const char* product;
  const char* batch;
  double whole, loose = 0, factor = 0, free = 0, rate = 0, discount = 0;
  const char* tax = "V12";
  Row row() const {
    return {{"STSR", Usual(letter)},  {"STISEQSR", Usual(sub)},   {"STSEQSR", Usual(series)},
            {"STSEQNO", Usual(no)},   {"STDATE", Usual(date)},    {"PDCD", Usual(product)},
            {"BHNO", Usual(batch)},   {"TOTQTY1", Usual(whole)},  {"TOTQTY2", Usual(loose)},
            {"CONVFACTOR", Usual(factor)}, {"STFREEQTY", Usual(free)}, {"RATE", Usual(rate)},
            {"NETDISCRT", Usual(discount)}, {"TXCD", Usual(tax)}};
  }
};

// April 2008. P1 (stored opening 10) moved before the period (bought 6 of
// batch B9, sold 1), then in it: sold 10 (free 1.5), a sale of series "S",
// a sales return, a purchase of 5 and 6/12, a shortage, a hold, a purchase
// return, a sale of 1 and 5/10 on the last day; a sale after the period.
// P2 (discontinued on the first day) sold into minus stock; P3 was
// discontinued before the period.
void write_company(const std::string& f, bool purchases = true) {
  write_table<inv::TAXTYPE>(f, {{{"TXSEQNO", Usual("V12")}, {"TXRSTRATE", Usual(4.0)}, {"TXABTRATE", Usual(1.0)}}});
  write_table<inv::GROUP>(f, {{{"GPCODE", Usual("G1")}, {"GPNAME", Usual("Alpha, Labs")}}});
  write_table<inv::PRODUCT>(f, {{{"PDCODE", Usual("P1")}, {"PDNAME", Usual("Paracetamol")}, {"PDPACKING", Usual("10x10")},
                                 {"PDGPCODE", Usual("G1")}, {"PDSTXSEQNO", Usual("V12")}, {"PDOPQTY", Usual(10.0)}},
                                {{"PDCODE", Usual("P2")}, {"PDNAME", Usual("Cough Syrup")}, {"PDPACKING", Usual("100ml")},
                                 {"PDGPCODE", Usual("G1")}, {"PDDISDT", Usual(ymd(2008, 4, 1))}},
                                {{"PDCODE", Usual("P3")}, {"PDNAME", Usual("Old Drug")}, {"PDGPCODE", Usual("G1")},
                                 {"PDOPQTY", Usual(5.0)}, {"PDDISDT", Usual(ymd(2008, 3, 31))}}});
  write_table<inv::BATCH>(f, {{{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B1")}, {"BHEXPIRY", Usual(ymd(2009, 4, 30))},
                               {"BHOPQTY", Usual(2.0)}, {"BHSPRICE", Usual(12.5)}, {"BHTPRICE", Usual(11.0)},
                               {"BHMRP", Usual(15.0)}},
                              {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B7")}},
                              {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B9")}, {"BHSPRICE", Usual(13.0)},
                               {"BHTPRICE", Usual(11.5)}, {"BHMRP", Usual(16.0)}},
                              {{"BHPDCODE", Usual("P2")}, {"BHNO", Usual("B2")}, {"BHSPRICE", Usual(1.0)},
                               {"BHTPRICE", Usual(2.0)}, {"BHMRP", Usual(3.0)}}});
  const Move moves[] = {
      {"P", "", "A", 1, ymd(2008, 3, 15), "P1", "B9", 6},
      {"I", "", "A", 11, ymd(2008, 3, 20), "P1", "B1", 1},
      {"I", "", "A", 12, ymd(2008, 4, 5), "P1", "B1", 10, 0, 0, 1.5, 5.0, 1.25},
      {"S", "S", "A", 12, ymd(2008, 4, 6), "P1", "B1", 2},
      {"o", "", "A", 13, ymd(2008, 4, 7), "P1", "B1", 1},
      {"P", "", "A", 3, ymd(2008, 4, 8), "P1", "B1", 5, 6, 12, 0, 7.25},
      {"U", "-", "A", 14, ymd(2008, 4, 9), "P1", "B1", 1},
      {"D", "", "A", 15, ymd(2008, 4, 10), "P1", "B1", 2},
      {"T", "", "A", 16, ymd(2008, 4, 11), "P1", "B1", 1},
      {"I", "", "A", 17, ymd(2008, 4, 30), "P1", "B1", 1, 5, 10, 0, 2.0},
      {"I", "", "A", 18, ymd(2008, 5, 2), "P1", "B1", 1},
      {"I", "", "B", 12, ymd(2008, 4, 10), "P2", "B2", 4, 0, 0, 0, 1.0, 0, "NONE"},
  };
  std::vector<Row> rows;
  for (const Move& m : moves) rows.push_back(m.row());
  write_table<inv::C_STOCK>(f, rows);
  write_table<inv::SUPPLIER>(f, {{{"SUCODE", Usual("S01")}, {"SUNAME", Usual("Mahalaxmi Agencies")}}});
  write_table<inv::CUSTOMER>(f, {{{"CUCODE", Usual("C001")}, {"CUNAME", Usual("Shree Medicals")}}});
  // The header files out of date order.
  write_plain(f + "/C_INVHDR.DBF",
              rt::Array{col("SIDATE", "D", 8), col("SISSR", "C", 1), col("SISEQNO", "N", 6), col("SISTOCKIST", "C", 7)},
              {{{"SIDATE", Usual(ymd(2008, 4, 30))}, {"SISSR", Usual("A")}, {"SISEQNO", Usual(17L)},
                {"SISTOCKIST", Usual("C001")}},
               {{"SIDATE", Usual(ymd(2008, 3, 20))}, {"SISSR", Usual("A")}, {"SISEQNO", Usual(11L)},
                {"SISTOCKIST", Usual("C001")}},
               {{"SIDATE", Usual(ymd(2008, 4, 5))}, {"SISSR", Usual("A")}, {"SISEQNO", Usual(12L)},
                {"SISTOCKIST", Usual("C,02")}},
               {{"SIDATE", Usual(ymd(2008, 4, 10))}, {"SISSR", Usual("B")}, {"SISEQNO", Usual(12L)},
                {"SISTOCKIST", Usual("C001")}}});
  if (!purchases) return;
  write_plain(f + "/C_PIHDR.DBF",
              rt::Array{col("PHDATE", "D", 8), col("PHSSR", "C", 1), col("PHSEQNO", "N", 6), col("SUPCD", "C", 7),
                        col("BILLNO", "C", 15), col("BILLDT", "D", 8), col("NETAMT", "N", 12, 2)},
              {{{"PHDATE", Usual(ymd(2008, 4, 20))}, {"PHSSR", Usual("B")}, {"PHSEQNO", Usual(123L)},
                {"SUPCD", Usual("S99")}, {"BILLNO", Usual("X1")}, {"NETAMT", Usual(10.0)}},
               {{"PHDATE", Usual(ymd(2008, 4, 8))}, {"PHSSR", Usual("A")}, {"PHSEQNO", Usual(3L)},
                {"SUPCD", Usual("S01")}, {"BILLNO", Usual("B-77, A")}, {"BILLDT", Usual(ymd(2008, 4, 7))},
                {"NETAMT", Usual(500.5)}},
               {{"PHDATE", Usual(ymd(2008, 3, 1))}, {"PHSSR", Usual("A")}, {"PHSEQNO", Usual(1L)},
                {"SUPCD", Usual("S01")}, {"BILLNO", Usual("OLD")}, {"NETAMT", Usual(5.0)}}});
}

// Stands in for the archive library: keeps the members' bytes.
struct FakeArchives {
  explicit FakeArchives(bool succeed = true) : old_(archive_maker()) {
    archive_maker() = [this, succeed](const std::string& archive, const std::vector<PackMember>& members,
                                      std::string& error) {
      calls.push_back(archive);
      for (const auto& m : members) packed[m.name] = read_all(m.path);
      if (!succeed) error = "Cannot write the archive " + archive + ".";
      return succeed;
    };
  }
  ~FakeArchives() { archive_maker() = old_; }
  ArchiveMaker old_;
  std::vector<std::string> calls;
  std::map<std::string, std::string> packed;
};

// The clear lines of a file whose bytes are all scrambled but for plain
// line ends.
std::vector<std::string> clear_lines(const std::string& bytes) {
  std::string text;
  for (char c : bytes) text += (c == '\r' || c == '\n') ? c : static_cast<char>(static_cast<unsigned char>(c) ^ 0x80u);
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

class ZorinText : public ::testing::Test {
 protected:
  void SetUp() override { write_company(dir_.path()); }
  TextExportRequest request() {
    TextExportRequest r;
    r.data_folder = dir_.path();
    r.path = dir_.path() + " ";
    r.stockist_code = "12K            ";
    r.period = kApril;
    r.groups = "/G1        /";
    r.status = [this](const std::string& s) { statuses.push_back(s); };
    return r;
  }
  bool said(const std::string& text) const {
    return std::find(statuses.begin(), statuses.end(), text) != statuses.end();
  }
  TempDir dir_{"txtzorin"};
  std::vector<std::string> statuses;
};

TEST_F(ZorinText, ThePlainFileFollowsTheBooksByteForByte) {
  FakeArchives archives;
  const TextExportResult r = export_plain_text_zorin(request());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.archive, (fs::path(dir_.path()) / "S0130048.zip").string());
  EXPECT_FALSE(fs::exists(fs::path(dir_.path()) / "S0130048.TXT"));
  ASSERT_EQ(archives.packed.count("S0130048.TXT"), 1u);
  const std::string& bytes = archives.packed["S0130048.TXT"];

  const std::vector<std::string> l = clear_lines(bytes);
  const std::vector<std::string> expected = {
      "H1|1.0|12K            |010408|300408\r\n",
      // P2: discontinued on the first day, sold into minus stock.
      "T1|    1|G1        |Alpha  Labs                   |P2        |Cough Syrup                             |"
      "100ml     |                |1.00        |2.00        |3.00        |0        |4        |0.00     |"
      "0       |0       |0       |0           |0       |0      |0      |0      |0      |-4     \r\n",
      // P1: opening 10 + 6 - 1; sales 10 + 1.5; the purchase 5.5; closing
      // 15 - 10 - 2 + 1 + 5.5 - 1 - 1 - 1.5, the hold left out.
      "T1|    2|G1        |Alpha  Labs                   |P1        |Paracetamol                             |"
      "10x10     |                |13.00       |11.50       |16.00       |15       |11.50    |1.50     |"
      "1       |0       |0       |0           |5.00000 |5.50   |1      |0      |3      |6.00   \r\n",
      "F1|COMPLETED\r\n",
      "H2|1.0|12K            |010408|300408\r\n",
      // B2: met in the period, reported whatever its quantity.
      "T2|    1|Cough Syrup                             |100ml     |                |B2          |"
      "            |-4     \r\n",
      // B1: opening 2 and every movement up to and including the last day.
      "T2|    2|Paracetamol                             |10x10     |                |B1          |"
      "300409      |-10    \r\n",
      // B9: moved only before the period, reported from the batch walk; B7
      // never moved and has nothing.
      "T2|    3|Paracetamol                             |10x10     |                |B9          |"
      "            |6      \r\n",
      "F2|COMPLETED\r\n",
      "H3|1.0|12K            |010408|300408\r\n",
      "T3|    1|S01       |Mahalaxmi Agencies            |B-77, A        |070408      |500.50      \r\n",
      "T3|    2|S99       |                              |X1             |            |10.00       \r\n",
      "F3|COMPLETED\r\n",
      "FF|QEV03\r\n",
  };
  ASSERT_EQ(l.size(), expected.size());
  for (std::size_t i = 0; i < l.size(); ++i) EXPECT_EQ(l[i], expected[i]) << i;
  // Header and record lines end in the plain CR LF (ten of them), the
  // completion lines in the scrambled one.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\x8d\x8a");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 10);
  EXPECT_EQ(r.products, 2);
  EXPECT_EQ(r.batches, 3);
  EXPECT_EQ(r.documents, 2);
  auto product_said = [this](const std::string& code) {
    return std::any_of(statuses.begin(), statuses.end(), [&](const std::string& s) {
      return trim(s) == "Generate Data For Product " + code;
    });
  };
  EXPECT_TRUE(product_said("P1"));
  EXPECT_FALSE(product_said("P3"));
  EXPECT_TRUE(said("Generating Invoice P3,Please Wait...."));
}

TEST_F(ZorinText, WithoutPurchaseHeadersTheDocumentSectionIsEmptyAndAFailedPackKeepsTheFile) {
  fs::remove(fs::path(dir_.path()) / "C_PIHDR.DBF");
  FakeArchives archives(false);
  const TextExportResult r = export_plain_text_zorin(request());
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("stays unpacked"), std::string::npos) << r.error;
  const fs::path text = fs::path(dir_.path()) / "S0130048.TXT";
  ASSERT_TRUE(fs::exists(text));
  const std::vector<std::string> l = clear_lines(read_all(text));
  ASSERT_GE(l.size(), 3u);
  // H3 directly followed by F3 and FF.
  EXPECT_EQ(l[l.size() - 3], "H3|1.0|12K            |010408|300408\r\n");
  EXPECT_EQ(l[l.size() - 2], "F3|COMPLETED\r\n");
  EXPECT_EQ(r.documents, 0);

  TextExportRequest bad = request();
  bad.path = dir_.path() + "/missing";
  const TextExportResult missing = export_plain_text_zorin(bad);
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("missing"), std::string::npos) << missing.error;
}

TEST_F(ZorinText, RuralLinesComeFromTheInvoiceAndPurchaseHeadersWithTheirOwnTax) {
  FakeArchives archives;
  const RuralExportResult r = export_rural_text_zorin(request());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(archives.calls, std::vector<std::string>{(fs::path(dir_.path()) / "R0130048.zip").string()});
  EXPECT_FALSE(fs::exists(fs::path(dir_.path()) / "R0130048"));
  ASSERT_EQ(archives.packed.count("R0130048/T0104081.TXT"), 1u);
  std::vector<std::string> t;
  for (const std::string& l : clear_lines(archives.packed["R0130048/T0104081.TXT"]))
    if (l.size() >= 2 && l.substr(l.size() - 2) == "\r\n") t.push_back(l.substr(0, l.size() - 2));
  ASSERT_FALSE(t.empty());
  t.erase(t.begin());  // the column names
  const std::vector<std::string> expected = {
      // Invoice A 12: only its "I" row, not the "S" row of the same number;
      // tax 10 x 5 x (4 + 1) / 100.
      "12K            |C,02     |P1          |Paracetamol |10x10     |050408    |12                  |"
      "B1        |0409    |10             |1.50      |1.25      |5.00      |2.50      |S         |01042008  |30042008  ",
      // Invoice B 12 of another series; its tax type is unknown: no tax.
      "12K            |C001     |P2          |Cough Syrup |100ml     |100408    |12                  |"
      "B2        |        |4              |0.00      |0.00      |1.00      |0.00      |S         |01042008  |30042008  ",
      // The last day's invoice: 1 and 5/10 units.
      "12K            |C001     |P1          |Paracetamol |10x10     |300408    |17                  |"
      "B1        |0409    |1.50           |0.00      |0.00      |2.00      |0.15      |S         |01042008  |30042008  ",
      // The purchase: 5 and 6/12 units, no tax.
      "12K            |S01      |P1          |Paracetamol |10x10     |080408    |3                   |"
      "B1        |0409    |5.50           |0.00      |0.00      |7.25      |0         |P         |01042008  |30042008  ",
  };
  ASSERT_EQ(t.size(), expected.size());
  for (std::size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i], expected[i]) << i;
  EXPECT_EQ(r.lines, 4);
  EXPECT_EQ(r.customers, 1);
  EXPECT_EQ(r.products, 3);
  // The purchase invoice's number is shown with five digits; its row was
  // found under six.
  EXPECT_NE(std::find_if(statuses.begin(), statuses.end(),
                         [](const std::string& s) {
                           return s.rfind("Generate Data For Purchase Invoice No: A00003 Dated: ", 0) == 0;
                         }),
            statuses.end());
  // The purchase without rows (B 123) gives no line but its status text.
  EXPECT_NE(std::find_if(statuses.begin(), statuses.end(),
                         [](const std::string& s) {
                           return s.rfind("Generate Data For Purchase Invoice No: B00123", 0) == 0;
                         }),
            statuses.end());
}

TEST_F(ZorinText, RuralFilesWithoutHeaderFilesHoldOnlyTheirHeaderAndCompleted) {
  fs::remove(fs::path(dir_.path()) / "C_PIHDR.DBF");
  fs::remove(fs::path(dir_.path()) / "C_INVHDR.DBF");
  FakeArchives archives;
  const RuralExportResult r = export_rural_text_zorin(request());
  ASSERT_TRUE(r.ok) << r.error;
  const std::vector<std::string> l = clear_lines(archives.packed["R0130048/T0104081.TXT"]);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].substr(0, 16), "ACode          |");
  EXPECT_EQ(l[1], "COMPLETED");
}

// ---- the viewer ---------------------------------------------------------------------

TEST(TelvaViewer, BothKindsOfFileComeOutInClear) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string clear;
  } cases[] = {
      // A rural file: fields scrambled, line ends plain, "COMPLETED" last.
      {"rural", util::ENCRYPT("ACode|") + util::ENCRYPT("X") + "\r\n" + util::ENCRYPT("1|") + util::ENCRYPT("2") +
                    "\r\n" + util::ENCRYPT("COMPLETED"),
       "ACode|X\r\n1|2\r\nCOMPLETED"},
      // A plain file: every line scrambled whole, its line end with it.
      {"plain", util::ENCRYPT("H1|1.0\r\n") + util::ENCRYPT("FF|QEV03\r\n"), "H1|1.0\r\nFF|QEV03\r\n"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(unscramble_transfer_text(c.bytes), c.clear) << c.what;
}

TEST(TelvaViewer, TheCopyReplacesTheLastAndBadNamesAreTold) {
  TempDir dir{"txtview"};
  const std::string file = dir.path() + "/T0104081.TXT";
  const std::string out = dir.path() + "/own/view.txt";
  std::ofstream(file, std::ios::binary) << util::ENCRYPT("COMPLETED");
  EXPECT_EQ(write_plain_copy("  " + file + " ", out), "");
  EXPECT_EQ(read_all(out), "COMPLETED");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "";
  EXPECT_EQ(write_plain_copy(file, out), "");
  EXPECT_EQ(read_all(out), "");
  EXPECT_EQ(fs::status(dir.path() + "/own").permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);

  struct Case {
    std::string path;
    std::string out;
    const char* says;
  } cases[] = {
      {"   ", out, "Enter the file to view."},
      {dir.path() + "/nothing.txt", out, "does not exist"},
      {dir.path(), out, "does not exist"},
      {file, "", "no folder of this user"},
  };
  for (const Case& c : cases) {
    const std::string problem = write_plain_copy(c.path, c.out);
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.path << ": " << problem;
  }
}

}  // namespace
