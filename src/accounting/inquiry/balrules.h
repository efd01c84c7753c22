// The balance inquiry's rules, apart from its window: which accounts a set
// of typed conditions lists, the totals of a listed set, the footer texts
// and the one-line description of the conditions that heads the prints.
//
// Conditions are values compared with the account's values; nothing the
// user typed becomes text that is evaluated.
#pragma once

#include <string>

namespace quim::accounting::inquiry {

// The inquiry's conditions. A blank text, a zero amount and a zero schedule
// number are no condition. Amount bounds count rounded to two decimals.
struct BalanceQuery {
  std::string account;  // the chosen account's code: exact match
  double dr_from = 0, dr_upto = 0;      // debit current balance
  double cr_from = 0, cr_upto = 0;      // credit current balance
  double drop_from = 0, drop_upto = 0;  // debit opening balance
  double crop_from = 0, crop_upto = 0;  // credit opening balance
  int schedule = 0;                     // that schedule only, not those under it
  std::string station;                  // compared trimmed, without regard to case

  bool any() const;
  // A short text of the conditions, for the filter's description.
  std::string describe() const;
};

// What the conditions read of one account.
struct AccountFigures {
  std::string code;
  double current = 0;  // signed: below zero a debit
  double opening = 0;
  int schedule = 0;
  std::string station;
};

bool account_listed(const BalanceQuery& q, const AccountFigures& a);

// The counts and totals of the listed accounts: a balance below zero adds
// its absolute value to the debit side, any other to the credit side.
struct BalanceTotals {
  long count = 0;
  double dr_current = 0, cr_current = 0, dr_opening = 0, cr_opening = 0;
  void add(double current, double opening);
};

// The footer of the first column: "Total : " and the count in five places
// (wider counts keep every digit).
std::string count_footer(long count);
// An amount footer in the picture "999999999999.99".
std::string amount_footer(double amount);

// The conditions as the prints head them; empty when none was given.
struct HeadingFields {
  std::string account_code, account_name;
  std::string dr_from, dr_upto, cr_from, cr_upto, drop_from, drop_upto, crop_from, crop_upto;  // as typed
  std::string station;
  int schedule = 0;
  std::string schedule_name;
};
std::string balance_heading(const HeadingFields& f);

// The display name an account is listed under in the ledger's pick list:
// the print name cut to 30 characters and trimmed, and "," and the station
// when the station is not blank.
std::string ledger_display_name(const std::string& print_name, const std::string& station);

}  // namespace quim::accounting::inquiry
