// Renumbering of old credit/debit notes, replacement notes and returns to
// suppliers.
//
// A company's year folder can hold notes of earlier years whose numbers
// clash with this year's. Every old note of a side (dated on or before the
// cut-off: the day before 1 April of the year before the financial year
// starts) is moved into the reserved range below -90000: per kind, in date
// order, -90001, -90002 and so on. Its item lines (same party, kind and old
// number) and stock lines (same kind, old number and party) take the new
// number with it; the note's reference becomes the kind letter, the old
// number in six digits, a blank and the reference it had, cut to 20
// characters; each item line's remark begins the same way (cut to 40).
//
//   side       kind  header   items    note kinds, in pass order
//   customers  "C"   CRDRHDR  CRDRDTL  "o" then "m"
//   suppliers  other CR2HDR   CR2DTL   "t"
//
// A note changes whole or not at all: the header, its lines and its stock
// lines are locked together before anything is written, and a failed write
// puts the note back. A note held by another station is left, listed and
// its number not used; a later run numbers what was left after the lowest
// number given. A run with nothing left to renumber after an earlier run
// is refused ("Data is corrected ,Can't Continue"), and so is a kind whose
// old notes would need numbers below -99999 (the field holds six places).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "maintenance/repairs/repair_run.h"
#include "platform/gui/window.h"
#include "platform/runtime/date.h"

namespace quim::maintenance::repairs {

inline constexpr long kRenumberLimit = -90000;
inline constexpr long kLowestNoteNumber = -99999;

// The day before 1 April of the year before the one the financial year
// starts in.
rt::Date old_note_cut_off(rt::Date start_of_year);

// The reference (or remark) a renumbered note (line) keeps: kind letter, the
// old number padded with "0" to six places, a blank and the trimmed text it
// had, cut to `width`.
std::string renumbered_reference(std::string_view kind, long old_number, std::string_view before,
                                 std::size_t width);

// Why a side's renumbering may not run; empty when it may.
enum class NoteRenumbering { May, AlreadyDone, TooMany };
struct NoteRenumberingCheck {
  NoteRenumbering verdict = NoteRenumbering::May;
  std::string kind;  // the kind that has too many
  long count = 0;
};
// `old_numbers` per kind: the numbers of the old notes of that kind.
NoteRenumberingCheck check_note_renumbering(
    const std::vector<std::pair<std::string, std::vector<long>>>& old_numbers);

// The repair itself, without the questions. `customers`: the customer side,
// else the supplier side. `refusal` receives the check's verdict; when it
// is not May nothing was changed.
RepairOutcome renumber_old_notes(bool customers, rt::Date cut_off, NoteRenumberingCheck* refusal = nullptr);

// The command: the warning to take a backup, the maintenance password, the
// company held alone, the run. True after a run, false when refused.
bool CHKCRDRDUP(gui::Window& shell, std::string_view kind);

}  // namespace quim::maintenance::repairs
