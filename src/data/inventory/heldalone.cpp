#include "data/inventory/heldalone.h"

namespace quim::data::inventory {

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

}  // namespace quim::data::inventory
