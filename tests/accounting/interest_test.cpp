// Interest on an account's ledger lines and the 30-day month count.
#include <gtest/gtest.h>

#include "accounting/interest.h"
#include "data/accounting/grledger.h"

#include "data_accounting/accounting_support.h"

namespace {

using namespace quim;
using accounting::INTERESTAMT;
using accounting::MDAYS;
using rt::Usual;
using test::ymd;

TEST(Interest, MonthsCountThirtyDaysAndOnlyABorrowedMonthItsOwnLength) {
  struct Case {
    rt::Date later, earlier;
    long days;
  };
  for (const Case& c : {Case{ymd(2024, 3, 31), ymd(2024, 1, 31), 60}, Case{ymd(2024, 3, 15), ymd(2024, 2, 20), 24},
                        Case{ymd(2023, 3, 15), ymd(2023, 2, 20), 23}, Case{ymd(2024, 4, 30), ymd(2024, 3, 31), 30},
                        Case{ymd(2025, 1, 5), ymd(2024, 12, 5), 30}, Case{ymd(2024, 5, 1), ymd(2024, 5, 1), 0}})
    EXPECT_EQ(MDAYS(c.later, c.earlier), c.days) << c.later.dtos() << " " << c.earlier.dtos();
}

class InterestOnLines : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"GRLEDGER", "GLPART"});
    settings_.set("SDATE", Usual(ymd(2024, 4, 1)));
    g_ = open<data::accounting::GRLEDGER>("GL_AC");
  }
  void TearDown() override {
    g_->CLOSE();
    AccountingTables::TearDown();
  }
  void line(const char* series, const char* number, rt::Date date, double amount, rt::Date due = {}) {
    ASSERT_TRUE(g_->UPDATERECORD(true, series, number, "\x80\x81", date, "R12", amount, "", "", due));
  }
  double interest(double& balance, const char* basis, double rate) {
    return INTERESTAMT(*g_, "R12", ymd(2024, 4, 1), ymd(2024, 4, 30), balance, basis, rate);
  }
  rt::Ref<data::accounting::GRLEDGER> g_;
};

TEST_F(InterestOnLines, ABalanceAloneEarnsFromTheDayBeforeTheStart) {
  double balance = 1000;
  EXPECT_DOUBLE_EQ(interest(balance, "A", 12), 9.86);  // 1000 x 30 / 365 x 12%
  EXPECT_DOUBLE_EQ(balance, 1000);
  balance = 1000;
  EXPECT_DOUBLE_EQ(interest(balance, "M", 1), 10);  // one month at 1%
  balance = 0.004;
  EXPECT_DOUBLE_EQ(interest(balance, "A", 12), 0);
  // A single day: from the day before.
  balance = 3650;
  EXPECT_DOUBLE_EQ(INTERESTAMT(*g_, "R12", ymd(2024, 4, 1), ymd(2024, 4, 1), balance, "A", 10), 1);
}

TEST_F(InterestOnLines, LinesBearInterestFromTheirValueDatesInThatOrder) {
  line("SS ", "000010", ymd(2024, 4, 10), -1000, ymd(2024, 4, 20));
  line("SS ", "000011", ymd(2024, 4, 12), -500);
  line("SS ", "000012", ymd(2024, 4, 14), -700, ymd(2024, 5, 15));  // due after the period: left out
  double balance = 0;
  // 500 for 18 days and 1000 for 10: 19000 day-rupees, never a period counted backwards.
  EXPECT_DOUBLE_EQ(interest(balance, "A", 10), -5.21);
  EXPECT_DOUBLE_EQ(balance, -1500);
}

TEST_F(InterestOnLines, OpeningBillsStandInForTheOpeningBalance) {
  line("SS ", " 00001", ymd(2024, 3, 20), -2000);
  double balance = -5000;  // the account's opening balance, which the bills explain
  EXPECT_DOUBLE_EQ(interest(balance, "A", 10), rt::round_half_away(-2000.0 * 30 / 365 * 10 / 100, 2));
  EXPECT_DOUBLE_EQ(balance, -2000);
}

}  // namespace
