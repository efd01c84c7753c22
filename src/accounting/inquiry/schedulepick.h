// The account pick list of a schedule, offered by the reports that work on
// a chosen set of ledger accounts ("&Account List..." and the like).
//
// POPSCSUBSC expands a schedule into its descendants, depth first (each
// child directly followed by its own descendants, siblings in parent-number
// index order), then the schedule itself. A schedule met again on the way
// (parent links that loop) is not expanded a second time.
//
// SCSUBSCARRAY collects the accounts of a schedule (with those below it
// when asked, or all general-ledger accounts for no schedule) into two
// parallel lists, the display lines and the rows { code, mark, opening
// balance }, and shows them in the selection list for marking. Each account
// appears once, where it is first met. Both tables are opened and closed
// before the list is shown.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/window.h"
#include "platform/runtime/usual.h"

namespace quim::data {
class DBFSERVER;
}
namespace quim::report {
class TBWINREPORT;
}

namespace quim::accounting::inquiry {

// The schedule numbers below `schedule`, then `schedule`; empty when the
// schedule table cannot be read.
std::vector<long> schedule_and_below(long schedule);
// Appends the expansion to `list`: plain numbers, or { number, .T. } pairs.
bool POPSCSUBSC(long schedule, rt::Array& list, bool pairs = false);

// The display line of an account: the first 30 characters of its print
// name, trimmed, then "," and the station as stored when it has one.
std::string account_pick_text(std::string_view print_name, std::string_view station);

struct SchedulePick {
  long schedule = 0;          // 0: every account
  long* held_schedule = nullptr;  // the schedule of the list the caller holds; set to `schedule`
  std::function<bool(data::DBFSERVER&)> accept;  // none: every account
  bool general_ledger = true;
  bool show = true;
  std::string caption = "ACCOUNT LIST";
  gui::Point origin{200, 15};
  long rows = 20;
  long width = 40;
  gui::Window* owner = nullptr;
  bool mark = false;          // the initial mark of every row
  bool below = false;         // include the schedules below
};

// True when the list was not shown, when the caller's list of the same
// schedule is kept (general-ledger lists only), or when the user confirmed;
// false on Exit or when no account qualified (both lists then empty).
bool SCSUBSCARRAY(rt::Array& display, rt::Array& rows, const SchedulePick& pick);

// The "Account Wise" rows of a report's parameter window: the schedule
// field MSCNAME and the "&Account List..." button PBACLIST beside it.
//
// Both usable or both not (while "Account Wise" is ticked or not).
void enable_account_list(const report::TBWINREPORT& r, bool on);
// The schedule number the field MSCNAME returns (0 for none); nothing when
// the window has no such field.
std::optional<long> chosen_schedule(const report::TBWINREPORT& r);
// "Select Accounts": every account of `schedule` and those below it, all
// marked, beside the report's parameter window.
bool pick_schedule_accounts(const report::TBWINREPORT& r, long schedule, long* held_schedule,
                            rt::Array& display, rt::Array& rows);
// True when any row { code, ticked, opening balance } of the list is ticked.
bool any_account_ticked(const rt::Array& rows);

}  // namespace quim::accounting::inquiry
