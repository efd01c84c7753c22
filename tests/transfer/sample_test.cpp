// The three exports of one month of the sample company. The company and
// its transfer files stay in the build folder (transfer-sample/) after the
// run, with run.txt naming the sales run, for whoever wants to look at them
// or hand them to the collector's own tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/dbf/table.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "transfer/orx/exports.h"
#include "transfer/transfer_support.h"

namespace {

using namespace quim;
using namespace quim::test;
namespace fs = std::filesystem;

constexpr int kMonth = 10, kYear = 2025;
constexpr const char* kCode = "K25";

std::string field_text(dbf::Table& t, const char* f) {
  const rt::Usual v = t.field_get(f);
  std::string s = v.is_string() ? std::string(v.as_string()) : std::string();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(SampleCompanyMonth, SalesPurchasesAndPricesOfOctober) {
  if (!dbfread_python()) GTEST_SKIP() << "python3-dbfread missing";
  const fs::path root = fs::path(QUIM_BUILD_DIR) / "transfer-sample";
  fs::remove_all(root);
  fs::create_directories(root / "out");
  const sample::Summary written = test::write_program_sample((root / "company").string());
  ASSERT_TRUE(written.ok) << written.error;
  const std::string data = (root / "company" / sample::kSampleAlias).string();

  std::string state;
  {
    dbf::Table company;
    ASSERT_TRUE(company.open((root / "company" / "COMPANY.DBF").string(), {true, true, false}));
    company.go_top();
    state = field_text(company, "COSTATE");
  }
  ASSERT_FALSE(state.empty());

  // What the books say about the month: the sales lines of the three sale
  // types, their products and customers.
  std::size_t lines = 0;
  std::set<std::string> products;
  {
    dbf::Table stock;
    ASSERT_TRUE(stock.open(data + "/STOCK.DBF", {true, true, false}));
    for (stock.go_top(); !stock.eof(); stock.skip()) {
      const std::string sr = field_text(stock, "STSR");
      const rt::Date d = stock.field_get("STDATE").as_date();
      if ((sr == "C" || sr == "S" || sr == "A") && d.month() == kMonth && d.year() == kYear) {
        ++lines;
        products.insert(field_text(stock, "STPDCODE"));
      }
    }
  }
  ASSERT_GT(lines, 500u);

  transfer::ExportRequest sales;
  sales.kind = transfer::ExportKind::Sales;
  sales.data_folder = data;
  sales.out_folder = (root / "out").string();
  sales.stockist_code = kCode;
  sales.month = kMonth;
  sales.year = kYear;
  sales.company_state = state;
  sales.options = {true, true, true, true};
  const transfer::ExportResult s = transfer::run_export(sales);
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_TRUE(s.warnings.empty()) << s.warnings.front();

  ReadBack sst = read_back((root / "out" / "S0K25105.DBF").string());
  ASSERT_EQ(sst.error, "");
  ASSERT_EQ(sst.size(), lines + 1);
  for (std::size_t i = 0; i < lines; ++i) {
    ASSERT_EQ(sst[i].at("STK_CODE"), "K25 ");
    ASSERT_NE(sst[i].at("EXP_DATE"), "      ") << "row " << i + 1;  // every sample batch expires
    ASSERT_EQ(sst.values[i].at("TRAN_DATE").substr(0, 7), "2025-10");
  }
  EXPECT_EQ(sst[lines].at("CUST_CODE"), std::string(10 - std::to_string(lines + 1).size(), ' ') + std::to_string(lines + 1));
  ReadBack spd = read_back((root / "out" / "P0K25105.DBF").string());
  ASSERT_EQ(spd.size(), products.size() + 1);
  for (std::size_t i = 0; i < products.size(); ++i) {
    EXPECT_NE(spd.values[i].at("PROD_NAME"), "") << "row " << i + 1;
    EXPECT_NE(spd.values[i].at("COMP_NAME"), "") << "row " << i + 1;
  }
  ReadBack scu = read_back((root / "out" / "C0K25105.DBF").string());
  ASSERT_GT(scu.size(), 2u);
  for (std::size_t i = 0; i + 1 < scu.size(); ++i) {
    EXPECT_NE(scu.values[i].at("CUST_NAME"), "") << "row " << i + 1;
    EXPECT_EQ(scu.values[i].at("STATE"), state);
  }

  transfer::ExportRequest purchase = sales;
  purchase.kind = transfer::ExportKind::Purchase;
  purchase.from = rt::Date::from_ymd(kYear, kMonth, 1);
  purchase.upto = transfer::month_end(kMonth, kYear);
  const transfer::ExportResult p = transfer::run_export(purchase);
  ASSERT_TRUE(p.ok) << p.error;
  ReadBack pst = read_back((root / "out" / "TK25 105.DBF").string());
  ASSERT_GT(pst.size(), 10u);
  ReadBack ppd = read_back((root / "out" / "DK25 105.DBF").string());
  ASSERT_GT(ppd.size(), 2u);
  EXPECT_NE(ppd.values[0].at("SOURCECD"), "");
  EXPECT_NE(ppd.values[0].at("PRODDESC"), "");

  transfer::ExportRequest prices = purchase;
  prices.kind = transfer::ExportKind::Prices;
  const transfer::ExportResult m = transfer::run_export(prices);
  ASSERT_TRUE(m.ok) << m.error;
  ReadBack mrp = read_back((root / "out" / "M0K25105.DBF").string());
  EXPECT_EQ(mrp.size(), pst.size() - 1 - std::count_if(pst.raw.begin(), pst.raw.end(), [](const auto& r) {
                          return r.at("TRANTYPE") == "R";
                        }));
  for (std::size_t i = 0; i < mrp.size(); ++i) ASSERT_NE(mrp.values[i].at("MRP"), "0.0") << "row " << i + 1;

  std::ofstream run(root / "run.txt");
  run << "code=" << kCode << "\nmonth=" << kMonth << "\nyear=" << kYear << "\noptions=freeqty,disc,addr,tel\nstate="
      << state << "\ndata=company/" << sample::kSampleAlias << "\nout=out\n";
}

}  // namespace
