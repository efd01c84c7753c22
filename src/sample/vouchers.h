// The sample company's vouchers as its users would have entered them.
//
//  - The company carries the default accounting data a new company gets
//    (the standard voucher types, among them the cash book's "CB ", and
//    the day books) before anything is posted.
//  - A voucher of a series with a voucher type is shaped as the voucher
//    entry form saves it: the master line (serial Chr(128)+Chr(128), the
//    type's master account, on the type's side) first and the other lines
//    from Chr(128)+Chr(129) on; each gets one header row (VHEADER) with
//    its date, master account and amount, its narration being the
//    voucher's own under the two-blank serial.
//  - Cash-book entries are written as the cash book writes them: the
//    day's voucher "CB " numbered YYMMDD, each entry's other-account line
//    immediately followed by its cash line, no header.
//
// Everything throws std::runtime_error saying what failed and where.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/ledgerpost.h"
#include "accounting/vouchers/numbering.h"
#include "platform/runtime/date.h"

namespace quim::sample {

// Writes the default accounting data into the company of the default
// folder, whose accounts and schedules are already there; the cash
// account is the CASH global constant.
void write_default_accounting();

// One entry of a cash-book day: the other account's line, positive for a
// receipt and negative for a payment; the cash line is its negation.
struct CashEntry {
  std::string account;
  double amount = 0;
  std::string reference;
  std::string narration;
};

// The day's cash-book voucher: series "CB ", number YYMMDD, the entries in
// order with the serials the cash book gives them (the first entry
// Chr(128)+Chr(130) and Chr(128)+Chr(131)). `cash` is the cash account.
accounting::Voucher cash_book_day(rt::Date day, const std::vector<CashEntry>& entries, std::string_view cash);

// The voucher types of the company and the headers of the vouchers shaped
// for them so far.
class VoucherBook {
 public:
  // Reads the voucher types of the company (VNTYPE).
  VoucherBook();

  // The voucher shaped as the entry form saves it, its header kept for
  // write_headers(). Refused (thrown): a series without a voucher type, a
  // type with a window of its own (the cash book), a voucher without the
  // type's master account or whose master line would stand on the other
  // side than the type's.
  accounting::Voucher entered(accounting::Voucher v);

  // Writes the header of every voucher shaped so far (a header already
  // there under the key is rewritten); answers how many.
  long write_headers();

 private:
  struct Header {
    std::string series, number, account;
    rt::Date date;
    double amount = 0;
  };
  std::map<std::string, accounting::vouchers::VoucherType> types_;
  std::vector<Header> headers_;
};

}  // namespace quim::sample
