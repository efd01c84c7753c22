#include "data/periodlock.h"

#include <string>

#include "settings/globalvalues.h"
#include "util/dates.h"
#include "util/tablestate.h"

namespace quim::data {

namespace {

bool blank_user() {
  const rt::Usual v = settings::global_value("CUSERCODE");
  std::string code;
  if (v.is_string())
    code = v.str();
  else if (auto& f = util::services().user_code)
    code = f();
  return code.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

PeriodLock current_period_lock() {
  const util::WorkingDates& w = util::working_dates();
  PeriodLock p;
  p.lock = settings::global_date("LOCKDATE", w.LOCKDATE);
  p.start_fy = settings::global_date("STARTFY", w.STARTFY);
  p.end_fy = settings::global_date("ENDFY", w.ENDFY);
  p.applies = !(settings::global_logic("SUPERUSER") && blank_user());
  return p;
}

EntryDate check_entry_date(rt::Date d, const PeriodLock& p) {
  if (d.empty()) return EntryDate::Empty;
  if (p.lock_used() && !(d > p.lock)) return EntryDate::OnOrBeforeLockDate;
  if ((!p.start_fy.empty() && d < p.start_fy) || (!p.end_fy.empty() && d > p.end_fy))
    return EntryDate::OutsideFinancialYear;
  return EntryDate::Ok;
}

bool after_lock_date(rt::Date d, const PeriodLock& p) { return !p.lock_used() || d > p.lock; }

}  // namespace quim::data
