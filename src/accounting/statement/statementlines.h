// The lines of an account statement, worked out from the ledger without a
// window or a report: the balance brought forward, one line per entry (or
// per month), the running balance and the closing balance. The statement
// reports print these lines; tests check them directly.
//
// Amounts are the ledger's: a debit is negative, a credit positive. A line's
// Dr and Cr values are the absolute parts of its amount.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/date.h"

namespace quim::data {
class DBFSERVER;
}
namespace quim::data::accounting {
class GRLEDGER;
}

namespace quim::accounting::statement {


struct StatementLine {
  enum class Kind { BroughtForward, Entry, Month };
  Kind kind = Kind::Entry;
  rt::Date date;            // empty on a month line
  std::string voucher;      // the voucher number as printed
  std::string prefix;       // "To" for a debit, "By" otherwise; empty on a month line
  std::string particulars;  // "Balance b/f", the narration, or the month's name
  double debit = 0, credit = 0;
  double balance = 0;       // the running balance after the line
  // The ledger line of an entry: series, voucher number, item number.
  std::string series, number, item;
  // The month of a month line: its first day and the account code.
  rt::Date month_start;
  std::string month_account;
};

struct StatementWalk {
  std::string account;      // the account code (padded to 7 here)
  rt::Date from, to;
  std::string series;       // the series selection ("CB/JV/"); empty: every series
  double opening = 0;       // the balance brought forward
  // The adjustment text appended to an entry's narration (" Against ...");
  // none: nothing appended.
  std::function<std::string(std::string_view series, std::string_view number)> adjustment;
  // False ends the walk at the next line (the user stopped the report).
  std::function<bool()> go_on;
};

struct Statement {
  bool has_entries = false;  // the account has a ledger line in the period
  double opening = 0;
  double closing = 0;
  std::vector<StatementLine> lines;
};

// Whether a ledger line of the series and voucher number belongs in a
// statement with the series selection: its trimmed series is one of the
// selection's units, compared exactly; a voucher number that begins with a
// blank (an opening bill) only in the cash book's "CB " and only without a
// selection.
bool statement_takes(std::string_view series, std::string_view number, std::string_view selection);

// The balance brought forward to `from`: the stored opening balance (left
// out under a series selection) and the account's lines dated before
// `from`. The ledger is switched to GL_AC.
double statement_opening(data::accounting::GRLEDGER& ledger, std::string_view account, double stored_opening,
                         rt::Date from, std::string_view selection);

// The months of a period: the first from `from` to the end of its month,
// each next one a calendar month, the last ending at `to`.
std::vector<std::pair<rt::Date, rt::Date>> statement_months(rt::Date from, rt::Date to);

// "January" ... "December"; empty for an empty date.
std::string month_name(rt::Date date);

// The detailed statement: the "Balance b/f" line when the opening is at
// least the epsilon, then one line per ledger line of the period. Lines
// below the epsilon are left out. The ledger must be in GL_AC.
Statement detailed_statement(data::accounting::GRLEDGER& ledger, const StatementWalk& walk);

// The month-wise statement: the "Balance b/f" line, then one line per month
// that moved: debits (negative amounts) summed in Dr, credits in Cr. Every
// line of the period counts, however small. The b/f line carries no ledger
// or month reference. The ledger must be in GL_AC.
Statement monthly_statement(data::accounting::GRLEDGER& ledger, const StatementWalk& walk);

// The code of the account a look-up field names: the key it returned when
// the account table has that code, else the account of exactly that name
// (typed without a pick); empty when neither is found. The server's order
// is kept.
std::string statement_account_code(data::DBFSERVER& accounts, std::string_view returned, std::string_view name);

// "Balance as on Oct  7,2013 : 1234.50 Dr".
std::string closing_text(rt::Date to, double balance);

// The lines of a text word-wrapped at the width, trailing blanks removed;
// blank lines kept (the caller drops them where the layout asks).
std::vector<std::string> wrapped_lines(std::string_view text, int width = 51);

}  // namespace quim::accounting::statement
