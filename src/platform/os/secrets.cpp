#include "platform/os/secrets.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/os/files.h"

namespace quim::os {

namespace {

constexpr std::string_view kKeyName = "MAINTKEY";
constexpr std::string_view kPasswordPrefix = "PASSWORD.";
constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr const char* kNoFolder = "There is no folder for this user's settings (HOME is not set).";

std::mutex& override_mutex() {
  static std::mutex m;
  return m;
}
std::string& override_path() {
  static std::string p;
  return p;
}

void wipe(std::string& s) {
  if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
  s.clear();
}

// Wipes a string when the scope ends.
struct Wiper {
  std::string& s;
  ~Wiper() { wipe(s); }
};

void set_error(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string to_hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> from_hex(std::string_view hex, std::size_t bytes) {
  if (hex.size() != bytes * 2) return std::nullopt;
  std::string out(bytes, '\0');
  for (std::size_t i = 0; i < bytes; ++i) {
    int hi = hex_digit(hex[2 * i]), lo = hex_digit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) {
      wipe(out);
      return std::nullopt;
    }
    out[i] = static_cast<char>(hi * 16 + lo);
  }
  return out;
}

bool random_bytes(std::string& out, std::size_t n, std::string* error) {
  out.assign(n, '\0');
  std::size_t done = 0;
  while (done < n) {
    ssize_t got = ::getrandom(out.data() + done, n - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      set_error(error, "The system's random source failed: " + error_text(errno));
      wipe(out);
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

bool valid_name(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::string upper_name(std::string_view name) {
  std::string k(name);
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return k;
}

std::string password_key(std::string_view name) { return std::string(kPasswordPrefix) + upper_name(name); }

struct PasswordHash {
  int iterations = 0;
  std::string salt;  // raw bytes
  std::string hash;  // raw bytes
  ~PasswordHash() {
    wipe(salt);
    wipe(hash);
  }
};

// scheme:iterations:salt:hash
std::optional<PasswordHash> parse_hash(std::string_view v) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t colon = v.find(':', start);
    parts.push_back(v.substr(start, colon == v.npos ? v.npos : colon - start));
    if (colon == v.npos) break;
    start = colon + 1;
  }
  if (parts.size() != 4 || parts[0] != kScheme) return std::nullopt;
  if (parts[1].empty() || parts[1].size() > 9) return std::nullopt;
  PasswordHash h;
  for (char c : parts[1]) {
    if (c < '0' || c > '9') return std::nullopt;
    h.iterations = h.iterations * 10 + (c - '0');
  }
  if (h.iterations < 1) return std::nullopt;
  auto salt = from_hex(parts[2], kSaltBytes);
  auto hash = from_hex(parts[3], kHashBytes);
  if (!salt || !hash) return std::nullopt;
  h.salt = std::move(*salt);
  h.hash = std::move(*hash);
  return h;
}

bool derive(std::string_view password, std::string_view salt, int iterations, std::string& out) {
  out.assign(kHashBytes, '\0');
  return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                           reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                           iterations, EVP_sha256(), static_cast<int>(kHashBytes),
                           reinterpret_cast<unsigned char*>(out.data())) == 1;
}

// The file's lines. Lines this file does not know are kept as they are.
struct Contents {
  std::vector<std::string> lines;

  Contents() = default;
  Contents(const Contents&) = delete;
  Contents& operator=(const Contents&) = delete;
  ~Contents() {
    for (std::string& l : lines) wipe(l);
  }

  std::optional<std::string> get(std::string_view key) const {
    for (const std::string& l : lines) {
      auto eq = l.find('=');
      if (eq != std::string::npos && std::string_view(l).substr(0, eq) == key) return l.substr(eq + 1);
    }
    return std::nullopt;
  }
  void put(std::string_view key, std::string_view value) {
    std::string line = std::string(key) + "=" + std::string(value);
    for (std::string& l : lines) {
      auto eq = l.find('=');
      if (eq != std::string::npos && std::string_view(l).substr(0, eq) == key) {
        wipe(l);
        l = std::move(line);
        return;
      }
    }
    lines.push_back(std::move(line));
  }
};

enum class Read { Ok, Missing, Failed };

// Reads and checks the file: every line is blank, a comment or NAME=value,
// and the values of the names known here are well formed.
Read read_contents(const std::string& path, Contents& c, std::string* error) {
  if (path.empty()) {
    set_error(error, kNoFolder);
    return Read::Failed;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Read::Missing;
    set_error(error, "The secrets file " + path + " cannot be read: " + error_text(errno));
    return Read::Failed;
  }
  ::close(fd);
  auto bytes = read_file(path);
  if (!bytes) {
    set_error(error, "The secrets file " + path + " cannot be read: " + error_text(errno ? errno : EIO));
    return Read::Failed;
  }
  Wiper w{*bytes};
  std::size_t start = 0;
  int number = 0;
  while (start < bytes->size()) {
    std::size_t nl = bytes->find('\n', start);
    std::string line = bytes->substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    start = nl == std::string::npos ? bytes->size() : nl + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bool ok = true;
    if (!line.empty() && line[0] != '#') {
      auto eq = line.find('=');
      std::string_view key = eq == std::string::npos ? std::string_view() : std::string_view(line).substr(0, eq);
      std::string_view value = eq == std::string::npos ? std::string_view() : std::string_view(line).substr(eq + 1);
      if (key.empty()) {
        ok = false;
      } else if (key == kKeyName) {
        auto k = from_hex(value, kKeyBytes);
        ok = k.has_value();
        if (k) wipe(*k);
      } else if (key.substr(0, kPasswordPrefix.size()) == kPasswordPrefix) {
        ok = parse_hash(value).has_value();
      }
    }
    if (!ok) {
      wipe(line);
      set_error(error, "The secrets file " + path + " is damaged (line " + std::to_string(number) +
                           "); it was left as it is.");
      return Read::Failed;
    }
    c.lines.push_back(std::move(line));
  }
  return Read::Ok;
}

// Creates the missing levels of a folder, owner-only.
int make_private_folders(const std::string& folder) {
  for (std::size_t i = 1; i <= folder.size(); ++i) {
    if (i != folder.size() && folder[i] != '/') continue;
    std::string level = folder.substr(0, i);
    if (is_directory(level)) continue;
    if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

std::string folder_of(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// An exclusive lock on a file beside the secrets file, held for one change.
class ChangeLock {
 public:
  explicit ChangeLock(const std::string& path) {
    fd_ = ::open((path + ".LCK").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      err_ = errno;
      return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        err_ = errno;
        break;
      }
    }
  }
  ~ChangeLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  ChangeLock(const ChangeLock&) = delete;
  ChangeLock& operator=(const ChangeLock&) = delete;
  int error() const { return err_; }

 private:
  int fd_ = -1;
  int err_ = 0;
};

bool write_contents(const std::string& path, const Contents& c, std::string* error) {
  std::string text =
      "# The installation's secrets: the maintenance key and password hashes.\n"
      "# Keep this file readable by its owner only.\n";
  Wiper w{text};
  for (const std::string& l : c.lines) {
    if (!l.empty() && l[0] == '#') continue;  // the heading above stands for the old one
    text += l;
    text += '\n';
  }
  AtomicFile f;
  int err = f.open(path);
  if (err == 0 && ::fchmod(f.fd(), 0600) != 0) err = errno;
  if (err == 0) err = f.write(text);
  if (err == 0) err = f.commit();
  if (err != 0) {
    f.discard();
    set_error(error, "The secrets file " + path + " cannot be written: " + error_text(err));
    return false;
  }
  return true;
}

// One change of the file: lock, read, let `change` alter the contents (it
// clears `write` when there is nothing to write), write. A file that cannot
// be read or is damaged is never replaced.
template <class F>
bool change_contents(std::string* error, F change) {
  const std::string path = secrets_file();
  if (path.empty()) {
    set_error(error, kNoFolder);
    return false;
  }
  if (int err = make_private_folders(folder_of(path))) {
    set_error(error, "The folder of " + path + " cannot be made: " + error_text(err));
    return false;
  }
  ChangeLock lock(path);
  if (lock.error()) {
    set_error(error, "The secrets file " + path + " cannot be locked: " + error_text(lock.error()));
    return false;
  }
  Contents c;
  if (read_contents(path, c, error) == Read::Failed) return false;
  bool write = true;
  if (!change(c, write)) return false;
  return !write || write_contents(path, c, error);
}

std::optional<PasswordHash> stored_hash(std::string_view name) {
  if (!valid_name(name)) return std::nullopt;
  Contents c;
  if (read_contents(secrets_file(), c, nullptr) != Read::Ok) return std::nullopt;
  auto v = c.get(password_key(name));
  if (!v) return std::nullopt;
  Wiper w{*v};
  return parse_hash(*v);
}

// One line from fd, with echo off while it is read from a terminal.
// Nothing at the end of the input with nothing typed.
std::optional<std::string> read_secret_line(int fd) {
  termios saved{};
  const bool tty = ::isatty(fd) && ::tcgetattr(fd, &saved) == 0;
  if (tty) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    ::tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  std::string line;
  bool any = false;
  for (;;) {
    char ch;
    ssize_t n = ::read(fd, &ch, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    any = true;
    if (ch == '\n') break;
    if (line.size() < 1024) line += ch;  // a runaway entry is cut here, then refused as too long
  }
  if (tty) ::tcsetattr(fd, TCSAFLUSH, &saved);
  if (!any) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

std::string secrets_file() {
  {
    std::lock_guard<std::mutex> g(override_mutex());
    if (!override_path().empty()) return override_path();
  }
  std::string d = user_config_dir();
  return d.empty() ? std::string() : d + "/SECRETS";
}

void set_secrets_file(std::string path) {
  std::lock_guard<std::mutex> g(override_mutex());
  override_path() = std::move(path);
}

std::optional<std::string> maintenance_key(std::string* error) {
  {
    Contents c;
    if (read_contents(secrets_file(), c, nullptr) == Read::Ok)
      if (auto v = c.get(kKeyName)) {
        Wiper w{*v};
        return from_hex(*v, kKeyBytes);
      }
  }
  // Not there yet (or not readable): made under the lock, unless another
  // program has made it meanwhile. A file that cannot be read is reported.
  std::optional<std::string> key;
  const bool ok = change_contents(error, [&](Contents& c, bool& write) {
    if (auto v = c.get(kKeyName)) {
      Wiper w{*v};
      key = from_hex(*v, kKeyBytes);
      write = false;
      return true;
    }
    std::string fresh;
    if (!random_bytes(fresh, kKeyBytes, error)) return false;
    std::string hex = to_hex(fresh);
    Wiper wh{hex};
    c.put(kKeyName, hex);
    key = std::move(fresh);
    return true;
  });
  if (!ok) {
    if (key) wipe(*key);
    return std::nullopt;
  }
  return key;
}

std::optional<std::string> random_salt(std::size_t n, std::string* error) {
  std::string out;
  if (!random_bytes(out, n, error)) return std::nullopt;
  return out;
}

std::optional<std::string> derive_password_hash(std::string_view password, std::string_view salt, int iterations,
                                                std::size_t bytes) {
  std::string out(bytes, '\0');
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                        EVP_sha256(), static_cast<int>(bytes), reinterpret_cast<unsigned char*>(out.data())) != 1)
    return std::nullopt;
  return out;
}

std::string hmac_sha256(std::string_view key, std::string_view message) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), out, &len);
  std::string r(reinterpret_cast<const char*>(out), len);
  OPENSSL_cleanse(out, sizeof out);
  return r;
}

std::string password_form(std::string_view typed) {
  const auto b = typed.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const auto e = typed.find_last_not_of(" \t");
  std::string s(typed.substr(b, e - b + 1));
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool password_configured(std::string_view name) { return stored_hash(name).has_value(); }

bool set_password(std::string_view name, std::string_view password, std::string* error, int iterations) {
  if (!valid_name(name)) {
    set_error(error, "A password name is made of letters, digits and \"_\".");
    return false;
  }
  std::string form = password_form(password);
  Wiper wf{form};
  if (form.empty()) {
    set_error(error, "An empty password cannot be set.");
    return false;
  }
  if (form.size() > kMaxPasswordLength) {
    set_error(error, "A password has at most " + std::to_string(kMaxPasswordLength) + " characters.");
    return false;
  }
  if (iterations < 1) iterations = kPasswordIterations;
  std::string salt, hash;
  Wiper ws{salt}, wh{hash};
  if (!random_bytes(salt, kSaltBytes, error)) return false;
  if (!derive(form, salt, iterations, hash)) {
    set_error(error, "The password could not be hashed.");
    return false;
  }
  std::string value =
      std::string(kScheme) + ":" + std::to_string(iterations) + ":" + to_hex(salt) + ":" + to_hex(hash);
  Wiper wv{value};
  return change_contents(error, [&](Contents& c, bool&) {
    c.put(password_key(name), value);
    return true;
  });
}

bool verify_password(std::string_view name, std::string_view typed) {
  auto stored = stored_hash(name);
  if (!stored) return false;
  std::string form = password_form(typed), hash;
  Wiper wf{form}, wh{hash};
  if (!derive(form, stored->salt, stored->iterations, hash)) return false;
  return CRYPTO_memcmp(hash.data(), stored->hash.data(), kHashBytes) == 0;
}

bool set_password_interactively(std::string_view name, int in_fd, std::FILE* out) {
  if (!valid_name(name)) {
    std::fprintf(out, "A password name is made of letters, digits and \"_\".\n");
    return false;
  }
  const std::string shown = upper_name(name);
  std::fprintf(out, "New password for %s: ", shown.c_str());
  std::fflush(out);
  auto first = read_secret_line(in_fd);
  if (!first) {
    std::fprintf(out, "\nNo password was given; nothing was stored.\n");
    return false;
  }
  Wiper w1{*first};
  std::fprintf(out, "Type it again: ");
  std::fflush(out);
  auto second = read_secret_line(in_fd);
  if (!second) {
    std::fprintf(out, "\nNo password was given; nothing was stored.\n");
    return false;
  }
  Wiper w2{*second};
  std::string a = password_form(*first), b = password_form(*second);
  Wiper wa{a}, wb{b};
  if (a.size() != b.size() || CRYPTO_memcmp(a.data(), b.data(), a.size()) != 0) {
    std::fprintf(out, "The two entries differ; nothing was stored.\n");
    return false;
  }
  std::string error;
  if (!set_password(name, a, &error)) {
    std::fprintf(out, "%s\n", error.c_str());
    return false;
  }
  std::fprintf(out, "The password for %s was stored in %s.\n", shown.c_str(), secrets_file().c_str());
  return true;
}

}  // namespace quim::os
