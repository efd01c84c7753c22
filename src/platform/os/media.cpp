#include "platform/os/media.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/os/file_io.h"

namespace quim::os {

namespace {

// "\040" and the like back to their characters.
std::string unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::string_view digits = i + 4 <= s.size() ? s.substr(i + 1, 3) : std::string_view();
    if (s[i] == '\\' && digits.size() == 3 && digits.find_first_not_of("01234567") == std::string_view::npos) {
      out += static_cast<char>(std::stoi(std::string(digits), nullptr, 8));
      i += 3;
      continue;
    }
    out += s[i];
  }
  return out;
}

bool mounted_read_write(std::string_view options) {
  std::size_t start = 0;
  while (start <= options.size()) {
    const std::size_t comma = options.find(',', start);
    const std::string_view o = options.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (o == "ro") return false;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return true;
}

}  // namespace

std::string disk_of(std::string_view device) {
  if (device.substr(0, 5) != "/dev/") return {};
  std::string name(device.substr(5));
  if (name.empty() || name.find('/') != std::string::npos) return {};
  auto ends_in_digit = [](const std::string& n) { return !n.empty() && std::isdigit(static_cast<unsigned char>(n.back())); };
  // mmcblk0p1, nvme0n1p2, loop0p1: a "p" and digits after a digit.
  const std::size_t p = name.find_last_of('p');
  if (p != std::string::npos && p > 0 && std::isdigit(static_cast<unsigned char>(name[p - 1])) && p + 1 < name.size() &&
      name.find_first_not_of("0123456789", p + 1) == std::string::npos)
    return name.substr(0, p);
  if (name.rfind("mmcblk", 0) == 0 || name.rfind("nvme", 0) == 0 || name.rfind("fd", 0) == 0 || name.rfind("loop", 0) == 0)
    return name;
  // sdb1, vdc2, hda1: the letters without the partition number.
  if (name.rfind("sd", 0) == 0 || name.rfind("vd", 0) == 0 || name.rfind("hd", 0) == 0 || name.rfind("xvd", 0) == 0) {
    while (ends_in_digit(name)) name.pop_back();
    return name;
  }
  return name;
}

std::vector<Medium> removable_media(std::string_view mounts, const std::function<bool(const std::string&)>& is_removable) {
  std::vector<Medium> out;
  std::istringstream in{std::string(mounts)};
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string device, point, type, options;
    if (!(fields >> device >> point >> type >> options)) continue;
    const std::string disk = disk_of(device);
    if (disk.empty() || !mounted_read_write(options)) continue;
    if (!is_removable || !is_removable(disk)) continue;
    out.push_back(Medium{unescape(point), device});
  }
  return out;
}

std::vector<Medium> removable_media() {
  std::ifstream in("/proc/mounts");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return removable_media(text, [](const std::string& disk) {
    std::ifstream flag("/sys/block/" + disk + "/removable");
    char c = '0';
    return flag.get(c) && c == '1';
  });
}

int probe_writable(const std::string& folder, std::string_view probe_name) {
  const std::string path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + std::string(probe_name);
  io::FileLayer& l = io::layer();
  const int fd = l.open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int rc = io::write_all(fd, "\r\n", 2, 0);
  if (int err = l.close(fd); err != 0 && rc == 0) rc = err;
  if (int err = l.unlink(path); err != 0 && rc == 0) rc = err;
  return rc;
}

}  // namespace quim::os
