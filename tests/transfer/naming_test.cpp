// The names of the transfer files and archives, the stockist-code check and
// the periods the export windows start from.
#include <gtest/gtest.h>

#include "transfer/exports.h"
#include "transfer/naming.h"

namespace {

using namespace quim::transfer;
using quim::rt::Date;

TEST(TransferNames, OneRuleForEveryKindAndCode) {
  struct Case {
    FileKind kind;
    const char* code;
    int month, year;
    const char* name;
  } cases[] = {
      {FileKind::SalesTransactions, "12K", 4, 2013, "S012K043.Dbf"},
      {FileKind::SalesProducts, "12K", 4, 2013, "P012K043.Dbf"},
      {FileKind::SalesCustomers, "12K", 4, 2013, "C012K043.Dbf"},
      // Purchase files take the same zero-filled code: no blank in a name.
      {FileKind::PurchaseTransactions, "12K", 4, 2013, "T012K043.Dbf"},
      {FileKind::PurchaseProducts, "12K", 4, 2013, "D012K043.Dbf"},
      {FileKind::PricesVx, "12K", 3, 2013, "M012K033.Dbf"},
      {FileKind::PricesZorin, "12K", 3, 2013, "R012K033.Dbf"},
      // Four characters name all kinds alike; two get two zeros.
      {FileKind::SalesTransactions, "AB12", 12, 2019, "SAB12129.Dbf"},
      {FileKind::PurchaseTransactions, "AB12", 12, 2019, "TAB12129.Dbf"},
      {FileKind::SalesTransactions, "7Q", 1, 2020, "S007Q010.Dbf"},
      {FileKind::PurchaseProducts, "7Q", 1, 2020, "D007Q010.Dbf"},
      // Blanks around the code do not count; a longer code keeps its first four.
      {FileKind::SalesTransactions, " 12K ", 11, 2031, "S012K111.Dbf"},
      {FileKind::SalesTransactions, "STK-00451", 6, 2024, "SSTK-064.Dbf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_name(c.kind, c.code, c.month, c.year), c.name) << c.code << " " << c.month << "/" << c.year;
    EXPECT_EQ(file_name(c.kind, c.code, c.month, c.year).find(' '), std::string::npos);
  }
  // Names repeat every ten years.
  EXPECT_EQ(base_name("12K", 1, 2010), base_name("12K", 1, 2020));
}

TEST(TransferNames, ArchivesCarryTheirFiles) {
  EXPECT_EQ(archive_name(Collection::Sales, "12K", 4, 2013), "012K043S.zip");
  EXPECT_EQ(archive_name(Collection::Purchase, "12K", 4, 2013), "012K043P.zip");
  EXPECT_EQ(archive_name(Collection::PricesVx, "12K", 3, 2013), "012K033M.zip");
  EXPECT_EQ(archive_name(Collection::PricesZorin, "12K", 3, 2013), "012K033R.zip");
  EXPECT_EQ(files_of(Collection::Sales),
            (std::vector<FileKind>{FileKind::SalesTransactions, FileKind::SalesProducts, FileKind::SalesCustomers}));
  EXPECT_EQ(files_of(Collection::Purchase),
            (std::vector<FileKind>{FileKind::PurchaseTransactions, FileKind::PurchaseProducts}));
  EXPECT_EQ(files_of(Collection::PricesZorin), std::vector<FileKind>{FileKind::PricesZorin});
  EXPECT_STREQ(class_name(FileKind::PricesVx), "ORXPRICE");
}

TEST(TransferNames, StockistCodeCheck) {
  struct Case {
    const char* code;
    bool ok;
  } cases[] = {
      {"12K", true},         {"A", true},           {"STK-0451", true},  {"ABCDEFGHIJKLMNO", true},
      {"", false},           {"ABCDEFGHIJKLMNOP", false},                {"12 K", false},
      {" 12K", false},       {"9999", false},       {"99991", false},    {"999", true},
      {"A_B", false},        {"12/K", false},       {"\xC3\x84", false}, {"12K\t", false},
  };
  for (const Case& c : cases) EXPECT_EQ(stockist_code_problem(c.code).empty(), c.ok) << "'" << c.code << "'";
  EXPECT_EQ(code_in_rows(" STK-0451 ", 4), "STK-");
  EXPECT_EQ(code_in_rows("STK-0451", 10), "STK-0451");
}

TEST(TransferPeriods, MonthEndsAndThePriceWindowsStart) {
  EXPECT_EQ(month_end(2, 2024), Date::from_ymd(2024, 2, 29));
  EXPECT_EQ(month_end(2, 2023), Date::from_ymd(2023, 2, 28));
  EXPECT_EQ(month_end(4, 2013), Date::from_ymd(2013, 4, 30));
  EXPECT_EQ(month_end(12, 2019), Date::from_ymd(2019, 12, 31));
  PricePeriod march = price_period_default(Date::from_ymd(2013, 3, 9));
  EXPECT_EQ(march.from, Date::from_ymd(2013, 2, 26));
  EXPECT_EQ(march.upto, Date::from_ymd(2013, 3, 25));
  PricePeriod january = price_period_default(Date::from_ymd(2014, 1, 30));
  EXPECT_EQ(january.from, Date::from_ymd(2013, 12, 26));
  EXPECT_EQ(january.upto, Date::from_ymd(2014, 1, 25));
}

}  // namespace
