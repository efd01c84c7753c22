// Copying a voucher under a new number, giving a voucher a new number, and
// renumbering a whole series by the vouchers' dates.
//
// A voucher's number is kept wherever a record names the voucher by series
// and number: its header (VHEADER), its ledger lines (GRLEDGER), the
// narration parts (GLPART), both sides of the bill links (LINK) and their
// packed copies (GLLINK: the settling line's key and the linked pieces), the
// post-dated cheques that became its lines and the bills they settle
// (PDCHDR, PDCDTL), the cheques of the register it used (CHQISSUE) and its
// tax-deducted entries (TDSDTL). A change or a resequencing rewrites every
// one of them; nothing else (references, dates, amounts, balances).
//
// Promises:
//  1. Every refusal is answered before anything is written.
//  2. A run holds every table it may write for this station alone for the
//     whole run (opened exclusively); when one of them is in use elsewhere
//     (another station, another window of this one) nothing is written and
//     the reason names the table.
//  3. A copy is a new voucher: header, lines and narrations under the new
//     number, each line's account balance moved by its amount, no bill
//     links (GLLINK and GLLINKED zero) and nothing marked exported.
//  4. A series whose voucher type opens its lines in a window of its own
//     (a VTWBLOCK text: the cash book) is refused; so is a voucher, or in a
//     resequencing a voucher whose number would change, dated on or before
//     the data-lock date while that date holds the operator.
//  5. Resequencing numbers the vouchers 1, 2, 3 ... by their header's date
//     and, within a date, by their old number. It is refused while a ledger
//     line names no header, or a header, narration or link side of the
//     series names a number no ledger line carries.
//
// The runs take no lock on the company: their callers hold the node table
// alone while they run (GLOBALISUSEDBYOTHERNODE).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "accounting/ledgerpost.h"
#include "data/periodlock.h"

namespace quim::accounting::vouchers {

// Told before each step: its number, the count of steps and its message.
using RenumberProgress = std::function<void(int step, int steps, const std::string& message)>;

// The number as typed, trimmed and filled on the left with "0" to six
// characters ("12" gives "000012"); empty when it is not a number from 1 to
// 999999.
std::string typed_voucher_number(std::string_view typed);

// Why vouchers of the series may not be renumbered; empty when they may.
// "CB " and every other type with a VTWBLOCK text are refused.
std::string series_refusal(std::string_view series);

// The old number's check, as the dialog makes it when the field is left:
// empty when the series has a voucher of that number, else "Voucher No."
// followed by the text as typed and " Doesn't Exists".
std::string old_number_refusal(std::string_view series, std::string_view typed_old);

// The whole check of a copy or change, in order: the series, the old
// number, the new number ("Invalid New Voucher No." when empty, not a
// number or the old one; "Voucher No. Already Exists" when the series has
// it), the old voucher's date against the lock. Empty when it may run.
std::string number_change_refusal(std::string_view series, std::string_view typed_old, std::string_view typed_new,
                                  const data::PeriodLock& lock);

// The copy and the change, each checked again first (number_change_refusal).
Posted copy_voucher_number(std::string_view series, std::string_view typed_old, std::string_view typed_new,
                           const RenumberProgress& progress = {},
                           const data::PeriodLock& lock = data::current_period_lock());
Posted change_voucher_number(std::string_view series, std::string_view typed_old, std::string_view typed_new,
                             const RenumberProgress& progress = {},
                             const data::PeriodLock& lock = data::current_period_lock());

// ---- resequencing ---------------------------------------------------------------

// The caption of a refused resequencing's box.
inline constexpr const char* kResequenceRefused = "ReSequencing Not Possible";
// The text of the box when a ledger line names no header.
inline constexpr const char* kNoHeaderText = "Selected Series has no Entries in Voucher Table.";
// The work table of the run, in the company folder.
inline constexpr const char* kWorkTable = "VT.dbf";

// The new numbers of a series, old number to new (both six digits); every
// voucher of the series is in it, also those that keep their number.
using Renumbering = std::map<std::string, std::string>;

// What a resequencing of the series would do: the new numbers, or the reason
// it is refused (the box's text). Reads the tables shared; writes nothing.
struct ResequencePlan {
  std::string refusal;
  Renumbering numbers;
  long changed = 0;  // vouchers whose number changes
};
ResequencePlan plan_resequence(std::string_view series, const data::PeriodLock& lock = data::current_period_lock());

// Renumbers the series: the plan (made again under the tables held alone),
// the work table "VT.dbf" with its index "VT.CDX" written anew in the company
// folder (one row per ledger line of the series, its voucher's date, old and
// new number; left on disk), then every record naming a voucher whose number
// changes. The reason of a refusal starts with kResequenceRefused's text
// when the plan refused it.
Posted resequence_voucher_numbers(std::string_view series, const RenumberProgress& progress = {},
                                  const data::PeriodLock& lock = data::current_period_lock());

}  // namespace quim::accounting::vouchers
