// A table server's own file held alone for one run (a migration after a
// change of structure, the first filling of a new file).
#pragma once

#include <optional>

#include "data/dbfserver.h"
#include "data/inventory/common.h"

namespace quim::data::inventory {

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

}  // namespace quim::data::inventory
