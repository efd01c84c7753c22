// The posting engine's rollback journal: every posting is one unit, written
// whole or not at all.
//
// A unit (PostingUnit) takes the company's posting lock, so that one
// station at a time writes the books, and keeps a journal file in the
// company folder ("POST-<host>-<pid>-<n>.JNL"), held under an OS lock while
// its owner lives. Before a record of any table changes, the journal gets
// the record's old field values (or, for an append, the record number the
// append made) and reaches the disk; the unit's end syncs the tables it
// wrote and removes the journal. A unit that ends without commit() (a
// failed posting, an exception passing) puts every record back as the
// journal has it, through the table layer so that the index tags follow.
//
// Promises:
//  1. A posting is whole or absent: a unit that fails rolls itself back
//     before its destructor returns; a process that dies inside one leaves
//     a journal whose lock is free, and the next station to take the
//     posting lock (or to open the books) rolls it back before it writes
//     or reads anything, saying which posting it undid.
//  2. Units nest: a unit begun inside another is a savepoint of the outer
//     one; its failure undoes only its own writes.
//  3. A batch (PostingBatch) journals its documents in groups of
//     kBatchGroup units: each group is synced and its journal removed as a
//     whole, so a death undoes at most the group it was in.
//  4. Flush policy: in a unit of its own each journal entry is synced
//     before its change is made, and the tables once at the unit's end; in
//     a batch group the entries are written before their changes (a killed
//     process loses nothing) and the journal and tables are synced once at
//     the group's end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quim::accounting::engine {

// Documents a batch journals together.
inline constexpr int kBatchGroup = 300;

class Journal;

// One posting unit for as long as it lives: see the promises above.
class PostingUnit {
 public:
  // `label` names the posting to the user ("JV 000123").
  explicit PostingUnit(std::string label);
  ~PostingUnit();
  PostingUnit(const PostingUnit&) = delete;
  PostingUnit& operator=(const PostingUnit&) = delete;
  // Why the unit could not begin (the posting lock, the journal file);
  // empty when it serves. Nothing may be written through a unit that failed.
  const std::string& failure() const { return failure_; }
  explicit operator bool() const { return failure_.empty(); }
  // Makes the unit's writes stay: synced and the journal removed (in a
  // batch or an outer unit: kept for the outer end). Empty when done, else
  // why the writes could not be made durable (they are then rolled back).
  std::string commit();
  // Puts everything back now; the reason goes with it to the error log.
  void rollback(const std::string& why);

 private:
  std::string label_;
  std::string failure_;
  bool own_ = false;  // this unit made the journal
  bool done_ = false;
  std::size_t mark_ = 0;  // the outer journal's entries before this unit
};

// A run of many documents (the year's posting, reposting, the year end,
// imports): the units made while it lives are journaled in groups.
class PostingBatch {
 public:
  explicit PostingBatch(std::string label);
  ~PostingBatch();
  PostingBatch(const PostingBatch&) = delete;
  PostingBatch& operator=(const PostingBatch&) = delete;
  const std::string& failure() const { return failure_; }
  // Ends the current group, which the destructor does too; empty when
  // done, else why not (the group is then undone).
  std::string commit();

 private:
  std::string failure_;
  bool own_ = false;
};

// Rolls back every journal in `folder` (empty: the company folder) whose
// owner has died, under the posting lock. Returns one line per posting
// undone ("An interrupted posting of JV 000123 was undone; post it again"),
// each also written to the error log, and a line for a journal that could
// not be rolled back (it is kept for the next try).
std::vector<std::string> recover_interrupted_postings(const std::string& folder = {});

// The folder the journals and the posting lock live in: the company's.
std::string journal_folder();

// ---- tests only --------------------------------------------------------------------
namespace testing {
enum class Fault { None, Exit, Throw };
// Before the `nth` write (a field, a deletion mark or an append, counted
// from 1 across the thread's units) the process ends at once (_exit(kFaultExit))
// or a FaultThrown is thrown. Fault::None switches it off.
void set_write_fault(long nth, Fault kind);
inline constexpr int kFaultExit = 71;
struct FaultThrown {};
// The writes counted since set_write_fault.
long writes_seen();
// Journal syncs off (tests that only kill processes): the data reaches the
// file system all the same.
void set_journal_sync(bool on);
// No units at all (the benchmark's figure without the journal): postings
// write straight into the tables as they did before the journal.
void set_journaling(bool on);
}  // namespace testing

}  // namespace quim::accounting::engine
