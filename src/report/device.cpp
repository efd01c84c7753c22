#include "report/device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "util/strings.h"

namespace quim::report {

namespace {

constexpr std::size_t kFlushAt = 64 * 1024;

std::string os_error(int err) { return std::strerror(err); }

// Writes all of `data` to a printer device, which has no offsets; an error
// text when it could not.
std::string write_stream(int fd, std::string_view data, const std::string& path) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return "Failed to write " + path + ": " + os_error(errno);
    }
    if (n == 0) return "Failed to write " + path + ": the device took no bytes";
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

// Writes all of `data` at `at` in a file; an error text when it could not.
std::string write_all(int fd, std::string_view data, std::uint64_t at, const std::string& path) {
  if (int err = os::io::write_all(fd, data.data(), data.size(), at)) return "Failed to write " + path + ": " + os_error(err);
  return {};
}

std::string trim_upper(std::string_view s) {
  std::size_t a = 0, e = s.size();
  while (a < e && s[a] == ' ') ++a;
  while (e > a && s[e - 1] == ' ') --e;
  std::string r(s.substr(a, e - a));
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

}  // namespace

// --- CaptureDevice ----------------------------------------------------------

bool CaptureDevice::open(std::string&) {
  bytes_.clear();
  current_.clear();
  pages_.clear();
  opened_ = true;
  closed_ = abandoned_ = false;
  return true;
}

bool CaptureDevice::write(std::string_view bytes) {
  bytes_.append(bytes);
  current_.append(bytes);
  return true;
}

void CaptureDevice::page_end() {
  pages_.push_back(std::move(current_));
  current_.clear();
}

bool CaptureDevice::close(std::string&) {
  if (!current_.empty()) page_end();
  closed_ = true;
  return true;
}

void CaptureDevice::abandon() noexcept {
  abandoned_ = true;
  current_.clear();
}

std::vector<std::string> CaptureDevice::lines(std::string_view page) {
  std::vector<std::string> out;
  std::size_t at = 0;
  bool first = true;
  while (at <= page.size()) {
    const std::size_t e = page.find("\r\n", at);
    const std::string_view piece = page.substr(at, e == std::string_view::npos ? std::string_view::npos : e - at);
    if (!(first && piece.empty())) out.emplace_back(piece);
    first = false;
    if (e == std::string_view::npos) break;
    at = e + 2;
  }
  return out;
}

// --- PrintFileDevice --------------------------------------------------------

std::string print_file_base(std::string_view prefix) {
  std::string p(prefix.substr(0, 6));
  std::size_t a = 0, e = p.size();
  while (a < e && p[a] == ' ') ++a;
  while (e > a && p[e - 1] == ' ') --e;
  return p.substr(a, e - a);
}

PrintFileDevice::PrintFileDevice(std::string folder, std::string prefix)
    : folder_(std::move(folder)), prefix_(std::move(prefix)) {
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

PrintFileDevice::~PrintFileDevice() {
  if (fd_ >= 0) os::io::layer().close(fd_);
}

bool PrintFileDevice::open(std::string& why) {
  const std::string base = print_file_base(prefix_);
  int last_err = 0;
  for (int n = 0; n <= 99; ++n) {
    char num[8] = "";
    if (n > 0) std::snprintf(num, sizeof num, "%02d", n);
    const std::string candidate = folder_ + base + num + ".PRN";
    const int fd = os::io::layer().open(candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      fd_ = fd;
      path_ = candidate;
      written_ = 0;
      buffer_.clear();
      error_.clear();
      return true;
    }
    last_err = errno;
    if (last_err != EEXIST) break;  // the folder itself refuses: no other name will do better
  }
  why = "Failed to create file: " + folder_ + base + ".PRN: " + os_error(last_err);
  if (last_err == EEXIST) why = "Failed to create file: " + folder_ + base + "99.PRN: every print file name of this station is in use";
  return false;
}

bool PrintFileDevice::flush() {
  if (!error_.empty()) return false;
  if (buffer_.empty()) return true;
  error_ = write_all(fd_, buffer_, written_, path_);
  written_ += buffer_.size();
  buffer_.clear();
  return error_.empty();
}

bool PrintFileDevice::write(std::string_view bytes) {
  if (fd_ < 0 || !error_.empty()) return false;
  buffer_.append(bytes);
  return buffer_.size() < kFlushAt || flush();
}

bool PrintFileDevice::close(std::string& why) {
  if (fd_ < 0) {
    why = "The print file is not open";
    return false;
  }
  flush();
  if (int err = os::io::layer().close(fd_); err != 0 && error_.empty()) error_ = "Failed to close " + path_ + ": " + os_error(err);
  fd_ = -1;
  if (!error_.empty()) {
    // A print file cut short is never shown or sent as if it were whole.
    os::io::remove_file(path_);
    why = error_;
    return false;
  }
  return true;
}

void PrintFileDevice::abandon() noexcept {
  if (fd_ >= 0) os::io::layer().close(fd_);
  fd_ = -1;
  if (!path_.empty()) os::io::remove_file(path_);
  buffer_.clear();
}

// --- FileOutputDevice -------------------------------------------------------

FileOutputDevice::FileOutputDevice(std::string target) : target_(std::move(target)) {}

FileOutputDevice::~FileOutputDevice() = default;  // an unfinished file goes with file_

bool FileOutputDevice::open(std::string& why) {
  buffer_.clear();
  error_.clear();
  if (int err = file_.open(target_)) {
    why = "Failed to create file: " + target_ + ": " + os_error(err);
    return false;
  }
  return true;
}

bool FileOutputDevice::flush() {
  if (!error_.empty()) return false;
  if (buffer_.empty()) return true;
  if (int err = file_.write(buffer_)) error_ = "Failed to write " + target_ + ": " + os_error(err);
  buffer_.clear();
  return error_.empty();
}

bool FileOutputDevice::write(std::string_view bytes) {
  if (!file_.is_open() || !error_.empty()) return false;
  buffer_.append(bytes);
  return buffer_.size() < kFlushAt || flush();
}

bool FileOutputDevice::close(std::string& why) {
  if (!file_.is_open()) {
    why = "The output file is not open";
    return false;
  }
  flush();
  if (error_.empty()) {
    if (int err = file_.commit()) error_ = "Failed to write " + target_ + ": " + os_error(err);
  }
  file_.discard();
  if (!error_.empty()) {
    why = error_;
    return false;
  }
  return true;
}

void FileOutputDevice::abandon() noexcept {
  file_.discard();
  buffer_.clear();
}

// --- printers ---------------------------------------------------------------

const std::vector<std::pair<std::string, std::string>>& local_printer_devices() {
  static const std::vector<std::pair<std::string, std::string>> d = {
      {"LPT1", "/dev/lp0"},       {"LPT2", "/dev/lp1"},       {"LPT3", "/dev/lp2"},
      {"/DEV/LP0", "/dev/lp0"},   {"/DEV/LP1", "/dev/lp1"},   {"/DEV/LP2", "/dev/lp2"},
      {"/DEV/USB/LP0", "/dev/usb/lp0"}, {"/DEV/USB/LP1", "/dev/usb/lp1"}, {"/DEV/USB/LP2", "/dev/usb/lp2"},
  };
  return d;
}

namespace {

std::string port_map_file() {
  const std::string dir = os::user_config_dir();
  return dir.empty() ? std::string() : dir + "/ports.map";
}

std::string port_name(std::string_view port) {
  std::string p = trim_upper(port);
  if (!p.empty() && p.back() == ':') p.pop_back();
  return p;
}

std::vector<std::pair<std::string, std::string>> read_port_map() {
  std::vector<std::pair<std::string, std::string>> out;
  const std::string file = port_map_file();
  if (file.empty()) return out;
  const std::optional<std::string> text = os::read_file(file);
  if (!text) return out;
  std::size_t at = 0;
  while (at < text->size()) {
    std::size_t end = text->find('\n', at);
    if (end == std::string::npos) end = text->size();
    const std::string line = text->substr(at, end - at);
    at = end + 1;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string queue = line.substr(eq + 1);
    while (!queue.empty() && (queue.back() == '\r' || queue.back() == ' ')) queue.pop_back();
    out.emplace_back(port_name(line.substr(0, eq)), queue);
  }
  return out;
}

}  // namespace

std::string mapped_port_queue(std::string_view port) {
  const std::string p = port_name(port);
  for (const auto& [name, queue] : read_port_map())
    if (name == p) return queue;
  return {};
}

std::string set_port_queue(std::string_view port, std::string_view queue) {
  const std::string file = port_map_file();
  if (file.empty()) return "This station has no settings folder to keep the printer port mapping in";
  if (int e = os::make_directory(os::user_config_dir())) return "The settings folder could not be made: " + os::error_text(e);
  const std::string p = port_name(port);
  std::string text;
  for (const auto& [name, q] : read_port_map())
    if (name != p) text += name + "=" + q + "\n";
  if (!queue.empty()) text += p + "=" + std::string(queue) + "\n";
  os::AtomicFile f;
  if (int e = f.open(file)) return "Failed to write " + file + ": " + os::error_text(e);
  if (int e = f.write(text)) {
    f.discard();
    return "Failed to write " + file + ": " + os::error_text(e);
  }
  if (int e = f.commit()) return "Failed to write " + file + ": " + os::error_text(e);
  return {};
}

PrinterTarget resolve_printer_target(std::string_view port, const PrinterQueues& queues) {
  const std::string p = trim_upper(port);
  PrinterTarget t;
  // A port pointed at a queue of this station prints there.
  if (!p.empty() && p != "PRN") {
    const std::string mapped = mapped_port_queue(p);
    for (const auto& q : queues.names)
      if (!mapped.empty() && q == mapped) return {PrinterTarget::Queue, q, {}};
  }
  if (p.empty() || p == "PRN") {
    if (!queues.default_name.empty()) return {PrinterTarget::Queue, queues.default_name, {}};
    if (!queues.names.empty()) return {PrinterTarget::Queue, queues.names.front(), {}};
    t.why = "No printer is configured on this station";
    return t;
  }
  for (const auto& q : queues.names)
    if (trim_upper(q) == p) return {PrinterTarget::Queue, q, {}};
  for (const auto& [name, path] : local_printer_devices())
    if (name == p) return {PrinterTarget::Device, path, {}};
  t.why = "The printer port \"" + std::string(port) + "\" is not a printer of this station";
  return t;
}

std::string copy_to_device(const std::string& file, const std::string& device, int copies) {
  const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return "Failed to read " + file + ": " + os_error(errno);
  std::string data;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(in);
      return "Failed to read " + file + ": " + os_error(e);
    }
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(in);
  for (int c = 0; c < copies; ++c) {
    // No O_CREAT: a printer device that is not there is never made a file.
    const int out = ::open(device.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (out < 0) return "Failed to open the printer " + device + ": " + os_error(errno);
    std::string err = write_stream(out, data, device);
    if (::close(out) != 0 && err.empty()) err = "Failed to close the printer " + device + ": " + os_error(errno);
    if (!err.empty()) {
      char n[64];
      std::snprintf(n, sizeof n, " (copy %d of %d)", c + 1, copies);
      return err + n;
    }
  }
  return {};
}

PrinterServices& printer_services() {
  static PrinterServices s;
  return s;
}

}  // namespace quim::report
