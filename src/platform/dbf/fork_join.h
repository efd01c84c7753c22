// Pure computation split over threads that live only for one call.
//
// `fork_join(n, fn)` runs fn(0) .. fn(n - 1), fn(0) on the calling thread
// and each other on a thread of its own, and returns once all are done. No
// thread outlives the call; the work given must take no lock and touch no
// file. The exception of the lowest index that failed is rethrown on the
// calling thread, once every part has ended. When the system refuses a
// thread, that part runs on the calling thread after fn(0).
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace quim::dbf {

// Threads worth giving one rebuild: the processors, at most 8 (others share
// the machine).
inline unsigned rebuild_threads() {
  const unsigned hw = std::thread::hardware_concurrency();
  return std::clamp(hw, 1u, 8u);
}

template <class F>
void fork_join(std::size_t n, F&& fn) {
  if (n == 0) return;
  if (n == 1) {
    fn(std::size_t(0));
    return;
  }
  std::vector<std::exception_ptr> failures(n);
  std::vector<std::thread> threads;
  std::vector<std::size_t> refused;
  threads.reserve(n - 1);
  auto run = [&](std::size_t i) noexcept {
    try {
      fn(i);
    } catch (...) {
      failures[i] = std::current_exception();
    }
  };
  for (std::size_t i = 1; i < n; ++i) {
    try {
      threads.emplace_back(run, i);
    } catch (...) {
      refused.push_back(i);
    }
  }
  run(0);
  for (std::size_t i : refused) run(i);
  for (auto& t : threads) t.join();
  for (auto& f : failures)
    if (f) std::rethrow_exception(f);
}

}  // namespace quim::dbf
