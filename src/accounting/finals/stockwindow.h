// The stock value entry window of the statements: one line per stock
// account with its opening and closing value of the period and, with last
// year's comparison, last year's, each pre-filled with the value the
// statements would read. OK hands the window to the report's
// CLSTKUPDATEPARAM, which stores the values; Cancel stores nothing.
#pragma once

#include <string>
#include <vector>

#include "accounting/finals/stock.h"
#include "platform/runtime/date.h"

namespace quim::accounting::finals {

class STATEMENT;

struct StockEntry {
  struct Line {
    StockAccount account;
    double opening = 0, closing = 0;            // this period
    double last_opening = 0, last_closing = 0;  // last year's, with the comparison
  };
  rt::Date from, upto;            // this period
  rt::Date last_from, last_upto;  // last year's
  bool with_last_year = false;
  // The opening fields show the books' opening balances and are not
  // edited (the period starts on the first day of the year).
  bool lock_openings = false;
  std::vector<Line> lines;
};

// The name of a line's field: `prefix` ("", "Op", "LASTOP", "LASTCL")
// followed by the account code.
std::string stock_control_name(const std::string& prefix, const std::string& code);

// Builds the window for `entry`, owned by the report's owner, and runs it
// modally; true when it was closed by OK.
bool show_stock_window(STATEMENT& report, const StockEntry& entry);

}  // namespace quim::accounting::finals
