// The rules the day-book printers share, as plain functions: which ledger
// series a book takes, the texts of its date, voucher and caption cells,
// how a voucher's lines are summed into the columns of a multi-column
// design, the contra line of an account book's entry and the list of bill
// numbers. Nothing here opens a table or a window.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::accounting::daybook {

// ---- series -----------------------------------------------------------------

// A book's series list as the printers keep it: trimmed on the right, one
// blank added when its length is odd, so that it is made of 2-character units.
std::string book_series_list(std::string_view list);
// The list's 2-character units, each trimmed; blank units are dropped.
std::vector<std::string> series_units(std::string_view list);
// Does a ledger line of the series (3 characters, "CB " with its blank)
// belong to a book of the list? Compared as trimmed codes, never as a part
// of the list: "ASIP" holds "AS" and "IP", not "SI". An empty list takes
// every series.
bool book_takes_series(std::string_view ledger_series, std::string_view list);
// The series of a seek key: the code padded to the ledger's 3 characters.
std::string series_key(std::string_view code);

// ---- cell texts -------------------------------------------------------------

// The book's name trimmed and centred in 30 characters.
std::string centred_book_name(std::string_view name);
// The two caption lines of a column: the heading and nothing when it fits
// the width, else its first width-1 characters and "-", then the rest from
// the width on.
std::pair<std::string, std::string> caption_lines(std::string_view heading, long width);
// "Apr 05": the month's three letters and the day.
std::string day_text(rt::Date date);
// "Apr 07": the month's three letters and the year's last two digits.
std::string month_label(rt::Date date);
// The voucher number a multi-column book shows: the number itself for a
// book of one series, else the series and the number's last four characters.
std::string shown_voucher_number(std::string_view list, std::string_view series, std::string_view number);
// Lines 1 and 2 of a narration wrapped at the width, each "[ " + line + "]";
// a blank line is left out.
std::vector<std::string> bracketed_narration(std::string_view narration, int width);

// ---- account and cash books --------------------------------------------------

struct LedgerSide {
  std::string series;
  std::string voucher;
  double amount = 0;
};
// The adjacent record is the contra line of the master's entry only when it
// is a line of the same voucher on the other side.
bool adjacent_is_contra(const LedgerSide& master, const LedgerSide& adjacent);
// Else the contra line is the voucher's first line of the other side (the
// lines in their voucher order); none when the voucher has none.
std::optional<std::size_t> first_other_side(const LedgerSide& master, std::span<const LedgerSide> voucher);

// A journal or others book's particulars: "To " + name for a credit of a
// journal, name + "Cr." for a credit of others, name + "Dr." for a debit.
std::string journal_particulars(std::string_view name, double debit, double credit, std::string_view credit_prefix,
                                std::string_view credit_suffix, int width);

// ---- multi-column designs ------------------------------------------------------

// One amount column of a design (a BKDETAIL row).
struct DesignColumn {
  std::string type;      // "A" account, "S" schedule, "C" code block, "R" reference numbers
  std::string account;   // trimmed
  long schedule = 0;
  std::string debit_flag = "Y";   // "Y" print, "N" not taken, "B" in brackets
  std::string credit_flag = "Y";
  bool block = false;    // a "C" column's value comes from its block, not from the lines
};

// Whether the design takes its lines by schedule: the last row of type "S"
// (or "R" without an account) or "A"/"C" decides.
bool takes_by_schedule(std::span<const DesignColumn> design);

// One ledger line of a voucher as the design sees it.
struct BookLine {
  std::string account;     // trimmed
  long schedule = 0;       // the account's schedule
  double amount = 0;       // signed: a debit below zero
  std::string narration;
  std::string reference;   // GLREFVNO
  // The value of each "C" column's block on this line, by design column;
  // the others are nil.
  std::vector<rt::Usual> block_values;
};

// A printed row of a voucher.
struct RowEntry {
  std::string account;
  double amount = 0;
  std::string narration;
  std::string reference;
};

struct VoucherSums {
  bool matched = false;                // some column took a line
  std::vector<double> amounts;         // per design column
  std::vector<rt::Usual> block_values; // per design column, the last line's
  std::vector<RowEntry> rows;
};

// The voucher's amounts in the design's columns and the rows it prints.
// A voucher no column takes prints nothing; one that is taken but gives no
// row prints one blank row of zero.
VoucherSums sum_voucher(std::span<const DesignColumn> design, std::span<const BookLine> lines, bool by_schedule,
                        bool print_account_name, bool include_others);

// Does a row amount go to the bracketed part of the net totals?
bool bracketed_net(double amount, bool credit_in_brackets, std::size_t rows_of_voucher);

// ---- the bill-number list ------------------------------------------------------

struct BillLine {
  std::string series;
  std::string reference;  // GLREFVNO as stored
};
// The rows of the list: per series in order of first appearance, "Bills For
// Series (series)  Are:" and the runs of consecutive numbers, in pieces of
// 75 characters. A number that is not all digits is a run of its own.
std::vector<std::string> bill_list_rows(std::span<const BillLine> lines);

}  // namespace quim::accounting::daybook
