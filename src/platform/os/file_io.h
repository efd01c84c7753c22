// The one layer through which the table driver, the atomic file writes and
// the repair runs touch their files.
//
// Every system call on a table, memo or index file (open, read, write, size,
// truncate, sync, rename, link, unlink, close, lock) goes through the
// installed `FileLayer`: the system's own unless a test installs one that
// fails a chosen call. The helpers below it handle partial reads and writes
// and EINTR once, so callers see a whole transfer or an error code.
//
// Replacing a file by a new one is `replace_by_rename`: the new file is
// synced before it takes the name and its folder after, so a power cut
// leaves either the old file or the whole new one under the name.
//
// Results are codes (0 or an errno value) or counts; nothing here throws or
// shows a message.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

struct flock;

namespace quim::os::io {

class FileLayer {
 public:
  virtual ~FileLayer() = default;
  // A descriptor, or -1 with errno set (as open(2)).
  virtual int open(const std::string& path, int flags, mode_t mode);
  // Bytes moved (0 at the end of the file), or -1 with errno (as pread(2) and
  // pwrite(2): one call, possibly partial).
  virtual ssize_t read_at(int fd, void* buf, std::size_t n, std::uint64_t at);
  virtual ssize_t write_at(int fd, const void* buf, std::size_t n, std::uint64_t at);
  // 0 or errno.
  virtual int size(int fd, std::uint64_t& out);
  virtual int truncate(int fd, std::uint64_t length);
  virtual int sync(int fd);
  virtual int rename(const std::string& from, const std::string& to);
  virtual int link(const std::string& from, const std::string& to);
  virtual int unlink(const std::string& path);
  // Removes an empty folder (as rmdir(2)); 0 or errno.
  virtual int remove_folder(const std::string& path);
  virtual int close(int fd);
  // fcntl(2) with a lock command (F_OFD_SETLK, F_OFD_SETLKW, F_OFD_GETLK);
  // 0, or -1 with errno.
  virtual int lock(int fd, int command, struct flock& request);
};

// The installed layer.
FileLayer& layer();

// Installs a layer for as long as it lives (tests); the previous one comes back.
class ScopedLayer {
 public:
  explicit ScopedLayer(FileLayer& replacement);
  ~ScopedLayer();
  ScopedLayer(const ScopedLayer&) = delete;
  ScopedLayer& operator=(const ScopedLayer&) = delete;

 private:
  FileLayer* previous_;
};

// ---- whole transfers ----------------------------------------------------------

// Reads up to n bytes at `at`, continuing after partial reads and EINTR.
// Returns 0 and the count in `got` (short only at the end of the file), or
// errno.
int read_some(int fd, void* buf, std::size_t n, std::uint64_t at, std::size_t& got);
// Reads exactly n bytes: 0, errno, or ENODATA when the file ends first.
int read_exact(int fd, void* buf, std::size_t n, std::uint64_t at);
// Writes all n bytes at `at`: 0 or errno (a write that moves nothing is ENOSPC).
int write_all(int fd, const void* buf, std::size_t n, std::uint64_t at);
// Syncs a file's data: 0 or errno. File systems that cannot sync (EINVAL,
// EROFS) keep the data anyway and give 0.
int sync_file(int fd);
// Syncs the folder holding `path` (its entries: a rename, a new name).
int sync_folder_of(const std::string& path);

// Puts the file `temp` in place of `target` in one rename: `temp_fd` (an open
// descriptor of temp, or -1 to open it here) is synced first and the folder
// after (a folder that cannot be synced is not an error: the rename has
// happened). On failure the target is as it was and temp is left to the
// caller.
int replace_by_rename(int temp_fd, const std::string& temp, const std::string& target);

// Gives the file `temp` the name `target` as well, only when no file has
// that name yet (EEXIST otherwise): synced first, its folder after, as
// replace_by_rename. Temp keeps its own name; the caller removes it.
int place_by_link(int temp_fd, const std::string& temp, const std::string& target);

// Removes a file: 0, also when there was none, or errno.
int remove_file(const std::string& path);

}  // namespace quim::os::io
