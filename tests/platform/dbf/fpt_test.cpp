#include "platform/dbf/fpt.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/runtime/error.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using quim::dbf::FptFile;
using quim::rt::RuntimeError;

#include "support/file_bytes.h"

namespace {

struct MemoDir {
  quim::test::TempDir tmp{"quim_fpt"};
  std::string dir = tmp.path();
  std::string path = tmp / "NOTES.FPT";
};

std::uint32_t be32(const std::string& b, std::size_t at) {
  return (std::uint32_t(static_cast<unsigned char>(b[at])) << 24) |
         (std::uint32_t(static_cast<unsigned char>(b[at + 1])) << 16) |
         (std::uint32_t(static_cast<unsigned char>(b[at + 2])) << 8) | static_cast<unsigned char>(b[at + 3]);
}

int gencode_of(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const RuntimeError& e) {
    return e.info().GENCODE;
  }
  return 0;
}

}  // namespace

TEST(Fpt, ReadsTheFixtureMemos) {
  FptFile m;
  m.open(std::string(QUIM_TEST_DATA) + "/PARTY.FPT", true);
  EXPECT_EQ(m.block_size(), 64u);
  EXPECT_EQ(m.read(0), "");
  EXPECT_EQ(gencode_of([&] { m.write(0, "x"); }), quim::rt::EG_READONLY);
}

TEST(Fpt, EveryWriteTakesNewBlocksAndLeavesTheOldMemoWhole) {
  MemoDir d;
  FptFile::create(d.path);
  std::string header = quim::test::read_file_bytes(d.path);
  ASSERT_EQ(header.size(), 512u);
  EXPECT_EQ(be32(header, 0), 8u);                                    // first free block
  EXPECT_EQ(static_cast<unsigned char>(header[7]), 64);              // block size, big-endian
  FptFile m;
  m.open(d.path, false);
  EXPECT_EQ(m.write(0, ""), 0u);  // no text, no block
  const std::uint32_t a = m.write(0, "first");
  EXPECT_EQ(a, 8u);
  const std::uint32_t b = m.write(0, std::string(100, 'b'));  // 108 bytes: two blocks
  EXPECT_EQ(b, 9u);
  EXPECT_EQ(m.write(0, "c"), 11u);
  // A changed memo never overwrites the one the record still points at,
  // even when it would fit: a failed write or an unsaved record keeps it.
  EXPECT_EQ(m.write(a, std::string(56, 'A')), 12u);
  EXPECT_EQ(m.write(a, std::string(57, 'A')), 13u);     // 65 bytes with its 8: two blocks
  EXPECT_EQ(m.write(b, "short"), 15u);
  EXPECT_EQ(m.read(a), "first");
  EXPECT_EQ(m.read(b), std::string(100, 'b'));
  EXPECT_EQ(m.read(12), std::string(56, 'A'));
  EXPECT_EQ(m.read(13), std::string(57, 'A'));
  EXPECT_EQ(m.read(15), "short");
  EXPECT_EQ(m.read(11), "c");
  std::string bytes = quim::test::read_file_bytes(d.path);
  EXPECT_EQ(be32(bytes, 0), 16u);
  EXPECT_EQ(bytes.size(), 16u * 64);
  EXPECT_EQ(be32(bytes, 15 * 64), 1u);  // type text
  EXPECT_EQ(be32(bytes, 15 * 64 + 4), 5u);
}

TEST(Fpt, PointersAndLengthsOutsideTheFileAreRefused) {
  MemoDir d;
  FptFile::create(d.path);
  FptFile m;
  m.open(d.path, false);
  const std::uint32_t a = m.write(0, "hello");
  for (std::uint32_t block : {1u, 7u, 9u, 1000000u, 0xFFFFFFFFu})
    EXPECT_EQ(gencode_of([&] { m.read(block); }), quim::rt::EG_CORRUPTION) << block;
  // A length that reaches beyond the end of the file.
  {
    std::fstream f(d.path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(a * 64 + 4);
    f.write("\x00\x01\x00\x00", 4);
  }
  const std::string before = quim::test::read_file_bytes(d.path);
  EXPECT_EQ(gencode_of([&] { m.read(a); }), quim::rt::EG_CORRUPTION);
  // Rewriting a memo whose stored length is damaged goes to new blocks.
  EXPECT_NE(m.write(a, "x"), a);
  EXPECT_EQ(quim::test::read_file_bytes(d.path).substr(64 * 8, 64), before.substr(64 * 8, 64));
  // A damaged header is refused on open.
  {
    std::fstream f(d.path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(6);
    f.write("\x00\x00", 2);
  }
  FptFile bad;
  EXPECT_EQ(gencode_of([&] { bad.open(d.path, true); }), quim::rt::EG_CORRUPTION);
  EXPECT_EQ(gencode_of([&] { bad.open(d.dir + "/NONE.FPT", true); }), quim::rt::EG_OPEN);
}

TEST(Fpt, StationsAppendingAtOnceGetTheirOwnBlocks) {
  MemoDir d;
  FptFile::create(d.path);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::vector<pid_t> kids;
  for (int k = 0; k < 3; ++k) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      try {
        FptFile m;
        m.open(d.path, false);
        for (int i = 0; i < 100; ++i) {
          std::string text(1 + (i * 37) % 150, static_cast<char>('a' + k));
          std::uint32_t block = m.write(0, text);
          std::uint32_t rec[2] = {block, static_cast<std::uint32_t>(text.size()) | (std::uint32_t(k) << 24)};
          if (::write(fds[1], rec, sizeof rec) != sizeof rec) ::_exit(2);
        }
      } catch (...) {
        ::_exit(3);
      }
      ::_exit(0);
    }
    kids.push_back(pid);
  }
  ::close(fds[1]);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> got;
  std::uint32_t rec[2];
  while (::read(fds[0], rec, sizeof rec) == sizeof rec) got.emplace_back(rec[0], rec[1]);
  ::close(fds[0]);
  for (pid_t pid : kids) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ASSERT_EQ(got.size(), 300u);
  FptFile m;
  m.open(d.path, true);
  std::set<std::uint32_t> blocks;
  for (auto [block, info] : got) {
    blocks.insert(block);
    const std::uint32_t len = info & 0xFFFFFF;
    const char c = static_cast<char>('a' + (info >> 24));
    EXPECT_EQ(m.read(block), std::string(len, c));
  }
  EXPECT_EQ(blocks.size(), 300u);
}
