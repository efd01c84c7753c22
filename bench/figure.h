// One measured figure of a benchmark in the form scripts/bench gathers into
// its table: a line "FIGURE<TAB>operation<TAB>value<TAB>unit<TAB>limit<TAB>
// lower" (lower: 1 when the figure should stay under its limit, 0 when it
// should reach it; limit "-" when there is none), printed beside the
// benchmark's own words.
#pragma once

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace quim::bench {

inline void figure(const std::string& operation, double value, const char* unit, double limit = -1,
                   bool lower_is_better = true) {
  std::printf("FIGURE\t%s\t%.4g\t%s\t", operation.c_str(), value, unit);
  if (limit < 0)
    std::printf("-\t%d\n", lower_is_better ? 1 : 0);
  else
    std::printf("%.4g\t%d\n", limit, lower_is_better ? 1 : 0);
  std::fflush(stdout);
}

// The processor time of the process so far, user and system, in seconds.
inline double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A "Vm...:" line of /proc/self/status in kB (0 when unreadable).
inline long status_kb(const char* field) {
  std::ifstream f("/proc/self/status");
  std::string line;
  const std::string want = std::string(field) + ":";
  while (std::getline(f, line))
    if (line.compare(0, want.size(), want) == 0) return std::stol(line.substr(want.size()));
  return 0;
}

// The memory a piece of work takes above what the process held before it:
// the resident set's peak is reset when the watch starts and read when it
// ends.
class MemoryWatch {
 public:
  MemoryWatch() {
    std::ofstream("/proc/self/clear_refs") << "5";
    start_kb_ = status_kb("VmRSS");
  }
  double megabytes() const { return static_cast<double>(status_kb("VmHWM") - start_kb_) / 1024.0; }

 private:
  long start_kb_ = 0;
};

}  // namespace quim::bench
