#include "platform/os/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdint>

#include "platform/os/file_io.h"

namespace quim::os {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

bool lexists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

std::vector<std::string> split_parts(std::string_view native) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : native) {
    if (c == '/') {
      if (!cur.empty()) parts.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(std::move(cur));
  return parts;
}

std::string join(const std::string& base, const std::string& part) {
  if (base.empty()) return part;
  if (base.back() == '/') return base + part;
  return base + "/" + part;
}

// The entry of `folder` named like `name` (exact match first), or nothing.
std::optional<std::string> match_in(const std::string& folder, const std::string& name) {
  std::string exact = join(folder, name);
  if (name == "." || name == ".." || lexists(folder.empty() ? name : exact)) return exact;
  for (const DirEntry& e : list_directory(folder.empty() ? "." : folder))
    if (iequal(e.name, name)) return join(folder, e.name);
  return std::nullopt;
}

}  // namespace

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::string native_path(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
    path.remove_prefix(2);
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::optional<std::string> find_path_ci(std::string_view path) {
  std::string native = native_path(path);
  if (native.empty()) return std::nullopt;
  std::string cur = native[0] == '/' ? "/" : "";
  for (const std::string& part : split_parts(native)) {
    auto m = match_in(cur, part);
    if (!m) return std::nullopt;
    cur = *m;
  }
  if (cur.empty()) return std::nullopt;
  return cur;
}

std::optional<std::string> find_file_ci(std::string_view folder, std::string_view name) {
  std::string f = native_path(folder);
  std::string n = native_path(name);
  if (n.empty() || n.find('/') != std::string::npos) return std::nullopt;
  std::string real_folder;
  if (!f.empty()) {
    auto rf = find_path_ci(f);
    if (!rf) return std::nullopt;
    real_folder = *rf;
  }
  auto m = match_in(real_folder, n);
  if (!m || !lexists(*m)) return std::nullopt;
  return m;
}

std::string resolve_path_ci(std::string_view path) {
  std::string native = native_path(path);
  std::string cur = !native.empty() && native[0] == '/' ? "/" : "";
  std::vector<std::string> parts = split_parts(native);
  std::size_t i = 0;
  for (; i < parts.size(); ++i) {
    auto m = match_in(cur, parts[i]);
    if (!m) break;
    cur = *m;
  }
  for (; i < parts.size(); ++i) cur = join(cur, parts[i]);
  if (!native.empty() && native.back() == '/' && (cur.empty() || cur.back() != '/')) cur += '/';
  return cur;
}

bool exists_ci(std::string_view path) { return find_path_ci(path).has_value(); }

bool is_directory(std::string_view native) {
  struct stat st;
  return ::stat(std::string(native).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int make_directory(std::string_view native) {
  std::string p(native);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (::mkdir(p.c_str(), 0777) == 0) return 0;
  int err = errno;
  if (err == EEXIST && is_directory(p)) return 0;
  return err;
}

std::string error_text(int code) { return std::strerror(code); }

std::vector<DirEntry> list_directory(std::string_view native_folder) {
  std::vector<DirEntry> out;
  std::string folder(native_folder.empty() ? "." : native_folder);
  DIR* d = ::opendir(folder.c_str());
  if (!d) return out;
  while (struct dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    out.push_back({name, is_directory(join(folder, name))});
  }
  ::closedir(d);
  std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return out;
}

bool wildcard_match(std::string_view pattern, std::string_view name, bool ignore_case) {
  // Iterative matching with one backtrack point for the last "*".
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  auto eq = [&](char a, char b) { return ignore_case ? upper(a) == upper(b) : a == b; };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && eq(pattern[p], name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool has_wildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

AtomicFile::~AtomicFile() { discard(); }

int AtomicFile::open(std::string target, unsigned mode_limit) {
  discard();
  target_ = std::move(target);
  std::string folder, base = target_;
  if (auto slash = target_.rfind('/'); slash != std::string::npos) {
    folder = target_.substr(0, slash + 1);
    base = target_.substr(slash + 1);
  }
  if (base.empty()) return EISDIR;
  struct stat st;
  mode_t mode;
  if (::stat(target_.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
    // A file wider than its limit (a clear password readable by others) is
    // narrowed now, so that it is not left so should its replacement fail.
    if ((mode & ~static_cast<mode_t>(mode_limit)) != 0) (void)::chmod(target_.c_str(), mode & mode_limit);
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  mode &= static_cast<mode_t>(mode_limit);
  // A hidden name that no reader takes for the file itself.
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static unsigned long seq = 0;
  io::FileLayer& l = io::layer();
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned long v = static_cast<unsigned long>(::getpid()) * 2654435761ul ^ (++seq * 40503ul) ^
                      static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(this));
    std::string name = folder + "." + base + ".tmp";
    for (int i = 0; i < 6; ++i, v /= 62) name += kChars[v % 62];
    const int fd = l.open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      fd_ = fd;
      temp_ = std::move(name);
      ::fchmod(fd_, mode);  // whatever the umask took away
      written_ = 0;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int AtomicFile::write(std::string_view bytes) {
  if (fd_ < 0) return EBADF;
  if (int err = io::write_all(fd_, bytes.data(), bytes.size(), written_)) return err;
  written_ += bytes.size();
  return 0;
}

int AtomicFile::commit() {
  if (fd_ < 0) return EBADF;
  int err = io::replace_by_rename(fd_, temp_, target_);
  io::layer().close(fd_);
  fd_ = -1;
  if (err) {
    io::remove_file(temp_);
    temp_.clear();
    return err;
  }
  temp_.clear();
  return 0;
}

int AtomicFile::commit_new() {
  if (fd_ < 0) return EBADF;
  const int err = io::place_by_link(fd_, temp_, target_);
  discard();  // the file keeps the target's name when it was placed
  return err;
}

void AtomicFile::discard() {
  if (fd_ >= 0) {
    io::layer().close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    io::remove_file(temp_);
    temp_.clear();
  }
}

int write_file_atomic(const std::string& native_target, std::string_view bytes, unsigned mode_limit) {
  AtomicFile f;
  if (int err = f.open(native_target, mode_limit)) return err;
  if (int err = f.write(bytes)) return err;
  return f.commit();
}

int append_whole(const std::string& native_path, std::string_view bytes, bool create, std::string_view lead) {
  io::FileLayer& l = io::layer();
  bool existed = true;
  int fd = l.open(native_path, O_WRONLY | O_APPEND | O_CLOEXEC, 0);
  if (fd < 0 && errno == ENOENT && create) {
    existed = false;
    fd = l.open(native_path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {  // another station made it first
      existed = true;
      fd = l.open(native_path, O_WRONLY | O_APPEND | O_CLOEXEC, 0);
    }
  }
  if (fd < 0) return errno ? errno : EIO;
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  int err = 0;
  while (l.lock(fd, F_OFD_SETLKW, whole) != 0) {
    if (errno != EINTR) {
      err = errno;
      break;
    }
  }
  std::uint64_t end = 0;
  if (err == 0) err = l.size(fd, end);
  if (err == 0) {
    std::string all;
    if (existed) all.append(lead);
    all.append(bytes);
    // Opened for appending: every write lands at the end, whatever offset.
    err = io::write_all(fd, all.data(), all.size(), end);
    if (err != 0) {
      // Still under the lock: a file made here goes again, an older one
      // loses only what this call added.
      if (!existed)
        io::remove_file(native_path);
      else
        l.truncate(fd, end);
    }
  }
  const int closed = l.close(fd);  // the lock goes with the descriptor
  return err ? err : closed;
}

std::optional<std::string> read_file(const std::string& native_path) {
  io::FileLayer& l = io::layer();
  const int fd = l.open(native_path, O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  std::string out;
  std::uint64_t at = 0;
  for (;;) {
    out.resize(at + 65536);
    std::size_t got = 0;
    if (io::read_some(fd, out.data() + at, 65536, at, got) != 0) {
      l.close(fd);
      return std::nullopt;
    }
    at += got;
    if (got < 65536) break;
  }
  out.resize(at);
  l.close(fd);
  return out;
}

int copy_file(const std::string& native_from, const std::string& native_to) {
  auto bytes = read_file(native_from);
  if (!bytes) return errno ? errno : EIO;
  // Create the missing folders of the target.
  std::string folder;
  if (auto slash = native_to.rfind('/'); slash != std::string::npos && slash > 0) folder = native_to.substr(0, slash);
  if (!folder.empty()) {
    std::string cur = folder[0] == '/' ? "/" : "";
    for (const std::string& part : split_parts(folder)) {
      cur = join(cur, part);
      if (int err = make_directory(cur)) return err;
    }
  }
  return write_file_atomic(native_to, *bytes);
}

std::string user_config_dir() {
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/quim";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/quim";
  return {};
}

}  // namespace quim::os
