// Vouchers the program writes on its own: the TDS deduction of an entry,
// a VAT payment, the vouchers of the daily-expense templates and the
// interest debit notes all go into the books through this one writer.
//
// Promises:
//  1. Every account of the voucher exists and its row is locked before
//     anything is written; otherwise nothing is written and the reason
//     names the account ("<code> Not Found in Account Master", or in use).
//  2. The voucher number is the series' highest saved number plus one,
//     reserved for the holder in the node table until the header is
//     written; a number whose header or ledger lines already exist is
//     never written over. Two stations writing vouchers of one series at
//     once get distinct numbers.
//  3. Header, narration, lines, balances and the owning row's link are
//     one unit: when a later step fails, what was written of the voucher
//     is taken out again (lines with their balances, then the header) and
//     the reason is returned.
//  4. Each line moves its account's current balance by its amount, so the
//     ledger and the balances agree after every voucher.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace quim::accounting::vouchers {

struct VoucherType;

// One ledger line of a written voucher. Amounts are signed as everywhere
// in the ledger: credit positive, debit negative.
struct GeneratedLine {
  std::string account;    // ACISNO (padded to seven when shorter)
  double amount = 0;
  std::string narration;  // the line's own (GLPART)
  std::string reference;  // GLREFVNO; empty: none
  rt::Date due;           // GLDUEDATE; empty: none
  std::string item;       // GLISNO; empty: Chr(128) + Chr(128 + n) for the n-th line
};

struct GeneratedVoucher {
  std::string series;     // VHVTSERIES (padded to three)
  rt::Date date;          // VHDATE and every line's GLDATE
  std::string reference;  // VHREFVNO (cut to its ten characters)
  bool reference_is_number = false;  // VHREFVNO: the voucher's own number instead
  rt::Date reference_date;
  double amount = 0;      // VHAMOUNT
  std::string narration;  // the header's narration (PUTNARRATION)
  std::vector<GeneratedLine> lines;
  // The node table's holder of the reservation; empty: this workstation.
  std::string holder;
  // Records the voucher in the row that owns it (the entry, the payment,
  // the note); called after header and lines are written, with the series
  // and the six-digit number. Empty answer: done; otherwise the reason,
  // and the voucher is taken out again (promise 3). May be left empty.
  std::function<std::string(const std::string& series, const std::string& number)> link;
};

struct WrittenVoucher {
  std::string series;  // padded to three
  std::string number;  // six digits
  std::string reason;  // empty when written
  explicit operator bool() const { return reason.empty(); }
};

// Writes the voucher (promises above). Opens and closes its own tables;
// inside a PostingSession it uses the session's account table and ledger.
WrittenVoucher write_generated_voucher(const GeneratedVoucher& v);

// The series of the first voucher type (VNTYPE in file order) the
// predicate accepts, with the type's name; nullopt when none does or the
// table cannot be read.
struct FoundType {
  std::string series;
  std::string name;  // VTNAME, trimmed
};
std::optional<FoundType> first_voucher_type(
    const std::function<bool(const VoucherType& type, std::string_view name)>& accept);

// The journal type of the automatic vouchers: no document block of its
// own (VTBLOCK: the type is no document kind's) and "JOURNAL" in its name
// (in any case).
bool is_journal_type(const VoucherType& type, std::string_view name);

}  // namespace quim::accounting::vouchers
