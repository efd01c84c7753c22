// Voucher types, "VNTYPE.DBF": one row per voucher series with how its
// vouchers are entered and printed (master account and side, default
// narrations, reference-number prompt, day book, code blocks, credit days,
// the identifier for the outside accounting export).
//
//   VT_NM  UPPER(VTNAME)  by name; the order a server opens in
//   VT_SR  VTSERIES       by series
//
// The code-block texts stored in shared tables (voucher types, day books)
// are user text: they are compiled with the user's trust only, and a text
// that does not compile is refused and logged, never run.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "data/inventory/common.h"

namespace quim::data::accounting {

// The codes of a series list such as the inventory document series
// ("1S\1C\"): split at the backslashes, trimmed.
std::vector<std::string> backslash_codes(std::string_view list);

// A code-block text from a shared table compiled at user trust; nil (and
// a line in the error log naming `where`) when it does not compile. An
// empty text is nil without a line.
rt::Usual stored_block(std::string_view text, std::string_view where);

// The window a voucher type's window block opens: the block may only name
// a window class the program has registered, bare ("CASHVOUCHER") or as
// the class its block creates ("{|o,a,b,c,l,w| CASHVOUCHER{o}:Show()}").
// Anything else is refused and logged with `where`; empty then.
std::optional<rt::Symbol> window_command(std::string_view block_text, std::string_view where);

// The widened three-character series of a two-character series in the
// inventory document list (xy becomes xyy) or return list (xy becomes xyA);
// empty when it is in neither.
std::string widened_series(std::string_view series, std::string_view documents, std::string_view returns);

// The migration of an older file whose series columns were two characters
// wide: every row's series in `columns` is widened as above (the return
// list looked at first when `returns_first`); `also` runs on each widened
// column of a row with the column, the old and the new series, inside the
// row's write. Does nothing
// unless the old structure has the first column two wide. The table is
// held alone for the run; false when it cannot be, or a row could not be
// written (named in the error log).
bool widen_series_columns(DBFSERVER& s, std::optional<bool>& share_mode, const rt::Usual& old_structure,
                          std::initializer_list<const char*> columns, bool returns_first = false,
                          const std::function<void(std::string_view, const std::string&, const std::string&)>& also = {});
// The width of a column in an old structure; 0 when it has none.
long old_width(const rt::Usual& structure, std::string_view name);

struct VoucherTypeArgs {
  std::string series, name;
  bool debit_master = true, edit_master = true, carry_narration = true, print_narration = true;
  std::optional<std::string> block;
  std::string prompt = "Ref.V.No.", reference_type = "C";
  std::optional<std::string> tally_id;
  std::optional<long> reference_decimals;
  std::optional<std::string> master_account, day_book;
  std::optional<long> credit_days;
  std::optional<std::string> print_block;
  std::optional<bool> print_entry_narration;
  std::optional<std::string> entry_narration, narration, window_block, window_print_block;
  // An existing series whose blank block is filled also takes the name.
  bool rename_existing = true;
};

class VNTYPE final : public DBFSERVER {
  QUIM_TABLE_CLASS(VNTYPE);

  // Adds the voucher type, or completes an existing one (a blank block
  // takes the block, and the name unless the arguments keep it, a blank
  // window block the window block).
  // True when the series was already there.
  bool APPENDRECORD(const VoucherTypeArgs& a);
  // Widens the two-character series of an older file.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

}  // namespace quim::data::accounting
