// One statement entry on the screen and on the printer.
#include <gtest/gtest.h>

#include "accounting/edition/stentry.h"
#include "support/company.h"
#include "util/dates.h"

namespace {

using namespace quim;
using accounting::edition::StatementEntry;
using accounting::edition::statement_entry_lines;
using accounting::edition::statement_entry_number;

StatementEntry entry(double amount, std::string narration = "Being cash received") {
  StatementEntry e;
  e.date = test::ymd(2025, 4, 5);
  e.series = "BR ";
  e.number = "000042";
  e.narration = std::move(narration);
  e.amount = amount;
  e.balance = 1500;
  return e;
}

TEST(StatementEntry, TheAmountGoesToItsColumnAndTinyAmountsPrintNothing) {
  EXPECT_TRUE(statement_entry_lines(entry(0.005), true, false).empty());
  const std::vector<std::string> debit = statement_entry_lines(entry(-250), true, false);
  const std::vector<std::string> credit = statement_entry_lines(entry(250), true, false);
  ASSERT_EQ(debit.size(), 1u);
  ASSERT_EQ(credit.size(), 1u);
  EXPECT_EQ(debit[0], "05/04/25 000042 To Being cash received    " + std::string("     250.00 ") + std::string(11, ' ') +
                          "     1500.00 Cr");
  EXPECT_EQ(credit[0], "05/04/25 000042 By Being cash received   " + std::string(11, ' ') + "      250.00  " +
                           "    1500.00 Cr");
}

TEST(StatementEntry, CashSalesShowTheMemoNumberOfTheirReference) {
  struct Case {
    const char* series;
    const char* number;
    const char* narration;
    const char* reference;
    bool print_vno;
    const char* shown;
  };
  const Case cases[] = {
      {"1C ", "000042", "Cash Sales", "C000123", false, "000123"},
      {"1C ", "000042", "Cash Sales", "000123 x", false, "000123"},  // seventh character blank: the first six
      {"1C ", "000042", "Sales Invoice No. C17", "C000123", false, "000123"},
      {"1C ", "000042", "Sales Invoice Dated 5th April 2025", "C000123", false, "000123"},
      {"1C ", "000042", "Received from party", "C000123", false, "000042"},
      {"BR ", "000042", "Cash Sales", "C000123", false, "000042"},      // not a cash series
      {"1C ", "000042", "Cash Sales", "C000123", true, "000042"},       // not the day's voucher
      {"1C ", "250405", "Cash Sales", "C000123", true, "000123"},       // the day's voucher
  };
  for (const Case& c : cases) {
    StatementEntry e = entry(100, c.narration);
    e.series = c.series;
    e.number = c.number;
    e.reference = c.reference;
    if (std::string(c.narration).starts_with("Sales Invoice Dated")) e.narration = "Sales Invoice Dated " + util::DTWORDS(e.date);
    EXPECT_EQ(statement_entry_number(e, c.print_vno), c.shown) << c.narration << " / " << c.series;
  }
}

TEST(StatementEntry, ALongNarrationTakesASecondLine) {
  const std::string narration(70, 'N');
  EXPECT_EQ(statement_entry_lines(entry(100, "Short"), true, false).size(), 1u);
  const std::vector<std::string> screen = statement_entry_lines(entry(100, narration), true, false);
  ASSERT_EQ(screen.size(), 2u);
  EXPECT_EQ(screen[1], std::string(18, ' ') + std::string(48, 'N') + std::string(10, ' '));

  const std::string words = "Being the amount received against bills of March by cheque number 123456";
  const std::vector<std::string> printed = statement_entry_lines(entry(-100, words), false, false, "<C>", "</C>");
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_TRUE(printed[0].starts_with("<C>05/04/25 BR -000042  To Being the amount")) << printed[0];
  EXPECT_TRUE(printed[0].ends_with("1500.00 Cr</C>"));
  EXPECT_TRUE(printed[1].starts_with("<C>" + std::string(23, ' ')));
  EXPECT_EQ(statement_entry_lines(entry(-100, "Short"), false, false).size(), 1u);
}

}  // namespace
