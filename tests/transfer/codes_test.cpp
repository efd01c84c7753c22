// Codes with leading blanks: books whose product, customer, supplier and
// group codes are right-aligned, as some companies key them. The exports
// write every code as stored and find the masters by it; a code and the same
// characters on the left are two codes.
#include <gtest/gtest.h>

#include "transfer/books.h"
#include "transfer/orx/exports.h"

namespace {

using namespace quim;
using namespace quim::test;
using transfer::ExportKind;
using transfer::ExportRequest;
using transfer::ExportResult;

std::string pad(const std::string& s, std::size_t n) { return s + std::string(n > s.size() ? n - s.size() : 0, ' '); }
std::string right(const std::string& s, std::size_t n) { return std::string(n > s.size() ? n - s.size() : 0, ' ') + s; }

// Product "  P7" (right-aligned) and product "P7" (left), customers " C5" and
// "C5", supplier "  S1", group "   G7"; the product "  P8" names a group the
// books do not have.
void write_right_aligned_books(const std::string& f) {
  write_table<inv::TAXTYPE>(f, {{{"TXSEQNO", Usual("V12")}, {"TXRSTRATE", Usual(12.0)}, {"TXCSTFLAG", Usual(false)}}});
  write_table<inv::GROUP>(f, {{{"GPCODE", Usual("   G7")}, {"GPNAME", Usual("Right Aligned Labs")}}});
  write_table<inv::PRODUCT>(f, {{{"PDCODE", Usual("  P7")},
                                 {"PDNAME", Usual("Right Tablets")},
                                 {"PDPACKING", Usual("10s")},
                                 {"PDGPCODE", Usual("   G7")},
                                 {"PDSTXSEQNO", Usual("V12")}},
                                {{"PDCODE", Usual("P7")},
                                 {"PDNAME", Usual("Left Syrup")},
                                 {"PDPACKING", Usual("50ml")},
                                 {"PDGPCODE", Usual("G7")},
                                 {"PDSTXSEQNO", Usual("V12")}},
                                {{"PDCODE", Usual("  P8")},
                                 {"PDNAME", Usual("Orphan Drops")},
                                 {"PDPACKING", Usual("5ml")},
                                 {"PDGPCODE", Usual("GX")},
                                 {"PDSTXSEQNO", Usual("V12")}}});
  write_table<inv::BATCH>(f, {{{"BHPDCODE", Usual("  P7")},
                               {"BHNO", Usual("B7")},
                               {"BHEXPIRY", Usual(ymd(2015, 3, 31))},
                               {"BHPPRICE", Usual(7.5)},
                               {"BHSPRICE", Usual(8.0)},
                               {"BHMRP", Usual(10.0)},
                               {"BHLTI", Usual(true)}},
                              {{"BHPDCODE", Usual("  P8")},
                               {"BHNO", Usual("B8")},
                               {"BHPPRICE", Usual(1.0)},
                               {"BHSPRICE", Usual(2.0)},
                               {"BHMRP", Usual(3.0)}}});
  write_table<inv::CUSTOMER>(f, {{{"CUCODE", Usual(" C5")}, {"CUNAME", Usual("Right Medicals")}},
                                 {{"CUCODE", Usual("C5")}, {"CUNAME", Usual("Left Chemists")}}});
  write_table<inv::SIHDR>(f, {header(ymd(2013, 4, 3), "A", 1, " C5"), header(ymd(2013, 4, 4), "A", 2, "C5")});
  Row bought = line("P", "A", 1, ymd(2013, 4, 5), "  P7", "B7", 10, 0, 0, 7.5, "V12");
  bought.push_back({"STEXTDON", Usual(1.25)});
  write_table<inv::STOCK>(f, {line("S", "A", 1, ymd(2013, 4, 3), "  P7", "  B7", 2, 0, 0, 8, "V12"),
                              line("S", "A", 2, ymd(2013, 4, 4), "P7", "B7", 1, 0, 0, 9, "V12"), bought,
                              line("P", "A", 1, ymd(2013, 4, 5), "  P8", "B8", 4, 0, 0, 1, "V12")});
  write_table<inv::PIHDR>(f, {{{"PIDATE", Usual(ymd(2013, 4, 5))}, {"PISERIES", Usual("A")}, {"PISEQNO", Usual(1L)},
                               {"PISPCD", Usual("  S1")}, {"PIPMNAME", Usual("excise")}, {"PIINVNO", Usual("  77")}}});
  write_table<inv::PURMAS>(f, {{{"PMNAME", Usual("EXCISE")}, {"PMEXFLAG", Usual("E")}}});
  write_table<inv::SUPPLIER>(f, {{{"SUCODE", Usual("  S1")}, {"SUNAME", Usual("Right Agencies")}},
                                 {{"SUCODE", Usual("S1")}, {"SUNAME", Usual("Left Agencies")}}});
}

class RightAlignedCodes : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!dbfread_python()) GTEST_SKIP() << "python3-dbfread missing";
    write_right_aligned_books(dir_.path());
  }
  ExportRequest request(ExportKind kind) {
    ExportRequest r;
    r.kind = kind;
    r.data_folder = dir_.path();
    r.stockist_code = "12K";
    r.month = 4;
    r.year = 2013;
    r.from = ymd(2013, 4, 1);
    r.upto = ymd(2013, 4, 30);
    return r;
  }
  TempDir dir_{"txcodes"};
};

TEST_F(RightAlignedCodes, SalesKeepTheBlanksAndFindTheirMasters) {
  const ExportResult r = transfer::run_export(request(ExportKind::Sales));
  ASSERT_TRUE(r.ok) << r.error;
  const ReadBack s = read_back(dir_ / "S012K043.DBF");
  ASSERT_EQ(s.size(), 3u) << s.error;
  EXPECT_EQ(s[0].at("CUST_CODE"), pad(" C5", 10));
  EXPECT_EQ(s[0].at("PROD_CODE"), pad("  P7", 12));
  EXPECT_EQ(s[0].at("BATCH_NUM"), pad("  B7", 15));
  // The batch is found by the product as stored and the number right-aligned.
  EXPECT_EQ(s[0].at("EXP_DATE"), "032015");
  EXPECT_EQ(s[1].at("CUST_CODE"), pad("C5", 10));
  EXPECT_EQ(s[1].at("PROD_CODE"), pad("P7", 12));
  EXPECT_EQ(s[1].at("EXP_DATE"), "      ");

  // Two products and two customers, each with its own master row.
  const ReadBack p = read_back(dir_ / "P012K043.DBF");
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].at("PROD_CODE"), pad("  P7", 12));
  EXPECT_EQ(p[0].at("PROD_NAME"), pad("Right Tablets", 50));
  EXPECT_EQ(p[0].at("COMP_CODE"), pad("   G7", 10));
  EXPECT_EQ(p[0].at("COMP_NAME"), pad("Right Aligned Labs", 50));
  EXPECT_EQ(p[1].at("PROD_CODE"), pad("P7", 12));
  EXPECT_EQ(p[1].at("PROD_NAME"), pad("Left Syrup", 50));
  // "G7" on the left is no group of these books.
  EXPECT_EQ(p[1].at("COMP_NAME"), pad("", 50));
  const ReadBack c = read_back(dir_ / "C012K043.DBF");
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].at("CUST_CODE"), pad(" C5", 10));
  EXPECT_EQ(c[0].at("CUST_NAME"), pad("Right Medicals", 30));
  EXPECT_EQ(c[1].at("CUST_CODE"), pad("C5", 10));
  EXPECT_EQ(c[1].at("CUST_NAME"), pad("Left Chemists", 30));
  EXPECT_EQ(c[2].at("CUST_CODE"), right("3", 10));
}

TEST_F(RightAlignedCodes, PurchasesKeepTheBlanksAndSeekTheMethodAsStored) {
  const ExportResult r = transfer::run_export(request(ExportKind::Purchase));
  ASSERT_TRUE(r.ok) << r.error;
  const ReadBack t = read_back(dir_ / "T12K 043.DBF");
  ASSERT_EQ(t.size(), 3u) << t.error;
  EXPECT_EQ(t[0].at("PRODCD"), pad("  P7", 12));
  EXPECT_EQ(t[0].at("BILLNO"), pad("  77", 20));
  EXPECT_EQ(t[0].at("BATCHNO").substr(0, 2), "B7");
  // The method "excise" is stored in lower case: the upper-case key finds
  // no method, so the rate goes out without the line's excise of 1.25.
  EXPECT_EQ(t[0].at("PRICE"), right("7.50", 8));
  const ReadBack d = read_back(dir_ / "D12K 043.DBF");
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].at("PRODCD"), pad("  P7", 12));
  EXPECT_EQ(d[0].at("SOURCECD"), pad("Right Agencies", 30));
  EXPECT_EQ(d[0].at("PRODDESC").substr(0, 13), "Right Tablets");
}

TEST_F(RightAlignedCodes, PricesLeaveTheGroupCodeEmptyWhenTheGroupIsMissing) {
  const ExportResult r = transfer::run_export(request(ExportKind::Prices));
  ASSERT_TRUE(r.ok) << r.error;
  const ReadBack m = read_back(dir_ / "M012K043.DBF");
  ASSERT_EQ(m.size(), 2u) << m.error;
  EXPECT_EQ(m[0].at("PROD_CODE"), pad("  P7", 12));
  EXPECT_EQ(m[0].at("INV_NO"), pad("  77", 20));
  EXPECT_EQ(m[0].at("COMP_CODE"), pad("   G7", 10));
  EXPECT_EQ(m[0].at("PTS"), right("7.50", 8));
  // "  P8" names group "GX", which the books lack: no name and no code.
  EXPECT_EQ(m[1].at("PROD_CODE"), pad("  P8", 12));
  EXPECT_EQ(m[1].at("COMP_NAME"), pad("", 50));
  EXPECT_EQ(m[1].at("COMP_CODE"), pad("", 10));
  EXPECT_EQ(m[1].at("MRP"), right("3.00", 8));
}

}  // namespace
