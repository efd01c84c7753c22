// What a voucher type may be, without a window: the series codes that are
// refused, the check of an entry, the enabling of its controls, and the
// two questions that guard a series in use (vouchers of the series,
// ledger lines of the series).
#pragma once

#include <string>
#include <string_view>

#include "accounting/books/daybookrules.h"

namespace quim::accounting::books {

// The series the post-dated cheque registers keep their receipts and
// payments under: no voucher type may take them, or its vouchers would be
// counted as post-dated cheques.
inline constexpr std::string_view kPostDatedSeries[] = {"Rp ", "Ip "};
// Why a series code typed for a new voucher type cannot be used; empty
// when it can. Blank codes are the unique check's to refuse.
std::string series_code_refusal(std::string_view code);

struct VoucherTypeEntry {
  std::string name, series;
  std::string account;       // the master account's code
  std::string account_name;  // the name it found; empty when it names no account
  bool adding = false;       // a new row: its code is checked against the kept series
};
Refusal voucher_type_refusal(const VoucherTypeEntry& e);

// The form's switches for what it shows.
struct VoucherTypeControls {
  bool series = false;        // the code may be typed (new rows only)
  bool master_flags = false;  // the group of the master account's debit and edit flags
  bool debit_flag = false;    // the debit flag itself
  bool decimals = false;      // decimals of the reference number
};
// `adding`: a new row; `account`: the master account's code as it stands;
// `in_use`: the series already has vouchers; `reference_type`: "C" or "N".
VoucherTypeControls voucher_type_controls(bool adding, std::string_view account, bool in_use,
                                          std::string_view reference_type);

// At least one voucher header carries the series (VHEADER, order VH_SR).
bool VTTRANSEXIST(std::string_view series);
// At least one ledger line carries the series (GRLEDGER, order GL_SR).
bool series_has_ledger_lines(std::string_view series);
// Why the voucher type of the series cannot be deleted; empty when it can.
std::string voucher_type_delete_refusal(std::string_view series);

}  // namespace quim::accounting::books
