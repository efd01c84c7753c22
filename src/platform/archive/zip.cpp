#include "platform/archive/zip.h"

#include <sys/stat.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>

#include "platform/os/file_io.h"
#include "platform/os/files.h"

namespace quim::archive {

namespace {

Result fail(std::string what) { return Result{false, std::move(what)}; }

std::string base_name(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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

struct SourceFreer {
  void operator()(zip_source_t* s) const {
    if (s) zip_source_free(s);
  }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFreer>;

// The bytes of a file, read through the file layer.
bool read_file(const std::string& path, std::string& bytes) {
  errno = 0;
  auto got = os::read_file(path);
  if (!got) {
    if (errno == 0) errno = EIO;
    return false;
  }
  bytes = std::move(*got);
  return true;
}

// The archive made in memory from `members`, or the reason it could not be.
Result build_in_memory(const std::string& archive, const std::vector<Member>& members, int level, std::string& out) {
  zip_error_t zerr;
  zip_error_init(&zerr);
  SourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &zerr));
  if (!buffer) {
    std::string why = zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    return fail("cannot make " + archive + ": " + why);
  }
  ZipPtr z(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &zerr));
  if (!z) {
    std::string why = zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    return fail("cannot make " + archive + ": " + why);
  }
  zip_error_fini(&zerr);
  zip_source_keep(buffer.get());  // read after the archive is closed
  // The members' bytes live until the archive is closed.
  std::vector<std::string> contents;
  contents.reserve(members.size());
  for (const Member& m : members) {
    contents.emplace_back();
    if (!read_file(m.path, contents.back())) return fail("cannot read " + m.path + ": " + std::strerror(errno));
    zip_source_t* src = zip_source_buffer(z.get(), contents.back().data(), contents.back().size(), 0);
    if (!src) return fail("cannot read " + m.path + ": " + archive_error(z.get()));
    const zip_int64_t index = zip_file_add(z.get(), m.name.c_str(), src, ZIP_FL_ENC_CP437);
    if (index < 0) {
      zip_source_free(src);
      return fail("cannot add " + m.path + " to " + archive + ": " + archive_error(z.get()));
    }
    if (level > 0 && zip_set_file_compression(z.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                              static_cast<zip_uint32_t>(level)) != 0)
      return fail("cannot add " + m.path + " to " + archive + ": " + archive_error(z.get()));
    // The entry keeps the file's own time, as packing from the file did.
    struct stat st {};
    if (::stat(m.path.c_str(), &st) == 0) zip_file_set_mtime(z.get(), static_cast<zip_uint64_t>(index), st.st_mtime, 0);
  }
  if (zip_close(z.get()) != 0) return fail("cannot write " + archive + ": " + archive_error(z.get()));
  z.release();  // closed: zip_close freed it

  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(buffer.get(), &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(buffer.get()) != 0)
    return fail("cannot write " + archive + ": the packed bytes cannot be read");
  out.assign(static_cast<std::size_t>(st.size), '\0');
  const zip_int64_t got = zip_source_read(buffer.get(), out.data(), st.size);
  zip_source_close(buffer.get());
  if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) return fail("cannot write " + archive + ": the packed bytes cannot be read");
  return {};
}

// Opens an archive held in memory (`bytes` must outlive it).
ZipPtr open_in_memory(const std::string& bytes, int flags, std::string& why) {
  zip_error_t zerr;
  zip_error_init(&zerr);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
  zip_t* z = src ? zip_open_from_source(src, flags, &zerr) : nullptr;
  if (!z) {
    why = zip_error_strerror(&zerr);
    if (src) zip_source_free(src);
  }
  zip_error_fini(&zerr);
  return ZipPtr(z);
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

namespace {

// The checks of verify() on the archive's bytes.
Result verify_open(const std::string& archive, const std::string& bytes, const std::vector<Member>& sources) {
  std::string why;
  ZipPtr z = open_in_memory(bytes, ZIP_RDONLY | ZIP_CHECKCONS, why);
  if (!z) return fail("cannot open " + archive + ": " + why);
  const zip_int64_t n = zip_get_num_entries(z.get(), 0);
  std::set<std::string> seen;
  for (zip_int64_t i = 0; i < n; ++i) {
    std::string entry;
    // Reading to the end checks the entry's checksum.
    if (Result r = read_entry(z.get(), static_cast<zip_uint64_t>(i), archive, entry); !r.ok) return r;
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

Result pack(const std::string& archive, const std::vector<Member>& files) { return pack(archive, files, 0); }

Result pack(const std::string& archive, const std::vector<Member>& files, int level) {
  if (files.empty()) return fail("nothing to pack into " + archive);
  std::set<std::string> names;
  for (const Member& m : files)
    if (!names.insert(m.name).second) return fail("two files named " + m.name + " for " + archive);

  std::string bytes;
  if (Result r = build_in_memory(archive, files, level, bytes); !r.ok) return r;

  // Written beside the target through the file layer, read back and
  // checked, and only then put in place.
  os::AtomicFile out;
  if (int err = out.open(archive)) return fail("cannot create " + archive + ": " + std::strerror(err));
  if (int err = out.write(bytes)) return fail("cannot write " + archive + ": " + std::strerror(err));
  std::string back(bytes.size(), '\0');
  if (int err = os::io::read_exact(out.fd(), back.data(), back.size(), 0))
    return fail("cannot read back " + archive + ": " + std::strerror(err));
  if (back != bytes) return fail(archive + " was not written as it was made");
  if (Result v = verify_open(archive, back, files); !v.ok) return v;
  if (int err = out.commit()) return fail("cannot put " + archive + " in place: " + std::strerror(err));
  return {};
}

Result verify(const std::string& archive, const std::vector<Member>& sources) {
  std::string bytes;
  if (!read_file(archive, bytes)) return fail("cannot open " + archive + ": " + std::strerror(errno));
  return verify_open(archive, bytes, sources);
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
