// Short ways to the accounting masters: the names of an account, a
// schedule and a voucher type, a schedule with the schedules below it, the
// voucher series of an account's books, and the pick lists of a
// schedule's accounts and of voucher series.
//
// Every function opens the tables it reads and closes them before it
// returns; none writes. A key that is not in its table gives the field's
// blank value. Reports, windows and stored text (by name, through
// register_lookup_functions) call them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/window.h"
#include "platform/runtime/usual.h"

namespace quim::data {
class DBFSERVER;
}

namespace quim::accounting {

// The account's name as stored (with its trailing blanks); `station`
// receives its station.
std::string ACCOUNTNAME(std::string_view code, std::string* station = nullptr);

// What a voucher type's row gives beside its name.
struct VoucherTypeRow {
  std::string account;  // VTACISNO
  bool print_narration = false, print_line_narration = false;  // VTPRNPART, VTPRNEPART
  std::string reference_prompt;  // VTRVPROMPT
  std::string window_block;      // VTWBLOCK
};
std::string VNTYPENAME(std::string_view series, VoucherTypeRow* row = nullptr);

// The schedule's name, trimmed, without punctuation and symbols other than
// "." and ",".
std::string SCHEDULENAME(long number);

// The item of every schedule that is the number or (with `children`) one
// level below it, in record order. The default item is {SCNAME, SCISNO}.
using ScheduleItem = std::function<rt::Usual(data::DBFSERVER& schedules)>;
rt::Array SCHEDULEARRAY(long number, bool children = true, const ScheduleItem& item = {});

// The numbers of every schedule below the given one, each before its own
// descendants, then the number itself; with `pairs` each as {number,
// TRUE}. A schedule that is its own ancestor is walked once: `cycle`
// receives the report (also logged) and the walk goes on without it.
rt::Array POPSCHEDULE(long number, bool pairs = false, std::string* cycle = nullptr);

// The voucher series of the books whose design has a line for the
// account (a series may come more than once); every series of the
// company, in name order, when there is none.
std::vector<std::string> DEFMVTSR(std::string_view code);

// The account pick list's rows.
struct AccountList {
  long schedule = 0;          // 0: every account
  std::optional<long>* loaded = nullptr;  // the schedule of the lists already built
  std::function<bool(data::DBFSERVER& accounts)> filter;  // empty: every account
  bool general_ledger = true;
  bool initial_tick = false;
};
// Builds the two arrays (display rows {text}, items {code, tick,
// opening balance}); false when the lists were already built for the
// schedule and left alone.
bool build_account_list(rt::Array& display, rt::Array& items, const AccountList& how);

// Where and how a pick list is shown.
struct PickWindow {
  std::string caption;
  rt::Usual origin;  // a point {x, y}
  rt::Usual rows, width;
  rt::Ref<gui::Window> owner;
};
// A pick list owned by `beside` (when given) and shown at its right edge,
// as the reports' series buttons show theirs.
PickWindow pick_window_beside(gui::Window* beside, std::string caption);
// Builds the account lists and, when `show`, lets the user tick accounts.
bool LOADACARRAY(rt::Array& display, rt::Array& items, const AccountList& how, bool show = true,
                 PickWindow window = {});

// The voucher-series pick list's filter.
struct SeriesList {
  std::optional<std::string> leader;  // nil: every voucher type
  std::string mode = "A";
  bool invert = false;
  std::string kind = "S";
  bool notes = false;  // CN and DN always pass
};
// Builds the two arrays (display rows {name + " " + code}, items {code,
// tick, credit days, name}); the entries of `selected` ("RC/PY/") are ticked.
void build_series_list(rt::Array& display, rt::Array& items, const SeriesList& how, std::string_view selected);
// The selection text of the ticked items: each trimmed code and "/".
std::string ticked_series(const rt::Array& items);
// Builds the list, shows it and, when the user confirms, rewrites
// `selected` from the ticked series. The pick list's answer.
bool GETVTSERIES(std::string& selected, rt::Array& items, const SeriesList& how, PickWindow window = {});

// ---- small services --------------------------------------------------------------

// The line serial of a ledger line taken over from another company: a
// serial of the posting range (first character from Chr(128)) moves its
// first character down by 100 and the last digit of the year the line's
// financial year began in; other serials stay as they are.
std::string GETGLISNO(rt::Date date, std::string_view serial);
// True when no line of the voucher is posted to the account (also when the
// voucher has no lines).
bool CHKCONTRAACEXIST(std::string_view series, std::string_view number, std::string_view account);
// The "Account List" pick list over the caller's account server (in its
// order): rows {code, ticked, name} sorted by name, display rows {name};
// ticked by default, or exactly the codes "/CODE/" of the preselection.
// Lists already built are shown as they are.
struct AccountPick {
  bool show = false;
  bool ticked = false;
  std::string preselection;
  PickWindow window;
};
bool GETACLIST(data::DBFSERVER& accounts, rt::Array& display, rt::Array& items, const AccountPick& how);

// Enters ACCOUNTNAME, VNTYPENAME, SCHEDULENAME, SCHEDULEARRAY, POPSCHEDULE,
// DEFMVTSR, LOADACARRAY, GETVTSERIES, GETREDUCEMRP, GETGLISNO,
// CHKCONTRAACEXIST and GETACLIST for stored text. Idempotent.
void register_lookup_functions();

}  // namespace quim::accounting
