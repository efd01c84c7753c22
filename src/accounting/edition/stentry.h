// One entry of an account statement on a text-mode report (PRINTSTENTRY):
// date, entry number, To/By, narration, the amount in the debit or the
// credit column and the running balance. The day-wise cash-sales postings
// show the cash-memo number their reference keeps instead of the day's
// voucher number.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace quim::accounting::edition {

struct StatementEntry {
  rt::Date date;
  std::string series;
  std::string number;     // the voucher number as text
  std::string narration;
  double amount = 0;      // below 0 for a debit
  double balance = 0;     // after the entry
  std::string reference;  // empty: the voucher number padded to 10
};

// The number the entry shows (six characters at most).
std::string statement_entry_number(const StatementEntry& e, bool print_voucher_numbers);

// The lines of the entry: none for an amount below 0.01, one or two on the
// screen, one or two compressed lines on the printer (between `compress`
// and `compress_off`).
std::vector<std::string> statement_entry_lines(const StatementEntry& e, bool on_screen, bool print_voucher_numbers,
                                               const std::string& compress = {},
                                               const std::string& compress_off = {});

void register_statement_entry_function();

}  // namespace quim::accounting::edition
