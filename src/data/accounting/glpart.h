// Narrations of vouchers and ledger lines, "GLPART.DBF": each narration is
// cut into numbered pieces of 40 characters under the series, voucher number
// and item number of the line it describes; item number two blanks holds
// the voucher's common narration.
//
//   GP_SR  GPVTSERIES+GPVHNO+GPISNO+GPSEQNO  (the only order; every method uses it)
//
// A character 26 ends a narration's visible text; what follows is data for
// programs (the invoice discount), read only when the whole text is asked.
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/common.h"

namespace quim::data::accounting {

// The longest narration that can be stored: 999 pieces of 40 characters.
inline constexpr std::size_t kNarrationLimit = 999 * 40;

// The key of a narration or ledger line: series padded to 3, voucher number
// to 6, item number to 2.
std::string line_key(std::string_view series, std::string_view voucher, std::string_view item = {});

// GETNARRATION(area, series, voucher, item) of stored expression text: the
// narration of a ledger line with its voucher's as fallback, read through
// a ledger server (cut before the character 26) or through the open
// narration work area of that alias (whole). Registered with the
// accounting tables.
void register_narration_function();

class GLPART final : public DBFSERVER {
  QUIM_TABLE_CLASS(GLPART);
  // Widens the series of an older file.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

  // The narration of a key; with `fallback` an item without narration reads
  // its voucher's common one; without `whole` the text is cut before its
  // first character 26.
  std::string GETPART(std::string_view series, std::string_view voucher, std::string_view item,
                      bool fallback = false, bool whole = false);
  // Stores the text as the narration of the key, replacing the old one; an
  // empty text removes it. Every existing row of the key is locked first
  // (a few tries each); when one cannot be had, or the text is longer than
  // kNarrationLimit, nothing changes, the reason is logged and the answer
  // is false.
  bool PUTPART(std::string_view series, std::string_view voucher, std::string_view item, std::string_view text);
  // Gives every narration row of the old voucher the new number; false
  // when a row stays locked (the rows renumbered so far keep their number).
  bool CHANGEVOUCHERNO(std::string_view series, std::string_view old_voucher, std::string_view new_voucher);
  // Deletes the narration of the key; with `voucher_too` the common
  // narration goes as well once no other item of the voucher keeps one.
  // False when a row could not be locked.
  bool DELETEPART(std::string_view series, std::string_view voucher, std::string_view item, bool voucher_too = true);

 private:
  // The record numbers of the rows of a key, in order.
  std::vector<std::int64_t> rows_of(const std::string& key);
};

}  // namespace quim::data::accounting
