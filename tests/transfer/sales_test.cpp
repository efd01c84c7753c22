// The sales export from the VX and the Zorin books: the transaction rows,
// the product and customer files derived from them, the closing records,
// the options, values too wide for their fields, and the re-export that
// replaces a month's files only once it has succeeded.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include "data/dbfcreate.h"

#include "transfer/books.h"
#include "transfer/orx/exports.h"

namespace {

using namespace quim;
using namespace quim::test;
using transfer::ExportRequest;
using transfer::ExportResult;
namespace fs = std::filesystem;

ExportRequest april(const std::string& folder, transfer::Source source = transfer::Source::Vx) {
  ExportRequest r;
  r.kind = transfer::ExportKind::Sales;
  r.source = source;
  r.data_folder = folder;
  r.stockist_code = "12K";
  r.month = 4;
  r.year = 2013;
  r.company_state = "Maharashtra";
  r.options = {true, true, true, true};
  return r;
}

std::string pad(const std::string& s, std::size_t n) { return s + std::string(n > s.size() ? n - s.size() : 0, ' '); }
std::string right(const std::string& s, std::size_t n) { return std::string(n > s.size() ? n - s.size() : 0, ' ') + s; }

class VxSales : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!dbfread_python()) GTEST_SKIP() << "python3-dbfread missing";
    write_vx_books(dir_.path());
  }
  ReadBack file(const char* name) { return read_back(dir_ / name); }
  TempDir dir_{"txsales"};
};

TEST_F(VxSales, TransactionRowsFollowTheHeadersOfTheThreeSaleTypes) {
  const ExportResult r = transfer::run_export(april(dir_.path()));
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.files.size(), 3u);
  EXPECT_EQ(fs::path(r.files[0]).filename(), "S012K043.DBF");
  EXPECT_EQ(r.rows, (std::vector<long>{7, 4, 4}));

  ReadBack s = file("S012K043.DBF");
  ASSERT_EQ(s.error, "");
  EXPECT_EQ(s.fields, (std::vector<std::string>{"STK_CODE:C:4:0", "CUST_CODE:C:10:0", "PROD_CODE:C:12:0",
                                                "TRAN_DATE:D:8:0", "INV_NUM:C:10:0", "BATCH_NUM:C:15:0",
                                                "EXP_DATE:C:6:0", "QTY:F:10:2", "FREE_UNITS:F:10:2",
                                                "DISCOUNTS:N:2:0", "SALE_PRICE:F:8:2", "SALE_TAX:F:6:2",
                                                "TRAN_TYPE:C:2:0"}));
  ASSERT_EQ(s.size(), 7u);
  struct Expect {
    const char *customer, *product, *date, *invoice, *batch, *expiry, *qty, *free_qty, *disc, *price, *tax;
  } rows[] = {
      // Cash memos first, then invoices by date, series and number, then the third sale type.
      {"C001", "P1", "20130402", "C000005", "B1", "032015", "10.00", "2.00", " 5", "12.25", "12.00"},
      {"C002", "P2", "20130403", "S000005", "B2", "      ", "3.00", "0.00", "13", "45.00", "0.00"},
      {"C002", "P1", "20130403", "S000005", "B1", "032015", "4.00", "0.00", " 0", "12.25", "2.00"},
      // Product, batch and tax type missing: their fields stay empty.
      {"C001", "P3", "20130403", "S000005", "B3", "      ", "1.00", "0.00", " 0", "10.00", "0.00"},
      // Too wide for DISCOUNTS and SALE_TAX: filled with "*", never cut.
      {"C009", "P2", "20130430", "S000006", "B2", "      ", "99999.00", "0.00", "**", "45.00", "******"},
      {"C002", "P2", "20130415", "A000001", "B2", "      ", "2.00", "1.00", " 0", "44.00", "0.00"},
  };
  std::size_t i = 0;
  for (const Expect& e : rows) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    const auto& row = s[i++];
    EXPECT_EQ(row.at("STK_CODE"), "12K ");
    EXPECT_EQ(row.at("CUST_CODE"), pad(e.customer, 10));
    EXPECT_EQ(row.at("PROD_CODE"), pad(e.product, 12));
    EXPECT_EQ(row.at("TRAN_DATE"), e.date);
    EXPECT_EQ(row.at("INV_NUM"), pad(e.invoice, 10));
    EXPECT_EQ(row.at("BATCH_NUM"), pad(e.batch, 15));
    EXPECT_EQ(row.at("EXP_DATE"), e.expiry);
    EXPECT_EQ(row.at("QTY"), right(e.qty, 10));
    EXPECT_EQ(row.at("FREE_UNITS"), right(e.free_qty, 10));
    EXPECT_EQ(row.at("DISCOUNTS"), e.disc);
    EXPECT_EQ(row.at("SALE_PRICE"), right(e.price, 8));
    EXPECT_EQ(row.at("SALE_TAX"), right(e.tax, 6));
    EXPECT_EQ(row.at("TRAN_TYPE"), "SO");
  }
  // The March and May documents are not taken; the closing record counts itself.
  EXPECT_EQ(s[6].at("STK_CODE"), "9999");
  EXPECT_EQ(s[6].at("CUST_CODE"), right("7", 10));
  EXPECT_EQ(s[6].at("QTY"), right("", 10));
  EXPECT_EQ(s.size(), 7u);
  // The outside reader reads the numbers as numbers.
  EXPECT_EQ(s.values[0].at("QTY"), "10.0");
  EXPECT_EQ(s.values[0].at("TRAN_DATE"), "2013-04-02");

  // Both overflows are listed.
  ASSERT_EQ(r.warnings.size(), 2u);
  EXPECT_NE(r.warnings[0].find("DISCOUNTS"), std::string::npos) << r.warnings[0];
  EXPECT_NE(r.warnings[1].find("SALE_TAX"), std::string::npos) << r.warnings[1];
  EXPECT_NE(r.warnings[1].find("1000.00"), std::string::npos) << r.warnings[1];
}

TEST_F(VxSales, ProductsAndCustomersOnceEachInFirstOccurrence) {
  const ExportResult r = transfer::run_export(april(dir_.path()));
  ASSERT_TRUE(r.ok) << r.error;
  ReadBack p = file("P012K043.DBF");
  EXPECT_EQ(p.fields, (std::vector<std::string>{"STK_CODE:C:4:0", "COMP_CODE:C:10:0", "COMP_NAME:C:50:0",
                                                "PROD_CODE:C:12:0", "PROD_NAME:C:50:0", "PACK_NAME:C:50:0",
                                                "PRICE:F:8:2"}));
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].at("PROD_CODE"), pad("P1", 12));
  EXPECT_EQ(p[0].at("COMP_CODE"), pad("G1", 10));
  EXPECT_EQ(p[0].at("COMP_NAME"), pad("Alpha Laboratories", 50));
  EXPECT_EQ(p[0].at("PROD_NAME"), pad("Paracetamol Five Hundred Tablets Strip", 50));
  EXPECT_EQ(p[0].at("PACK_NAME"), pad("10x10", 50));
  EXPECT_EQ(p[0].at("PRICE"), "    0.00");
  EXPECT_EQ(p[1].at("PROD_CODE"), pad("P2", 12));
  EXPECT_EQ(p[2].at("PROD_CODE"), pad("P3", 12));
  EXPECT_EQ(p[2].at("PROD_NAME"), pad("", 50));  // not in the product table
  EXPECT_EQ(p[3].at("STK_CODE"), "9999");
  EXPECT_EQ(p[3].at("PROD_CODE"), right("4", 10) + "  ");
  EXPECT_TRUE(exists_file(dir_ / "P012K043.CDX"));

  ReadBack c = file("C012K043.DBF");
  EXPECT_EQ(c.fields, (std::vector<std::string>{"STK_CODE:C:4:0", "CUST_CODE:C:10:0", "CUST_NAME:C:30:0",
                                                "CUST_ADD:C:50:0", "CUST_ADD1:C:50:0", "CUST_ADD2:C:40:0",
                                                "CITY:C:30:0", "STATE:C:30:0", "ZIP:C:10:0", "TEL:C:15:0"}));
  ASSERT_EQ(c.size(), 4u);
  const auto& shree = c[0];
  EXPECT_EQ(shree.at("CUST_CODE"), pad("C001", 10));
  EXPECT_EQ(shree.at("CUST_NAME"), pad("Shree Medicals", 30));
  EXPECT_EQ(shree.at("CUST_ADD"), pad("12 Station Road", 50));
  EXPECT_EQ(shree.at("CUST_ADD1"), pad("Near Bus Stand", 50));
  EXPECT_EQ(shree.at("CUST_ADD2"), pad("Ward 4", 40));
  EXPECT_EQ(shree.at("CITY"), pad("Pune", 30));
  EXPECT_EQ(shree.at("STATE"), pad("Maharashtra", 30));  // the company's state
  EXPECT_EQ(shree.at("ZIP"), pad("411001", 10));
  EXPECT_EQ(shree.at("TEL"), pad("020-2445566", 15));
  EXPECT_EQ(c[1].at("CUST_CODE"), pad("C002", 10));
  EXPECT_EQ(c[2].at("CUST_CODE"), pad("C009", 10));
  EXPECT_EQ(c[2].at("CUST_NAME"), pad("", 30));
  EXPECT_EQ(c[3].at("STK_CODE"), "9999");
  EXPECT_EQ(c[3].at("CUST_CODE"), right("4", 10));
  EXPECT_TRUE(exists_file(dir_ / "C012K043.CDX"));
  EXPECT_FALSE(exists_file(dir_ / "S012K043.CDX"));
}

TEST_F(VxSales, OptionsLeaveTheirFieldsEmpty) {
  struct Case {
    transfer::SalesOptions options;
    bool free_qty, disc, addr, tel;
  } cases[] = {
      {{false, false, false, true}, false, false, false, true},
      {{false, false, false, false}, false, false, false, false},
      {{true, false, true, false}, true, false, true, false},
  };
  for (const Case& c : cases) {
    ExportRequest req = april(dir_.path());
    req.options = c.options;
    const ExportResult r = transfer::run_export(req);
    ASSERT_TRUE(r.ok) << r.error;
    ReadBack s = file("S012K043.DBF");
    EXPECT_EQ(s[0].at("FREE_UNITS") != right("", 10), c.free_qty);
    EXPECT_EQ(s[0].at("DISCOUNTS") != "  ", c.disc);
    ReadBack cu = file("C012K043.DBF");
    EXPECT_EQ(cu[0].at("CUST_ADD") != pad("", 50), c.addr);
    EXPECT_EQ(cu[0].at("CUST_ADD2") != pad("", 40), c.addr);
    EXPECT_EQ(cu[0].at("TEL") != pad("", 15), c.tel);
    // Station, state and PIN are always there.
    EXPECT_EQ(cu[0].at("CITY"), pad("Pune", 30));
    EXPECT_EQ(cu[0].at("STATE"), pad("Maharashtra", 30));
    EXPECT_EQ(cu[0].at("ZIP"), pad("411001", 10));
  }
}

TEST_F(VxSales, ACustomerTableWithoutAThirdAddressLineLeavesItEmpty) {
  // The customer table as an older company keeps it: no CUADDRESS3.
  rt::Array structure;
  {
    auto c = rt::make_ref<inv::CUSTOMER>();
    const rt::Array all = c->FIELDDESCSTRUCT();
    for (std::size_t i = 1; i <= all.size(); ++i)
      if (all[i].as_array()[1].str() != "CUADDRESS3") structure.add(all[i]);
  }
  fs::remove(dir_ / "CUSTOMER.DBF");
  fs::remove(dir_ / "CUSTOMER.CDX");
  write_plain(dir_ / "CUSTOMER.DBF", structure,
              {{{"CUCODE", Usual("C001")}, {"CUNAME", Usual("Shree Medicals")}, {"CUADDRESS1", Usual("12 Station Road")},
                {"CUSTATION", Usual("Pune")}}});
  {
    dbf::Table t;
    ASSERT_TRUE(t.open(dir_ / "CUSTOMER.DBF", {false, false, false}));
    dbf::Table::OrderSpec o;
    o.tag = "CU_CD";
    o.key = "CUCODE";
    t.create_order(o);
  }
  const ExportResult r = transfer::run_export(april(dir_.path()));
  ASSERT_TRUE(r.ok) << r.error;
  ReadBack c = file("C012K043.DBF");
  EXPECT_EQ(c[0].at("CUST_ADD"), pad("12 Station Road", 50));
  EXPECT_EQ(c[0].at("CUST_ADD2"), pad("", 40));
  EXPECT_EQ(c[0].at("CITY"), pad("Pune", 30));
}

TEST_F(VxSales, AMonthWithoutDocumentsHasOnlyTheClosingRecords) {
  ExportRequest req = april(dir_.path());
  req.month = 8;
  const ExportResult r = transfer::run_export(req);
  ASSERT_TRUE(r.ok) << r.error;
  for (const char* name : {"S012K083.DBF", "P012K083.DBF", "C012K083.DBF"}) {
    ReadBack f = file(name);
    ASSERT_EQ(f.size(), 1u) << name;
    EXPECT_EQ(f[0].at("STK_CODE"), "9999");
  }
  EXPECT_EQ(file("S012K083.DBF")[0].at("CUST_CODE"), right("1", 10));
  EXPECT_EQ(file("P012K083.DBF")[0].at("PROD_CODE"), right("1", 10) + "  ");
}

TEST_F(VxSales, AReExportReplacesTheMonthOnlyWhenItSucceeds) {
  ASSERT_TRUE(transfer::run_export(april(dir_.path())).ok);
  const std::string before = dir_ / "S012K043.DBF";
  const auto size_before = fs::file_size(before);

  // Stopped half way: the month's files are as they were, nothing else is left.
  ExportRequest stopped = april(dir_.path());
  stopped.options = {};
  stopped.progress = [](const transfer::ExportProgress& p) { return p.step < 4; };
  const ExportResult s = transfer::run_export(stopped);
  EXPECT_FALSE(s.ok);
  EXPECT_TRUE(s.stopped);
  EXPECT_EQ(read_back(before)[0].at("FREE_UNITS"), right("2.00", 10));
  EXPECT_EQ(fs::file_size(before), size_before);
  for (const auto& e : fs::directory_iterator(dir_.path()))
    EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos) << e.path();

  // A failure while reading (the stock table damaged) keeps them too.
  fs::copy_file(dir_ / "STOCK.DBF", dir_ / "STOCK.KEEP");
  fs::resize_file(dir_ / "STOCK.DBF", 200);
  const ExportResult f = transfer::run_export(stopped);
  EXPECT_FALSE(f.ok);
  EXPECT_NE(f.error.find("STOCK"), std::string::npos) << f.error;
  EXPECT_EQ(read_back(before)[0].at("FREE_UNITS"), right("2.00", 10));
  fs::remove(dir_ / "STOCK.DBF");
  fs::rename(dir_ / "STOCK.KEEP", dir_ / "STOCK.DBF");

  // A run that succeeds replaces all three, each with its index.
  stopped.progress = nullptr;
  const ExportResult ok = transfer::run_export(stopped);
  ASSERT_TRUE(ok.ok) << ok.error;
  EXPECT_EQ(read_back(before)[0].at("FREE_UNITS"), right("", 10));
  EXPECT_EQ(read_back(dir_ / "C012K043.DBF")[0].at("TEL"), pad("", 15));
  for (const auto& e : fs::directory_iterator(dir_.path()))
    EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos) << e.path();
}

TEST_F(VxSales, ProgressStepsNameTheSaleTypes) {
  std::vector<std::string> seen;
  ExportRequest r = april(dir_.path());
  r.progress = [&seen](const transfer::ExportProgress& p) {
    seen.push_back(std::to_string(p.step) + "/" + std::to_string(p.total) + " " + p.title + ": " + p.text);
    return true;
  };
  ASSERT_TRUE(transfer::run_export(r).ok);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "1/7 Please Wait: Creating Files...",
                      "2/7 Please Wait: Adding Data in Transaction File...",
                      "3/7 Please Wait: Appending Data from Wholesale...",
                      "4/7 Please Wait: Appending Data from Distribution...",
                      "5/7 Please Wait: Appending Data from Invoice 2...",
                      "6/7 Please Wait: Adding Data in Product and Customer File...",
                      "7/7 Sales Export Transaction Detail: Completed !",
                  }));
}

TEST_F(VxSales, AFailedReplacementPutsTheOldMonthBack) {
  ASSERT_TRUE(transfer::run_export(april(dir_.path())).ok);
  std::map<std::string, std::uintmax_t> before;
  for (const auto& e : fs::directory_iterator(dir_.path())) before[e.path().filename()] = fs::file_size(e.path());
  // The fourth rename fails: two files and an index are already in place.
  auto old = data::table_file_ops().rename;
  int calls = 0;
  data::table_file_ops().rename = [&](const std::string& from, const std::string& to) {
    return ++calls == 4 ? EACCES : old(from, to);
  };
  ExportRequest other = april(dir_.path());
  other.options = {};
  const ExportResult r = transfer::run_export(other);
  data::table_file_ops().rename = old;
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("012K043"), std::string::npos) << r.error;
  std::map<std::string, std::uintmax_t> after;
  for (const auto& e : fs::directory_iterator(dir_.path())) after[e.path().filename()] = fs::file_size(e.path());
  EXPECT_EQ(after, before);
  EXPECT_EQ(read_back(dir_ / "S012K043.DBF")[0].at("FREE_UNITS"), right("2.00", 10));
  EXPECT_EQ(read_back(dir_ / "C012K043.DBF")[0].at("TEL"), pad("020-2445566", 15));
}

TEST_F(VxSales, BadRequestsAreRefusedWithAReason) {
  struct Case {
    const char* what;
    std::function<void(ExportRequest&)> change;
    const char* says;
  } cases[] = {
      {"month 13", [](ExportRequest& r) { r.month = 13; }, "month"},
      {"code of blanks", [](ExportRequest& r) { r.stockist_code = "  "; }, "blank"},
      {"marker code", [](ExportRequest& r) { r.stockist_code = "9999"; }, "9999"},
      {"missing output folder", [this](ExportRequest& r) { r.out_folder = dir_ / "nowhere"; }, "nowhere"},
      {"missing books", [this](ExportRequest& r) { r.data_folder = dir_ / "none"; }, "none"},
  };
  for (const Case& c : cases) {
    ExportRequest r = april(dir_.path());
    c.change(r);
    const ExportResult res = transfer::run_export(r);
    EXPECT_FALSE(res.ok) << c.what;
    EXPECT_NE(res.error.find(c.says), std::string::npos) << c.what << ": " << res.error;
  }
  EXPECT_FALSE(exists_file(dir_ / "S012K043.DBF"));
}

}  // namespace
