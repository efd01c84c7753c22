// The statement line servers: rows written as the statements write them
// read back as they were, amounts as their texts and as the numbers behind
// them.
#include <gtest/gtest.h>

#include <string>

#include "accounting/finals/servers.h"
#include "util/strings.h"

namespace quim::accounting::finals {
namespace {

using rt::Usual;

TEST(StatementLineServer, StartsEmptyAndKeepsTheColumnsALineLeavesEmpty) {
  SCACARRAYSERVER s;
  EXPECT_TRUE(s.EOF_());
  EXPECT_EQ(s.RECCOUNT(), 0);
  s.add({.text = "I - INCOME"});
  s.GOTOP();
  EXPECT_EQ(s.RECCOUNT(), 1);
  for (const char* column : {"SCHNO", "AMT", "TOTAMT", "ACISNO"}) {
    SCOPED_TRACE(column);
    EXPECT_TRUE(util::is_blank(s.FIELDGET(Usual(column)).as_string()));
  }
  EXPECT_EQ(s.line().text, "I - INCOME");
  EXPECT_EQ(amount_in(s, "TOTAMT"), 0.0);
}

TEST(StatementLineServer, ReadsARowByPositionInColumnOrder) {
  SCACARRAYSERVER s;
  s.add({" 12 ", "Sales", Amount::of(1234.5), Amount::of(-7), "A000001", -1});
  s.GOTOP();
  EXPECT_EQ(s.FIELDGET(Usual(1L)).as_string(), "12");
  EXPECT_EQ(s.FIELDGET(Usual(2L)).as_string(), "Sales");
  EXPECT_EQ(s.FIELDGET(Usual(3L)).as_string(), "      1234.50");
  EXPECT_EQ(s.FIELDGET(Usual(4L)).as_string(), "        -7.00");
  EXPECT_EQ(s.FIELDGET(Usual(5L)).as_string(), "A000001");
  EXPECT_EQ(s.FIELDGET(Usual(6L)).as_long(), -1);
  EXPECT_DOUBLE_EQ(amount_in(s, "AMT"), 1234.5);
}

TEST(StatementLineServer, AnAmountTooWideShowsStarsButKeepsItsNumber) {
  struct Case {
    double amount;
    std::string text;
  } cases[] = {{0, "         0.00"},
               {0.005, "         0.01"},
               {-1234567.891, "  -1234567.89"},
               {9999999999.99, "9999999999.99"},
               {-9999999999.99, "*************"},
               {12345678901234.0, "*************"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(amount_text(c.amount), c.text);
    SCACARRAYSERVER s;
    s.add({.total = Amount::of(c.amount)});
    s.GOTOP();
    EXPECT_NEAR(amount_in(s, "TOTAMT"), c.amount, 1e-9);
  }
}

TEST(StatementLineServer, ARuleAndABlankTextReadAsZero) {
  SCACARRAYSERVER s;
  s.add({.amount = Amount::rule()});
  s.APPEND();
  s.FIELDPUT(Usual("TOTAMT"), Usual("      250.25"));
  s.COMMITANDUNLOCK();
  s.GOTOP();
  EXPECT_EQ(s.line().amount.text, " ____________");
  EXPECT_EQ(amount_in(s, "AMT"), 0.0);
  s.SKIP(1);
  EXPECT_DOUBLE_EQ(amount_in(s, "TOTAMT"), 250.25);
  s.SKIP(1);
  EXPECT_TRUE(s.EOF_());
  EXPECT_TRUE(util::is_blank(s.line().text));
  EXPECT_EQ(amount_in(s, "TOTAMT"), 0.0);
}

TEST(ComparisonLineServer, PadsSchedulesAndAccountsAndKeepsTheTextOnBothSides) {
  BALANCESHEETSERVER s;
  s.add({.text = "II - EXPENSES"});
  s.add({Amount::of(10), {}, "A01", "7", "Rent", Amount::of(12), {}, "A01", "7"});
  s.GOTOP();
  ComparisonLine heading = s.line();
  EXPECT_EQ(heading.last_schedule, "000");
  EXPECT_EQ(heading.schedule, "000");
  EXPECT_EQ(heading.last_account, "       ");
  EXPECT_FALSE(heading.amount.value);
  EXPECT_EQ(s.FIELDGET(Usual("LPART")).as_string(), "II - EXPENSES");
  s.SKIP(1);
  EXPECT_EQ(s.FIELDGET(Usual("LSCHNO")).as_string(), "007");
  EXPECT_EQ(s.FIELDGET(Usual("LACISNO")).as_string(), "    A01");
  EXPECT_DOUBLE_EQ(amount_in(s, "LAMT"), 10);
  EXPECT_DOUBLE_EQ(amount_in(s, "AMT"), 12);
  EXPECT_EQ(amount_in(s, "TOTAMT"), 0.0);
}

}  // namespace
}  // namespace quim::accounting::finals
