// The in-memory line servers of the final statements.
//
// SCACARRAYSERVER holds one statement (this year's or last year's), one row
// a line; BALANCESHEETSERVER one comparison statement, last year's and this
// year's figures of a line side by side. Both are array servers, so grids,
// the print code and the statement view read them like any table.
//
// An amount is stored as the text a line shows (right-aligned in 13
// characters, or a rule) and, beside it, as the number it stands for, so a
// reader never has to parse a text back: a number too wide for its column
// shows as "*" but is still carried whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/grid/arrayserver.h"

namespace quim::accounting::finals {

// "____________" right-aligned in 13 characters.
extern const char* const kRule;

// An amount with two decimals right-aligned in 13 characters; "*" in every
// place when it does not fit.
std::string amount_text(double amount);

// A line's amount: the text it shows and the number behind it, if any (a
// rule or a blank carries none).
struct Amount {
  std::string text;
  std::optional<double> value;

  static Amount of(double v) { return {amount_text(v), v}; }
  static Amount rule() { return {kRule, std::nullopt}; }
  bool empty() const { return text.empty() && !value; }
  double number() const { return value.value_or(0); }
};

// One row of SCACARRAYSERVER.
struct StatementLine {
  std::string schedule;  // SCHNO, as text
  std::string text;      // PART
  Amount amount;         // AMT
  Amount total;          // TOTAMT
  std::string account;   // ACISNO
  int sign = 0;          // SIGN: 1 main group, -1 "Less:", 0 not set
};

class SCACARRAYSERVER : public ui::BARRAYSERVER {
 public:
  SCACARRAYSERVER();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Appends the line and commits it; the columns it leaves empty stay nil.
  void add(const StatementLine& line);
  // The current row back as a line (blank at the end position).
  StatementLine line() const;
};

// One row of BALANCESHEETSERVER: last year's side, the text, this year's
// side.
struct ComparisonLine {
  Amount last_amount, last_total;
  std::string last_account, last_schedule;
  std::string text;
  Amount amount, total;
  std::string account, schedule;
};

class BALANCESHEETSERVER : public ui::BARRAYSERVER {
 public:
  BALANCESHEETSERVER();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Appends the line and commits it: schedules zero-padded to three
  // digits, account codes right-aligned in 7 characters, the text in both
  // LPART and PART.
  void add(const ComparisonLine& line);
  ComparisonLine line() const;
};

// The number an amount column of the current row stands for: the number
// carried beside the text, else the text read as a number (a rule or a
// blank reads as 0). `column` is "AMT", "TOTAMT", "LAMT" or "LTOTAMT".
double amount_in(const ui::BARRAYSERVER& server, std::string_view column);

void register_statement_server_classes();

}  // namespace quim::accounting::finals
