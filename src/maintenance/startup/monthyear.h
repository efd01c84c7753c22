// The dates of a company's documents moved into the working year.
//
// Every document, stock line, ledger line and voucher of 22 tables keeps
// its day and month and takes the year of the working date; every batch
// expiry date moves four years later. Meant for a copy of a company's data
// that is to be worked with in another year (a demonstration or training
// copy); it rewrites the live data, so it asks the maintenance password and
// a question, and offers a backup first.
//
// Promises:
//  - Each table is walked in record order, every record once; all date
//    fields of a record are written together under its lock.
//  - A record that cannot be locked keeps its dates; it is counted and
//    named at the end.
//  - A failed write stops the run: the tables before it are rewritten, the
//    table in hand is rewritten up to the record named in the message
//    (each record whole), the later tables are untouched. Running again
//    finishes the work: a date already in the working year stays as it is
//    (batch expiry dates, which move on every run, are the exception: those
//    of the tables rewritten before the failure move again).
//  - The rewritten tables, and the one a failed write stopped in, are
//    re-indexed at the end.
//  - 29 February taken into a year that is no leap year becomes 28 February.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/window.h"
#include "platform/runtime/date.h"

namespace quim::maintenance::startup {

// The date with the day and month of `d` in `year`; the empty date stays
// empty.
rt::Date in_year(rt::Date d, int year);
// The expiry date four years later.
rt::Date expiry_moved(rt::Date d);

// One table of the run: its class, the date fields and the rule.
struct DatedTable {
  const char* table;
  std::vector<const char*> fields;
  bool expiry;  // year + 4, records with an empty expiry left out
  const char* status;
};
const std::vector<DatedTable>& dated_tables();

struct MonthYearResult {
  int records = 0;                                      // records rewritten
  std::vector<std::string> locked;                      // "TABLE record n"
  std::vector<std::string> reindexed;                   // tables rewritten
  std::string failure;                                  // why the run stopped
};

// The rewrite itself, without questions (the status texts go to `shell`).
MonthYearResult move_dates_into_year(gui::Window& shell, int year);

// The indexes of the tables rebuilt through the catalogue.
void reindex_tables(const std::vector<std::string>& tables);

// The command: password, question, backup offer, the rewrite, re-indexing,
// then "Completed" (or what was left). True.
bool UPDATEMONTHYEAR(gui::Window& shell);

}  // namespace quim::maintenance::startup
