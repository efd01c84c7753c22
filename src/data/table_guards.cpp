#include "data/table_guards.h"

#include <chrono>
#include <exception>
#include <string>

namespace quim::data {

namespace {

// A guard lets go of what it holds in its destructor, where nothing may be
// thrown (an error passing through would end the program): a failure there
// (a full disk refusing the last write of a held append) goes to the error
// log, and the table's own checks find what it left.
template <class F>
void let_go(const DBFSERVER& s, const char* what, F&& release) noexcept {
  try {
    release();
  } catch (const std::exception& e) {
    try {
      if (auto& log = server_services().error_log)
        log(std::string(what) + " " + s.full_name() + " failed: " + e.what());
    } catch (...) {
    }
  } catch (...) {
  }
}

}  // namespace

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
  let_go(server_, "Letting go of the file lock of", [this] {
    if (ok_ && server_.USED() && server_.SHARED()) server_.UNLOCK();
  });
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
    let_go(s_, "Closing the table held alone", [this] { s_.CLOSE(); });
    share_mode_ = saved_;
  }
}

}  // namespace quim::data
