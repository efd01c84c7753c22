// The lines of the general ledger and of the voucher check list, built as
// plain values so that they can be checked without a report or a window.
//
// A ledger entry becomes one main row (date, voucher number, particulars,
// the debit and credit amounts and the running balance) and continuation
// rows that fill only the particulars: the rest of the narration, the
// reference number and the bill-link particulars.
//
// Promises:
//  - The amounts of an entry are on its main row only, so totals count each
//    entry once.
//  - A voucher's amount shared out over the lines of the other sign never
//    loses a part: what the lines do not cover is handed back as the
//    remainder, for the caller to print as an entry of its own.
//  - Every link of a line is named, ", " between them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace quim::accounting::ledger {

// The options of one run that shape the rows.
struct LedgerFlags {
  bool narration = true;      // PRINTNARRATION
  bool account_names = false; // PRINTACNAME
  bool reference = false;     // PRINTREFNO
  bool link = false;          // PRINTLINK
  bool linked = false;        // PRINTLINKED
  bool balance_column = true; // PRINTBALCOL
};

// One printed row of the ledger.
struct LedgerRow {
  rt::Date date;  // empty: no date
  std::string voucher;
  std::string particulars;
  bool main = false;  // the entry's own row: amounts and balance
  double debit = 0, credit = 0;
  std::optional<double> balance;
};

// An entry as PRINTLEDGERENTRY receives it.
struct LedgerEntry {
  rt::Date date;
  std::string voucher, reference, prefix, particulars;
  double debit = 0, credit = 0;
  std::optional<double> balance;
  std::string narration, link;
};

// The width of the particulars column: 70 with the balance column, else 31.
int particulars_width(bool balance_column);

// The lines of a text of `width` characters, word-wrapped as the memo
// functions wrap, each padded to the width (blank lines included).
std::vector<std::string> text_lines(std::string_view text, int width);

// An entry with its continuation lines.
std::vector<LedgerRow> ledger_entry_rows(const LedgerEntry& e, const LedgerFlags& f);
// The compact entry printed beside the balance column when no account
// names are printed: two lines of the text at most, one of the link text.
std::vector<LedgerRow> compact_entry_rows(rt::Date date, std::string_view voucher, std::string_view prefix,
                                          std::string_view text, double debit, double credit,
                                          std::optional<double> balance, std::string_view link,
                                          const LedgerFlags& f);

// A balance as the ledger prints it: the absolute amount, a blank and "Dr"
// for a debit, "Cr" otherwise ("@Z 9999999999.99").
std::string balance_text(double balance);
// The number a balance text holds, negated when it ends in "Cr".
double balance_value(std::string_view text);

// "To" for a debit (a negative amount), "By" otherwise.
inline const char* prefix_of(double amount) { return amount < 0 ? "To" : "By"; }

// An account's text in the account list: the print name cut to 30 and
// trimmed, then "," and the station when it has one.
std::string account_list_text(std::string_view print_name, std::string_view station);

// The report name: "Ledger", the schedule's name when there is one, and
// the period.
std::string ledger_title(std::string_view schedule, rt::Date from, rt::Date to);

// One link record as LINKPART reads it: the other line's series and
// voucher number (empty series: a remark instead) and the amount.
struct LinkRef {
  std::string series, voucher, remark;
  double amount = 0;
};
// "Adjusted in : ..." for the bills this line was adjusted in, then
// "Adjusted by : ..." for the lines that adjusted it; each link named,
// ", " between them.
std::string link_particulars(const std::vector<LinkRef>& adjusted_in, const std::vector<LinkRef>& adjusted_by);

// Sharing a voucher's amount over its lines of the other sign.
struct VoucherLine {
  double amount = 0;
};
struct Share {
  std::size_t line = 0;  // index into the voucher's lines
  double part = 0;       // with the sign of the amount
};
struct Shared {
  std::vector<Share> shares;
  double remainder = 0;  // what no line covered
};
Shared share_over_lines(double amount, const std::vector<VoucherLine>& lines, double epsilon);

// The summary line's text: the month's first three letters, " : " and the
// voucher type's name, padded to 30.
std::string summary_text(rt::Date month, std::string_view type_name);
// The index of the series in the summary series (compared trimmed), or -1.
int summary_series_index(std::string_view series, const std::vector<std::string>& summary);

// ---- the voucher check list -------------------------------------------------------

// The account as the check list names it: "(" code ")" with codes, the
// print name trimmed, then "," and the station when it has one.
std::string check_list_account(std::string_view code, std::string_view print_name, std::string_view station,
                               bool with_codes);
// The narration rows: lines of 79, empty lines left out.
std::vector<std::string> check_list_narration(std::string_view narration);

}  // namespace quim::accounting::ledger
