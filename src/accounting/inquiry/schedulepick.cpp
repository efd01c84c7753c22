#include "accounting/inquiry/schedulepick.h"

#include <set>

#include "accounting/postingtools.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/schedule.h"
#include "data/opened_table.h"
#include "platform/runtime/symbol.h"
#include "report/report.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/selectwin.h"
#include "util/strings.h"

namespace quim::accounting::inquiry {

using data::accounting::number_at;
using data::accounting::text_at;
using rt::Array;
using rt::Usual;

namespace {

long schedule_of(data::DBFSERVER& t, const char* field) { return static_cast<long>(number_at(t, field)); }

// The children of `parent` and their descendants, depth first; `seen`
// keeps a loop in the parent links from running for ever.
void expand(data::DBFSERVER& schedules, long parent, std::vector<long>& out, std::set<long>& seen) {
  std::vector<long> children;
  schedules.SEEK(Usual(parent), Usual(true));
  for (; !schedules.EOF_() && schedule_of(schedules, "SCMISNO") == parent; schedules.SKIP(1))
    children.push_back(schedule_of(schedules, "SCISNO"));
  for (long child : children) {
    if (!seen.insert(child).second) continue;
    out.push_back(child);
    expand(schedules, child, out, seen);
  }
}

}  // namespace

std::vector<long> schedule_and_below(long schedule) {
  data::OpenedTable<data::accounting::SCHEDULE> schedules(open_in("SC_SC", data::Access::ReadOnly, true));
  std::vector<long> out;
  if (!schedules) return out;
  std::set<long> seen{schedule};
  expand(*schedules, schedule, out, seen);
  out.push_back(schedule);
  return out;
}

bool POPSCSUBSC(long schedule, Array& list, bool pairs) {
  for (long n : schedule_and_below(schedule)) list.add(pairs ? Usual(Array{Usual(n), Usual(true)}) : Usual(n));
  return true;
}

std::string account_pick_text(std::string_view print_name, std::string_view station) {
  std::string text = util::trim(print_name.substr(0, std::min<std::size_t>(30, print_name.size())));
  if (!util::trim(station).empty()) text += "," + std::string(station);
  return text;
}

bool SCSUBSCARRAY(Array& display, Array& rows, const SchedulePick& pick) {
  if (pick.held_schedule && *pick.held_schedule == pick.schedule && !display.empty() && pick.general_ledger)
    return true;
  display = Array();
  rows = Array();
  {
    data::OpenedTable<data::accounting::SCHEDULE> schedules(open_in("SC_SR", data::Access::ReadOnly, true));
    data::OpenedTable<data::accounting::ACCOUNT> accounts(open_in("AC_NM", data::Access::ReadOnly, true));
    if (accounts) {
      std::set<std::string> taken;
      auto take = [&](data::DBFSERVER& a) {
        if (pick.accept && !pick.accept(a)) return;
        const std::string code = text_at(a, "ACISNO");
        if (!taken.insert(code).second) return;
        display.add(Usual(Array{Usual(account_pick_text(text_at(a, "ACPNAME"), text_at(a, "ACSTATION")))}));
        rows.add(Usual(Array{Usual(code), Usual(pick.mark), Usual(number_at(a, "ACOPBAL"))}));
      };
      auto one_schedule = [&](long n) {
        accounts->SETORDER(Usual("AC_SC"));
        accounts->SEEK(Usual(util::pad_left(std::to_string(n), 3, '0')), Usual(true));
        for (; !accounts->EOF_() && schedule_of(*accounts, "ACSCISNO") == n; accounts->SKIP(1)) take(*accounts);
      };
      auto every_account = [&] {
        for (accounts->GOTOP(); !accounts->EOF_(); accounts->SKIP(1)) {
          bool ledger = false;
          if (schedules && schedules->SEEK(Usual(schedule_of(*accounts, "ACSCISNO")))) {
            const Usual flag = schedules->FIELDGET(Usual("SCGLFLAG"));
            ledger = flag.is_logic() && flag.as_logic();
          }
          if (!pick.general_ledger || ledger) take(*accounts);
        }
      };
      if (pick.below) {
        for (long n : schedule_and_below(pick.schedule)) n != 0 ? one_schedule(n) : every_account();
      } else if (pick.schedule != 0) {
        one_schedule(pick.schedule);
      } else {
        every_account();
      }
    }
  }
  if (pick.held_schedule) *pick.held_schedule = pick.schedule;
  if (!pick.show) return true;
  auto list = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window::construct(*list, rt::Ref<gui::Window>(pick.owner));
  return list->SHOW(Usual(), Usual(display), Usual(rows), Usual(pick.caption),
                    Usual(Array{Usual(static_cast<long>(pick.origin.x)), Usual(static_cast<long>(pick.origin.y))}),
                    Usual(pick.rows), Usual(pick.width));
}

void enable_account_list(const report::TBWINREPORT& r, bool on) {
  for (const char* c : {"MSCNAME", "PBACLIST"})
    if (gui::Control* control = r.GETCONTROL(rt::Symbol(c))) control->set_enabled(on);
}

std::optional<long> chosen_schedule(const report::TBWINREPORT& r) {
  auto* f = dynamic_cast<ui::TBTABLESLE*>(r.GETCONTROL(rt::Symbol("MSCNAME")));
  if (!f) return std::nullopt;
  const Usual n = f->RETURNVALUE();
  return n.is_number() ? static_cast<long>(n.as_double()) : 0;
}

bool pick_schedule_accounts(const report::TBWINREPORT& r, long schedule, long* held_schedule, Array& display,
                            Array& rows) {
  gui::Window* owner = r.param_window_as_window();
  SchedulePick pick;
  pick.schedule = schedule;
  pick.caption = "Select Accounts";
  pick.origin = {owner ? owner->size().width : 0, 0};
  pick.owner = owner;
  pick.mark = true;
  pick.below = true;
  pick.held_schedule = held_schedule;
  return SCSUBSCARRAY(display, rows, pick);
}

bool any_account_ticked(const Array& rows) {
  for (const Usual& r : rows.items())
    if (r.is_array() && r.as_array()[2].is_logic() && r.as_array()[2].as_logic()) return true;
  return false;
}

}  // namespace quim::accounting::inquiry
