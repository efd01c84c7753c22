// The rules of the interest debit notes, without a window: the interest on
// an amount paid late, the cheque reference read from a receipt's
// narration, the late days of an edited row, the note's text and voucher,
// and what must be set before notes are posted.
#pragma once

#include <string>
#include <string_view>

#include "accounting/vouchers/generated.h"
#include "platform/runtime/date.h"

namespace quim::accounting::receivables {

// CALCINTAMT: the product (amount x days) rounded to whole rupees, then
// product / 365 x rate / 100 rounded to paise. The divisor is 365 in every
// year.
double CALCINTAMT(double amount, long days, double rate);

// The cheque number and date a receipt's narration names when it reads
// "Cheque No. <number> Dt.<date> of <bank>": the number keeps the blanks
// around it, the date is read in the program's date format. Unless the
// three markers stand in this order, both are empty.
struct ChequeReference {
  std::string number;
  rt::Date date;
};
ChequeReference cheque_from_narration(std::string_view narration);

// Days from `from` to `to`, never below 0 (an empty date gives 0).
long late_days(rt::Date from, rt::Date to);

// One row of the interest table as the notes need it.
struct InterestRow {
  long entry = 0;          // ENTRYNO
  std::string customer;    // ACISNO
  std::string invoice;     // INVNO
  rt::Date invoice_date;   // INVDT
  double received = 0;     // RECDAMT
  double due = 0;          // DUEAMT
  long days = 0;           // LTPDAYS
  double interest = 0;     // INTAMT
};

// The note's narration: "Interest for payment delayed by   30 days Of
// Invoice No. ..." with the numbers right-aligned in their field widths.
std::string debit_note_text(const InterestRow& row);

// The note of one row: the customer debited and the interest account
// credited with the interest, dated `today`, referenced "INT-" and the
// entry number in six digits.
vouchers::GeneratedVoucher debit_note_voucher(const InterestRow& row, std::string_view series,
                                              std::string_view interest_account, rt::Date today);

// Why notes cannot be posted: the debit-note series and the interest
// account must be given and the account must exist (`account_exists`
// answers for a trimmed code). Empty when they may.
std::string debit_note_refusal(std::string_view series, std::string_view interest_account,
                               bool (*account_exists)(std::string_view code));

// The states a row's CRDRNO holds.
inline constexpr std::string_view kUndecided = "00000000";
inline constexpr std::string_view kNoInterest = "_NO_INT";
// The row has no note yet (undecided or marked as not wanted).
bool note_open(std::string_view crdrno);

}  // namespace quim::accounting::receivables
