#include "accounting/schedules/schedulerules.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "accounting/postingtools.h"
#include "accounting/schedules/codechange.h"
#include "data/accounting/fields.h"
#include "data/opened_table.h"
#include "platform/runtime/symbol.h"
#include "util/strings.h"

namespace quim::accounting {

using data::DBFSERVER;
using data::accounting::number_at;
using rt::Symbol;
using rt::Usual;

namespace {

rt::Ref<DBFSERVER> declared(const char* name) { return data::create_table(Symbol(name), data::unopened()); }

// A quiet open of an optional table, in the order named (null: the natural
// order of its records).
data::OpenAs optional_in(const char* order, data::Access access = data::Access::Shared) {
  data::OpenAs how = open_in("", access, true);
  how.order = order ? Usual(order) : Usual(0L);
  return how;
}

int whole(DBFSERVER& s, const char* field) { return static_cast<int>(std::lround(number_at(s, field))); }

std::string range_message() { return "A Schedule No. is from 1 to " + std::to_string(kLargestSchedule) + "."; }

}  // namespace

std::string schedule_entry_message(const ScheduleEntry& e) {
  if (util::trim(e.name).empty()) return "Empty Name";
  if (e.number == 0) return "Empty Schedule No";
  if (e.number < 0 || e.number > kLargestSchedule) return range_message();
  if (e.number == e.master) return "Master Schedule and Schedule Could not be same ";
  if (util::trim(e.nature).empty()) return "Specify Nature OF Schedule";
  if (e.master != 0) return master_schedule_refusal(e.number, e.master);
  return {};
}

std::string master_schedule_refusal(int number, int master) {
  if (master == 0) return {};
  if (master == number) return "Master Schedule and Schedule Could not be same ";
  if (master < 0 || master > kLargestSchedule) return range_message();
  data::OpenedTable<DBFSERVER> s(declared("SCHEDULE"), open_in("SC_SR", data::Access::ReadOnly, true));
  if (!s) return "Master Schedule Code Doesn't Exist";
  if (!s->SEEK(Usual(static_cast<long>(master))) || s->EOF_()) return "Master Schedule Code Doesn't Exist";
  // Up the master's chain: meeting the schedule itself means the master
  // stands below it.
  std::set<int> seen;
  for (int at = master; at != 0 && seen.insert(at).second;) {
    if (!s->SEEK(Usual(static_cast<long>(at))) || s->EOF_()) break;
    at = whole(*s, "SCMISNO");
    if (at == number) return "The Master Schedule stands under this Schedule";
  }
  return {};
}

int next_schedule_number() {
  data::OpenedTable<DBFSERVER> s(declared("SCHEDULE"), open_in("SC_SR", data::Access::ReadOnly, true));
  if (!s) return 1;
  std::set<int> taken;
  for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
    if (!s->DELETED()) taken.insert(whole(*s, "SCISNO"));
  const int last = taken.empty() ? 0 : *taken.rbegin();
  if (last < kLargestSchedule) return std::max(last, 0) + 1;
  for (int n = 1; n <= kLargestSchedule; ++n)
    if (!taken.count(n)) return n;
  return 0;
}

std::string schedule_delete_refusal(int number) {
  char key[8];
  std::snprintf(key, sizeof key, "%03d", number);
  {
    data::OpenedTable<DBFSERVER> a(declared("ACCOUNT"), open_in("AC_SC", data::Access::ReadOnly, true));
    if (a) {
      a->SEEK(Usual(std::string(key)), Usual(true));
      if (!a->EOF_() && whole(*a, "ACSCISNO") == number) return "Some A/c Exist with this Schedule\r\nCan not delete";
    }
  }
  {
    data::OpenedTable<DBFSERVER> s(declared("SCHEDULE"), open_in("SC_SC", data::Access::ReadOnly, true));
    if (s) {
      s->SEEK(Usual(static_cast<long>(number)), Usual(true));
      if (!s->EOF_() && whole(*s, "SCMISNO") == number) return "Some Schedule Exist under this Schedule\r\nCan not delete";
    }
  }
  {
    data::OpenedTable<DBFSERVER> d(declared("BKDETAIL"), optional_in(nullptr, data::Access::ReadOnly));
    if (d) {
      d->SETORDER(Usual(0L));
      for (d->GOTOP(); !d->EOF_(); d->SKIP(1))
        if (!d->DELETED() && whole(*d, "BDSCISNO") == number)
          return "Some Day Book Column uses this Schedule\r\nCan not delete";
    }
  }
  return {};
}

}  // namespace quim::accounting
