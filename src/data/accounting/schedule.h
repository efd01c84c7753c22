// The account schedules (groups) of a company: every ledger account names
// its schedule, and schedules form a tree through the number of their
// master schedule (SCMISNO, 0 for a top schedule). One file for the whole
// company, "SCHEDULE.DBF" with its compound index.
//
//   SC_NM  UPPER(SCNAME)  lists and look-up by name; the order a server opens in
//   SC_SR  SCISNO         look-up by number
//   SC_SC  SCMISNO        the schedules directly under a master
//   SC_BS  SCBSFLAG       schedules by nature
//
// Schedule numbers are distinct by convention only; the index allows
// duplicates.
//
// The roll-ups of a report run keep their totals and codes in the server
// (SCREPBAL, SCCURBAL and SCCODE read them back by name), never in the
// shared table. A master chain that returns to a schedule already on it is
// cut there and logged ("schedule master cycle at N").
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/common.h"

namespace quim::data::accounting {

class ACCOUNT;

class SCHEDULE final : public DBFSERVER {
  QUIM_TABLE_CLASS(SCHEDULE);

  // Appends one schedule with zero balances and commits it: number, name,
  // statement code ("B", "P", "T"), general-ledger flag, show-in-detail
  // flag, master number and nature ("A", "L", "S", "B", "I", "E"). It does
  // not look for an existing number. False when the row could not be
  // appended or written (said in the error log).
  bool APPENDRECORD(int number, std::string_view name, std::string_view code, bool general_ledger, bool detail,
                    int master, std::string_view nature);

  // Each schedule's total of its own accounts' report balances (`report`)
  // or current balances; a private account server when none is given.
  bool UPDATEREPBALWITHACBAL(ACCOUNT* accounts, bool report);
  // Each schedule's total over itself and the schedules below it, and the
  // code of its top schedule.
  bool UPDATECURBALWITHREPBAL();
  // The total over the schedule and every schedule below it; gives each
  // of them the code on the way.
  double GETSCREPBALTOTAL(int number, std::string_view code);

  // The working values of the current row: the run's, else the column.
  double own_total();
  double rolled_total();
  std::string statement_code();

 private:
  double subtree_total(int number, const std::string& code, std::set<int>& chain);

  std::map<int, double> own_;
  std::map<int, double> rolled_;
  std::map<int, std::string> code_;
};

}  // namespace quim::data::accounting
