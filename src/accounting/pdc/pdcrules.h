// The rules of a post-dated cheque, without a window: the register's sign,
// the keys a cheque stands under in the bill links, the printable bill
// number, the amounts a bill line is saved with and the checks of the entry
// and of its bill lines. The entry form and its bill-line form only show
// what these answer.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/date.h"

namespace quim::accounting::pdc {

// The registers: cheques received from and issued to parties.
inline constexpr char kReceived[] = "Rp ";
inline constexpr char kIssued[] = "Ip ";
// The party code a cancelled cheque carries.
inline constexpr char kCancelled[] = "CANCL  ";

// A received cheque's register ("Rp", compared trimmed).
bool is_receipt(std::string_view series);
// 1 for received cheques, -1 for issued ones.
int factor_of(std::string_view series);
// The entry number padded on the left with "0" to six places.
std::string entry_key(long entry_no);
// The party code is that of a cancelled cheque.
bool is_cancelled(std::string_view account);

// The series, a "-" and the reference (the voucher number when there is
// none): a reference of seven or more characters by its last six, a
// shorter one as it stands; 13 characters.
std::string printable_bill_number(std::string_view series, std::string_view reference, std::string_view number);

// What a line allocates to its bill, as the bill's GLLINKED moves by it:
// (received + rebate - interest) x factor. The link row holds its negative.
double allocation_of(double received, double rebate, double interest, int factor);

// The saved amounts of a line from the amount entered, the rebate and the
// interest. A receipt against a credit item (due zero or above) saves the
// received amount and the rebate negated; every other line as entered.
struct LineAmounts {
  double received = 0, rebate = 0, interest = 0;
};
LineAmounts line_amounts(bool receipt, bool credit_item, double entered, double rebate, double interest);
// A saved line of a receipt read back: its bill was a credit item when the
// received amount was saved negated (a debit bill saves it as entered).
bool saved_as_credit_item(bool receipt, double saved_received);

// The amount proposed when a bill is picked, from its signed due amount
// and what is left of the cheque.
double proposed_amount(bool receipt, double due, double left);

// The checks of the interest and the rebate of a line: d the bill's due
// amount as the form holds it, a the signed amount, i the interest, r the
// rebate.
bool interest_accepted(bool receipt, double d, double a, double i, double r);
bool rebate_accepted(bool receipt, double d, double a, double i, double r);

// The entry as the record check sees it.
struct ChequeEntry {
  rt::Date date;
  std::string account;
  double amount = 0;
  std::string cheque_no;
  rt::Date cheque_date;
  std::string bank;
  double credited = 0;  // amount - interest + rebate
};
// The first fault of the entry and the control it names; empty when none.
struct EntryFault {
  std::string message;
  std::string control;
  bool refused() const { return !message.empty(); }
};
EntryFault entry_fault(const ChequeEntry& e);

// Bills may be allocated up to the amount received and one paisa more;
// beyond that the cheque is refused.
bool over_allocated(double amount_received, double allocated);
std::string over_allocation_message(double amount_received, double allocated);
// The alert of a cheque allocated short; empty when nothing is left.
std::string excess_text(double amount_received, double allocated);

}  // namespace quim::accounting::pdc
