// The sales and price exports from a Zorin folder: headers from its own
// header files, ordered in memory, lines from its stock table whose key
// numbers have five digits (or six); nothing in the folder is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "transfer/books.h"
#include "transfer/orx/exports.h"

namespace {

using namespace quim;
using namespace quim::test;
using transfer::ExportRequest;
using transfer::ExportResult;
namespace fs = std::filesystem;

std::string pad(const std::string& s, std::size_t n) { return s + std::string(n > s.size() ? n - s.size() : 0, ' '); }
std::string right(const std::string& s, std::size_t n) { return std::string(n > s.size() ? n - s.size() : 0, ' ') + s; }

Row zline(const char* sr, const char* series, long no, rt::Date d, const char* product, const char* batch, double qty,
          double free_qty, double disc, double rate, const char* tax) {
  return {{"STSR", Usual(sr)},          {"STSEQSR", Usual(series)},    {"STSEQNO", Usual(no)},
          {"STDATE", Usual(d)},         {"PDCD", Usual(product)},      {"BHNO", Usual(batch)},
          {"TOTQTY1", Usual(qty)},      {"STFREEQTY", Usual(free_qty)}, {"DISCRT", Usual(disc)},
          {"RATE", Usual(rate)},        {"TXCD", Usual(tax)},          {"SCHBASEQTY", Usual(qty)},
          {"SCHFREEQTY", Usual(free_qty)}};
}

std::string bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The Zorin folder; `digits` is the width of the number in the stock key.
void write_zorin_books(const std::string& f, int digits) {
  write_masters(f);
  const std::vector<Row> lines = {zline("I", "A", 12, ymd(2013, 4, 10), "P1", "B1", 5, 1, 7.5, 12.25, "V12"),
                                  zline("I", "B", 12, ymd(2013, 4, 2), "P2", "B2", 3, 0, 0, 45, "Z0"),
                                  zline("I", "A", 13, ymd(2013, 5, 1), "P1", "B1", 1, 0, 0, 12.25, "V12"),
                                  zline("P", "A", 3, ymd(2013, 4, 5), "P1", "B1", 10, 2, 0, 10.5, "V12")};
  if (digits == 6) {
    write_table<inv::C_STOCK>(f, lines);
  } else {
    auto s = rt::make_ref<inv::C_STOCK>();
    write_plain(f + "/C_STOCK.DBF", s->FIELDDESCSTRUCT(), lines);
    dbf::Table t;
    ASSERT_TRUE(t.open(f + "/C_STOCK.DBF", {false, false, false}));
    dbf::Table::OrderSpec o;
    o.tag = "ST_NO";
    o.key = "STSR+STSEQSR+PadL(STSEQNO,5,\"0\")+STISEQNO";
    t.create_order(o);
    t.close();
  }
  // Headers in the file out of date order, and an index of Zorin's own.
  write_plain(f + "/C_INVHDR.DBF",
              rt::Array{col("SIDATE", "D", 8), col("SISSR", "C", 1), col("SISEQNO", "N", 5), col("CUCD", "C", 10)},
              {{{"SIDATE", Usual(ymd(2013, 4, 10))}, {"SISSR", Usual("A")}, {"SISEQNO", Usual(12L)}, {"CUCD", Usual("C001")}},
               {{"SIDATE", Usual(ymd(2013, 4, 2))}, {"SISSR", Usual("B")}, {"SISEQNO", Usual(12L)}, {"CUCD", Usual("C002")}},
               {{"SIDATE", Usual(ymd(2013, 5, 1))}, {"SISSR", Usual("A")}, {"SISEQNO", Usual(13L)}, {"CUCD", Usual("C001")}}});
  dbf::Table t;
  ASSERT_TRUE(t.open(f + "/C_INVHDR.DBF", {false, false, false}));
  dbf::Table::OrderSpec o;
  o.tag = "IN_NO";
  o.key = "SISSR+STR(SISEQNO,5)";
  t.create_order(o);
  t.close();
  write_plain(f + "/C_PIHDR.DBF", rt::Array{col("PHDATE", "D", 8), col("PHSSR", "C", 1), col("PHSEQNO", "N", 5)},
              {{{"PHDATE", Usual(ymd(2013, 4, 5))}, {"PHSSR", Usual("A")}, {"PHSEQNO", Usual(3L)}}});
}

class ZorinBooks : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!dbfread_python()) GTEST_SKIP() << "python3-dbfread missing";
    fs::create_directory(books_);
    fs::create_directory(out_);
    write_zorin_books(books_, GetParam());
  }
  ExportRequest request(transfer::ExportKind kind) {
    ExportRequest r;
    r.kind = kind;
    r.source = transfer::Source::Zorin;
    r.data_folder = books_;
    r.out_folder = out_;
    r.stockist_code = "12K";
    r.month = 4;
    r.year = 2013;
    r.from = ymd(2013, 3, 26);
    r.upto = ymd(2013, 4, 25);
    r.company_state = "Goa";
    r.options = {true, true, false, false};
    return r;
  }
  std::map<std::string, std::string> folder_bytes() {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::directory_iterator(books_)) m[e.path().filename()] = bytes(e.path());
    return m;
  }
  TempDir dir_{"txzorin"};
  std::string books_ = dir_ / "ZN";
  std::string out_ = dir_ / "out";
};

TEST_P(ZorinBooks, SalesInDateOrderWithTheSeriesInTheInvoiceNumber) {
  const auto before = folder_bytes();
  const ExportResult r = transfer::run_export(request(transfer::ExportKind::Sales));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(folder_bytes(), before);  // nothing written into the Zorin folder

  ReadBack s = read_back(out_ + "/S012K043.DBF");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].at("CUST_CODE"), pad("C002", 10));
  EXPECT_EQ(s[0].at("INV_NUM"), pad("IB00012", 10));
  EXPECT_EQ(s[0].at("PROD_CODE"), pad("P2", 12));
  EXPECT_EQ(s[0].at("EXP_DATE"), "      ");
  EXPECT_EQ(s[1].at("CUST_CODE"), pad("C001", 10));
  EXPECT_EQ(s[1].at("INV_NUM"), pad("IA00012", 10));
  EXPECT_EQ(s[1].at("TRAN_DATE"), "20130410");
  EXPECT_EQ(s[1].at("EXP_DATE"), "032015");
  EXPECT_EQ(s[1].at("QTY"), right("5.00", 10));
  EXPECT_EQ(s[1].at("FREE_UNITS"), right("1.00", 10));
  EXPECT_EQ(s[1].at("DISCOUNTS"), " 8");  // 7.5 rounded half away from zero
  EXPECT_EQ(s[1].at("SALE_PRICE"), "   12.25");
  EXPECT_EQ(s[1].at("SALE_TAX"), " 12.00");
  EXPECT_EQ(s[2].at("STK_CODE"), "9999");
  EXPECT_EQ(s[2].at("CUST_CODE"), right("3", 10));

  ReadBack c = read_back(out_ + "/C012K043.DBF");
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].at("CUST_CODE"), pad("C002", 10));
  EXPECT_EQ(c[0].at("STATE"), pad("Goa", 30));
  ReadBack p = read_back(out_ + "/P012K043.DBF");
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[1].at("PROD_NAME"), pad("Paracetamol Five Hundred Tablets Strip", 50));
}

TEST_P(ZorinBooks, PricesFromThePurchaseHeaders) {
  const auto before = folder_bytes();
  const ExportResult r = transfer::run_export(request(transfer::ExportKind::Prices));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(folder_bytes(), before);
  ReadBack m = read_back(out_ + "/R012K043.DBF");
  EXPECT_EQ(m.fields,
            (std::vector<std::string>{"RET_CODE:C:4:0", "PROD_CODE:C:12:0", "PROD_NAME:C:50:0", "PACK_NAME:C:50:0",
                                      "COMP_CODE:C:10:0", "COMP_NAME:C:50:0", "BATCH_NUM:C:20:0", "EXP_DATE:D:8:0",
                                      "PUR_QTY:F:10:2", "FREE_QTY:F:10:2", "PTR:F:8:2", "PTR_INCVAT:C:1:0",
                                      "VAT_VALUE:F:8:2", "MRP:F:8:2", "MRP_INCVAT:C:1:0", "MRP_VALUE:F:8:2"}));
  ASSERT_EQ(m.size(), 1u);
  const auto& row = m[0];
  EXPECT_EQ(row.at("RET_CODE"), "12K ");
  EXPECT_EQ(row.at("PROD_CODE"), pad("P1", 12));
  EXPECT_EQ(row.at("COMP_CODE"), pad("G1", 10));
  EXPECT_EQ(row.at("BATCH_NUM"), pad("B1", 20));
  EXPECT_EQ(row.at("EXP_DATE"), "20150331");
  EXPECT_EQ(row.at("PUR_QTY"), right("10.00", 10));
  EXPECT_EQ(row.at("FREE_QTY"), right("2.00", 10));
  EXPECT_EQ(row.at("PTR"), "   10.50");  // the batch's purchase price
  EXPECT_EQ(row.at("PTR_INCVAT"), "N");
  EXPECT_EQ(row.at("VAT_VALUE"), "   12.00");
  EXPECT_EQ(row.at("MRP"), "   15.00");
  EXPECT_EQ(row.at("MRP_INCVAT"), "Y");
  EXPECT_EQ(row.at("MRP_VALUE"), "   12.00");
  EXPECT_TRUE(exists_file(out_ + "/R012K043.CDX"));
}

TEST_P(ZorinBooks, WithoutHeaderFilesTheFilesHoldNoLines) {
  fs::remove(books_ + "/C_INVHDR.DBF");
  fs::remove(books_ + "/C_INVHDR.CDX");
  fs::remove(books_ + "/C_PIHDR.DBF");
  ASSERT_TRUE(transfer::run_export(request(transfer::ExportKind::Sales)).ok);
  for (const char* f : {"/S012K043.DBF", "/P012K043.DBF", "/C012K043.DBF"}) {
    ReadBack b = read_back(out_ + f);
    ASSERT_EQ(b.size(), 1u) << f;
    EXPECT_EQ(b[0].at("STK_CODE"), "9999");
  }
  const ExportResult r = transfer::run_export(request(transfer::ExportKind::Prices));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(read_back(out_ + "/R012K043.DBF").size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(KeyDigits, ZorinBooks, ::testing::Values(5, 6));

}  // namespace
