// A report's file output under a failing file layer: a file the user named
// is the old one or the whole report, the station's print file is whole or
// gone, and a run whose output failed says so.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/os/file_io.h"
#include "report/device.h"
#include "support/fault_loop.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using test::FaultLayer;
using test::FaultRun;

// Three pages, more than one flush's worth in all.
std::string page(int n) { return "\f" + std::string(30000, static_cast<char>('a' + n)) + "\r\n"; }
const std::string kWhole = page(0) + page(1) + page(2);

// Writes the report as a run does; true when the device took it whole.
bool run(report::TextDevice& d) {
  std::string why;
  if (!d.open(why)) return false;
  for (int p = 0; p < 3; ++p) {
    if (!d.write(page(p))) {
      d.abandon();
      return false;
    }
    d.page_end();
  }
  return d.close(why);
}

TEST(DeviceFaults, AFileTheUserNamedIsTheOldOneOrTheWholeReport) {
  test::TempDir dir("repfault");
  const std::string target = dir / "STOCK.TXT";
  const std::string older = "last month's list\r\n";
  FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  test::for_each_fault(
      faults,
      [&] {
        std::FILE* f = std::fopen(target.c_str(), "wb");
        std::fputs(older.c_str(), f);
        std::fclose(f);
      },
      [&] {
        report::FileOutputDevice d(target);
        return run(d);
      },
      [&](const FaultRun& r) {
        test::expect_old_or_new(r, target, older, [](const std::string& b) { return b == kWhole; }, {});
      });
}

TEST(DeviceFaults, ThePrintFileIsWholeOrGone) {
  test::TempDir dir("prnfault");
  FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  std::string made;
  test::for_each_fault(
      faults, [&] { made.clear(); },
      [&] {
        report::PrintFileDevice d(dir.path(), "ST01");
        const bool ok = run(d);
        made = d.path();
        return ok;
      },
      [&](const FaultRun& r) {
        const auto names = test::folder_names(dir.path());
        if (r.reported) {
          EXPECT_EQ(names, std::set<std::string>{"ST01.PRN"});
          EXPECT_EQ(test::file_bytes(dir / "ST01.PRN"), kWhole);
          std::remove((dir / "ST01.PRN").c_str());  // as the preview does once closed
        } else {
          EXPECT_TRUE(names.empty()) << "a print file cut short is left behind";
        }
      });
}

}  // namespace
