// Consistency checks of a table's files, for the fault and kill tests and
// for looking into a table that misbehaves: each finding is one line of
// text naming the file, the tag and the record or offset.
//
// What is checked:
//  - the table file: its size against the header's record count (every
//    counted record whole, nothing past them but the end-of-file byte);
//  - every tag of the table's compound index: each entry's key equals the
//    key its record gives now, entries stand in key order (then record
//    order), each record is there once when its FOR condition holds and
//    absent when it does not;
//  - every memo field of every record names a block that can be read.
// An index marked "update in progress" is reported as such, not walked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/error.h"

namespace quim::dbf {

struct TableCheck {
  // A station killed in an append may leave whole records (or part of one)
  // past the count, which the next append overwrites: not a finding then.
  bool allow_tail = false;
};

struct TableReport {
  std::vector<std::string> problems;
  // The index says it must be rebuilt (its tags were not walked).
  bool index_marked = false;
  bool sound() const { return problems.empty(); }
};

// True for the error of an index whose update was interrupted (it must be
// rebuilt; TableOpen::repair_index and Table::set_index open it for that).
bool index_must_be_rebuilt(const rt::ErrorInfo& e);

// The table file alone: header count against the file size.
TableReport check_table_file(std::string_view path, const TableCheck& how = {});
// The table file, its memo fields and every tag of its compound index.
TableReport check_table(std::string_view path, const TableCheck& how = {});

}  // namespace quim::dbf
