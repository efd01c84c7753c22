// The amount column of the books: each side of a signed amount printed
// plain, in brackets or not at all, a zero as a dash, the value kept whole.
#include <gtest/gtest.h>

#include "accounting/books/amountcolumn.h"
#include "accounting/books/registration.h"
#include "report/report_support.h"

namespace {

using namespace quim;
using quim::accounting::books::BKAMTCOL;
using rt::Symbol;
using rt::Usual;

struct Case {
  double amount;
  long width;
  bool dash;
  const char* debit;
  const char* credit;
  const char* text;
};

class BookAmountColumn : public test::ReportTest {
 protected:
  void SetUp() override { accounting::books::register_book_classes(); }
  BKAMTCOL& column(long width) {
    report_ = headless();
    auto c = report_->ADDCOLUMN(Symbol("AMT"), "Amount", rt::make_ref<data::NUMERICFS>(width, 2), {},
                                Symbol("BKAMTCOL"));
    return dynamic_cast<BKAMTCOL&>(*c);
  }
  rt::Ref<test::STOCKLIST> report_;
};

TEST_F(BookAmountColumn, EachSidePrintsAsItsFlagSaysAndNeverWithItsSign) {
  const Case cases[] = {
      // A bracketed debit: the digits trimmed, right-aligned; too wide, cut on the right.
      {-1234.5, 10, false, "B", "Y", " (1234.50)"},
      {-1234.5, 8, false, "B", "Y", "(1234.50"},
      {-1234.5, 10, false, "Y", "B", "   1234.50"},
      {-1234.5, 10, false, "N", "Y", "          "},
      {-1234.5, 10, false, "", "Y", "          "},
      // Credits, zero among them, follow the credit flag.
      {250, 10, false, "B", "Y", "    250.00"},
      {250, 10, false, "Y", "B", "  (250.00)"},
      {250, 10, false, "Y", "N", "          "},
      {0, 10, false, "Y", "B", "    (0.00)"},
      {0, 10, true, "Y", "B", "        --"},
      {0, 6, true, "N", "N", "    --"},
      // A new column: debits plain, credits in brackets.
      {-5, 8, false, "Y", "B", "    5.00"},
      {5, 8, false, "Y", "B", "  (5.00)"},
  };
  for (const Case& c : cases) {
    BKAMTCOL& col = column(c.width);
    col.ZEROASDESH = c.dash;
    col.DRAMTFLAG = c.debit;
    col.CRAMTFLAG = c.credit;
    col.VALUE(Usual(c.amount));
    EXPECT_EQ(col.TEXTVALUE(), c.text) << c.amount << " width " << c.width << " " << c.debit << c.credit;
    // The value reads back whole, whichever side prints and whether it prints.
    EXPECT_DOUBLE_EQ(col.VALUE().as_double(), c.amount);
  }
}

TEST_F(BookAmountColumn, ANewColumnHasTheFlagsByNameAndClearsOnNoValue) {
  BKAMTCOL& col = column(10);
  EXPECT_EQ(col.get(Symbol("DRAMTFLAG")).str(), "Y");
  EXPECT_EQ(col.get(Symbol("CRAMTFLAG")).str(), "B");
  EXPECT_FALSE(col.get(Symbol("ZEROASDESH")).as_logic());
  // Stored text and the printers set the flags by name.
  col.set(Symbol("DRAMTFLAG"), Usual("B"));
  col.set(Symbol("ZEROASDESH"), Usual(true));
  col.VALUE(Usual(-12));
  EXPECT_EQ(col.TEXTVALUE(), "   (12.00)");
  col.VALUE(Usual());
  EXPECT_EQ(col.TEXTVALUE(), "          ");
  EXPECT_TRUE(col.VALUE().is_nil());
  // Text is no amount: an empty text, nothing thrown.
  EXPECT_EQ(col.TRANSFORM(Usual("abc")), "");
}

}  // namespace
