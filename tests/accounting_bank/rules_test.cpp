// The reconciliation's figures without a window or a table: the window's
// balances, the lines it lists, the statement's sections, the bank-date
// form's rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/bank/reconcile.h"

namespace {

using namespace quim;
using namespace quim::accounting::bank;
using rt::Date;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }
const Date kYear = d(2024, 4, 1);  // the financial year's first day

BankLine line(Date book, Date bank, double amount, const char* narration = "") {
  BankLine l;
  l.series = "WD ";
  l.voucher = "000001";
  l.book = book;
  l.bank = bank;
  l.amount = amount;
  l.narration = narration;
  return l;
}

double sum(const std::vector<StatementItem>& items) {
  double s = 0;
  for (const StatementItem& i : items) s += i.amount;
  return s;
}

TEST(BankBalances, OpeningAndClosingOnBothSides) {
  // Opening balance 50000 Dr (money in the bank).
  const std::vector<BankLine> lines = {
      line(d(2024, 3, 20), {}, 1200),                     // cheque of last year, never presented
      line(d(2024, 3, 25), d(2024, 4, 3), -800),          // deposit of last year, credited in April
      line(d(2024, 4, 10), d(2024, 4, 12), -5000),        // April deposit cleared in April
      line(d(2024, 5, 2), d(2024, 5, 6), 3000),           // May cheque, cleared in May
      line(d(2024, 5, 30), {}, -2500),                    // May deposit, not yet credited
      line({}, d(2024, 5, 31), 150),                      // bank charges, the bank's own line
      line(d(2024, 6, 2), d(2024, 5, 31), -400),          // booked after the period, cleared in it
  };
  const Balances b = reconcile_balances(lines, -50000, d(2024, 5, 1), d(2024, 5, 31), kYear);
  EXPECT_DOUBLE_EQ(b.ledger_opening, -50000 - 5000);
  EXPECT_DOUBLE_EQ(b.ledger, -55000 + 3000 - 2500);
  // The bank at the year start: the books less both carried-forward lines;
  // then what it cleared in April.
  EXPECT_DOUBLE_EQ(b.bank_opening, -50000 - (1200 - 800) + (-800 - 5000));
  EXPECT_DOUBLE_EQ(b.bank, b.bank_opening + 3000 + 150 - 400);
}

TEST(BankBalances, TheYearStartCountsOnceInTheYear) {
  // A line booked and cleared on the first day of the year, before the period.
  const std::vector<BankLine> lines = {line(kYear, kYear, -1000)};
  const Balances b = reconcile_balances(lines, -20000, d(2024, 6, 1), d(2024, 6, 30), kYear);
  EXPECT_DOUBLE_EQ(b.ledger_opening, -21000);
  EXPECT_DOUBLE_EQ(b.bank_opening, -21000);
  EXPECT_DOUBLE_EQ(b.ledger, -21000);
  EXPECT_DOUBLE_EQ(b.bank, -21000);
}

TEST(BankBalances, ADepositClearedInThePeriodLowersTheBankBalance) {
  std::vector<BankLine> lines = {line(d(2024, 5, 10), {}, -1000)};
  const Balances before = reconcile_balances(lines, 0, d(2024, 5, 1), d(2024, 5, 31), kYear);
  EXPECT_DOUBLE_EQ(before.ledger, -1000);
  EXPECT_DOUBLE_EQ(before.bank, 0);
  lines[0].bank = d(2024, 5, 12);
  EXPECT_DOUBLE_EQ(reconcile_balances(lines, 0, d(2024, 5, 1), d(2024, 5, 31), kYear).bank, -1000);
}

TEST(BankLinesListed, ByBothDatesAgainstThePeriod) {
  const Date from = d(2024, 5, 1), to = d(2024, 5, 31);
  struct Case {
    Date book, bank;
    bool listed;
    const char* why;
  };
  const Case cases[] = {
      {d(2024, 5, 5), {}, true, "booked in the period"},
      {d(2024, 6, 5), d(2024, 5, 20), true, "cleared in the period"},
      {d(2024, 4, 5), d(2024, 6, 2), true, "booked before, cleared after"},
      {d(2024, 4, 5), {}, true, "booked before, never cleared"},
      {d(2024, 4, 5), d(2024, 5, 3), true, "booked before, cleared in it"},
      {d(2024, 4, 5), d(2024, 4, 9), false, "booked and cleared before"},
      {d(2024, 6, 5), d(2024, 4, 20), true, "cleared before, booked after"},
      {{}, d(2024, 4, 20), true, "the bank's own, cleared before"},
      {{}, d(2024, 5, 20), true, "the bank's own, cleared in it"},
      {{}, d(2024, 6, 20), true, "the bank's own, cleared after"},
      {d(2024, 6, 5), d(2024, 6, 8), false, "booked and cleared after"},
      {d(2024, 6, 5), {}, false, "booked after, not cleared"},
  };
  for (const Case& c : cases) EXPECT_EQ(line_listed(c.book, c.bank, from, to), c.listed) << c.why;
}

TEST(ReconciliationStatement, TheWorkedExampleEndsAt11000Cr) {
  const std::vector<BankLine> lines = {
      line(d(2024, 5, 3), {}, -2000, "Deposit not credited"),
      line(d(2024, 5, 9), {}, 3000, "Cheque not presented"),
  };
  // The opening balance and the two lines make a book balance of 10000.00 Dr.
  const Statement s = reconciliation_statement(lines, -11000, d(2024, 5, 1), d(2024, 5, 31), kYear);
  EXPECT_DOUBLE_EQ(s.book_balance, -10000);
  EXPECT_EQ(s.first_prefix, "Less :");
  EXPECT_EQ(s.second_prefix, "Add  :");
  ASSERT_EQ(s.deposits.size(), 1u);
  ASSERT_EQ(s.cheques.size(), 1u);
  EXPECT_DOUBLE_EQ(s.bank_balance, -11000);  // printed negated: 11000.00 Cr
}

TEST(ReconciliationStatement, BankOnlyAmountsGoByTheirSignAndAddWithIt) {
  const Date from = d(2024, 5, 1), to = d(2024, 5, 31);
  const std::vector<BankLine> lines = {
      line({}, d(2024, 5, 31), 150, "Bank charges"),
      line({}, d(2024, 5, 31), -75, "Interest credited"),
      line(d(2024, 6, 2), d(2024, 5, 30), -400, "Deposit booked in June"),
      line({}, d(2024, 6, 2), 99, "Charges of June"),     // cleared after the period: not yet
      line(d(2024, 6, 3), d(2024, 6, 4), 500, "June"),     // outside the period on both sides
      line(d(2024, 5, 20), {}, 0, "Nothing"),               // zero: in no section
  };
  const Statement s = reconciliation_statement(lines, -10000, from, to, kYear);
  ASSERT_EQ(s.charges.size(), 1u);
  EXPECT_EQ(s.charges[0].narration, "Bank charges");
  ASSERT_EQ(s.credits.size(), 2u);
  EXPECT_DOUBLE_EQ(sum(s.credits), -475);
  EXPECT_TRUE(s.deposits.empty());
  EXPECT_TRUE(s.cheques.empty());
  EXPECT_DOUBLE_EQ(s.bank_balance, -10000 + 150 - 475);
  // The balance as per the bank is the window's.
  EXPECT_DOUBLE_EQ(s.bank_balance, reconcile_balances(lines, -10000, from, to, kYear).bank);
}

TEST(ReconciliationStatement, AgreesWithTheWindowLineByLine) {
  const Date from = d(2024, 5, 1), to = d(2024, 5, 31);
  const Date books[] = {{}, d(2024, 3, 10), kYear, d(2024, 4, 20), d(2024, 5, 1), d(2024, 5, 31), d(2024, 6, 1)};
  const Date banks[] = {{}, d(2024, 3, 30), kYear, d(2024, 4, 25), d(2024, 5, 1), d(2024, 5, 31), d(2024, 6, 1)};
  for (const Date& b : books)
    for (const Date& k : banks)
      for (double amount : {-700.0, 0.0, 450.0}) {
        const std::vector<BankLine> one = {line(b, k, amount)};
        const Statement s = reconciliation_statement(one, -5000, from, to, kYear);
        const Balances w = reconcile_balances(one, -5000, from, to, kYear);
        EXPECT_NEAR(s.bank_balance, w.bank, 0.001) << b.dtos() << " " << k.dtos() << " " << amount;
        EXPECT_NEAR(s.book_balance, w.ledger, 0.001) << b.dtos() << " " << k.dtos() << " " << amount;
      }
}

TEST(ReconciliationStatement, EdgeCasesOfThePeriodEndAndTheBooksStart) {
  const Date from = d(2024, 5, 1), to = d(2024, 5, 31);
  struct Case {
    BankLine l;
    std::size_t deposits, cheques;
    double book;
    const char* why;
  };
  const Case cases[] = {
      {line(to, to + 1, -100), 1, 0, -600, "cleared a day after the end: outstanding"},
      {line(to, to, -100), 0, 0, -600, "cleared on the end: not outstanding"},
      {line(to + 1, {}, 300), 0, 0, -500, "booked after the end: never listed"},
      {line(d(2024, 3, 5), {}, 300), 0, 1, -500, "before the books' start: outstanding, not in the books"},
  };
  for (const Case& c : cases) {
    const Statement s = reconciliation_statement(std::vector<BankLine>{c.l}, -500, from, to, kYear);
    EXPECT_EQ(s.deposits.size(), c.deposits) << c.why;
    EXPECT_EQ(s.cheques.size(), c.cheques) << c.why;
    EXPECT_DOUBLE_EQ(s.book_balance, c.book) << c.why;
  }
  // No lines: the bank's view of the books' balance; zero takes "Add :".
  const Statement none = reconciliation_statement({}, -500, from, to, kYear);
  EXPECT_DOUBLE_EQ(none.bank_balance, -500);
  const Statement zero = reconciliation_statement({}, 0, from, to, kYear);
  EXPECT_EQ(zero.first_prefix, "Add :");
  EXPECT_EQ(zero.second_prefix, "Less  :");
}

TEST(BankDateForm, ContributionsNumbersAndChecks) {
  const Contribution in_year = line_contribution(-2500, d(2024, 5, 3), d(2024, 5, 6), kYear);
  EXPECT_DOUBLE_EQ(in_year.books, -2500);
  EXPECT_DOUBLE_EQ(in_year.bank, -2500);
  EXPECT_DOUBLE_EQ(line_contribution(-2500, d(2024, 5, 3), {}, kYear).bank, 0);
  const Contribution before = line_contribution(900, d(2024, 3, 3), d(2024, 4, 6), kYear);
  EXPECT_DOUBLE_EQ(before.books + before.bank, 0);
  EXPECT_DOUBLE_EQ(line_contribution(900, {}, d(2024, 4, 6), kYear).bank, 0);

  EXPECT_EQ(written_voucher_number("000007", d(2024, 5, 1), kYear), "000007");
  EXPECT_EQ(written_voucher_number("000007", d(2024, 3, 1), kYear), " 00007");
  EXPECT_EQ(written_voucher_number("000007", {}, kYear), " 00007");
  EXPECT_EQ(next_own_number(""), "000001");
  EXPECT_EQ(next_own_number("000007"), "000008");
  EXPECT_EQ(next_own_number(" 00007"), "000008");

  const std::string own = extra_voucher_type() + " ";
  EXPECT_TRUE(is_bank_own_series(own));
  EXPECT_FALSE(is_bank_own_series("WD "));
  struct Case {
    BankLineEntry e;
    const char* fault;
  };
  const Case cases[] = {
      {{"", "000001", true, d(2024, 5, 1), {}, 10}, "Blank Voucher Series"},
      {{own, "", true, d(2024, 5, 1), {}, 10}, "Blank or Invalid Voucher No."},
      {{own, "000001", false, d(2024, 5, 1), {}, 10}, "Blank or Invalid Voucher No."},
      {{"WD ", "000001", true, {}, d(2024, 5, 1), 10}, "Blank Voucher Date"},
      {{own, "000001", true, d(2024, 5, 1), {}, 0}, "Blank Amount"},
      {{own, "000001", true, {}, {}, 10}, "Both Voucher Date can not be Blank"},
      {{own, "000001", true, {}, d(2024, 5, 1), 10}, ""},
      {{"WD ", "000001", true, d(2024, 5, 1), {}, 10}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(bank_line_fault(c.e), c.fault);
}

}  // namespace
