// Runs a write path again and again under the fault-injecting file layer,
// the Nth counted call failing (an I/O error, a disk that stays full, a
// short write, each of them also hitting syncs; or, as asked, a failed
// read or close), until a run gets through
// without reaching the Nth call.
//
//   FaultLayer faults;
//   os::io::ScopedLayer installed(faults);
//   test::for_each_fault(faults, [&] { prepare(); }, [&] { return run(); },
//                        [&](const test::FaultRun& r) { check(r); });
//
// `prepare` runs disarmed, `run` armed (its result says whether the path
// reported success), `check` disarmed again; the loop stops at the first
// failed expectation so that one fault is not reported a hundred times.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "support/fault_layer.h"

namespace quim::test {

struct FaultMode {
  FaultLayer::Kind kind;
  bool sticky;
  const char* name;
  FaultLayer::Calls counted = FaultLayer::Calls::Changes;
};

inline const FaultMode kFaultModes[] = {{FaultLayer::Kind::Eio, false, "EIO once"},
                                        {FaultLayer::Kind::NoSpace, true, "disk full"},
                                        {FaultLayer::Kind::ShortWrite, false, "short write"},
                                        {FaultLayer::Kind::ShortWrite, true, "short write, disk full"}};
// For a path that also reads back what it wrote: a failed read or close.
inline const FaultMode kReadAndCloseFaults[] = {
    {FaultLayer::Kind::Eio, false, "failed read", FaultLayer::Calls::Reads},
    {FaultLayer::Kind::Eio, false, "failed close", FaultLayer::Calls::Closes}};

struct FaultRun {
  const FaultMode* mode;
  long nth;
  bool fired;     // the Nth call was reached and failed
  bool reported;  // the path said it succeeded
};

// Returns the number of runs that met a fault.
inline long for_each_fault(FaultLayer& faults, const std::function<void()>& prepare, const std::function<bool()>& run,
                           const std::function<void(const FaultRun&)>& check,
                           std::span<const FaultMode> modes = kFaultModes) {
  long faulted = 0;
  for (const FaultMode& mode : modes) {
    for (long n = 1;; ++n) {
      SCOPED_TRACE(std::string(mode.name) + ", call " + std::to_string(n));
      prepare();
      faults.arm(n, mode.kind, mode.sticky, mode.counted);
      const bool ok = run();
      faults.disarm();
      const FaultRun r{&mode, n, faults.fired(), ok};
      if (!r.fired) {
        EXPECT_TRUE(ok) << "the run failed without a fault";
      }
      check(r);
      if (::testing::Test::HasFailure()) return faulted;
      if (!r.fired) {
        EXPECT_GT(n, 1) << "no call failed";
        break;
      }
      ++faulted;
    }
  }
  return faulted;
}

// The bytes of a file, or nothing when there is none.
inline std::optional<std::string> file_bytes(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string out;
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  std::fclose(f);
  return out;
}

// The names in a folder (not below it).
inline std::set<std::string> folder_names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// After a run that replaces `path`: the file holds its old bytes (none when
// it did not exist) or the whole new ones; the old ones only when the run
// said it failed; and beside it the folder holds exactly the names `others`.
inline void expect_old_or_new(const FaultRun& r, const std::string& path, const std::optional<std::string>& old_bytes,
                              const std::function<bool(const std::string&)>& is_new,
                              std::set<std::string> others) {
  const std::optional<std::string> now = file_bytes(path);
  const bool as_new = now && is_new(*now);
  const bool as_old = now == old_bytes;
  EXPECT_TRUE(as_new || as_old) << path << " is neither the old file nor the new one";
  if (!as_new) {
    EXPECT_FALSE(r.reported) << "a failed run reported success";
  }
  if (!r.fired) {
    EXPECT_TRUE(as_new) << path << " was not replaced";
  }
  const std::filesystem::path p(path);
  if (now) others.insert(p.filename().string());
  EXPECT_EQ(folder_names(p.parent_path().string()), others) << "stray or missing files beside " << path;
}

}  // namespace quim::test
