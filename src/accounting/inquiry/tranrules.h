// The rules of the account transaction inquiry, callable without a window:
//
//  - which ledger lines an inquiry lists (line_passes): an account, two
//    rows of bounds each under its own comparison, and a narration text;
//    every bound and line value is compared as a value, never turned into
//    expression text, so whatever the user types is only ever data;
//  - where the money of the listed lines came from and went to, by contra
//    account and by schedule (classified_totals);
//  - an account's balance day by day (daily_balances) and the listed
//    lines' totals month by month (monthly_totals), with the texts their
//    rows show.
//
// Amounts are signed as in the ledger: below zero a debit, else a credit.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace quim::data {
class DBFSERVER;
}
namespace quim::data::accounting {
class GRLEDGER;
}

namespace quim::accounting::inquiry {

// The comparisons the inquiry offers, as the comparison boxes list them.
inline constexpr std::array<const char*, 6> kComparisons = {"==", "!=", ">=", "<=", "$ ", "!$"};

// What the inquiry window's fields hold. The first comparison applies to
// every first bound, the second to every second bound. An empty bound (blank
// text, empty date, zero amount) lets every line through.
struct TranConditions {
  std::string first = ">=";
  std::string second = "<=";
  std::string narration_op = "$";
  rt::Date date1, date2;
  std::string series1, series2;  // voucher series codes
  std::string vno1, vno2;        // voucher numbers as typed
  std::string ref1, ref2;        // reference numbers as typed
  double debit1 = 0, debit2 = 0;
  double credit1 = 0, credit2 = 0;
  std::string narration;
};

// One comparison of a bound `bound` with a line's value `value`. Texts are
// compared without their trailing blanks; "$" asks whether the bound occurs
// within the value. For numbers and dates "$" is equality and "!$" its
// negation. An empty bound holds for every value.
bool text_holds(std::string_view op, std::string_view bound, std::string_view value);
bool number_holds(std::string_view op, double bound, double value);
bool date_holds(std::string_view op, rt::Date bound, rt::Date value);
// An amount bound of one side (debit or credit): the line must be of that
// side and its size compared; "!=" and "!$" negate the whole of it.
bool side_holds(std::string_view op, double bound, bool on_side, double size);

// The facts of one ledger line the conditions look at.
struct LineFacts {
  std::string account;
  rt::Date date;
  std::string series, voucher, reference;
  double amount = 0;
};

// Whether the line belongs to the inquiry of `account` (blank: every
// account). `narration` is asked only when a narration text is given.
bool line_passes(const TranConditions& c, std::string_view account, const LineFacts& line,
                 const std::function<std::string()>& narration);
// The same for the ledger's current line.
LineFacts line_facts(data::accounting::GRLEDGER& ledger);
bool line_passes(const TranConditions& c, std::string_view account, data::accounting::GRLEDGER& ledger);

// ---- flow by contra account and by schedule ------------------------------------

// Where the flow views start their walk: an order and the key sought in it
// (softly), or the top of the order.
struct WalkStart {
  std::string order;
  std::string key;
  bool top = false;
};
// The walk starts at the first bounds only when the first comparison is
// ">=" or "=="; with any other comparison lines before the bound can pass,
// so the walk then starts at the top. `one_account`: the inquiry was
// opened for one account by another window.
WalkStart classified_walk_start(const TranConditions& c, bool one_account, std::string_view account);

struct FlowRow {
  std::string name;  // padded to 40
  double debit = 0;
  double credit = 0;
};
struct FlowTotals {
  std::vector<FlowRow> accounts;   // by contra account, sorted by name
  std::vector<FlowRow> schedules;  // by schedule (or account of the inquired schedule)
  double debit = 0;
  double credit = 0;
};

// Walks the ledger from `start` to the end of its order; each line for which
// `passes` holds (it reads the ledger's current line) and whose voucher
// number does not begin with a blank adds its amount to its contra accounts:
// the cash account for a cash-book line of another account; for the cash
// account's own cash-book line, the line before it in its voucher; else the
// voucher's lines of the other side, each taking what is left of the line's
// amount up to its own size in line order. The ledger's order and record
// are given back. `accounts` (ACCOUNT) and `schedules` (SCHEDULE, may be
// closed) give names and schedules.
FlowTotals classified_totals(data::accounting::GRLEDGER& ledger, data::DBFSERVER& accounts,
                             data::DBFSERVER* schedules, const WalkStart& start,
                             const std::function<bool()>& passes, std::string_view cash,
                             std::string_view inquired_account);

// The row texts of a flow row: name, debit and credit in "99999999999999.99".
std::array<std::string, 3> flow_row_texts(const FlowRow& r);

// ---- daily balances and monthly totals -------------------------------------------

struct DailyRow {
  rt::Date day;
  double opening = 0;
  double debit = 0;
  double credit = 0;
  double closing = 0;
};
struct DailyBalances {
  std::vector<DailyRow> rows;
  double debit = 0;
  double credit = 0;
};
// The account's days from its opening balance on, through `upto` when
// given; days before `from` carry the balance but are not shown. `kind`:
// 'A' every day, 'D' days closing below zero, 'C' days closing above zero.
// Lines whose voucher number begins with a blank change nothing. The
// ledger is left in order GL_AC.
DailyBalances daily_balances(data::accounting::GRLEDGER& ledger, std::string_view account, double opening,
                             rt::Date from, rt::Date upto, char kind);
// COL1 to COL5 of a daily row: the date in words; the mark ("  *  " when the
// balance is zero at either end or changes side) and the opening balance
// (21 characters); the day's debits and credits; the closing balance.
std::array<std::string, 5> daily_row_texts(const DailyRow& r);

struct MonthlyTotals {
  std::array<double, 12> debit{};  // by calendar month, January first
  std::array<double, 12> credit{};
  double total_debit = 0;
  double total_credit = 0;
};
// The lines the ledger's own filter passes, from the top of its order:
// lines dated on or after `books_start` by month of the year. The ledger's
// record is given back.
MonthlyTotals monthly_totals(data::accounting::GRLEDGER& ledger, rt::Date books_start);
// The twelve rows from the financial year's first month: the month's name
// padded to 40, its debits and credits in "99999999999999.99".
std::vector<std::array<std::string, 3>> monthly_rows(const MonthlyTotals& t, int first_month);

}  // namespace quim::accounting::inquiry
