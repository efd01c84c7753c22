// Archives made in-process: what goes in comes out byte for byte (read by
// our reader and by unzip), and a failure leaves nothing under the
// archive's name that looks complete.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/archive/zip.h"
#include "platform/os/file_io.h"
#include "support/fault_loop.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
namespace fs = std::filesystem;

void write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes 0-255 and a long compressible run, as table files hold.
std::string table_like(int seed) {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  s += std::string(20000, ' ');
  s += std::to_string(seed) + "\x1a";
  return s;
}

TEST(Zip, MembersKeepTheFoldersTheirStoredNamesGive) {
  test::TempDir dir("quim_zip_members");
  const std::string c = dir / "C0104081.TXT", p = dir / "P0104081.TXT";
  write(c, "customers\r\n");
  write(p, table_like(3));
  const std::string zip = dir / "R0130048.zip";
  const std::vector<archive::Member> members = {{c, "R0130048/C0104081.TXT"}, {p, "R0130048/P0104081.TXT"}};
  const archive::Result r = archive::pack(zip, members);
  ASSERT_TRUE(r.ok) << r.error;
  std::vector<archive::Entry> entries;
  ASSERT_TRUE(archive::list(zip, entries).ok);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "R0130048/C0104081.TXT");
  std::string bytes;
  ASSERT_TRUE(archive::read(zip, "R0130048/P0104081.TXT", bytes).ok);
  EXPECT_EQ(bytes, table_like(3));
  EXPECT_TRUE(archive::verify(zip, members).ok);
  // Checked against other bytes under the same names, it says which differs.
  const archive::Result wrong = archive::verify(zip, std::vector<archive::Member>{{p, "R0130048/C0104081.TXT"}, {p, "R0130048/P0104081.TXT"}});
  EXPECT_FALSE(wrong.ok);
  EXPECT_NE(wrong.error.find("R0130048/C0104081.TXT"), std::string::npos) << wrong.error;
  // Two members stored under one name are refused before anything is written.
  const archive::Result twice = archive::pack(dir / "twice.zip", std::vector<archive::Member>{{c, "A/X.TXT"}, {p, "A/X.TXT"}});
  EXPECT_FALSE(twice.ok);
  EXPECT_FALSE(fs::exists(dir / "twice.zip"));
}

TEST(Zip, PackedFilesComeBackByteForByteThroughBothReaders) {
  test::TempDir dir("quim_zip");
  const std::string a = dir / "SM012K033.DBF", b = dir / "PM012K033.DBF", c = dir / "CM012K033.DBF";
  write(a, table_like(1));
  write(b, table_like(2));
  write(c, "");  // an empty file packs too
  const std::string zip = dir / "M012K033S.zip";
  const archive::Result r = archive::pack(zip, {a, b, c});
  ASSERT_TRUE(r.ok) << r.error;

  std::vector<archive::Entry> entries;
  ASSERT_TRUE(archive::list(zip, entries).ok);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "SM012K033.DBF");
  EXPECT_EQ(entries[1].name, "PM012K033.DBF");
  EXPECT_EQ(entries[2].name, "CM012K033.DBF");
  std::string bytes;
  ASSERT_TRUE(archive::read(zip, "PM012K033.DBF", bytes).ok);
  EXPECT_EQ(bytes, table_like(2));
  EXPECT_TRUE(archive::verify(zip, {a, b, c}).ok);

  // An independent reader agrees.
  EXPECT_EQ(std::system(("unzip -tqq '" + zip + "' >/dev/null").c_str()), 0);
  const std::string out = dir / "out";
  fs::create_directory(out);
  ASSERT_EQ(std::system(("unzip -qq '" + zip + "' -d '" + out + "'").c_str()), 0);
  EXPECT_EQ(slurp(out + "/SM012K033.DBF"), table_like(1));
  // Nothing but the archive is left beside it.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 4);
}

// The members are deflated on several threads and laid out in the one
// archive: many of them, of every kind of content (empty, one byte,
// incompressible, large and compressible), keep their order, names, sizes,
// checksums and bytes at the fast level and at the default one.
TEST(Zip, ManyMembersDeflatedAtOnceComeBackInTheirOrder) {
  test::TempDir dir("quim_zip_many");
  std::vector<archive::Member> members;
  std::vector<std::string> contents;
  std::uint64_t x = 0x9e3779b97f4a7c15ULL;
  for (int i = 0; i < 41; ++i) {
    std::string bytes;
    switch (i % 5) {
      case 0: break;
      case 1: bytes = "x"; break;
      case 2:
        for (int k = 0; k < 70000; ++k) {
          x ^= x << 13, x ^= x >> 7, x ^= x << 17;
          bytes += static_cast<char>(x & 0xff);
        }
        break;
      case 3:
        for (int k = 0; k < 30; ++k) bytes += table_like(i * 1000 + k);
        break;
      default: bytes = table_like(i); break;
    }
    const std::string path = dir / ("T" + std::to_string(i) + ".DBF");
    write(path, bytes);
    members.push_back({path, "KPD25/T" + std::to_string(i) + ".DBF"});
    contents.push_back(bytes);
  }
  for (int level : {1, 0}) {
    const std::string zip = dir / ("BK" + std::to_string(level) + ".ZIP");
    const archive::Result r = archive::pack(zip, members, level);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(std::system(("unzip -tqq '" + zip + "' >/dev/null").c_str()), 0) << level;
    std::vector<archive::Entry> entries;
    ASSERT_TRUE(archive::list(zip, entries).ok);
    ASSERT_EQ(entries.size(), members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
      EXPECT_EQ(entries[i].name, members[i].name);
      EXPECT_EQ(entries[i].size, contents[i].size()) << members[i].name;
      std::string bytes;
      ASSERT_TRUE(archive::read(zip, members[i].name, bytes).ok);
      EXPECT_EQ(bytes, contents[i]) << members[i].name;
    }
    EXPECT_TRUE(archive::verify(zip, members).ok);
    // The tables shrink: the entries are deflated, not stored.
    std::size_t random = 0, rest = 0;
    for (std::size_t i = 0; i < contents.size(); ++i) (i % 5 == 2 ? random : rest) += contents[i].size();
    EXPECT_LT(fs::file_size(zip), random + random / 50 + rest / 10) << level;
  }
}

TEST(Zip, APackReplacesAnOlderArchiveOnlyWhenComplete) {
  test::TempDir dir("quim_zip");
  const std::string a = dir / "A.DBF", zip = dir / "A.zip";
  write(a, "first");
  ASSERT_TRUE(archive::pack(zip, {a}).ok);
  const std::string before = slurp(zip);

  // A missing source: the older archive stays, no part file is left.
  const archive::Result r = archive::pack(zip, {a, dir / "MISSING.DBF"});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("MISSING.DBF"), std::string::npos) << r.error;
  EXPECT_EQ(slurp(zip), before);
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();

  write(a, "second");
  ASSERT_TRUE(archive::pack(zip, {a}).ok);
  std::string bytes;
  ASSERT_TRUE(archive::read(zip, "A.DBF", bytes).ok);
  EXPECT_EQ(bytes, "second");
}

TEST(Zip, RefusedInputsSayWhatFailed) {
  test::TempDir dir("quim_zip");
  write(dir / "A.DBF", "x");
  fs::create_directory(dir / "sub");
  write(dir / "sub/A.DBF", "y");
  struct Case {
    const char* what;
    std::string archive;
    std::vector<std::string> files;
    const char* says;
  } cases[] = {
      {"nothing to pack", dir / "E.zip", {}, "nothing to pack"},
      {"two entries of one name", dir / "D.zip", {dir / "A.DBF", dir / "sub/A.DBF"}, "two files named A.DBF"},
      {"a destination folder that is not there", dir / "no/such/A.zip", {dir / "A.DBF"}, "no/such"},
  };
  for (const Case& c : cases) {
    const archive::Result r = archive::pack(c.archive, c.files);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.what << ": " << r.error;
    EXPECT_FALSE(fs::exists(c.archive)) << c.what;
  }
}

TEST(Zip, VerifyFindsADamagedOrDifferentArchive) {
  test::TempDir dir("quim_zip");
  const std::string a = dir / "A.DBF", zip = dir / "A.zip";
  write(a, table_like(7));
  ASSERT_TRUE(archive::pack(zip, {a}).ok);

  // The source changed after packing: the archive no longer matches it.
  write(dir / "B.DBF", table_like(8));
  std::string other = dir / "sub";
  fs::create_directory(other);
  fs::copy_file(dir / "B.DBF", other + "/A.DBF");
  EXPECT_FALSE(archive::verify(zip, {other + "/A.DBF"}).ok);

  // Damaged bytes in the middle of the compressed data.
  std::string bytes = slurp(zip);
  bytes[bytes.size() / 2] ^= 0x55;
  write(dir / "bad.zip", bytes);
  EXPECT_FALSE(archive::verify(dir / "bad.zip").ok);
  // Cut short: the central directory is gone.
  write(dir / "short.zip", slurp(zip).substr(0, 40));
  EXPECT_FALSE(archive::verify(dir / "short.zip").ok);
  EXPECT_FALSE(archive::verify(dir / "none.zip").ok);
}

}  // namespace

namespace {

// Packing under a failing file layer (a failed write, sync or rename, a
// failed read of a source or of the written archive read back, a failed
// close): the archive's name holds the older archive or the whole new one,
// checked, and nothing else is left beside it.
TEST(Zip, EveryFailingCallOfAPackLeavesTheOlderArchiveOrTheNewOne) {
  test::TempDir dir("quim_zip_faults");
  const std::string a = dir / "SM012K033.DBF", b = dir / "PM012K033.DBF", zip = dir / "M012K033S.zip";
  write(a, table_like(1));
  write(b, table_like(2));
  ASSERT_TRUE(archive::pack(zip, {a}).ok);
  const std::string older = slurp(zip);
  const auto is_new = [&](const std::string&) {
    std::vector<archive::Entry> entries;
    return archive::verify(zip, {a, b}).ok && archive::list(zip, entries).ok && entries.size() == 2;
  };
  test::FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  std::string error;
  long faulted = 0;
  // Every change (its writes, sync and rename), then every read (the
  // sources and the read-back of what was written) and every close.
  for (const std::span<const test::FaultMode> modes :
       {std::span<const test::FaultMode>(test::kFaultModes), std::span<const test::FaultMode>(test::kReadAndCloseFaults)}) {
    faulted += test::for_each_fault(
        faults, [&] { write(zip, older); },
        [&] {
          const archive::Result r = archive::pack(zip, {a, b});
          error = r.error;
          return r.ok;
        },
        [&](const test::FaultRun& r) {
          test::expect_old_or_new(r, zip, older, is_new, {"SM012K033.DBF", "PM012K033.DBF"});
          // A failure names the archive, or the source that could not be read.
          if (!r.reported) {
            EXPECT_TRUE(error.find(zip) != std::string::npos || error.find(a) != std::string::npos ||
                        error.find(b) != std::string::npos)
                << error;
          }
        },
        modes);
  }
  EXPECT_GE(faulted, 8);
}

}  // namespace
