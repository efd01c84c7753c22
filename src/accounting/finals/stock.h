// Stock values of the final statements. Stock never reaches the statements
// through the ledger: each stock account (an account of the opening-stock
// schedule) has its values by date in CLDTL, stored negated, and the
// statements take this year's and last year's opening and closing totals
// from there.
//
// The rules here are plain functions over one account's rows, so the
// parameter window, the stock entry window and the schedule lines all read
// a value the same way:
//  - a closing value is the account's latest row on or before the period's
//    last day;
//  - an opening value is the row dated the day before the period's first
//    day; when there is none, the latest earlier row, or the account's
//    opening balance when it has no earlier row; a period starting on the
//    first day of its company's year always opens with the account's
//    opening balance;
//  - last year's period is this year's moved back one year, the end of
//    February kept at the end of February.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accounting/finals/lastyear.h"
#include "platform/runtime/date.h"

namespace quim::data {
class DBFSERVER;
}
namespace quim::data::accounting {
class ACCOUNT;
}

namespace quim::accounting::finals {

// One CLDTL row of a stock account: its date and its amount as stored.
struct StockRow {
  rt::Date date;
  double amount = 0;
};

// The previous year's period: previous_year_end / previous_year_start of
// lastyear.h.

// The closing value for a period ending `end`: the absolute amount of the
// latest row dated on or before it; nothing when there is none. `rows` are
// one account's, in any order.
std::optional<double> closing_value(const std::vector<StockRow>& rows, rt::Date end);

// The opening value for a period starting `start`, and whether a row dated
// the day before the start is to be written with it (there is none yet).
struct OpeningValue {
  double value = 0;
  bool add_row = false;
};
// `year_start`: the first day of the company's year; `account_opening`:
// the account's opening balance (absolute) in that company.
OpeningValue opening_value(const std::vector<StockRow>& rows, rt::Date start, rt::Date year_start,
                           double account_opening);

// A stock account: an account of the opening-stock schedule (OPSTKSNO).
struct StockAccount {
  std::string code;      // ACISNO, trimmed
  std::string name;      // ACNAME, trimmed
  double opening = 0;    // its opening balance, absolute
};
// The stock accounts in name order; the server's order is given back.
std::vector<StockAccount> stock_accounts_of(data::accounting::ACCOUNT& accounts);

// The rows of one account in CLDTL, read in order CL_AC; the table is left
// in that order, its position moved.
std::vector<StockRow> stock_rows(data::DBFSERVER& cldtl, const std::string& account);
// Writes `amount` (as stored: the entered value negated) into the account's
// row of that date, appending the row when it is missing, under the row's
// lock. False, with the reason in `why`, when the lock could not be had or
// the row could not be written; nothing is then changed.
bool store_stock_row(data::DBFSERVER& cldtl, const std::string& account, rt::Date date, double amount,
                     std::string* why = nullptr);
// Appends a row for the account and date holding `amount`, unless there is
// one already. False when it could not be written.
bool add_stock_row(data::DBFSERVER& cldtl, const std::string& account, rt::Date date, double amount);

// Where last year's company is looked for. Tests install their own finder
// for one scope; the program uses last_year_company().
using LastYearFinder = std::function<std::optional<LastYearCompany>(std::string* reason)>;
std::optional<LastYearCompany> find_last_year_company(std::string* reason = nullptr);
class LastYearFinderOverride {
 public:
  explicit LastYearFinderOverride(LastYearFinder finder);
  ~LastYearFinderOverride();
  LastYearFinderOverride(const LastYearFinderOverride&) = delete;
  LastYearFinderOverride& operator=(const LastYearFinderOverride&) = delete;

 private:
  LastYearFinder previous_;
};

}  // namespace quim::accounting::finals
