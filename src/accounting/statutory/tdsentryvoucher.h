// The arithmetic and the voucher of a TDS entry, without a window.
//
// An entry deducts tax at source from an amount paid or credited to a
// party: the tax at a rate of the amount, and the education cess and the
// higher-education cess each at a rate of that tax, all in whole rupees.
// Its voucher is a journal voucher debiting the party with the three and
// crediting the tax account and the two cess accounts (a cess line only
// when its amount is not 0).
//
// Promises:
//  - Nothing is posted while the party or the tax account is empty or not
//    in the account master, nor while a cess of a non-zero amount has an
//    empty or unknown account; the refusal names the first such field in
//    the form's order and the control to go to. Nor is an entry whose tax
//    and cesses are all 0: its voucher would have no lines.
//  - The voucher goes through the one writer of the automatic vouchers:
//    its number is reserved in the series, and header, lines, balances and
//    the entry's link are one unit.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "accounting/vouchers/generated.h"
#include "platform/runtime/date.h"

namespace quim::accounting::statutory {

// Whole rupees of `base` × `rate` / 100, halves away from zero.
double percent_in_rupees(double base, double rate);

struct TdsAmounts {
  double tds = 0;
  double education_cess = 0;
  double higher_cess = 0;
};
// The tax of an amount paid at its rate, and both cesses of that tax.
TdsAmounts tds_amounts(double paid, double tds_rate, double education_rate, double higher_rate);

// What one entry posts.
struct TdsDeduction {
  long entry = 0;
  rt::Date date;
  std::string party;
  std::string tax_account;
  std::string higher_cess_account;
  std::string education_cess_account;
  double paid = 0;
  double tds = 0;
  double higher_cess = 0;
  double education_cess = 0;
};

// The voucher's reference: "TDS" and the entry number in six digits.
std::string tds_reference(long entry);

// The box shown when there is no journal voucher type to post with.
inline constexpr std::string_view kNoJournalType =
    "Journal Voucher Not found IN Voucher Type Master\r\nFirst Create the Same with Name";

// Why the entry may not be posted: the message and the control that takes
// the focus; empty when it may.
struct TdsRefusal {
  std::string control;
  std::string message;
  explicit operator bool() const { return !message.empty(); }
};
// `known` answers whether an account code is in the account master.
TdsRefusal tds_voucher_refusal(const TdsDeduction& d, const std::function<bool(const std::string&)>& known);
// The same against the company's account master.
TdsRefusal tds_voucher_refusal(const TdsDeduction& d);

// The voucher of the entry in the series.
vouchers::GeneratedVoucher tds_voucher(const TdsDeduction& d, const std::string& series);

// The outcome of posting an entry.
struct TdsPosting {
  std::string series;
  std::string number;
  std::string reason;   // empty when written
  std::string control;  // the field a refusal points at; empty otherwise
  bool no_journal_type = false;
  explicit operator bool() const { return reason.empty(); }
};
// Finds the journal series, checks the entry and writes its voucher;
// `link` records the voucher in the entry's row as part of the voucher's
// unit (see write_generated_voucher). `holder` is the node table's holder
// of the number; empty: this workstation.
TdsPosting post_tds_voucher(const TdsDeduction& d,
                            std::function<std::string(const std::string&, const std::string&)> link = {},
                            const std::string& holder = {});

}  // namespace quim::accounting::statutory
