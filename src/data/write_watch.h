// Watching the writes of one thread, for the posting engine's journal.
//
// While a WriteWatcher is installed on a thread, every table server of that
// thread tells it about a change before the change reaches the record's
// buffer: a field about to be written, a deletion mark about to be set or
// cleared, a record about to be appended and the record an append made. A
// watcher may throw from these calls; the change is then not made. A server
// that closes says so, so that a watcher never keeps a server that is gone.
//
// restore_record() is the way back: it writes a record's old values straight
// into the table (no field rules, no watcher) and commits them with every
// index tag, so that the indexes follow the restored record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/usual.h"

namespace quim::data {

class DBFSERVER;

class WriteWatcher {
 public:
  virtual ~WriteWatcher() = default;
  // Field `pos` (one-based) of the current record is about to be written;
  // the buffer still holds the old value. Called under the record's lock.
  virtual void changing_field(DBFSERVER& s, int pos) = 0;
  // The current record's deletion mark is about to change.
  virtual void changing_mark(DBFSERVER& s) = 0;
  // A record is about to be appended (LASTREC is still the old count).
  virtual void appending(DBFSERVER& s) = 0;
  // The append made the current record.
  virtual void appended(DBFSERVER& s) = 0;
  // The server is closing (or its object is going away).
  virtual void closing(DBFSERVER& s) = 0;
};

// The calling thread's watcher, or null.
WriteWatcher* write_watcher();

// Installs a watcher on the calling thread while it lives; the previous one
// comes back at the end (null: writes go unwatched meanwhile).
class WatchedWrites {
 public:
  explicit WatchedWrites(WriteWatcher* w);
  ~WatchedWrites();
  WatchedWrites(const WatchedWrites&) = delete;
  WatchedWrites& operator=(const WatchedWrites&) = delete;

 private:
  WriteWatcher* previous_;
};

// The path of the server's table file as the driver opened it.
std::string table_path(DBFSERVER& s);

// Puts the old values back into record `recno`: each {position, value} and,
// when given, the deletion mark; commits the record with its index tags.
// The record's lock is taken for it and released after unless it was held
// already. Empty when done, else why not (the lock, a failed write).
std::string restore_record(DBFSERVER& s, std::int64_t recno, const std::vector<std::pair<int, rt::Usual>>& fields,
                           std::optional<bool> deleted);

// Commits the current record's buffer and syncs the table, its memo and its
// index files. Empty when done, else why not.
std::string sync_table(DBFSERVER& s);

// Whether every field of record `recno` is blank and the record is not
// deleted (a record appended and never filled).
bool record_blank(DBFSERVER& s, std::int64_t recno);

}  // namespace quim::data
