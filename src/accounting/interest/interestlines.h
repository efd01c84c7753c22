// The arithmetic of an interest calculation, without a window: the lines
// of a calculation built from an account's ledger postings, the days each
// running balance stands, the products and the interest by basis and by
// the kind of balance that earns it, and the date shift of a series.
//
// Amounts are signed: below zero a debit, zero or above a credit.
//
// Promises:
//  - A line's days never go below 0: a balance whose next effective date
//    lies before its own (a due date after the period end) stands 0 days.
//  - The product of a line is its balance times its days over d (1 on the
//    annual basis, 30 on the monthly), rounded to 0 decimals; its interest
//    that product over y (365 annual, 1 monthly) times the rate over 100,
//    rounded to 2. The totals are the sums of the lines' figures, so a
//    printed column adds up to the stored total.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace quim::data {
class DBFSERVER;
}

namespace quim::accounting::interest {

// One ledger posting of the account, as the ledger holds it.
struct Posting {
  rt::Date date, due;
  double amount = 0;
  std::string series, voucher, reference, narration;
};

// One line of a calculation (a row of IDETAIL).
struct Line {
  std::string series, voucher, reference;  // blank on the opening line and on lines added by hand
  rt::Date posted;                         // IDGLDATE
  double posted_amount = 0;                // IDGLAMOUNT
  rt::Date date;                           // IDDATE: the effective date
  std::string particulars;                 // IDPART
  double amount = 0;                       // IDAMOUNT
  double balance = 0;                      // IDBALANCE
  long days = 0;                           // IDDAYS
  double rate = 0;                         // IDRATE
};

inline constexpr const char* kOpeningParticulars = "Opening Balance";

// The opening amount of the period: the account's opening balance (0 when
// the first posting is an opening bill brought forward, dated before the
// books' start) plus every posting dated before the period.
double opening_amount(double opening_balance, const std::vector<Posting>& postings, rt::Date from,
                      rt::Date books_start);

// The lines of a new calculation: the opening line (dated the day before
// the period, when the opening amount is at least 0.01 either way) and one
// line per posting dated in the period, effective from its due date (its
// date when it has none). `postings` are the account's, in date order.
std::vector<Line> build_lines(double opening_balance, const std::vector<Posting>& postings, rt::Date from,
                              rt::Date upto, rt::Date books_start, double rate);

// Days a balance stands from `date` to `next`: calendar days on basis "A",
// 30-day months on any other; never below 0.
long line_days(rt::Date date, rt::Date next, std::string_view basis);
// The rounded product and interest of one line (see the promises).
double line_product(double balance, long days, std::string_view basis);
double line_interest(double product, double rate, std::string_view basis);
// The figures the interest statement prints for one line: the day product
// (balance times days, on either basis) and its interest (over 365 days a
// year on basis "A", over 30 days a month on any other) times the rate
// over 100, neither rounded. Their column totals may differ by rounding
// from the calculation's stored totals.
double statement_product(double balance, long days);
double statement_interest(double product, double rate, std::string_view basis);

struct Totals {
  double product = 0, interest = 0;
};

// Runs the calculation over the lines, in effective-date order: the
// running balance, the days to the next line's date (the last line's to
// `upto`), and for entry type "D" a credit balance above 0.01, for "C" a
// balance below 0.01, gets rate 0 (kept in the line). Returns the totals.
Totals calculate(std::vector<Line>& lines, std::string_view basis, std::string_view entry_type, rt::Date upto);

// The date shift: the series as entered, padded to the three characters
// of a stored series, matched against a line's stored series.
std::string shift_series(std::string_view entered);
bool shift_applies(std::string_view line_series, std::string_view entered);
// Why the dialog's entries cannot be used; empty when they can. The days
// are the text of a three-digit field: 0 to 999.
std::string shift_refusal(std::string_view series, std::string_view days);
long shift_days(std::string_view days);

// The account's postings from a ledger server (GRLEDGER in GL_AC or
// BLEDGER in BGL_AC), in its order: from the first of the account to the
// last dated on or before `upto`. The ledger's position is not restored.
std::vector<Posting> read_postings(data::DBFSERVER& ledger, std::string_view account, rt::Date upto);

}  // namespace quim::accounting::interest
