// Guards that hold a table's file for one run, shared by every table class.
//
//   FileLock   the file lock of a shared table, taken for one scope
//   HeldAlone  the server's own file held alone (a migration after a change
//              of structure, the first filling of a new file)
//
// Each gives back what it took when its scope ends, by whatever way it ends.
#pragma once

#include <optional>

#include "data/dbfserver.h"
#include "platform/runtime/usual.h"

namespace quim::data {

// Holds the file lock of a shared table for one scope (trying as a record
// lock does, a second apart); always true on an exclusive table.
class FileLock {
 public:
  explicit FileLock(DBFSERVER& s, int tries = 5);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool ok() const { return ok_; }

 private:
  DBFSERVER& server_;
  bool ok_ = false;
};

// When the server is closed, its file is opened exclusively in `order` and
// closed again at the end, and the server's share mode (`share_mode`, its
// UDBFSHARED) is put back, so that a later OPEN of the same server opens as
// its user asked. When the server is already open, its file lock is held
// for the run instead. ok() is false when neither can be had.
class HeldAlone {
 public:
  HeldAlone(DBFSERVER& s, std::optional<bool>& share_mode, const rt::Usual& order);
  ~HeldAlone();
  HeldAlone(const HeldAlone&) = delete;
  HeldAlone& operator=(const HeldAlone&) = delete;
  bool ok() const { return ok_; }

 private:
  DBFSERVER& s_;
  std::optional<bool>& share_mode_;
  std::optional<bool> saved_;
  std::optional<FileLock> lock_;
  bool opened_ = false;
  bool ok_ = false;
};

}  // namespace quim::data
