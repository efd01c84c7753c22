// The figures behind the four-column trial balance and the schedule
// summaries, callable without a window.
//
// Amounts are signed as throughout the accounts: a debit is negative, a
// credit positive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace quim::data::accounting {
class GRLEDGER;
}

namespace quim::accounting::summaries {

// Lines below this count as debits, the rest (from 0.01 up) as credits.
inline constexpr double kDebitBelow = 0.01;

// One account over a period: the balance before it, the sum of its debit
// lines (zero or negative) and of its credit lines.
struct PeriodSums {
  double opening = 0, debit = 0, credit = 0;
  double closing() const { return opening + debit + credit; }
  bool nil() const { return opening == 0 && debit == 0 && credit == 0; }
};

// `stored_opening` (the account's ACOPBAL) plus the account's report
// balance to the day before `from`, and the debit and credit sums of its
// lines from `from` to `upto`. Opening bills (a voucher number beginning
// with a blank, outside the cash book's "CB ") count in neither, as in the
// report balance, so one period's closing is the next one's opening. The ledger is read through GL_AC; its order
// is given back.
PeriodSums period_sums(data::accounting::GRLEDGER& ledger, std::string_view code, double stored_opening,
                       rt::Date from, rt::Date upto);

// A month of the financial year as the month list offers it.
struct FinancialMonth {
  std::string label;  // "APR 2026"
  bool selected = true;
  rt::Date first, last;
  int month = 0, year = 0;
};
// The twelve months from the month of `start_fy`; empty for an empty date.
std::vector<FinancialMonth> financial_months(rt::Date start_fy);
// "January" .. "December"; empty outside 1..12.
std::string month_full_name(int month);

// The number as the AC_SC key writes it: "005", "123".
std::string three_digits(long number);

// The balance filter of the schedule list: "D" and "B" admit debit
// (negative) balances, "C" and "B" credit (positive) ones; a zero balance
// never prints. An empty choice admits both.
bool balance_admitted(double balance, std::string_view filter);

}  // namespace quim::accounting::summaries
