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
#pragma once

#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/common.h"

namespace quim::data::accounting {

class SCHEDULE final : public DBFSERVER {
  QUIM_TABLE_CLASS(SCHEDULE);

  // Appends one schedule with zero balances and commits it: number, name,
  // statement code ("B", "P", "T"), general-ledger flag, show-in-detail
  // flag, master number and nature ("A", "L", "S", "B", "I", "E"). It does
  // not look for an existing number. False when the row could not be
  // appended or written (said in the error log).
  bool APPENDRECORD(int number, std::string_view name, std::string_view code, bool general_ledger, bool detail,
                    int master, std::string_view nature);
};

}  // namespace quim::data::accounting
