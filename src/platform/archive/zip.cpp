#include "platform/archive/zip.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

namespace quim::archive {

namespace {

Result fail(std::string what) { return Result{false, std::move(what)}; }

std::string base_name(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string zip_error_text(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string text = zip_error_strerror(&e);
  zip_error_fini(&e);
  return text;
}

std::string archive_error(zip_t* z) { return zip_strerror(z); }

struct ZipCloser {
  void operator()(zip_t* z) const {
    if (z) zip_discard(z);
  }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

struct FileCloser {
  void operator()(zip_file_t* f) const {
    if (f) zip_fclose(f);
  }
};

// A temporary file name that is removed again unless kept.
class TempName {
 public:
  explicit TempName(std::string path) : path_(std::move(path)) {}
  ~TempName() {
    if (!kept_) std::remove(path_.c_str());
  }
  const std::string& path() const { return path_; }
  void keep() { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};

bool read_file(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

int sync_path(const std::string& path, bool folder) {
  const int fd = ::open(path.c_str(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
  if (fd < 0) return errno;
  const int rc = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return rc;
}

Result read_entry(zip_t* z, zip_uint64_t index, const std::string& archive, std::string& bytes) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z, index, 0, &st) != 0) return fail("cannot read entry " + std::to_string(index) + " of " + archive + ": " + archive_error(z));
  const std::string name = st.name ? st.name : "";
  std::unique_ptr<zip_file_t, FileCloser> f(zip_fopen_index(z, index, 0));
  if (!f) return fail("cannot open " + name + " in " + archive + ": " + archive_error(z));
  bytes.clear();
  char buf[65536];
  for (;;) {
    const zip_int64_t n = zip_fread(f.get(), buf, sizeof buf);
    if (n < 0) return fail("cannot read " + name + " in " + archive + ": " + zip_file_strerror(f.get()));
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  if ((st.valid & ZIP_STAT_SIZE) && bytes.size() != st.size)
    return fail(name + " in " + archive + " holds " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(st.size));
  return {};
}

}  // namespace

static std::vector<Member> by_own_names(const std::vector<std::string>& files) {
  std::vector<Member> members;
  members.reserve(files.size());
  for (const std::string& f : files) members.push_back(Member{f, base_name(f)});
  return members;
}

Result pack(const std::string& archive, const std::vector<std::string>& files) {
  return pack(archive, by_own_names(files));
}

Result verify(const std::string& archive, const std::vector<std::string>& sources) {
  return verify(archive, by_own_names(sources));
}

Result pack(const std::string& archive, const std::vector<Member>& files) {
  if (files.empty()) return fail("nothing to pack into " + archive);
  std::set<std::string> names;
  for (const Member& m : files)
    if (!names.insert(m.name).second) return fail("two files named " + m.name + " for " + archive);

  // Build beside the target, so that the final rename stays on one disk.
  TempName temp(folder_of(archive) + "/." + base_name(archive) + ".part" + std::to_string(::getpid()));
  std::remove(temp.path().c_str());
  int err = 0;
  ZipPtr z(zip_open(temp.path().c_str(), ZIP_CREATE | ZIP_EXCL, &err));
  if (!z) return fail("cannot create " + temp.path() + ": " + zip_error_text(err));
  for (const Member& m : files) {
    const std::string& f = m.path;
    if (::access(f.c_str(), R_OK) != 0) return fail("cannot read " + f + ": " + std::strerror(errno));
    zip_source_t* src = zip_source_file(z.get(), f.c_str(), 0, -1);
    if (!src) return fail("cannot read " + f + ": " + archive_error(z.get()));
    if (zip_file_add(z.get(), m.name.c_str(), src, ZIP_FL_ENC_CP437) < 0) {
      zip_source_free(src);
      return fail("cannot add " + f + " to " + archive + ": " + archive_error(z.get()));
    }
  }
  if (zip_close(z.get()) != 0) return fail("cannot write " + archive + ": " + archive_error(z.get()));
  z.release();  // closed: zip_close freed it

  if (Result v = verify(temp.path(), files); !v.ok) return v;
  if (int rc = sync_path(temp.path(), false)) return fail("cannot write " + archive + ": " + std::strerror(rc));
  if (std::rename(temp.path().c_str(), archive.c_str()) != 0)
    return fail("cannot put " + archive + " in place: " + std::strerror(errno));
  temp.keep();
  sync_path(folder_of(archive), true);
  return {};
}

Result verify(const std::string& archive, const std::vector<Member>& sources) {
  int err = 0;
  ZipPtr z(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
  if (!z) return fail("cannot open " + archive + ": " + zip_error_text(err));
  const zip_int64_t n = zip_get_num_entries(z.get(), 0);
  std::set<std::string> seen;
  for (zip_int64_t i = 0; i < n; ++i) {
    std::string bytes;
    // Reading to the end checks the entry's checksum.
    if (Result r = read_entry(z.get(), static_cast<zip_uint64_t>(i), archive, bytes); !r.ok) return r;
    seen.insert(zip_get_name(z.get(), static_cast<zip_uint64_t>(i), 0));
  }
  if (sources.empty()) return {};
  if (static_cast<std::size_t>(n) != sources.size())
    return fail(archive + " holds " + std::to_string(n) + " files, not " + std::to_string(sources.size()));
  for (const Member& m : sources) {
    const std::string& s = m.path;
    const std::string& name = m.name;
    const zip_int64_t i = zip_name_locate(z.get(), name.c_str(), 0);
    if (i < 0) return fail(archive + " does not hold " + name);
    std::string packed, original;
    if (Result r = read_entry(z.get(), static_cast<zip_uint64_t>(i), archive, packed); !r.ok) return r;
    if (!read_file(s, original)) return fail("cannot read " + s + ": " + std::strerror(errno));
    if (packed != original) return fail(name + " in " + archive + " differs from " + s);
  }
  return {};
}

Result list(const std::string& archive, std::vector<Entry>& entries) {
  entries.clear();
  int err = 0;
  ZipPtr z(zip_open(archive.c_str(), ZIP_RDONLY, &err));
  if (!z) return fail("cannot open " + archive + ": " + zip_error_text(err));
  const zip_int64_t n = zip_get_num_entries(z.get(), 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0)
      return fail("cannot read entry " + std::to_string(i) + " of " + archive + ": " + archive_error(z.get()));
    entries.push_back(Entry{st.name ? st.name : "", st.size, st.crc});
  }
  return {};
}

Result read(const std::string& archive, const std::string& name, std::string& bytes) {
  int err = 0;
  ZipPtr z(zip_open(archive.c_str(), ZIP_RDONLY, &err));
  if (!z) return fail("cannot open " + archive + ": " + zip_error_text(err));
  const zip_int64_t i = zip_name_locate(z.get(), name.c_str(), 0);
  if (i < 0) return fail(archive + " does not hold " + name);
  return read_entry(z.get(), static_cast<zip_uint64_t>(i), archive, bytes);
}

}  // namespace quim::archive
