#include "data/tablehold.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "platform/dbf/locks.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"

namespace quim::data {

namespace {
// The first slot's byte, above the driver's own locks near the lock base.
constexpr long long kFirstSlot = 0x10000;
}  // namespace

TableHold::TableHold(DBFSERVER& table, std::uint32_t slot, int tries) {
  if (!table.USED()) return;
  // A descriptor of its own: closing it drops only this hold. The name is
  // found on disk as the driver finds it (the case of a name may differ).
  const std::string name = os::resolve_path_ci(os::native_path(table.full_name()));
  fd_ = os::io::layer().open(name, O_RDWR | O_CLOEXEC, 0);
  if (fd_ < 0) {
    error_ = name + ": " + std::strerror(errno);
    return;
  }
  at_ = static_cast<long long>(dbf::kLockBase) + kFirstSlot + slot;
  held_ = dbf::lock_with_retry(fd_, static_cast<off_t>(at_), 1, dbf::LockKind::Write, tries);
}

TableHold::~TableHold() {
  if (fd_ < 0) return;
  try {
    if (held_) dbf::unlock(fd_, static_cast<off_t>(at_), 1);
  } catch (...) {
  }
  os::io::layer().close(fd_);
}

}  // namespace quim::data
