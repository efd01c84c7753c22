// The commission on a bill by its collection days, over LINK and GRLEDGER.
#include <gtest/gtest.h>

#include "accounting/edition/pymtcomm.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "data/accounting/tables.h"
#include "data/opened_table.h"

#include "data_accounting/accounting_support.h"
#include "support/company.h"

namespace {

using namespace quim;
using accounting::edition::CommissionBill;
using rt::Usual;

class Commission : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"LINK", "GRLEDGER"});
  }
  CommissionBill memo(double amount) {
    CommissionBill b;
    b.company = "1";
    b.kind = "C";
    b.series = "W";
    b.number = 1234;
    b.amount = amount;
    b.date = test::ymd(2025, 4, 5);
    b.due = test::ymd(2025, 4, 20);
    b.limit[0] = 15, b.limit[1] = 30, b.limit[2] = 45;
    b.percent[0] = 2, b.percent[1] = 1, b.percent[2] = 0.5, b.percent[3] = 0;
    return b;
  }
  // A payment voucher line dated `days` after the bill, linked to the bill's line.
  void paid(const std::string& bill_line, const char* voucher, int days, double amount) {
    auto g = open<data::accounting::GRLEDGER>();
    test::add(*g, {{"GLVTSERIES", Usual("BR ")}, {"GLVHNO", Usual(voucher)}, {"GLISNO", Usual("\x80\x81")},
                   {"GLDATE", Usual(test::ymd(2025, 4, 5) + days)}, {"GLAMOUNT", Usual(amount)}});
    g->CLOSE();
    link("BR " + std::string(voucher) + "\x80\x81", bill_line, -amount);
  }
  // A customer line of the memo posting's voucher of the 5th of April.
  void memo_line(const std::string& serial, const std::string& reference) {
    auto g = open<data::accounting::GRLEDGER>();
    test::add(*g, {{"GLVTSERIES", Usual("1CW")}, {"GLVHNO", Usual("250405")}, {"GLISNO", Usual(serial)},
                   {"GLDATE", Usual(test::ymd(2025, 4, 5))}, {"GLAMOUNT", Usual(-1000.0)},
                   {"GLREFVNO", Usual(reference)}});
    g->CLOSE();
  }
  void link(const std::string& from, const std::string& to, double amount) {
    data::OpenedTable<data::accounting::LINK> t;
    test::add(*t, {{"LINKGLSR", Usual(from.substr(0, 3))}, {"LINKGLVN", Usual(from.substr(3, 6))},
                   {"LINKGLIS", Usual(from.substr(9, 2))}, {"LINKEDGLSR", Usual(to.substr(0, 3))},
                   {"LINKEDGLVN", Usual(to.substr(3, 6))}, {"LINKEDGLIS", Usual(to.substr(9, 2))},
                   {"LINKAMOUNT", Usual(amount)}});
  }
  double commission(const CommissionBill& b) {
    data::OpenedTable<data::accounting::LINK> links;
    data::OpenedTable<data::accounting::GRLEDGER> ledger(data::OpenAs{.order = Usual("GL_SR")});
    std::string why;
    std::optional<double> c = accounting::edition::GETPYMTCOMM(*links, *ledger, b, &why);
    EXPECT_TRUE(c) << why;
    return c.value_or(-1);
  }
};

TEST_F(Commission, TheMemoLineKeyIsTheDayPostingsSerial) {
  const std::optional<std::string> key = accounting::edition::commission_line_key(memo(1000));
  ASSERT_TRUE(key);
  EXPECT_EQ(*key, std::string("1CW250405") + char(141) + char(163));
  CommissionBill invoice = memo(1000);
  invoice.kind = "I";
  EXPECT_EQ(*accounting::edition::commission_line_key(invoice), std::string("1IW001234\x80\x81"));
  // 129 + 30 + 100 passes 254; 129 + 25 + 100 is 254, which the posting
  // keeps for adjustment lines: neither memo keeps the number it asks for.
  for (long number : {3000L, 2512L}) {
    CommissionBill past = memo(1000);
    past.number = number;
    past.memo_serial_plus_100 = true;
    std::string why;
    EXPECT_FALSE(accounting::edition::commission_line_key(past, &why)) << number;
    EXPECT_FALSE(why.empty());
  }
}

// Where the day's posting moved a memo's customer line, the payments are
// found on the line that carries the memo's bill reference.
TEST_F(Commission, AMovedMemoLineIsFoundByItsReference) {
  memo_line("\x8d\xa3", "CW101234");  // memo 101234 took the number 1234 asks for
  struct Case {
    long number;
    bool plus_100;
    const char* posted_at;
    const char* voucher;
  } cases[] = {
      {2512, true, "\x81\x80", "000011"},   // asks for Chr(254)
      {3000, true, "\x81\x81", "000012"},   // asks past Chr(254)
      {1234, false, "\x8d\xa4", "000013"},  // its number was taken
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    CommissionBill b = memo(1000);
    b.number = c.number;
    b.memo_serial_plus_100 = c.plus_100;
    const std::string line = std::string("1CW250405") + c.posted_at;
    memo_line(c.posted_at, "CW" + std::string(6 - std::to_string(c.number).size(), '0') + std::to_string(c.number));
    paid(line, c.voucher, 10, 600);
    {
      data::OpenedTable<data::accounting::GRLEDGER> ledger(data::OpenAs{.order = Usual("GL_SR")});
      EXPECT_EQ(accounting::edition::memo_line_in_ledger(*ledger, b), line);
    }
    EXPECT_DOUBLE_EQ(commission(b), 12);
  }
  // A memo without a customer line has nothing linked: the whole bill earns the last percentage.
  CommissionBill unposted = memo(1000);
  unposted.number = 3100;
  unposted.memo_serial_plus_100 = true;
  unposted.percent[3] = 1;
  EXPECT_DOUBLE_EQ(commission(unposted), 10);
}

TEST_F(Commission, EachPaymentEarnsThePercentageOfItsDays) {
  const std::string line = *accounting::edition::commission_line_key(memo(1000));
  paid(line, "000001", 10, 600);
  paid(line, "000002", 40, 400);
  EXPECT_DOUBLE_EQ(commission(memo(1000)), 12 + 2);
}

TEST_F(Commission, TheUnpaidPartEarnsTheLastPercentageAndOverpaymentsLeaveNothing) {
  CommissionBill b = memo(1000);
  b.percent[3] = 3;
  EXPECT_DOUBLE_EQ(commission(b), 30);  // no links at all
  const std::string line = *accounting::edition::commission_line_key(b);
  paid(line, "000001", 10, 1500);
  EXPECT_DOUBLE_EQ(commission(b), 1500 * 0.02);
}

TEST_F(Commission, DaysCountFromTheDueDateWhenAsked) {
  CommissionBill b = memo(1000);
  const std::string line = *accounting::edition::commission_line_key(b);
  paid(line, "000001", 25, 1000);          // 25 days after the bill, 10 after the due date
  EXPECT_DOUBLE_EQ(commission(b), 10);     // from the bill: 1 %
  b.from_bill_date = false;
  EXPECT_DOUBLE_EQ(commission(b), 20);     // from the due date: 2 %
}

TEST_F(Commission, AdjustmentsByTheBillItselfEarnTheFirstPercentage) {
  CommissionBill b = memo(1000);
  b.percent[3] = 1;
  const std::string line = *accounting::edition::commission_line_key(b);
  link(line, "JV 000009\x80\x81", 300);   // the bill adjusts a credit note
  EXPECT_DOUBLE_EQ(commission(b), 300 * 0.02 + 700 * 0.01);
}

}  // namespace
