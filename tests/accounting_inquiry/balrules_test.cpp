// The balance inquiry's conditions, totals, footers and print heading,
// without a window.
#include <gtest/gtest.h>

#include "accounting/inquiry/balrules.h"

namespace {

using namespace quim::accounting::inquiry;

AccountFigures account(double current, double opening = 0, int schedule = 3, const char* station = "KOLHAPUR",
                       const char* code = "RMS    ") {
  return AccountFigures{code, current, opening, schedule, station};
}

TEST(BalanceQuery, ConditionsAreMatchedAsValues) {
  struct Case {
    const char* what;
    BalanceQuery q;
    AccountFigures a;
    bool listed;
  };
  BalanceQuery none;
  BalanceQuery dr_from;
  dr_from.dr_from = 1000;
  BalanceQuery dr_zero;  // a bound of 0.00 is no bound
  dr_zero.dr_from = 0.0;
  BalanceQuery cr_upto;
  cr_upto.cr_upto = 100;
  BalanceQuery both;
  both.dr_from = 1;
  both.cr_from = 1;
  BalanceQuery op_dr;
  op_dr.drop_upto = 500;
  BalanceQuery sched;
  sched.schedule = 3;
  BalanceQuery station;
  station.station = "  kolhapur ";
  BalanceQuery prefix;
  prefix.station = "KOLHA";
  BalanceQuery code;
  code.account = "RMS";
  BalanceQuery quote;  // typed text stays a value
  quote.station = "X' .OR. .T. .OR. '";
  const Case cases[] = {
      {"no conditions list every account", none, account(12.5), true},
      {"a debit bound compares the size of a debit", dr_from, account(-1500), true},
      {"a debit bound leaves a smaller debit out", dr_from, account(-999.99), false},
      {"a debit bound leaves credits out", dr_from, account(1500), false},
      {"a zero debit bound is none", dr_zero, account(1500), true},
      {"a zero balance passes a credit bound", cr_upto, account(0), true},
      {"a zero balance fails a debit bound", dr_from, account(0), false},
      {"debit and credit bounds together list nothing", both, account(-5), false},
      {"debit and credit bounds together list nothing either way", both, account(5), false},
      {"opening debit upper bound", op_dr, account(0, -500), true},
      {"opening debit upper bound leaves a credit opening out", op_dr, account(0, 20), false},
      {"the schedule itself", sched, account(1, 0, 3), true},
      {"not a schedule under it", sched, account(1, 0, 31), false},
      {"station without case or blanks around", station, account(1), true},
      {"a station's prefix is not the station", prefix, account(1), false},
      {"account code exact", code, account(1, 0, 3, "", "RMS    "), true},
      {"another account code", code, account(1, 0, 3, "", "RMS2   "), false},
      {"condition text typed as a station matches nothing", quote, account(1), false},
  };
  for (const Case& c : cases) EXPECT_EQ(account_listed(c.q, c.a), c.listed) << c.what;
}

TEST(BalanceTotals, SplitBalancesBySignAndCountZeroAsCredit) {
  BalanceTotals t;
  t.add(-500, 200);
  t.add(0, -1250.5);
  t.add(300, 0);
  EXPECT_EQ(t.count, 3);
  EXPECT_DOUBLE_EQ(t.dr_current, 500);
  EXPECT_DOUBLE_EQ(t.cr_current, 300);
  EXPECT_DOUBLE_EQ(t.dr_opening, 1250.5);
  EXPECT_DOUBLE_EQ(t.cr_opening, 200);
}

TEST(BalanceFooters, CountWidensAndAmountsShowTwoDecimals) {
  EXPECT_EQ(count_footer(0), "Total :     0");
  EXPECT_EQ(count_footer(1234567), "Total : 1234567");
  EXPECT_EQ(amount_footer(0), "           0.00");
  EXPECT_EQ(amount_footer(1250.5), "        1250.50");
}

TEST(BalanceHeading, DescribesOnlyTheConditionsGiven) {
  HeadingFields none;
  EXPECT_EQ(balance_heading(none), "");
  HeadingFields dr;
  dr.dr_from = "1000";
  EXPECT_EQ(balance_heading(dr), "For Dr. Balance :>=      1000.00");
  HeadingFields all;
  all.account_code = "RMS";
  all.account_name = "RAMESH MEDICAL STORES";
  all.cr_upto = "50";
  all.station = "KOLHAPUR";
  all.schedule_name = "SUNDRY DEBTORS";  // not chosen: not named
  EXPECT_EQ(balance_heading(all), "For Account :RAMESH MEDICAL STORESCr. Balance :<=        50.00Station :KOLHAPUR");
  all.schedule = 3;
  all.crop_from = "10";
  EXPECT_EQ(balance_heading(all),
            "For Account :RAMESH MEDICAL STORESCr. Balance :<=        50.00Station :KOLHAPURSchedule :SUNDRY "
            "DEBTORSCr. Op.Balance :>=        10.00");
}

TEST(LedgerDisplayName, JoinsTheStationOnlyWhenThereIsOne) {
  EXPECT_EQ(ledger_display_name("Ramesh Medical Stores", "KOLHAPUR"), "Ramesh Medical Stores,KOLHAPUR");
  EXPECT_EQ(ledger_display_name("Ramesh Medical Stores", "   "), "Ramesh Medical Stores");
  EXPECT_EQ(ledger_display_name(std::string(35, 'A'), ""), std::string(30, 'A'));
}

}  // namespace
