#include "platform/os/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quim::os::io {

int FileLayer::open(const std::string& path, int flags, mode_t mode) { return ::open(path.c_str(), flags, mode); }

ssize_t FileLayer::read_at(int fd, void* buf, std::size_t n, std::uint64_t at) {
  return ::pread(fd, buf, n, static_cast<off_t>(at));
}

ssize_t FileLayer::write_at(int fd, const void* buf, std::size_t n, std::uint64_t at) {
  return ::pwrite(fd, buf, n, static_cast<off_t>(at));
}

int FileLayer::size(int fd, std::uint64_t& out) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno;
  out = static_cast<std::uint64_t>(st.st_size);
  return 0;
}

int FileLayer::truncate(int fd, std::uint64_t length) {
  while (::ftruncate(fd, static_cast<off_t>(length)) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int FileLayer::sync(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int FileLayer::rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int FileLayer::link(const std::string& from, const std::string& to) {
  return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int FileLayer::unlink(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

int FileLayer::remove_folder(const std::string& path) { return ::rmdir(path.c_str()) == 0 ? 0 : errno; }

int FileLayer::close(int fd) { return ::close(fd) == 0 ? 0 : errno; }

int FileLayer::lock(int fd, int command, struct flock& request) { return ::fcntl(fd, command, &request); }

namespace {

// Never destroyed: a table still open in a static object is closed at
// exit, after function-local statics may already be gone.
FileLayer& system_layer() {
  static FileLayer* const system = new FileLayer;
  return *system;
}

FileLayer* installed = nullptr;

}  // namespace

FileLayer& layer() { return installed ? *installed : system_layer(); }

ScopedLayer::ScopedLayer(FileLayer& replacement) : previous_(installed) { installed = &replacement; }

ScopedLayer::~ScopedLayer() { installed = previous_; }

int read_some(int fd, void* buf, std::size_t n, std::uint64_t at, std::size_t& got) {
  auto* p = static_cast<char*>(buf);
  got = 0;
  FileLayer& l = layer();
  while (got < n) {
    const ssize_t r = l.read_at(fd, p + got, n - got, at + got);
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno ? errno : EIO;
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return 0;
}

int read_exact(int fd, void* buf, std::size_t n, std::uint64_t at) {
  std::size_t got = 0;
  if (int err = read_some(fd, buf, n, at, got)) return err;
  return got == n ? 0 : ENODATA;
}

int write_all(int fd, const void* buf, std::size_t n, std::uint64_t at) {
  const auto* p = static_cast<const char*>(buf);
  std::size_t done = 0;
  FileLayer& l = layer();
  while (done < n) {
    const ssize_t r = l.write_at(fd, p + done, n - done, at + done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno ? errno : EIO;
    }
    if (r == 0) return ENOSPC;
    done += static_cast<std::size_t>(r);
  }
  return 0;
}

int sync_file(int fd) {
  const int err = layer().sync(fd);
  return err == EINVAL || err == EROFS ? 0 : err;
}

int sync_folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : slash == 0 ? "/" : path.substr(0, slash);
  FileLayer& l = layer();
  const int fd = l.open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return errno;
  const int err = sync_file(fd);
  l.close(fd);
  return err;
}

namespace {

// Syncs the open file `temp_fd`, or `temp` opened for it when that is -1.
int sync_named(int temp_fd, const std::string& temp) {
  FileLayer& l = layer();
  int fd = temp_fd;
  if (fd < 0) {
    fd = l.open(temp, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) return errno;
  }
  const int err = sync_file(fd);
  if (temp_fd < 0) l.close(fd);
  return err;
}

}  // namespace

int replace_by_rename(int temp_fd, const std::string& temp, const std::string& target) {
  if (int err = sync_named(temp_fd, temp)) return err;
  if (int err = layer().rename(temp, target)) return err;
  // The new file has the name now, whole and synced: a folder that cannot be
  // synced only leaves the rename itself to the file system's next flush,
  // and undoing it would lose the new file, so it is not an error.
  (void)sync_folder_of(target);
  return 0;
}

int place_by_link(int temp_fd, const std::string& temp, const std::string& target) {
  if (int err = sync_named(temp_fd, temp)) return err;
  if (int err = layer().link(temp, target)) return err;
  (void)sync_folder_of(target);  // as after a rename
  return 0;
}

int remove_file(const std::string& path) {
  // A removal that fails once (a passing I/O error) is tried once more
  // before it is reported: a temporary file is better gone than left.
  int err = layer().unlink(path);
  if (err != 0 && err != ENOENT) err = layer().unlink(path);
  return err == ENOENT ? 0 : err;
}

}  // namespace quim::os::io
