// A folder of its own under /tmp for one test (or one fixture), removed with
// everything in it when the object goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace quim::test {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "quim") {
    std::string tmpl = "/tmp/" + prefix + "_XXXXXX";
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a folder like " + tmpl);
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of a file in the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  std::string file(const std::string& name) const { return *this / name; }
  // Copies a file into the folder under `name`, writable by its owner.
  std::string copy(const std::string& from, const std::string& name) const {
    namespace fs = std::filesystem;
    fs::copy_file(from, file(name), fs::copy_options::overwrite_existing);
    fs::permissions(file(name), fs::perms::owner_read | fs::perms::owner_write);
    return file(name);
  }

 private:
  std::string path_;
};

}  // namespace quim::test
