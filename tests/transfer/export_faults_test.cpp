// The month's export and the text files under a failing file layer, each
// counted call failing in turn: the month's files stay the old ones or all
// become the new ones, no temporary or aside file stays, and a run that
// did not replace them says it failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/os/file_io.h"
#include "support/fault_loop.h"
#include "transfer/books.h"
#include "transfer/orx/exports.h"
#include "transfer/telva/textfiles.h"

namespace {

using namespace quim;
using test::FaultLayer;
using test::FaultRun;
namespace fs = std::filesystem;

using Snapshot = std::map<std::string, std::string>;  // name -> bytes

Snapshot snapshot(const std::string& folder) {
  Snapshot s;
  for (const std::string& name : test::folder_names(folder)) s[name] = *test::file_bytes(folder + "/" + name);
  return s;
}

void restore(const std::string& folder, const Snapshot& s) {
  for (const std::string& name : test::folder_names(folder))
    if (!s.count(name)) fs::remove(folder + "/" + name);
  for (const auto& [name, bytes] : s)
    if (test::file_bytes(folder + "/" + name) != bytes) {
      fs::remove(folder + "/" + name);  // a new inode: no open file of a run sees it
      std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
}

// "NAME=old NAME=new NAME=other ..." for the files in `now`.
std::string verdicts(const Snapshot& now, const Snapshot& old_month, const Snapshot& new_month) {
  std::string out;
  for (const auto& [name, bytes] : now) {
    const auto o = old_month.find(name), n = new_month.find(name);
    const char* v = o != old_month.end() && o->second == bytes   ? "old"
                    : n != new_month.end() && n->second == bytes ? "new"
                                                                 : "other";
    out += name + "=" + v + " ";
  }
  return out;
}

transfer::ExportRequest april(const std::string& books, const std::string& out) {
  transfer::ExportRequest r;
  r.kind = transfer::ExportKind::Sales;
  r.source = transfer::Source::Vx;
  r.data_folder = books;
  r.out_folder = out;
  r.stockist_code = "12K";
  r.month = 4;
  r.year = 2013;
  r.company_state = "Maharashtra";
  r.options = {true, true, true, true};
  return r;
}

TEST(ExportFaults, TheMonthsFilesAreAllOldOrAllNewWhicheverCallFails) {
  test::TempDir books("txfault");
  test::write_vx_books(books.path());
  const std::string out = books / "OUT";
  fs::create_directory(out);
  const transfer::ExportRequest first = april(books.path(), out);
  transfer::ExportRequest again = first;
  again.options = {};  // other values in the same files

  const transfer::ExportResult made = transfer::run_export(first);
  ASSERT_TRUE(made.ok) << made.error;
  const Snapshot old_month = snapshot(out);
  ASSERT_GE(old_month.size(), 3u);  // three tables and their indexes
  ASSERT_TRUE(transfer::run_export(again).ok);
  const Snapshot new_month = snapshot(out);
  ASSERT_EQ(new_month.size(), old_month.size());
  ASSERT_NE(new_month, old_month);

  FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  std::string error;
  const long faulted = test::for_each_fault(
      faults, [&] { restore(out, old_month); },
      [&] {
        const transfer::ExportResult r = transfer::run_export(again);
        error = r.error;
        return r.ok;
      },
      [&](const FaultRun& r) {
        const std::string now = verdicts(snapshot(out), old_month, new_month);
        if (r.reported) {
          EXPECT_EQ(now, verdicts(new_month, old_month, new_month));
          return;
        }
        EXPECT_FALSE(error.empty());
        if (!r.mode->sticky) {
          // Everything the run moved was put back.
          EXPECT_EQ(now, verdicts(old_month, old_month, new_month)) << error;
          return;
        }
        // A disk that refuses every later call cannot take every old file
        // back: each name holds its old or its new file, and the error
        // names the files that already hold the new one.
        EXPECT_EQ(now.find("other"), std::string::npos) << now << " / " << error;
        EXPECT_EQ(now.find(".old~"), std::string::npos) << now << " / " << error;
        for (const auto& [name, bytes] : new_month)
          if (now.find(name + "=new") != std::string::npos && bytes != old_month.at(name)) {
            EXPECT_NE(error.find(name), std::string::npos) << now << " / " << error;
          }
      });
  EXPECT_GT(faulted, 10);
}

TEST(ExportFaults, ATextFileIsTheOldOneOrTheWholeNewOne) {
  test::TempDir dir("txtfault");
  const std::string path = dir / "S0130048.TXT";
  const std::string older = "old period\r\n", newer(20000, 'x');
  FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  test::for_each_fault(
      faults,
      [&] {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs(older.c_str(), f);
        std::fclose(f);
      },
      [&] {
        std::string error;
        return transfer::write_text_file(path, newer, error);
      },
      [&](const FaultRun& r) {
        test::expect_old_or_new(r, path, older, [&](const std::string& b) { return b == newer; }, {});
      });
}

}  // namespace
