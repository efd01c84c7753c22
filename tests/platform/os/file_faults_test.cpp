// The file layer's whole-file writes under a failing file layer: a replaced
// file is the old one or the whole new one, a log keeps every byte it had
// and gets a record whole or not at all, and no temporary file stays.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "support/fault_loop.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace quim;
using test::FaultLayer;
using test::FaultRun;
using test::TempDir;

void put(const std::string& path, const std::string& bytes, unsigned mode = 0644) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  ::chmod(path.c_str(), mode);
}

unsigned mode_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

const std::string kNew = std::string(5000, 'n') + "end";

TEST(FileFaults, AReplacedFileIsTheOldOneOrTheWholeNewOne) {
  FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  TempDir dir("quim_fileseam");
  const std::string target = dir / "SETTINGS.MEM";
  for (const std::optional<std::string> old : {std::optional<std::string>("old settings"), std::optional<std::string>()}) {
    SCOPED_TRACE(old ? "replacing a file" : "a new file");
    const long faulted = test::for_each_fault(
        faults,
        [&] {
          fs::remove(target);
          if (old) put(target, *old);
        },
        [&] { return os::write_file_atomic(target, kNew) == 0; },
        [&](const FaultRun& r) {
          test::expect_old_or_new(r, target, old, [](const std::string& b) { return b == kNew; }, {});
        });
    EXPECT_GE(faulted, 4);  // open, write, sync, rename at least
  }
}

TEST(FileFaults, APrivateFileIsItsOwnersAloneWhateverItReplaces) {
  TempDir dir("quim_fileseam");
  const std::string target = dir / "email.sys";
  struct Case {
    const char* what;
    std::optional<unsigned> old_mode;
    unsigned limit, want;
  } cases[] = {
      {"new private file", std::nullopt, 0600, 0600},
      {"older file readable by all", 0644, 0600, 0600},
      {"older file open to its group", 0660, 0600, 0600},
      {"older file narrower still", 0400, 0600, 0400},
      {"a file without a limit keeps its mode", 0640, 07777, 0640},
  };
  for (const Case& c : cases) {
    fs::remove(target);
    if (c.old_mode) put(target, "old", *c.old_mode);
    ASSERT_EQ(os::write_file_atomic(target, "user\r\npass\r\nhost\r\n", c.limit), 0) << c.what;
    EXPECT_EQ(mode_of(target), c.want) << c.what;
    EXPECT_EQ(test::file_bytes(target).value_or(""), "user\r\npass\r\nhost\r\n") << c.what;
  }
}

// A private file replacing an older one that others could read: whichever
// call fails, the name holds the old file or the new one, and either way
// only its owner can read it.
TEST(FileFaults, APrivateFileStaysItsOwnersAloneWhenItsReplacementFails) {
  FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  TempDir dir("quim_fileseam");
  const std::string target = dir / "email.sys";
  const std::string old = "user\r\nold password\r\nhost\r\n";
  const long faulted = test::for_each_fault(
      faults, [&] { put(target, old, 0644); },
      [&] { return os::write_file_atomic(target, kNew, 0600) == 0; },
      [&](const FaultRun& r) {
        test::expect_old_or_new(r, target, old, [](const std::string& b) { return b == kNew; }, {});
        EXPECT_EQ(mode_of(target), 0600u);
      });
  EXPECT_GE(faulted, 4);
}

TEST(FileFaults, ANewFileIsPlacedOnlyWhereNoneIsAndWhole) {
  TempDir dir("quim_fileseam");
  const std::string target = dir / "SECRET.KEY";
  {
    os::AtomicFile f;
    ASSERT_EQ(f.open(target, 0600), 0);
    ASSERT_EQ(f.write("first"), 0);
    ASSERT_EQ(f.commit_new(), 0);
  }
  {
    os::AtomicFile f;
    ASSERT_EQ(f.open(target, 0600), 0);
    ASSERT_EQ(f.write("second"), 0);
    EXPECT_EQ(f.commit_new(), EEXIST);  // the one that was there first stays
  }
  EXPECT_EQ(test::file_bytes(target).value_or(""), "first");
  EXPECT_EQ(test::folder_names(dir.path()), std::set<std::string>{"SECRET.KEY"});
  EXPECT_EQ(mode_of(target), 0600u);

  FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  test::for_each_fault(
      faults, [&] { fs::remove(target); },
      [&] {
        os::AtomicFile f;
        return f.open(target, 0600) == 0 && f.write(kNew) == 0 && f.commit_new() == 0;
      },
      [&](const FaultRun& r) {
        test::expect_old_or_new(r, target, std::nullopt, [](const std::string& b) { return b == kNew; }, {});
      });
}

TEST(FileFaults, ALogKeepsWhatItHadAndTakesARecordWholeOrNotAtAll) {
  FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  TempDir dir("quim_fileseam");
  const std::string log = dir / "QUIMERR.LOG";
  const std::string old = "first record\r\n";
  const std::string record = std::string(3000, 'r') + "\r\n";
  for (const bool existed : {true, false}) {
    SCOPED_TRACE(existed ? "an existing log" : "a log made by the record");
    test::for_each_fault(
        faults,
        [&] {
          fs::remove(log);
          if (existed) put(log, old);
        },
        [&] { return os::append_whole(log, record, true, "\r\n") == 0; },
        [&](const FaultRun& r) {
          const std::optional<std::string> now = test::file_bytes(log);
          const std::string before = existed ? old : std::string();
          const std::string after = existed ? old + "\r\n" + record : record;
          if (r.reported) {
            EXPECT_EQ(now, after);
            return;
          }
          // A log that stays full cannot even be cut back; what it had is
          // still there. Any other failure leaves it exactly as it was.
          if (r.mode->sticky && now && existed) {
            EXPECT_EQ(now->substr(0, old.size()), old);
          } else if (existed) {
            EXPECT_EQ(now, before);
          } else {
            EXPECT_FALSE(now.has_value()) << "a log made for a record that failed stays behind";
          }
        });
  }
  // A log that is never created where there is none.
  fs::remove(log);
  EXPECT_EQ(os::append_whole(log, record, false), ENOENT);
  EXPECT_FALSE(fs::exists(log));
}

TEST(FileFaults, RemovingAFileThatIsNotThereIsNoError) {
  TempDir dir("quim_fileseam");
  put(dir / "A.TXT", "a");
  EXPECT_EQ(os::io::remove_file(dir / "A.TXT"), 0);
  EXPECT_EQ(os::io::remove_file(dir / "A.TXT"), 0);
  EXPECT_FALSE(fs::exists(dir / "A.TXT"));
  EXPECT_EQ(os::io::remove_file(dir / "NOFOLDER/A.TXT"), 0);
  fs::create_directory(dir / "SUB");
  EXPECT_NE(os::io::remove_file(dir / "SUB"), 0);  // a folder is not a file
}

}  // namespace
