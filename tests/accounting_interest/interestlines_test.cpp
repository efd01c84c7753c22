// The interest arithmetic on its own: lines from postings, days, products
// and interest by basis and entry type, and the date shift's entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/interest/interestlines.h"

namespace {

using namespace quim::accounting::interest;
using quim::rt::Date;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

Posting post(Date date, double amount, Date due = {}, const char* voucher = "000001", const char* series = "JV ") {
  Posting p;
  p.date = date;
  p.due = due;
  p.amount = amount;
  p.voucher = voucher;
  p.series = series;
  p.narration = "Posting";
  return p;
}

Line line(Date date, double amount, double rate) {
  Line l;
  l.date = date;
  l.amount = amount;
  l.rate = rate;
  return l;
}

TEST(InterestLines, AnOpeningBalanceAloneStandsThroughThePeriod) {
  // 1,000.00 credit, 01/04 to 30/04, annual, 12%: one line dated 31/03 of
  // 30 days, product 30000, interest 9.86.
  std::vector<Line> lines = build_lines(1000, {}, d(2024, 4, 1), d(2024, 4, 30), d(2024, 4, 1), 12);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].date, d(2024, 3, 31));
  EXPECT_EQ(lines[0].particulars, "Opening Balance");
  const Totals t = calculate(lines, "A", "B", d(2024, 4, 30));
  EXPECT_EQ(lines[0].days, 30);
  EXPECT_DOUBLE_EQ(lines[0].balance, 1000);
  EXPECT_DOUBLE_EQ(t.product, 30000);
  EXPECT_DOUBLE_EQ(t.interest, 9.86);
}

TEST(InterestLines, TheOpeningAmountTakesEarlierPostingsAndLeavesOutOpeningBills) {
  const Date from = d(2024, 5, 1), start = d(2024, 4, 1);
  // A posting dated before the period counts in the opening amount even
  // when it falls due inside the period.
  const std::vector<Posting> earlier{post(d(2024, 4, 20), -300, d(2024, 5, 10))};
  EXPECT_DOUBLE_EQ(opening_amount(1000, earlier, from, start), 700);
  // An opening bill brought forward (voucher led by a blank, before the
  // books' start, not a cash-book line) carries the opening balance itself.
  const std::vector<Posting> bills{post(d(2024, 3, 15), 400, {}, " 00012", "SA "), post(d(2024, 4, 20), -100)};
  EXPECT_DOUBLE_EQ(opening_amount(1000, bills, from, start), 300);
  const std::vector<Posting> cash{post(d(2024, 3, 15), 400, {}, " 00012", "CB ")};
  EXPECT_DOUBLE_EQ(opening_amount(1000, cash, from, start), 1400);
  // Below 0.01 either way: no opening line.
  EXPECT_TRUE(build_lines(0.004, {}, from, d(2024, 5, 31), start, 12).empty());
  EXPECT_EQ(build_lines(-0.01, {}, from, d(2024, 5, 31), start, 12).size(), 1u);
}

TEST(InterestLines, PostingsOfThePeriodTakeTheirDueDates) {
  const std::vector<Posting> p{post(d(2024, 4, 20), -300), post(d(2024, 5, 5), 500, d(2024, 5, 25), "000002"),
                               post(d(2024, 5, 9), -200, {}, "000003"), post(d(2024, 6, 2), 50, {}, "000004")};
  const std::vector<Line> lines = build_lines(1000, p, d(2024, 5, 1), d(2024, 5, 31), d(2024, 4, 1), 10);
  ASSERT_EQ(lines.size(), 3u);  // the opening line and the two May postings
  EXPECT_DOUBLE_EQ(lines[0].amount, 700);
  EXPECT_EQ(lines[1].date, d(2024, 5, 25));
  EXPECT_EQ(lines[1].posted, d(2024, 5, 5));
  EXPECT_DOUBLE_EQ(lines[1].posted_amount, 500);
  EXPECT_EQ(lines[1].voucher, "000002");
  EXPECT_EQ(lines[2].date, d(2024, 5, 9));
  EXPECT_DOUBLE_EQ(lines[2].rate, 10);
}

struct DaysCase {
  const char* name;
  Date from, to;
  const char* basis;
  long days;
};

TEST(InterestLines, DaysByBasisNeverBelowZero) {
  const DaysCase cases[] = {
      {"annual, calendar days", d(2024, 3, 31), d(2024, 4, 30), "A", 30},
      {"annual, over February of a leap year", d(2024, 2, 1), d(2024, 3, 1), "A", 29},
      {"monthly, whole months of 30", d(2024, 1, 15), d(2024, 3, 15), "M", 60},
      {"monthly, a borrowed month at its length", d(2024, 1, 20), d(2024, 3, 5), "M", 46},
      {"same date", d(2024, 5, 9), d(2024, 5, 9), "A", 0},
      {"next date earlier (due after the period end)", d(2024, 6, 10), d(2024, 5, 31), "A", 0},
      {"next date earlier, monthly", d(2024, 6, 10), d(2024, 5, 31), "M", 0},
  };
  for (const DaysCase& c : cases) EXPECT_EQ(line_days(c.from, c.to, c.basis), c.days) << c.name;
}

struct CalcCase {
  const char* name;
  const char* basis;
  const char* type;
  std::vector<Line> lines;
  Date upto;
  std::vector<long> days;
  std::vector<double> rates;
  double product, interest;
};

TEST(InterestLines, TheCalculationByBasisAndEntryType) {
  const Date upto = d(2024, 4, 30);
  const CalcCase cases[] = {
      // 10,000 Cr from 31/03 for 10 days, then 4,000 Cr for 20 days.
      {"annual, all balances",
       "A",
       "B",
       {line(d(2024, 3, 31), 10000, 12), line(d(2024, 4, 10), -6000, 12)},
       upto,
       {10, 20},
       {12, 12},
       180000,
       32.88 + 26.30},
      // Debit balances only: the credit line loses its rate.
      {"annual, debit balances only",
       "A",
       "D",
       {line(d(2024, 3, 31), 10000, 12), line(d(2024, 4, 10), -16000, 12)},
       upto,
       {10, 20},
       {0, 12},
       100000 - 120000,
       -39.45},
      // Credit balances only: the debit line loses its rate.
      {"annual, credit balances only",
       "A",
       "C",
       {line(d(2024, 3, 31), 10000, 12), line(d(2024, 4, 10), -16000, 12)},
       upto,
       {10, 20},
       {12, 0},
       -20000,
       32.88},
      // Monthly: 1% a month on 3,000 Cr over 15/01..15/03 (60 days, product
      // 3000 x 60 / 30 = 6000, interest 60.00), then 15/03..30/04.
      {"monthly",
       "M",
       "B",
       {line(d(2024, 1, 15), 3000, 1), line(d(2024, 3, 15), -1000, 1)},
       upto,
       {60, 45},
       {1, 1},
       6000 + 3000,
       60 + 30},
      // A line moved before the period start still counts from its own
      // date; a line whose next date is earlier stands 0 days.
      {"a date shift across the period start",
       "A",
       "B",
       {line(d(2024, 3, 21), 3650, 10), line(d(2024, 3, 31), 0.0, 10), line(d(2024, 5, 10), 100, 10)},
       upto,
       {10, 40, 0},
       {10, 10, 10},
       36500 + 146000,
       10 + 40},
  };
  for (const CalcCase& c : cases) {
    std::vector<Line> lines = c.lines;
    const Totals t = calculate(lines, c.basis, c.type, c.upto);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].days, c.days[i]) << c.name << " line " << i;
      EXPECT_DOUBLE_EQ(lines[i].rate, c.rates[i]) << c.name << " line " << i;
    }
    EXPECT_DOUBLE_EQ(t.product, c.product) << c.name;
    EXPECT_NEAR(t.interest, c.interest, 0.001) << c.name;
    // The totals are the sums of the lines' rounded figures.
    double product = 0, interest = 0;
    for (const Line& l : lines) {
      const double p = line_product(l.balance, l.days, c.basis);
      product += p;
      interest += line_interest(p, l.rate, c.basis);
    }
    EXPECT_DOUBLE_EQ(product, t.product) << c.name;
    EXPECT_NEAR(interest, t.interest, 0.001) << c.name;
  }
}

TEST(InterestLines, TheDateShiftEntries) {
  struct Case {
    const char* series;
    const char* days;
    bool refused;
    long shift;
  } cases[] = {
      {"JV", "5", false, 5}, {"JV ", "999", false, 999}, {"JV", "0", false, 0}, {"JV", "", false, 0},
      {"", "5", true, 0},    {"   ", "5", true, 0},     {"JV", "1000", true, 999}, {"JV", "-5", true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!shift_refusal(c.series, c.days).empty(), c.refused) << c.series << "/" << c.days;
    if (!c.refused) EXPECT_EQ(shift_days(c.days), c.shift) << c.days;
  }
  EXPECT_EQ(shift_refusal("", "5"), "Empty Series");
  // The entered series is padded to the stored three characters.
  EXPECT_TRUE(shift_applies("JV ", "JV"));
  EXPECT_TRUE(shift_applies("JV ", "jv"));
  EXPECT_FALSE(shift_applies("JVX", "JV"));
  EXPECT_FALSE(shift_applies("   ", "JV"));
}

}  // namespace
