// The closed-period rule of an entry's date: the data-lock date and the
// financial year, as plain values and functions. No window, no message: an
// entry form, an import or a batch run asks the same question and shows the
// answer its own way.
//
//   const data::PeriodLock p = data::current_period_lock();
//   switch (data::check_entry_date(d, p)) { case data::EntryDate::Ok: ... }
#pragma once

#include "platform/runtime/date.h"

namespace quim::data {

struct PeriodLock {
  rt::Date lock;      // the data-lock date; empty: none
  rt::Date start_fy;  // the financial year; an empty end is open
  rt::Date end_fy;
  bool applies = true;  // the lock date holds this operator
  // A lock date is set and holds this operator.
  bool lock_used() const { return applies && !lock.empty(); }
};

// From the global constants (their LOCKDATE, STARTFY, ENDFY, else the
// working dates); the lock holds every operator but a super user working
// without a user code.
PeriodLock current_period_lock();

enum class EntryDate { Ok, Empty, OnOrBeforeLockDate, OutsideFinancialYear };

// May an entry be dated `d`? Checked in this order: empty, on or before the
// lock date (when it holds), outside the financial year.
EntryDate check_entry_date(rt::Date d, const PeriodLock& p);

// An entry dated `d` lies after the lock date, or no lock date holds: it
// may be changed or deleted.
bool after_lock_date(rt::Date d, const PeriodLock& p);

}  // namespace quim::data
