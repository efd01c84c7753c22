// The VAT input-credit entry's rules: months by type, the monthly part,
// the end of the span and the record checks.
#include <gtest/gtest.h>

#include "accounting/vatcredit/vatcreditrules.h"
#include "accounting/vatcredit/vatsumlink.h"

namespace {

using namespace quim::accounting::vatcredit;
using quim::rt::Date;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

TEST(VatCredit, MonthsByTypeAndTheMonthlyPart) {
  EXPECT_EQ(type_months("CG"), 36);
  EXPECT_EQ(type_months("IC"), 1);
  EXPECT_EQ(type_months("OS"), 6);
  EXPECT_DOUBLE_EQ(monthly_amount(36000, 36), 1000.00);
  // No month takes the odd paisa.
  EXPECT_DOUBLE_EQ(monthly_amount(1000, 3), 333.33);
  EXPECT_DOUBLE_EQ(monthly_amount(1000, 0), 0);
}

TEST(VatCredit, TheSpanEndsTheDayBeforeItsLastMonthIsOver) {
  struct Case {
    Date from;
    int months;
    Date upto;
  };
  const Case cases[] = {
      {d(2008, 4, 1), 36, d(2011, 3, 31)},
      {d(2008, 4, 15), 1, d(2008, 5, 14)},
      {d(2008, 4, 15), 0, d(2008, 4, 14)},
      {d(2008, 1, 31), 1, d(2008, 3, 1)},  // January's 31 days from the 31st
      {d(2012, 2, 1), 1, d(2012, 2, 29)},
      {Date(), 6, Date()},
  };
  for (const Case& c : cases) EXPECT_EQ(adjustable_upto(c.from, c.months), c.upto) << c.from.dtos() << " " << c.months;
}

TEST(VatCredit, RecordChecksInOrder) {
  CreditEntry good;
  good.date = d(2008, 4, 1);
  good.type = "CG";
  good.description = "Freezer";
  good.total = 36000;
  good.months = 36;
  good.monthly = 1000;
  good.from = d(2008, 4, 1);
  EXPECT_TRUE(credit_entry_fault(good).message.empty());
  struct Case {
    const char* what;
    void (*change)(CreditEntry&);
    CreditField field;
    const char* message;
  };
  const Case cases[] = {
      {"no date", [](CreditEntry& e) { e.date = Date(); }, CreditField::Date, "Empty Date"},
      {"no description", [](CreditEntry& e) { e.description = "   "; }, CreditField::Description, "Empty Description"},
      {"no total", [](CreditEntry& e) { e.total = 0; }, CreditField::Total, "Empty Amount"},
      {"a total over 0 months", [](CreditEntry& e) { e.months = 0, e.monthly = 0; }, CreditField::Monthly,
       "Empty Amount"},
      {"no first date", [](CreditEntry& e) { e.from = Date(); }, CreditField::From, "Empty Date"},
      // Months, the last day and the signs are not checked.
      {"a part typed over 0 months", [](CreditEntry& e) { e.months = 0; }, CreditField::None, ""},
      {"months below 1", [](CreditEntry& e) { e.months = -2; }, CreditField::None, ""},
      {"a span ending before it starts", [](CreditEntry& e) { e.upto = d(2008, 3, 31); }, CreditField::None, ""},
      {"negative amounts", [](CreditEntry& e) { e.total = -36000, e.monthly = -1000; }, CreditField::None, ""},
      {"the first check wins", [](CreditEntry& e) { e.date = Date(), e.description = ""; }, CreditField::Date,
       "Empty Date"},
  };
  for (const Case& c : cases) {
    CreditEntry e = good;
    c.change(e);
    const CreditFault f = credit_entry_fault(e);
    EXPECT_EQ(f.field, c.field) << c.what;
    EXPECT_EQ(f.message, c.message) << c.what;
  }
}

TEST(VatSumLink, SeriesOfEachSide) {
  EXPECT_EQ(link_series("SITAX5", "1"), (std::vector<std::string>{"1C", "1S", "1A", "1O", "1o", "1m"}));
  EXPECT_EQ(link_series("PIVAT", "2"), (std::vector<std::string>{"2P", "2I", "2t"}));
  EXPECT_TRUE(link_series("OTHER", "1").empty());
}

}  // namespace
