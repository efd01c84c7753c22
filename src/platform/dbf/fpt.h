// The FoxPro memo file (.FPT) beside a table with memo fields.
//
// Layout: a 512-byte header (0..3 the next free block, big-endian; 6..7 the
// block size, big-endian; the rest zero), then blocks. A memo starts at a
// block boundary with 8 bytes (type, 1 = text; length of the text; both
// big-endian) followed by its bytes; it takes as many whole blocks as it
// needs. A record's M field holds the number of its first block (0: none).
//
// Reading checks every pointer and length against the file: a block before
// the end of the header or past the file, or a length reaching beyond the
// file, throws EG_CORRUPTION naming the file, and nothing is read beyond.
//
// Writing: a memo always goes into new blocks at the end, taken under the
// memo lock (locks.h) with the next-free pointer re-read from the header,
// written before the header is advanced. The old memo is never overwritten:
// a write that fails half way, or a record that is never saved, leaves the
// memo the record points at whole. Old blocks are left behind as unused
// space.
// Errors are quim::rt::RuntimeError (SUBSYSTEM "DBFCDX", FILENAME set).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quim::dbf {

inline constexpr std::uint32_t kFptHeaderSize = 512;
inline constexpr std::uint32_t kFptDefaultBlockSize = 64;
inline constexpr std::uint32_t kMemoTypeText = 1;

class FptFile {
 public:
  FptFile() = default;
  ~FptFile();
  FptFile(const FptFile&) = delete;
  FptFile& operator=(const FptFile&) = delete;

  // Creates (or replaces) an empty memo file at the native path; the file is
  // written completely beside and renamed into place.
  static void create(const std::string& path, std::uint32_t block_size = kFptDefaultBlockSize);

  // Opens an existing memo file; read_only opens for reading alone. Throws
  // EG_OPEN (missing, unreadable) or EG_CORRUPTION (bad header).
  void open(const std::string& path, bool read_only);
  void close();
  // Makes what was written durable (fsync); EG_WRITE when the disk refuses.
  void sync();
  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  std::uint32_t block_size() const { return block_size_; }

  // The text of the memo starting at `block` (0 gives the empty text).
  std::string read(std::uint32_t block);
  // Stores `text` as the memo that replaces the one at `old_block` (0: none)
  // and returns the block number to keep in the record (0 for an empty
  // text). The old memo's blocks are not touched.
  std::uint32_t write(std::uint32_t old_block, std::string_view text);

 private:
  std::uint64_t file_size() const;
  std::uint32_t read_next_free();

  int fd_ = -1;
  bool read_only_ = true;
  std::uint32_t block_size_ = kFptDefaultBlockSize;
  std::string path_;
};

}  // namespace quim::dbf
