// The entry form's first date field and the data-lock date: an entry dated
// on or before the lock date may not be added, changed or deleted, and an
// entry's date must lie in the financial year. The rule itself is
// data/periodlock.h; the form holds its settings and shows the messages.
#include <string>

#include "data/periodlock.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "ui/forms/form.h"
#include "util/dates.h"
#include "util/tablestate.h"

namespace quim::ui {

using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

using settings::global_logic;
using settings::global_value;

// The logged-in user's code, read at each check.
std::string user_code() {
  const Usual v = global_value("CUSERCODE");
  if (v.is_string()) return v.str();
  if (auto& f = util::services().user_code) return f();
  return {};
}

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// A control's value as a date: a date, or a text in the run's date format.
Date date_of(const Usual& v) {
  if (v.is_date()) return v.as_date();
  if (v.is_string()) return Date::ctod(v.as_string());
  return Date();
}

bool single_line_edit(const Control& c) {
  return c.kind() == gui::ControlKind::Edit || c.kind() == gui::ControlKind::ButtonEdit;
}

// The control's field spec (its FIELDSPEC), when it has one.
Ref<data::FIELDSPEC> field_spec_of(Control& c) {
  if (!c.has_access(Symbol("FIELDSPEC"))) return {};
  const Usual v = c.get(Symbol("FIELDSPEC"));
  if (!v.is_object()) return {};
  return rt::ref_cast<data::FIELDSPEC>(v.as_object());
}

// Read-only where the control supports it; otherwise it is disabled.
void set_read_only(Control& c, bool on) {
  if (c.has_assign(Symbol("READONLY")))
    c.set(Symbol("READONLY"), Usual(on));
  else
    c.set_enabled(!on);
}

// The form's lock settings as the rule takes them; whether the lock holds
// the operator is asked now.
data::PeriodLock period_of(const TBFORM& f) { return {f.DLOCKDATE, f.DSTARTFY, f.DENDFY, f.lock_applies()}; }

}  // namespace

void TBFORM::take_lock_settings() {
  const util::WorkingDates& w = util::working_dates();
  LLOCKDATEOK = true;
  LSUPERUSER = global_logic("SUPERUSER");
  LALLOWALL = global_logic("ALLOWALL") && LSUPERUSER;
  DLOCKDATE = settings::global_date("LOCKDATE", w.LOCKDATE);
  DSTARTFY = settings::global_date("STARTFY", w.STARTFY);
  DENDFY = settings::global_date("ENDFY", w.ENDFY);
}

bool TBFORM::lock_applies() const { return !(LSUPERUSER && blank(user_code())); }

bool TBFORM::lock_date_used() const { return !DLOCKDATE.empty() && lock_applies(); }

bool TBFORM::FIRSTDATECONTROL(Control* control) {
  Control* found = control;
  if (!found) {
    // Only the first five single-line edits are looked at.
    int counted = 0;
    for (const auto& c : ACONTROLSDATA) {
      if (!single_line_edit(*c)) continue;
      Ref<data::FIELDSPEC> spec = field_spec_of(*c);
      if (spec && spec->VALTYPE() == "D") {
        found = c.get();
        break;
      }
      if (++counted >= 5) break;
    }
  }
  if (!found) return true;
  OFIRSTDATECONTROL(found);
  if (found->has_assign(Symbol("FIELDSPEC"))) {
    Ref<data::FIELDSPEC> old = field_spec_of(*found);
    auto spec = rt::make_ref<data::DATEFS>(old ? old->hyperlabel() : Ref<data::HyperLabel>());
    found->set(Symbol("FIELDSPEC"), Usual(Ref<rt::Object>(spec)));
  }
  return true;
}

bool TBFORM::FIRSTDATEINIT() {
  Control* c = OFIRSTDATECONTROL();
  if (!c || LDELETEMODE || LVIEWMODE) return true;
  set_read_only(*c, false);
  if (!lock_date_used()) return true;
  const Date d = date_of(c->value());
  if (LAPPENDMODE) {
    const Date first_free = DLOCKDATE + 1;
    if (d < first_free) c->set_value(Usual(first_free));
    LLOCKDATEOK = true;
  } else {
    LLOCKDATEOK = d > DLOCKDATE;
    if (!LLOCKDATEOK) set_read_only(*c, true);
  }
  return true;
}

bool TBFORM::FIRSTDATEVALIDATION(const Usual& value, Control* control, const Usual&, bool message) {
  if (!control) return true;
  const Date d = date_of(value.is_nil() ? control->value() : value);
  const bool show = message && !LESCPRESSED;
  const data::PeriodLock p = period_of(*this);
  const data::EntryDate v = data::check_entry_date(d, p);
  if (v != data::EntryDate::Empty && p.lock_used()) LLOCKDATEOK = v != data::EntryDate::OnOrBeforeLockDate;
  switch (v) {
    case data::EntryDate::Ok: return true;
    case data::EntryDate::Empty:
      if (show) error("Empty Date Not Allowed.");
      return false;
    case data::EntryDate::OnOrBeforeLockDate:
      if (show) error("Invalid Date.  Date <= Data Lock Date.");
      return false;
    case data::EntryDate::OutsideFinancialYear:
      if (show) error("Invalid Date. Date out of financial year.");
      return false;
  }
  return false;
}

bool TBFORM::FIRSTDATEDELCHECK() {
  if (lock_date_used() && OFIRSTDATECONTROL())
    LLOCKDATEOK = data::after_lock_date(date_of(OFIRSTDATECONTROL()->value()), period_of(*this));
  else
    LLOCKDATEOK = LALLOWALL;
  return LLOCKDATEOK;
}

}  // namespace quim::ui
