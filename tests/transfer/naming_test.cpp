// The names of the transfer files and archives, the stockist-code check,
// the months typed and the periods the export windows start from.
#include <gtest/gtest.h>

#include "transfer/orx/exports.h"
#include "transfer/orx/exportwin.h"
#include "transfer/orx/naming.h"
#include "transfer/session.h"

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
      // Purchase files fill the code with blanks on the right.
      {FileKind::PurchaseTransactions, "12K", 4, 2013, "T12K 043.Dbf"},
      {FileKind::PurchaseProducts, "12K", 4, 2013, "D12K 043.Dbf"},
      {FileKind::PricesVx, "12K", 3, 2013, "M012K033.Dbf"},
      {FileKind::PricesZorin, "12K", 3, 2013, "R012K033.Dbf"},
      // Four characters name all kinds alike; two get two zeros.
      {FileKind::SalesTransactions, "AB12", 12, 2019, "SAB12129.Dbf"},
      {FileKind::PurchaseTransactions, "AB12", 12, 2019, "TAB12129.Dbf"},
      {FileKind::SalesTransactions, "7Q", 1, 2020, "S007Q010.Dbf"},
      {FileKind::PurchaseProducts, "7Q", 1, 2020, "D7Q  010.Dbf"},
      {FileKind::PurchaseTransactions, " 12K ", 11, 2031, "T12K 111.Dbf"},
      {FileKind::PurchaseTransactions, "STK-00451", 6, 2024, "TSTK-064.Dbf"},
      // Blanks around the code do not count; a longer code keeps its first four.
      {FileKind::SalesTransactions, " 12K ", 11, 2031, "S012K111.Dbf"},
      {FileKind::SalesTransactions, "STK-00451", 6, 2024, "SSTK-064.Dbf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_name(c.kind, c.code, c.month, c.year), c.name) << c.code << " " << c.month << "/" << c.year;
  }
  // Names repeat every ten years.
  EXPECT_EQ(base_name("12K", 1, 2010), base_name("12K", 1, 2020));
}

TEST(TransferNames, ArchivesCarryTheirFiles) {
  EXPECT_EQ(archive_name(Collection::Sales, "12K", 4, 2013), "012K043S.zip");
  EXPECT_EQ(archive_name(Collection::Purchase, "12K", 4, 2013), "12K 043P.zip");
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

TEST(TransferMonths, TypedMonthsAreReadOrRefusedWithTheTextKept) {
  struct Case {
    const char* typed;
    int month, year;  // 0: none
    bool empty;
  } cases[] = {
      {"04/2013", 4, 2013, false}, {" 4/2013", 4, 2013, false}, {"12/2019", 12, 2019, false},
      {"15/04/2013", 4, 2013, false},  // a whole date: its month
      {"  /    ", 0, 0, true},     {"", 0, 0, true},
      {"13/2025", 0, 0, false},    {"00/2025", 0, 0, false},   {"04/25", 0, 0, false},
      {"31/02/2013", 0, 0, false}, {"ab/2013", 0, 0, false},   {"04/1899", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const MonthEntry m = read_month_text(c.typed);
    EXPECT_EQ(m.empty, c.empty);
    EXPECT_EQ(m.month, c.month ? Date::from_ymd(c.year, c.month, 1) : Date());
    const std::string problem = month_problem(m, "Enter Transfer Date");
    if (c.empty) EXPECT_EQ(problem, "Enter Transfer Date");
    else if (!c.month) EXPECT_NE(problem.find(std::string(c.typed) + " is invalid"), std::string::npos) << problem;
    else EXPECT_EQ(problem, "");
  }
}

TEST(TransferMonths, TheWorkingDateStaysInsideTheBooksYear) {
  const Date start = Date::from_ymd(2025, 4, 1), end = Date::from_ymd(2026, 3, 31);
  // The clock after the year: its last day, so the sales month proposed is March.
  EXPECT_EQ(date_within_books(Date::from_ymd(2026, 12, 18), start, end), end);
  EXPECT_EQ(proposed_sales_month(date_within_books(Date::from_ymd(2026, 12, 18), start, end)).month(), 3);
  EXPECT_EQ(date_within_books(Date::from_ymd(2024, 1, 2), start, end), start);
  EXPECT_EQ(date_within_books(Date::from_ymd(2025, 10, 7), start, end), Date::from_ymd(2025, 10, 7));
  EXPECT_EQ(date_within_books(Date::from_ymd(2025, 10, 7), Date(), Date()), Date::from_ymd(2025, 10, 7));
}
