// The batch checks of the balance validation: duplicate batch rows merged,
// every batch number a stock or note line uses present in its batch table.
//
//   BatchCheckReport report{.message = [&](std::string_view t) { SHOWMSG(t); }, .log = &log};
//   DuplicateOutcome d = check_duplicate_batches(*BATCHTBL, *EXBATCHTBL, LVALIDATEBAL, LVALIDATEEXBAL, report);
//   BatchNumberOutcome n = check_batch_numbers(report);
//
// Promises:
//  - Two batch rows are duplicates when their product code and batch number
//    are equal exactly as stored (leading blanks count); a run of duplicates
//    next to each other in the table's order is merged into its first row:
//    the opening quantities are added to it and the others are deleted.
//  - Every change locks the records it touches first (both rows of a merge,
//    the line or batch row it writes); a record another station holds is
//    left as it is, logged as skipped, and the walk goes on.
//  - A missing batch table, stock table or note table is an empty table.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/date.h"

namespace quim::data {
class DBFSERVER;
}
namespace quim::data::inventory {
class BATCH;
}
namespace quim::maintenance::reposting {
class RepairLog;
}

namespace quim::maintenance::validation {

// Where the checks report to; every member may be left empty.
struct BatchCheckReport {
  // The task's message row (SHOWMSG).
  std::function<void(std::string_view)> message;
  // The run's journal: a line per row changed, merged, added or left.
  reposting::RepairLog* log = nullptr;
  // Lets the window process the events waiting, after each row.
  std::function<void()> events;
};

// ---------------------------------------------------------------- duplicate batches

struct DuplicateMerge {
  int merged = 0;  // rows merged into their kept row and deleted
  int left = 0;    // duplicates left because a row was locked
};

// Merges the runs of duplicates of `table` (open, in the order to walk) into
// their first row. `name` names the table in the journal. The table is left
// at its end.
DuplicateMerge merge_duplicate_batches(data::DBFSERVER& table, std::string_view name,
                                       const BatchCheckReport& report = {});

// The free function: opens BATCH in order "BH_PB" and EXBATCH in order
// "BH_PX", merges both and closes them. True.
bool CHECKDUPLICATEBH(const BatchCheckReport& report = {});

struct DuplicateOutcome {
  DuplicateMerge batch, exbatch;
};

// The balance validation's own job on its open batch tables: the message
// "Please Wait ... Checking Duplicate " + the batch term, both merges, and
// the hint box "Balance Validation" for a table that had merges while its
// balance validation is not part of the run.
DuplicateOutcome check_duplicate_batches(data::DBFSERVER& batch, data::DBFSERVER& exbatch, bool validate_balance,
                                         bool validate_expiry_balance, const BatchCheckReport& report = {});

// The hints of check_duplicate_batches.
inline constexpr const char* kRerunItemBalance =
    "Please Run validation again with 'Item Balance validation' option Checked.";
inline constexpr const char* kRerunExpiryBalance =
    "Please Run validation again with 'Exp.Breakage Balance validation' option Checked.";

// ---------------------------------------------------------------- batch numbers

// Makes sure the batch of `code` and `batch_no` exists in `target` (both
// batch tables open in order "BH_PB", the product table in "PD_CD"). A
// missing batch is added with the prices of the same batch in `source`
// (and its expiry), else with those of the product's latest batch in
// `target`, else with no prices. With `trim_found`, a found row whose
// stored number begins with a blank is stored trimmed (under its lock).
// `reference` names the line in the message and the journal. True when the
// batch was added.
bool CHECKBHNOOFCURREC(data::DBFSERVER& product, data::inventory::BATCH& target, data::inventory::BATCH& source,
                       std::string_view code, std::string_view batch_no, double box_size, rt::Date expiry,
                       std::string_view reference, bool trim_found = false, const BatchCheckReport& report = {});

struct BatchNumberOutcome {
  int added = 0;      // batch rows added
  int trimmed = 0;    // batch numbers of lines and batch rows stored without leading blanks
  int deleted = 0;    // stock lines without any quantity deleted
  int bar_codes = 0;  // stock lines given their batch's bar code
  int left = 0;       // records left because another station held them
};

// The stock lines' part: every STOCK line with a quantity finds its batch
// in BATCH (a breakage line in EXBATCH too); lines without any quantity are
// deleted; missing bar codes are filled from BATCH; the second product's
// lines (C_STOCK) find theirs in BATCH. Opens and closes its tables.
BatchNumberOutcome CHECKBHNO(const BatchCheckReport& report = {});

// The balance validation's job: CHECKBHNO, then the expiry and breakage
// lines of the credit/debit notes (CRDRDTL, CR2DTL) find their batch in
// EXBATCH, their numbers stored trimmed. Messages "Checking " + the batch
// term, and " in CrDrnotes" for the notes.
BatchNumberOutcome check_batch_numbers(const BatchCheckReport& report = {});

}  // namespace quim::maintenance::validation
