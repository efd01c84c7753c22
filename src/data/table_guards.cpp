#include "data/table_guards.h"

#include <chrono>

namespace quim::data {

FileLock::FileLock(DBFSERVER& s, int tries) : server_(s) {
  if (!s.USED()) return;
  if (!s.SHARED()) {
    ok_ = true;
    return;
  }
  for (int i = 0; i < tries && !ok_; ++i) {
    ok_ = s.FLOCK();
    if (!ok_ && i + 1 < tries) {
      pause_for_lock(std::chrono::seconds(1));
    }
  }
}

FileLock::~FileLock() {
  if (ok_ && server_.USED() && server_.SHARED()) server_.UNLOCK();
}

HeldAlone::HeldAlone(DBFSERVER& s, std::optional<bool>& share_mode, const rt::Usual& order)
    : s_(s), share_mode_(share_mode), saved_(share_mode) {
  if (s.USED()) {
    lock_.emplace(s);
    ok_ = lock_->ok();
    return;
  }
  try {
    s.OPEN(order, rt::Usual(false));
  } catch (...) {
    share_mode_ = saved_;
    throw;
  }
  opened_ = s.USED();
  ok_ = opened_;
  if (!opened_) share_mode_ = saved_;
}

HeldAlone::~HeldAlone() {
  lock_.reset();
  if (opened_) {
    s_.CLOSE();
    share_mode_ = saved_;
  }
}

}  // namespace quim::data
