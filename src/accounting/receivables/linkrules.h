// The rules of a link between ledger lines, without a window: what a link
// entry may hold, the amounts it offers, the line number of an account
// link's extra line, and the caption of a line's link list.
//
// Signs follow the ledger: a debit below zero, a credit above. An entry
// holds a debit or a credit amount; its link amount is credit - debit. A
// bill link adds its amount to the settling line's open amount (a debit
// amount settles a debit bill out of a credit receipt); an account link
// takes it off the settling line's own amount.
//
// Promises:
//  - Whatever settles the settling line (a bill link against its side, an
//    account link on its side) never takes more than the line has open:
//    the line's open amount may reach 0 but never changes its side.
//  - A bill link never takes more of a bill than the bill has open.
//  - An account link's extra line gets a line number no line of the
//    voucher uses, from Chr(254)+Chr(128) upward.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/runtime/date.h"

namespace quim::accounting::receivables {

enum class LinkKind { Bill, Account };
enum class Side { Debit, Credit };

// The link amount of an entry: credit - debit.
double link_amount(double debit, double credit);
// What the settling line has open for one entry: its open amount
// (amount + linked + link) without the entry's own stored link amount, to
// 2 decimals. An account link's stored amount was taken off the line's
// amount, so it is given back instead.
double entry_room(double amount, double linked, double link, double own, LinkKind own_kind = LinkKind::Bill);

// Why an amount is refused.
enum class LimitFault {
  None,
  Negative,     // refused without a message
  OverBill,     // "Available Amount of this voucher is" + the bill's open amount
  OverSettling  // "Maximum Amount for Adjustment is" + what the settling line has open
};
struct Limit {
  LimitFault fault = LimitFault::None;
  double shown = 0;  // the amount the message names
  explicit operator bool() const { return fault == LimitFault::None; }
};
// The limits of one amount field. `amount` as typed (0 passes), `room` what
// the settling line has open (entry_room), `bill_open` the bill's open
// amount without this entry's own link (bills only). `rounded`: the field
// check compares with the limits rounded to 2 decimals; the record check
// compares them as they stand.
Limit amount_limit(LinkKind kind, Side side, double amount, double room, double bill_open, bool rounded = true);
// The error text of a refusal ("" for None and Negative): the text and the
// amount in the picture "99999999.999".
std::string limit_message(const Limit& l);

// The amounts a chosen bill puts in the entry, and which of them the user
// may change.
struct BillAmounts {
  double debit = 0, credit = 0;
  bool debit_enabled = false, credit_enabled = false;
};
// `adding`: a new entry; else the amounts typed so far are limited to the
// bill. A debit bill (open below 0) takes a debit amount, any other a credit.
BillAmounts amounts_for_bill(bool adding, double bill_open, double room, double debit_now, double credit_now);

// An entry as the record check sees it.
struct LinkEntry {
  bool bill = false;     // a bill is chosen
  bool account = false;  // an account is chosen
  double debit = 0, credit = 0;
  double room = 0;       // entry_room
  double bill_open = 0;  // the bill's open amount without this entry
};
// "Empty Voucher No", "Empty Amount", "Invalid Amount", or "" when the
// entry may be saved.
std::string record_fault(const LinkEntry& e);

// The line number of a new account link's extra line: the first from
// Chr(254)+Chr(128) upward that `used` (every line number of the voucher,
// and those its account links name) does not hold; "" when none is left.
std::string free_adjustment_line(const std::set<std::string>& used);

// An account link changes the voucher's own lines: refused on a voucher
// dated on or before the lock date while the lock holds the operator.
bool voucher_date_locked(rt::Date voucher, rt::Date lock_date, bool lock_applies);

// The caption of a line's link list: entry mode lists the links the line
// makes, display mode those made to it.
std::string link_list_caption(bool entry_mode, double amount, double link, double linked);

// The "SR.NO." text of an entry-mode row: series "-" voucher number, or
// "A/c:" and the first five characters of an account link's account.
std::string linked_ref_text(std::string_view linked_series, std::string_view linked_number);

}  // namespace quim::accounting::receivables
