// The rules of voucher entry, without a window: the running totals of a
// voucher's lines, the master row that balances them, the checks a voucher
// must pass to be saved, the amounts a new journal line proposes, a line's
// due date, and the numeric reference sum of the master line.
//
// Amounts are signed as in the ledger: a credit positive, a debit
// negative; a zero line counts on the debit side. The totals are kept as
// non-negative sums.
//
// Promises:
//  - No voucher that passes balance_refusal is stored unbalanced: with a
//    master account the master line takes the side that balances the
//    lines, and lines whose net lies on the master account's own side
//    (which the master line could only double) are refused like an
//    unbalanced voucher.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/date.h"

namespace quim::accounting::vouchers {


// The debit and credit totals of a voucher's lines (the master line left out).
struct VoucherTotals {
  double debit = 0;
  double credit = 0;
  // Adds a line's signed amount to its side, or takes it off again.
  void add(double amount);
  void take(double amount);
};

// What the form shows beside and under the lines: the balancing amount,
// the two footers and the master row's debit and credit.
struct MasterRow {
  double balancing = 0;  // credit total less debit total; 0 without a master account
  double footer_debit = 0, footer_credit = 0;
  double master_debit = 0, master_credit = 0;
  // The master line's signed amount as it is posted.
  double signed_amount() const { return master_credit - master_debit; }
};
MasterRow master_row(const VoucherTotals& t, bool has_master, bool master_on_debit);

// Why the voucher may not be saved as it stands; empty when it balances.
// Without a master account the lines must balance; with one, the lines'
// net must lie opposite the master account. The text names what the saved
// lines would be off by: "Voucher is UnBalanced by 40.00 Dr".
std::string balance_refusal(const VoucherTotals& t, bool has_master, bool master_on_debit);

// The amounts a new journal line starts with: what balances the voucher.
struct LineProposal {
  double debit = 0, credit = 0;
};
LineProposal proposed_line(const VoucherTotals& t);

// A line's due date: for an account settled bill by bill (credit days
// above zero) a blank due date becomes the voucher date, plus the
// account's days when the voucher type has credit days; a filled one
// stays. Any other account has none.
rt::Date line_due_date(int account_days, int type_days, rt::Date voucher_date, rt::Date current);

// A stored reference as the reference kind reads it: the number of a
// numeric kind (the text right-aligned in ten), 0 for text that is none.
double reference_number(std::string_view reference);

// The master line's reference: the sum of the lines' numeric references
// shown through the reference picture; empty for the character kind.
std::string master_reference_text(bool numeric, double sum, std::string_view picture);

}  // namespace quim::accounting::vouchers
