// The closed-period rule of an entry's date, without any window.
#include <gtest/gtest.h>

#include "data/periodlock.h"
#include "support/global_standin.h"

namespace {

using namespace quim;
using data::EntryDate;
using rt::Date;
using rt::Usual;

Date ymd(int y, int m, int d) { return Date::from_ymd(y, m, d); }

TEST(PeriodLock, CheckEntryDateAnswersInItsOrder) {
  const data::PeriodLock year{ymd(2025, 6, 30), ymd(2025, 4, 1), ymd(2026, 3, 31), true};
  data::PeriodLock exempt = year;
  exempt.applies = false;
  const data::PeriodLock open{Date(), Date(), Date(), true};
  struct Row {
    const char* what;
    Date d;
    const data::PeriodLock& p;
    EntryDate want;
    bool after_lock;
  } rows[] = {
      {"empty before anything else", Date(), year, EntryDate::Empty, true},
      {"on the lock date", ymd(2025, 6, 30), year, EntryDate::OnOrBeforeLockDate, false},
      {"before the lock date", ymd(2025, 5, 2), year, EntryDate::OnOrBeforeLockDate, false},
      {"the day after", ymd(2025, 7, 1), year, EntryDate::Ok, true},
      {"locked and outside the year: the lock first", ymd(2024, 1, 1), year, EntryDate::OnOrBeforeLockDate, false},
      {"after the year", ymd(2026, 4, 1), year, EntryDate::OutsideFinancialYear, true},
      {"the year's last day", ymd(2026, 3, 31), year, EntryDate::Ok, true},
      {"an operator the lock does not hold", ymd(2025, 5, 2), exempt, EntryDate::Ok, true},
      {"nor outside the year for him", ymd(2025, 3, 31), exempt, EntryDate::OutsideFinancialYear, true},
      {"no lock, no year", ymd(1990, 1, 1), open, EntryDate::Ok, true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(data::check_entry_date(r.d, r.p), r.want) << r.what;
    if (!r.d.empty()) EXPECT_EQ(data::after_lock_date(r.d, r.p), r.after_lock) << r.what;
  }
}

TEST(PeriodLock, CurrentPeriodLockComesFromTheGlobalConstants) {
  struct Row {
    bool super;
    const char* user;
    bool applies;
  } rows[] = {{false, "U01  ", true}, {true, "U01  ", true}, {true, "     ", false}};
  for (const Row& r : rows) {
    test::InstalledGlobals g({{"LOCKDATE", Usual(ymd(2025, 6, 30))},
                              {"STARTFY", Usual(ymd(2025, 4, 1))},
                              {"ENDFY", Usual(ymd(2026, 3, 31))},
                              {"SUPERUSER", Usual(r.super)},
                              {"CUSERCODE", Usual(r.user)}});
    const data::PeriodLock p = data::current_period_lock();
    EXPECT_EQ(p.lock, ymd(2025, 6, 30));
    EXPECT_EQ(p.start_fy, ymd(2025, 4, 1));
    EXPECT_EQ(p.end_fy, ymd(2026, 3, 31));
    EXPECT_EQ(p.applies, r.applies) << r.super << " '" << r.user << "'";
  }
}

}  // namespace
