// How a default row is added: looked up by its exact key, and appended only
// when the key is missing, under the table's file lock so that two stations
// preparing the same company at once add it once.
//
//   Seeding books(*bktype, "the book designs", report);
//   books.add_when_missing(key_of("RR", 2), [&] { return append_book(...); });
//
// Promises:
//  - A key is sought whole: it is padded (or cut) to the width of its field
//    first, so "BD" never finds "BDC", and an empty code is neither found
//    nor added.
//  - The file lock is taken at the first key found missing, the key is
//    sought once more under it (another station may have added it
//    meanwhile), and the lock is held until the run ends, so that every
//    later look-up and append of the run is one step.
//  - A lock that cannot be had, or a row that could not be written, is
//    named in the report; nothing is half written.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "data/table_guards.h"

namespace quim::maintenance::defaults {

// What a preparation could not do, one sentence each, for one message at
// its end.
struct SeedReport {
  std::vector<std::string> problems;
  void add(std::string text) { problems.push_back(std::move(text)); }
  bool ok() const { return problems.empty(); }
};

// The code padded with blanks (or cut) to the field's width.
std::string key_of(std::string_view code, std::size_t width);

// An exact seek of a key already made whole (key_of) in the order in force;
// false for a key of blanks only.
bool seek_exact(data::DBFSERVER& s, const std::string& key);

enum class Seeded {
  Present,  // the key was there; nothing written
  Added,    // the row was appended
  Skipped,  // an empty code: nothing sought, nothing written
  Failed,   // the lock or the write failed (in the report)
};

class Seeding {
 public:
  // `what` names the table in the report ("the product categories").
  Seeding(data::DBFSERVER& table, std::string what, SeedReport& report);
  Seeding(const Seeding&) = delete;
  Seeding& operator=(const Seeding&) = delete;

  // Appends the row through `add` (which appends, fills and commits it,
  // answering whether it did) when `key` is missing.
  Seeded add_when_missing(const std::string& key, const std::function<bool()>& add);
  // Takes the file lock for a step that writes without a key (an empty
  // table's first rows); false, reported, when it cannot be had.
  bool lock();
  // The table's file lock is held by this run.
  bool locked() const { return lock_.has_value(); }

 private:
  data::DBFSERVER& table_;
  std::string what_;
  SeedReport& report_;
  std::optional<data::FileLock> lock_;
  bool lock_failed_ = false;
};

}  // namespace quim::maintenance::defaults
