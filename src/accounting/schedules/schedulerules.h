// The rules of the schedule master, as plain functions over the company's
// tables, for the schedule form and list and for anything else that adds,
// renumbers or removes a schedule.
//
// Schedules form a tree through their master schedule (SCMISNO, 0 for a
// top schedule); every account names its schedule (ACSCISNO) and day-book
// columns may total one (BDSCISNO).
//
// Promises:
//  - A schedule's number is from 1 to 999, the most SCISNO holds; the
//    number proposed for a new schedule never passes it.
//  - A schedule's master is never the schedule itself nor one below it, so
//    the tree keeps no cycle.
//  - A schedule that an account, a schedule below it or a day-book column
//    uses is not removed.
#pragma once

#include <string>

namespace quim::accounting {

// What the schedule form holds.
struct ScheduleEntry {
  int number = 0;  // SCISNO
  std::string name;  // SCNAME
  int master = 0;  // SCMISNO
  std::string nature;  // SCBSFLAG
};

// The record check of the form, first failing test first; empty when the
// entry may be saved. A master equal to the schedule's own number gives
// its message, and the caller clears the master.
std::string schedule_entry_message(const ScheduleEntry& e);

// Why `master` cannot be the master of the schedule `number`; empty when
// it can (0 is no master).
std::string master_schedule_refusal(int number, int master);

// The number proposed for a new schedule: one more than the largest, or,
// once that would pass 999, the smallest number no schedule has; 0 when
// every number is taken.
int next_schedule_number();

// Why the schedule may not be removed; empty when it may.
std::string schedule_delete_refusal(int number);

}  // namespace quim::accounting
