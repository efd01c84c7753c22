#include "platform/dbf/fpt.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dbf/dbf_format.h"
#include "platform/dbf/locks.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"

namespace quim::dbf {

namespace io = quim::os::io;

namespace {

std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

void put_be32(char* p, std::uint32_t v) {
  p[0] = static_cast<char>(v >> 24);
  p[1] = static_cast<char>(v >> 16);
  p[2] = static_cast<char>(v >> 8);
  p[3] = static_cast<char>(v);
}

std::string header_bytes(std::uint32_t next_free, std::uint32_t block_size) {
  std::string h(kFptHeaderSize, '\0');
  put_be32(h.data(), next_free);
  h[6] = static_cast<char>((block_size >> 8) & 0xFF);
  h[7] = static_cast<char>(block_size & 0xFF);
  return h;
}

std::uint32_t blocks_for(std::uint64_t bytes, std::uint32_t block_size) {
  return static_cast<std::uint32_t>((bytes + block_size - 1) / block_size);
}

}  // namespace

FptFile::~FptFile() { close(); }

void FptFile::create(const std::string& path, std::uint32_t block_size) {
  if (block_size == 0 || block_size > 0xFFFF) block_size = kFptDefaultBlockSize;
  const std::uint32_t first = blocks_for(kFptHeaderSize, block_size);
  std::string bytes = header_bytes(first, block_size);
  bytes.resize(std::uint64_t(first) * block_size, '\0');
  if (int err = quim::os::write_file_atomic(path, bytes))
    throw dbf_error(quim::rt::EG_CREATE, "Cannot create memo file: " + quim::os::error_text(err), path, err, "CREATE");
}

void FptFile::open(const std::string& path, bool read_only) {
  close();
  path_ = path;
  read_only_ = read_only;
  int fd = io::layer().open(path, (read_only ? O_RDONLY : O_RDWR) | O_CLOEXEC, 0);
  if (fd < 0) {
    const int err = errno;
    throw dbf_error(quim::rt::EG_OPEN, "Cannot open memo file: " + quim::os::error_text(err), path, err, "OPEN");
  }
  fd_ = fd;
  unsigned char h[8];
  if (int err = io::read_exact(fd_, h, sizeof h, 0)) {
    close();
    if (err != ENODATA)
      throw dbf_error(quim::rt::EG_READ, "Cannot read memo file header: " + quim::os::error_text(err), path, err,
                      "OPEN");
    throw dbf_error(quim::rt::EG_CORRUPTION, "Memo file header is damaged or short (memo header, offset 0)", path, 0,
                    "OPEN");
  }
  block_size_ = (std::uint32_t(h[6]) << 8) | h[7];
  if (block_size_ == 0) {
    close();
    throw dbf_error(quim::rt::EG_CORRUPTION, "Memo file has block size 0 (memo header, offset 6)", path, 0, "OPEN");
  }
}

void FptFile::close() {
  if (fd_ >= 0) io::layer().close(fd_);
  fd_ = -1;
}

void FptFile::sync() {
  if (fd_ < 0 || read_only_) return;
  if (int err = io::sync_file(fd_))
    throw dbf_error(quim::rt::EG_WRITE, "Cannot write memo file to disk: " + quim::os::error_text(err), path_, err,
                    "SYNC");
}

std::uint64_t FptFile::file_size() const {
  std::uint64_t size = 0;
  if (int err = io::layer().size(fd_, size))
    throw dbf_error(quim::rt::EG_READ, "Cannot read memo file: " + quim::os::error_text(err), path_, err);
  return size;
}

std::uint32_t FptFile::read_next_free() {
  unsigned char h[4];
  if (int err = io::read_exact(fd_, h, 4, 0))
    throw dbf_error(quim::rt::EG_READ, "Cannot read memo file header: " + quim::os::error_text(err), path_, err);
  return be32(h);
}

std::string FptFile::read(std::uint32_t block) {
  if (block == 0) return {};
  if (fd_ < 0) throw dbf_error(quim::rt::EG_READ, "Memo file is not open", path_);
  const std::uint64_t size = file_size();
  const std::uint64_t at = std::uint64_t(block) * block_size_;
  if (at < kFptHeaderSize || at + 8 > size)
    throw dbf_error(quim::rt::EG_CORRUPTION,
                    "Memo block " + std::to_string(block) + " lies outside the memo file (memo block, offset " +
                        std::to_string(at) + ")",
                    path_, 0, "MEMOREAD");
  unsigned char h[8];
  if (int err = io::read_exact(fd_, h, 8, at))
    throw dbf_error(quim::rt::EG_READ, "Cannot read memo block " + std::to_string(block) + ": " +
                    quim::os::error_text(err), path_, err, "MEMOREAD");
  const std::uint32_t len = be32(h + 4);
  if (at + 8 + len > size)
    throw dbf_error(quim::rt::EG_CORRUPTION,
                    "Memo at block " + std::to_string(block) + " claims " + std::to_string(len) +
                        " bytes beyond the end of the memo file (memo block, offset " + std::to_string(at) + ")",
                    path_, 0, "MEMOREAD");
  std::string text(len, '\0');
  if (int err = io::read_exact(fd_, text.data(), len, at + 8))
    throw dbf_error(quim::rt::EG_READ, "Cannot read memo block " + std::to_string(block) + ": " +
                    quim::os::error_text(err), path_, err, "MEMOREAD");
  return text;
}

std::uint32_t FptFile::write(std::uint32_t /*old_block*/, std::string_view text) {
  if (fd_ < 0) throw dbf_error(quim::rt::EG_WRITE, "Memo file is not open", path_);
  if (read_only_) throw dbf_error(quim::rt::EG_READONLY, "Memo file is open read-only", path_, 0, "MEMOWRITE");
  if (text.empty()) return 0;
  if (text.size() > 0xFFFFFFF0u) throw dbf_error(quim::rt::EG_DATAWIDTH, "Memo text is too long", path_);

  std::string bytes(8, '\0');
  put_be32(bytes.data(), kMemoTypeText);
  put_be32(bytes.data() + 4, static_cast<std::uint32_t>(text.size()));
  bytes.append(text);
  const std::uint32_t need = blocks_for(bytes.size(), block_size_);

  auto write_all = [&](std::uint64_t at, std::string_view b) {
    if (int err = io::write_all(fd_, b.data(), b.size(), at))
      throw dbf_error(quim::rt::EG_WRITE, "Cannot write memo file: " + quim::os::error_text(err), path_, err,
                      "MEMOWRITE");
  };
  // New blocks at the end, under the memo lock: data first, then the header.
  lock_wait(fd_, kMemoLock, 1, LockKind::Write);
  LockGuard guard(fd_, kMemoLock, 1);
  std::uint32_t next = read_next_free();
  const std::uint64_t size = file_size();
  const std::uint32_t first_usable = blocks_for(kFptHeaderSize, block_size_);
  // A pointer that lags the file (a writer killed between data and header)
  // or points before the data area is moved to the end of what is there.
  const std::uint32_t end_block = blocks_for(size, block_size_);
  if (next < first_usable) next = first_usable;
  if (next < end_block) next = end_block;
  if (std::uint64_t(next) + need > 0xFFFFFFFFull)
    throw dbf_error(quim::rt::EG_WRITE, "Memo file is full", path_, 0, "MEMOWRITE");
  bytes.resize(std::uint64_t(need) * block_size_, '\0');
  write_all(std::uint64_t(next) * block_size_, bytes);
  char h[4];
  put_be32(h, next + need);
  write_all(0, std::string_view(h, 4));
  return next;
}

}  // namespace quim::dbf
