// Parts of the work area shared by its source files.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/dbf/cdx.h"
#include "platform/dbf/key_writer.h"
#include "platform/dbf/table.h"
#include "platform/runtime/expr.h"

namespace quim::dbf {

// Keys a KeyWriter must give exactly as the evaluator does before it is
// trusted with the rest.
inline constexpr std::uint32_t kKeyWriterChecks = 64;

// The clock that ages a shared cursor's cached records: the coarse monotonic
// clock, read on every skip and seek for a fraction of the precise one's
// cost. It lags the precise clock by at most its resolution, so the allowed
// age is shortened by that much.
std::chrono::steady_clock::time_point cache_clock_now();
std::chrono::nanoseconds cache_max_age();

// Tests only: called after a commit wrote the record and before the tags are
// brought up to date.
extern void (*g_after_record_write)();
// Tests only: called at the start of each part of a rebuild's keys that runs
// apart from the calling thread's evaluator (part 0 runs on the calling
// thread, the others on threads of their own).
extern void (*g_rebuild_part)(std::size_t part);
// Bytes of records a rebuild holds in memory at once (at least 8,192
// records); tests lower it to see a rebuild go through several windows.
extern std::size_t g_rebuild_window_bytes;

// One open index file of a cursor.
struct Table::Bag {
  std::unique_ptr<CdxFile> cdx;
  std::string path;
  bool production = false;
  bool temporary = false;  // deleted when the cursor closes
  // Locked and marked for a run of changes under the file lock or an
  // exclusive open (released when the run ends).
  bool held = false;
  // Opened for its rebuild although an update of it was interrupted: its
  // orders are listed, and using one reports that it must be rebuilt.
  bool marked = false;
  // Compiled expressions of its tags, by tag name (kept while the texts stay).
  std::vector<std::unique_ptr<Order>> compiled;
};

// One tag as an order of the cursor: where it lives and its compiled texts.
struct Table::Order {
  Bag* bag = nullptr;
  CdxTag* tag = nullptr;
  std::string name;
  std::string key_text;
  std::string for_text;
  std::optional<rt::Expression> key;
  std::optional<rt::Expression> for_;
  std::string broken;  // why the texts do not compile ("" when they do)
  bool binary = false;  // numeric and date keys: 8 bytes that sort as numbers
  // A key of a common shape is written straight from the record bytes once
  // the evaluator agreed with it on the first keys (see key_of()).
  std::optional<KeyWriter> writer;
  bool writer_tried = false;
  std::uint32_t writer_agreed = 0;
  std::unique_ptr<CdxCursor> cursor;
  bool synced = false;  // the cursor stands on the current record's entry
  // Keys of the record being changed, as they were before the change.
  std::string old_key;
  bool old_in = false;
  // Keys of records appended in a run of changes (under the file lock or an
  // exclusive open), back to back at the key length: put into the tag
  // together, in key order, before the tag is next read or changed and
  // before the run ends.
  std::string pending_keys;
  std::vector<std::uint32_t> pending_recnos;
};

}  // namespace quim::dbf
