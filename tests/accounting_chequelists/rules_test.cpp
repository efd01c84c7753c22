// The rules of the cheque lists without a window: the runs of missing
// cheque numbers, the cheque number of a reference, the dishonoured mark
// and the period of a pending cheque.
#include "accounting/chequelists/chequerules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace quim::accounting::chequelists;
using quim::rt::Date;

struct GapCase {
  const char* what;
  std::vector<double> used;
  long long first, last;
  std::vector<ChequeGap> gaps;
};

TEST(ChequeGaps, RunsOfUnusedNumbersOfTheRange) {
  const GapCase cases[] = {
      {"two runs", {101, 102, 105}, 101, 106, {{103, 104}, {106, 106}}},
      {"the default range around a used block", {}, 0, 999999, {{1, 999999}}},
      {"0 never opens a run", {500, 501, 502, 503, 504, 505, 506, 507, 508, 509, 510}, 0, 999999,
       {{1, 499}, {511, 999999}}},
      {"a number used twice", {7, 7, 9}, 6, 10, {{6, 6}, {8, 8}, {10, 10}}},
      {"used numbers outside the range", {1, 50, 200}, 10, 20, {{10, 20}}},
      {"every number used", {3, 4, 5}, 3, 5, {}},
      {"first above last", {}, 20, 10, {}},
      {"a single number", {}, 42, 42, {{42, 42}}},
      {"unsorted numbers", {9, 3, 6}, 1, 10, {{1, 2}, {4, 5}, {7, 8}, {10, 10}}},
      {"a value that is no whole number", {4.5}, 4, 5, {{4, 5}}},
      {"0 splits a range below it", {}, -2, 2, {{-2, -1}, {1, 2}}},
  };
  for (const GapCase& c : cases) EXPECT_EQ(missing_cheque_gaps(c.used, c.first, c.last), c.gaps) << c.what;
}

TEST(ChequeGaps, TextOfARun) {
  EXPECT_EQ(gap_text({103, 104}), "103        To 104       ");
  EXPECT_EQ(gap_text({106, 106}), "106       ");
  EXPECT_LE(gap_text({1, 9999999999LL}).size(), 30u);
}

TEST(ChequeGaps, AMillionNumberRangeCostsOnlyItsUsedNumbers) {
  std::vector<double> used;
  for (int n = 1; n <= 999999; n += 2) used.push_back(n);
  const std::vector<ChequeGap> gaps = missing_cheque_gaps(used, 0, 999999);
  ASSERT_EQ(gaps.size(), 499999u);
  EXPECT_EQ(gaps.front(), (ChequeGap{2, 2}));
  EXPECT_EQ(gaps.back(), (ChequeGap{999998, 999998}));
}

TEST(ChequeNumbers, TheNumberAReferenceStartsWith) {
  const std::pair<const char*, double> cases[] = {
      {"  004512  ", 4512}, {"0", 0}, {"", 0}, {"PAY", 0}, {"123/A", 123}, {" 12.50", 12.5}, {"CHQ 99", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(cheque_number_value(text), value) << '"' << text << '"';
  EXPECT_EQ(cheque_reference(" 004512 "), "004512");
  EXPECT_EQ(cheque_reference("000"), "");
}

TEST(DishonouredCheques, TheWordsAnywhereInAnyCase) {
  EXPECT_TRUE(marks_dishonoured("Cheque Dishonored"));
  EXPECT_TRUE(marks_dishonoured("cheque dishonored - RAMESH STORES"));
  EXPECT_TRUE(marks_dishonoured("Returned: CHEQUE DISHONORED"));
  EXPECT_FALSE(marks_dishonoured("Cheque dishonoured"));  // the stored spelling only
  EXPECT_FALSE(marks_dishonoured("Cheque received against bills"));
}

TEST(PendingChequePeriod, ByChequeOrEntryDate) {
  const Date entry = Date::from_ymd(2024, 6, 1), cheque = Date::from_ymd(2024, 7, 1);
  const Date from = Date::from_ymd(2024, 6, 1), upto = Date::from_ymd(2024, 6, 30);
  EXPECT_FALSE(pdc_in_period(entry, cheque, false, from, upto));
  EXPECT_TRUE(pdc_in_period(entry, cheque, true, from, upto));
  EXPECT_TRUE(pdc_in_period(entry, cheque, false, from, Date()));  // no end: every cheque
  EXPECT_TRUE(pdc_in_period(entry, cheque, false, cheque, cheque));
  EXPECT_FALSE(pdc_in_period(entry, cheque, true, from + 1, upto));
}

}  // namespace
