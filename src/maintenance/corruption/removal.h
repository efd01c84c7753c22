// Removal of records found corrupt: the records a user ticked in a list of
// faulty records are marked deleted in their table.
//
//   RemovalResult r = remove_corrupt_records("SIHDR", rows);
//   if (!r.refused.empty()) ...     // nothing was deleted
//   for (const LeftRecord& l : r.left) ...
//
// Promises:
//  - The table is named by its table-server class, looked up among the
//    program's table classes; any other name (a file name, a path, a class
//    that is no table) is refused and nothing is deleted.
//  - Each record is locked before it is looked at again; it is deleted only
//    while the values the scan saw still hold. A record another station
//    holds, one changed since the scan and one no longer in the table are
//    left as they are and listed.
//  - Deleting marks the record; the table is not packed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "maintenance/corruption/corruption.h"
#include "platform/runtime/usual.h"

namespace quim::ui { class BARRAYSERVER; }
namespace quim::gui { class Window; }

namespace quim::maintenance::corruption {

// One record of the list: ticked or not, its number, and the values of its
// fields as the scan read them (fields the table lacks are not compared).
struct RemovalRow {
  bool selected = false;
  std::int64_t record = 0;
  std::vector<std::pair<std::string, rt::Usual>> seen;
};

struct LeftRecord {
  std::int64_t record = 0;
  std::string reason;  // "locked by another station", "changed since the check", ...
};

struct RemovalResult {
  std::string refused;  // why nothing was done; empty when the table was worked
  int deleted = 0;
  std::vector<std::int64_t> removed;  // the records deleted, in list order
  std::vector<LeftRecord> left;
};

// Whether the name (blanks and letter case ignored) is that of one of the
// program's table-server classes.
bool is_table_class(std::string_view name);

// The rows for removal of the faulty records the checks listed.
std::vector<RemovalRow> removal_rows(const CorruptRows& rows);

RemovalResult remove_corrupt_records(std::string_view table, const std::vector<RemovalRow>& rows);

// The main window's command: the list holds SELECTED and RECORD and the
// record's own fields as they were shown. A refused name is reported in an
// error box, records left in a warning box. False when the name was refused.
bool REMOVECORRUPTION(ui::BARRAYSERVER& list, const rt::Usual& table);

}  // namespace quim::maintenance::corruption
