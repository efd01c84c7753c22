// The purchase export and the batch-price export from the VX books.
#include <gtest/gtest.h>

#include "data/fieldspecs.h"
#include "transfer/books.h"
#include "transfer/orx/exports.h"

namespace {

using namespace quim;
using namespace quim::test;
using transfer::ExportRequest;
using transfer::ExportResult;

std::string pad(const std::string& s, std::size_t n) { return s + std::string(n > s.size() ? n - s.size() : 0, ' '); }
std::string right(const std::string& s, std::size_t n) { return std::string(n > s.size() ? n - s.size() : 0, ' ') + s; }

class VxPurchases : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!dbfread_python()) GTEST_SKIP() << "python3-dbfread missing";
    write_vx_books(dir_.path());
  }
  ExportRequest request(transfer::ExportKind kind, rt::Date from, rt::Date upto) {
    ExportRequest r;
    r.kind = kind;
    r.data_folder = dir_.path();
    r.stockist_code = "12K";
    r.from = from;
    r.upto = upto;
    return r;
  }
  TempDir dir_{"txpurchase"};
};

TEST_F(VxPurchases, PurchaseLinesThenReturnsWithOneMasterRowPerProduct) {
  // The period starts on the 10th: the export takes the whole month from the 1st.
  const ExportResult r = transfer::run_export(request(transfer::ExportKind::Purchase, ymd(2013, 4, 10), ymd(2013, 4, 30)));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.rows, (std::vector<long>{6, 4}));
  ReadBack t = read_back(dir_ / "T12K 043.DBF");
  ASSERT_EQ(t.error, "");
  EXPECT_EQ(t.fields, (std::vector<std::string>{"STKCODE:C:10:0", "SOURCE:C:1:0", "PRODCD:C:12:0", "TRANDATE:D:8:0",
                                                "BILLNO:C:20:0", "BATCHNO:C:10:0", "TRANTYPE:C:1:0", "UNITS:N:5:0",
                                                "PRICE:F:8:2", "REMARKS:C:10:0"}));
  struct Expect {
    const char *product, *date, *bill, *batch, *type, *units, *price;
  } rows[] = {
      // The excise method adds the excise (none stored here) to the rate; free goods count in UNITS.
      {"P1", "20130405", "INV-77", "B1", "P", "110", "10.50"},
      {"P2", "20130405", "INV-77", "B2", "P", "20", "40.00"},
      {"P1", "20130420", "B/903", "B1", "P", "50", "10.50"},
      // Returns: the note's number as the bill; the other note series gives nothing.
      {"P2", "20130425", "9", "B2", "R", "4", "40.00"},
      {"P9", "20130425", "9", "X", "R", "1", "5.00"},
  };
  ASSERT_EQ(t.size(), 6u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    const auto& e = rows[i];
    EXPECT_EQ(t[i].at("STKCODE"), pad("12K", 10));
    EXPECT_EQ(t[i].at("SOURCE"), " ");
    EXPECT_EQ(t[i].at("PRODCD"), pad(e.product, 12));
    EXPECT_EQ(t[i].at("TRANDATE"), e.date);
    EXPECT_EQ(t[i].at("BILLNO"), pad(e.bill, 20));
    EXPECT_EQ(t[i].at("BATCHNO"), pad(e.batch, 10));
    EXPECT_EQ(t[i].at("TRANTYPE"), e.type);
    EXPECT_EQ(t[i].at("UNITS"), right(e.units, 5));
    EXPECT_EQ(t[i].at("PRICE"), right(e.price, 8));
    EXPECT_EQ(t[i].at("REMARKS"), pad("", 10));
  }
  EXPECT_EQ(t[5].at("STKCODE"), pad("9999", 10));
  EXPECT_EQ(t[5].at("PRODCD"), right("6", 12));

  ReadBack d = read_back(dir_ / "D12K 043.DBF");
  EXPECT_EQ(d.fields, (std::vector<std::string>{"STKCODE:C:10:0", "SOURCECD:C:30:0", "PRODCD:C:12:0",
                                                "PRODDESC:C:41:0", "REMARKS:C:10:0"}));
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0].at("PRODCD"), pad("P1", 12));
  EXPECT_EQ(d[0].at("SOURCECD"), pad("Mahalaxmi Agencies", 30));
  // The first 30 characters of the name, a blank, the packing.
  EXPECT_EQ(d[0].at("PRODDESC"), pad("Paracetamol Five Hundred Table 10x10", 41));
  // P2 was bought from S01 before S02 took it back: the earlier supplier.
  EXPECT_EQ(d[1].at("PRODCD"), pad("P2", 12));
  EXPECT_EQ(d[1].at("SOURCECD"), pad("Mahalaxmi Agencies", 30));
  EXPECT_EQ(d[2].at("PRODCD"), pad("P9", 12));
  EXPECT_EQ(d[2].at("SOURCECD"), pad("Deccan Pharma", 30));
  EXPECT_EQ(d[2].at("PRODDESC"), pad("", 41));  // not in the product table
  EXPECT_EQ(d[3].at("PRODCD"), right("4", 12));
  EXPECT_TRUE(exists_file(dir_ / "D12K 043.CDX"));
  EXPECT_FALSE(exists_file(dir_ / "T12K 043.CDX"));

  // Read through its table class, PRODDESC gives the display text.
  transfer::register_transfer_tables();
  data::InitArgs a;
  a.file = rt::Usual(dir_ / "D12K 043.DBF");
  auto ppd = data::open_table<transfer::ORXPPD>(a);
  ASSERT_TRUE(ppd->USED());
  ppd->SETORDER(rt::Usual(0));
  ppd->GOTOP();
  EXPECT_EQ(ppd->PRODDESC(), "P1   -Paracetamol Five Hun 10x10    ");
  EXPECT_EQ(ppd->no_ivar_get(rt::Symbol("PRODDESC")).str(), ppd->PRODDESC());
  EXPECT_EQ(ppd->FIELDGET(rt::Usual("PRODDESC")).str(), pad("Paracetamol Five Hundred Table 10x10", 41));
  ppd->GOBOTTOM();
  EXPECT_EQ(ppd->PRODDESC(), "     -" + std::string(30, ' '));
  EXPECT_EQ(ppd->PRODDESC().size(), 36u);
  ppd->CLOSE();
}

TEST_F(VxPurchases, FilesAreNamedAfterTheEndOfThePeriod) {
  const ExportResult r = transfer::run_export(request(transfer::ExportKind::Purchase, ymd(2013, 3, 1), ymd(2013, 5, 2)));
  ASSERT_TRUE(r.ok) << r.error;
  ReadBack t = read_back(dir_ / "T12K 053.DBF");
  ASSERT_EQ(t.size(), 7u);  // March's purchase too
  EXPECT_EQ(t[0].at("BILLNO"), pad("OLD-1", 20));
  // An empty period: only the closing records.
  const ExportResult e = transfer::run_export(request(transfer::ExportKind::Purchase, ymd(2014, 1, 1), ymd(2014, 1, 31)));
  ASSERT_TRUE(e.ok) << e.error;
  EXPECT_EQ(read_back(dir_ / "T12K 014.DBF")[0].at("PRODCD"), right("1", 12));
  EXPECT_EQ(read_back(dir_ / "D12K 014.DBF")[0].at("PRODCD"), right("1", 12));
}

// A period without documents is asked about before files holding only the
// count record, or a price file without rows, replace anything; "No" leaves
// the month's files as they were.
TEST_F(VxPurchases, APeriodWithoutDocumentsIsAskedAbout) {
  struct Case {
    transfer::ExportKind kind;
    const char* file;
    const char* question;
    std::size_t rows;  // of the file written after "Yes"
  } cases[] = {{transfer::ExportKind::Sales, "S012K014.DBF", "count record", 1},
               {transfer::ExportKind::Purchase, "T12K 014.DBF", "count record", 1},
               {transfer::ExportKind::Prices, "M012K014.DBF", "price file without rows", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ExportRequest r = request(c.kind, ymd(2014, 1, 1), ymd(2014, 1, 31));
    r.month = 1;
    r.year = 2014;
    std::vector<std::string> asked;
    r.confirm_no_documents = [&asked](const std::string& q) {
      asked.push_back(q);
      return false;
    };
    const ExportResult declined = transfer::run_export(r);
    EXPECT_FALSE(declined.ok);
    EXPECT_TRUE(declined.declined);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(c.question), std::string::npos) << asked[0];
    EXPECT_FALSE(exists_file(dir_ / c.file));
    r.confirm_no_documents = [](const std::string&) { return true; };
    const ExportResult written = transfer::run_export(r);
    ASSERT_TRUE(written.ok) << written.error;
    EXPECT_EQ(read_back(dir_ / c.file).size(), c.rows);
  }
  // A period with documents is not asked about.
  ExportRequest april = request(transfer::ExportKind::Purchase, ymd(2013, 4, 1), ymd(2013, 4, 30));
  april.confirm_no_documents = [](const std::string&) -> bool { throw std::logic_error("asked"); };
  EXPECT_TRUE(transfer::run_export(april).ok);
}

TEST_F(VxPurchases, BatchPricesOfThePurchaseLines) {
  const ExportResult r = transfer::run_export(request(transfer::ExportKind::Prices, ymd(2013, 3, 26), ymd(2013, 4, 25)));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.files.size(), 1u);
  ReadBack m = read_back(dir_ / "M012K043.DBF");
  ASSERT_EQ(m.error, "");
  EXPECT_EQ(m.fields,
            (std::vector<std::string>{"STK_CODE:C:4:0", "INV_NO:C:20:0", "INV_DATE:D:8:0", "PROD_CODE:C:12:0",
                                      "PROD_NAME:C:50:0", "PACK_SIZE:C:50:0", "COMP_NAME:C:50:0", "COMP_CODE:C:10:0",
                                      "BATCHNUM:C:20:0", "EXPDATE:D:8:0", "PTS:F:8:2", "PTR:F:8:2", "MRP:F:8:2",
                                      "MRP_INCVAT:C:1:0", "PTR_INCVAT:C:1:0", "VAT_VALUE:F:8:2"}));
  // From the 1st of March: the March purchase, then April's; no closing record.
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].at("INV_NO"), pad("OLD-1", 20));
  EXPECT_EQ(m[0].at("PROD_CODE"), pad("P2", 12));
  EXPECT_EQ(m[0].at("EXPDATE"), "        ");
  EXPECT_EQ(m[0].at("MRP_INCVAT"), "N");
  EXPECT_EQ(m[0].at("PTR_INCVAT"), "Y");  // tax rate 0
  EXPECT_EQ(m[0].at("VAT_VALUE"), "    0.00");
  const auto& p1 = m[1];
  EXPECT_EQ(p1.at("STK_CODE"), "12K ");
  EXPECT_EQ(p1.at("INV_NO"), pad("INV-77", 20));
  EXPECT_EQ(p1.at("INV_DATE"), "20130405");
  EXPECT_EQ(p1.at("PROD_NAME"), pad("Paracetamol Five Hundred Tablets Strip", 50));
  EXPECT_EQ(p1.at("PACK_SIZE"), pad("10x10", 50));
  EXPECT_EQ(p1.at("COMP_NAME"), pad("Alpha Laboratories", 50));
  EXPECT_EQ(p1.at("COMP_CODE"), pad("G1", 10));
  EXPECT_EQ(p1.at("BATCHNUM"), pad("B1", 20));
  EXPECT_EQ(p1.at("EXPDATE"), "20150331");
  EXPECT_EQ(p1.at("PTS"), "   10.50");
  EXPECT_EQ(p1.at("PTR"), "   12.25");
  EXPECT_EQ(p1.at("MRP"), "   15.00");
  EXPECT_EQ(p1.at("MRP_INCVAT"), "Y");
  EXPECT_EQ(p1.at("PTR_INCVAT"), "N");
  EXPECT_EQ(p1.at("VAT_VALUE"), "   12.00");
  EXPECT_EQ(m[3].at("INV_NO"), pad("B/903", 20));
  EXPECT_TRUE(exists_file(dir_ / "M012K043.CDX"));

  // From after UpTo: the file is there, empty.
  const ExportResult e = transfer::run_export(request(transfer::ExportKind::Prices, ymd(2013, 6, 2), ymd(2013, 5, 25)));
  ASSERT_TRUE(e.ok) << e.error;
  EXPECT_EQ(read_back(dir_ / "M012K053.DBF").size(), 0u);
}

TEST_F(VxPurchases, UnitsTooWideAreListedNotCut) {
  write_table<inv::STOCK>(dir_.path(), {line("P", "A", 1, ymd(2013, 4, 5), "P1", "B1", 99999, 10, 0, 10.5, "V12")});
  const ExportResult r = transfer::run_export(request(transfer::ExportKind::Purchase, ymd(2013, 4, 1), ymd(2013, 4, 30)));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(read_back(dir_ / "T12K 043.DBF")[0].at("UNITS"), "*****");
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].find("UNITS"), std::string::npos) << r.warnings[0];
  EXPECT_NE(r.warnings[0].find("100009"), std::string::npos) << r.warnings[0];
}

}  // namespace

namespace {

// The batch column of the purchase transactions takes the batch width in
// force when the file is made.
TEST_F(VxPurchases, BatchColumnFollowsTheWidthSetting) {
  for (long width : {15L, 12L}) {
    auto old = data::set_constant_reader([width](rt::Symbol f) {
      return f.name() == "BHNOWIDTH" ? rt::Usual(width) : rt::Usual();
    });
    const ExportResult r =
        transfer::run_export(request(transfer::ExportKind::Purchase, ymd(2013, 4, 1), ymd(2013, 4, 30)));
    data::set_constant_reader(old);
    ASSERT_TRUE(r.ok) << r.error;
    ReadBack t = read_back(dir_ / "T12K 043.DBF");
    EXPECT_EQ(t.fields[5], "BATCHNO:C:" + std::to_string(width) + ":0");
    EXPECT_EQ(t[0].at("BATCHNO"), pad("B1", static_cast<std::size_t>(width)));
  }
}

}  // namespace
