// An append whose memo text does not fit on a full disk leaves nothing
// behind: the record it appended is taken back, and neither a later commit
// nor the close writes any of it. (The same for every failing write, through
// the fault-injecting file layer: fault_test.cpp.)
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/dbf/table_check.h"
#include "platform/os/file_io.h"
#include "platform/runtime/error.h"
#include "platform/runtime/usual.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using quim::dbf::Table;
using quim::dbf::TableOpen;
using quim::rt::Array;
using quim::rt::RuntimeError;
using quim::rt::Usual;

namespace {

std::string make_notes(const std::string& folder, int records) {
  const std::string path = Table::create(folder + "/NOTES.DBF", Array{Array{"CODE", "C", 6, 0}, Array{"TEXT", "M", 10, 0}});
  Table t;
  EXPECT_TRUE(t.open(path, TableOpen{.shared = false}));
  for (int i = 1; i <= records; ++i) {
    EXPECT_TRUE(t.append());
    t.field_put("CODE", Usual("N" + std::to_string(i)));
    t.field_put("TEXT", Usual("note " + std::to_string(i)));
  }
  t.create_order({"CODE", "CODE", "", false, false, "", false});
  return path;
}

// Every record as code and memo text, in record order.
std::vector<std::string> rows_of(const std::string& path) {
  std::vector<std::string> rows;
  Table t;
  EXPECT_TRUE(t.open(path, TableOpen{.shared = true, .read_only = true, .production_index = false}));
  for (t.go_top(); !t.eof(); t.skip())
    rows.push_back(std::string(t.field_get("CODE").as_string()) + "|" + std::string(t.field_get("TEXT").as_string()));
  return rows;
}

std::string report(const quim::dbf::TableReport& r) {
  std::string s;
  for (const auto& f : r.problems) s += f + "; ";
  return s;
}

}  // namespace

// A disk that is really full (a small memory file system, which needs the
// rights to mount one): the memo does not fit, the append fails and the
// table keeps exactly its records.
TEST(FullDisk, AMemoThatDoesNotFitTakesBackTheAppendedRecord) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  quim::test::TempDir dir("full_disk");
  const std::string mnt = dir.path() + "/disk";
  fs::create_directory(mnt);
  if (::mount("quim_full", mnt.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{mnt};
  for (bool shared : {true, false}) {
    SCOPED_TRACE(shared ? "shared" : "exclusive");
    for (const auto& e : fs::directory_iterator(mnt)) fs::remove(e.path());
    const std::string path = make_notes(mnt, 3);
    const std::vector<std::string> before = rows_of(path);
    {
      // Every free block taken.
      std::ofstream fill(mnt + "/FILL", std::ios::binary);
      const std::string block(4096, 'f');
      while (fill.write(block.data(), block.size()) && fill.flush()) {
      }
    }
    Table t;
    ASSERT_TRUE(t.open(path, TableOpen{.shared = shared}));
    bool failed = false;
    try {
      if (t.append()) {
        t.field_put("CODE", Usual("N9"));
        t.field_put("TEXT", Usual(std::string(64 * 1024, 'x')));
        t.commit();
      }
    } catch (const RuntimeError& e) {
      failed = true;
      EXPECT_NE(e.info().FILENAME.find("NOTES"), std::string::npos) << e.info().FILENAME;
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(t.lastrec(), 3);
    EXPECT_NO_THROW(t.close());
    fs::remove(mnt + "/FILL");
    EXPECT_EQ(rows_of(path), before);
    const quim::dbf::TableReport r = quim::dbf::check_table(path);
    EXPECT_TRUE(r.sound()) << report(r);
  }
}
