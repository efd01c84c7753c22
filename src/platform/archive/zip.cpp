#include "platform/archive/zip.h"

#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <thread>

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

// Runs `work(i, t)` for every i below `count` on up to one thread per core
// (t: the thread's number, below the count of threads); the threads take
// the next index as they finish one.
template <class Work>
void on_every_core(std::size_t count, const Work& work) {
  const std::size_t threads = std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
  std::atomic<std::size_t> next{0};
  auto run = [&](std::size_t t) {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) work(i, t);
  };
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(run, t);
  run(0);
  for (std::thread& t : pool) t.join();
}

// One member's bytes deflated (raw, as a zip entry holds them) with their
// checksum, made on a worker thread before the archive is assembled.
struct Deflated {
  std::string bytes;
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
  time_t mtime = 0;
  bool ok = true;
};

Deflated deflate_member(const std::string& content, int level) {
  Deflated d;
  d.size = content.size();
  d.crc = static_cast<std::uint32_t>(::crc32_z(0L, reinterpret_cast<const Bytef*>(content.data()), content.size()));
  z_stream z{};
  // Level 0: deflate's own default, which packs text nearly as small as the
  // best level (some 5% larger) in a tenth of its time.
  if (deflateInit2(&z, level > 0 ? std::min(level, 9) : Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    d.ok = false;
    return d;
  }
  d.bytes.resize(deflateBound(&z, static_cast<uLong>(content.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  z.next_out = reinterpret_cast<Bytef*>(d.bytes.data());
  // In slices: avail_in and avail_out hold at most 4 GB each.
  std::size_t in_left = content.size(), out_left = d.bytes.size();
  int rc = Z_OK;
  while (rc == Z_OK) {
    const uInt in = static_cast<uInt>(std::min<std::size_t>(in_left, 1u << 30));
    const uInt out = static_cast<uInt>(std::min<std::size_t>(out_left, 1u << 30));
    z.avail_in = in;
    z.avail_out = out;
    rc = deflate(&z, in == in_left ? Z_FINISH : Z_NO_FLUSH);
    in_left -= in - z.avail_in;
    out_left -= out - z.avail_out;
    if (rc == Z_OK && z.avail_out != 0 && in_left == 0 && in == 0) break;
  }
  d.ok = rc == Z_STREAM_END;
  d.bytes.resize(d.bytes.size() - out_left);
  deflateEnd(&z);
  return d;
}

struct DeflatedReader {
  const Deflated* d;
  std::size_t at;
};

// A source handing the library an entry already deflated: its stat names
// the method, sizes and checksum, so the bytes are stored as they are.
zip_int64_t deflated_source(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  using Reader = DeflatedReader;
  auto* r = static_cast<Reader*>(state);
  switch (cmd) {
    case ZIP_SOURCE_OPEN:
      r->at = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(len), r->d->bytes.size() - r->at);
      std::memcpy(data, r->d->bytes.data() + r->at, n);
      r->at += n;
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, nullptr);
      if (!st) return -1;
      zip_stat_init(st);
      st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME |
                  ZIP_STAT_ENCRYPTION_METHOD;
      st->size = r->d->size;
      st->comp_size = r->d->bytes.size();
      st->comp_method = ZIP_CM_DEFLATE;
      st->encryption_method = ZIP_EM_NONE;
      st->crc = r->d->crc;
      st->mtime = r->d->mtime;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(nullptr, data, len);
    case ZIP_SOURCE_FREE:
      delete r;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      return -1;
  }
}

zip_source_t* source_of(zip_t* z, const Deflated& d) {
  auto* r = new DeflatedReader{&d, 0};
  zip_source_t* src = zip_source_function(z, deflated_source, r);
  if (!src) delete r;
  return src;
}

// The archive made in memory from the members' bytes in `contents`, or the
// reason it could not be. The members are deflated one per core; the
// library then lays the deflated entries out in members' order.
Result build_in_memory(const std::string& archive, const std::vector<Member>& members,
                       const std::vector<std::string>& contents, int level, std::string& out) {
  std::vector<Deflated> packed(members.size());
  on_every_core(members.size(), [&](std::size_t i, std::size_t) {
    packed[i] = deflate_member(contents[i], level);
  });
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
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Member& m = members[i];
    if (!packed[i].ok) return fail("cannot compress " + m.path + " for " + archive);
    // The entry keeps the file's own time, as packing from the file did.
    struct stat st {};
    packed[i].mtime = ::stat(m.path.c_str(), &st) == 0 ? st.st_mtime : time(nullptr);
    zip_source_t* src = source_of(z.get(), packed[i]);
    if (!src) return fail("cannot read " + m.path + ": " + archive_error(z.get()));
    const zip_int64_t index = zip_file_add(z.get(), m.name.c_str(), src, ZIP_FL_ENC_CP437);
    if (index < 0) {
      zip_source_free(src);
      return fail("cannot add " + m.path + " to " + archive + ": " + archive_error(z.get()));
    }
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
  // Read straight into the entry's bytes, one more byte asked for than the
  // entry says it holds so that a longer entry shows.
  std::size_t at = 0;
  bytes.resize((st.valid & ZIP_STAT_SIZE) ? static_cast<std::size_t>(st.size) + 1 : 65536);
  for (;;) {
    if (at == bytes.size()) bytes.resize(bytes.size() * 2);
    const zip_int64_t n = zip_fread(f.get(), bytes.data() + at, bytes.size() - at);
    if (n < 0) return fail("cannot read " + name + " in " + archive + ": " + zip_file_strerror(f.get()));
    if (n == 0) break;
    at += static_cast<std::size_t>(n);
  }
  bytes.resize(at);
  if ((st.valid & ZIP_STAT_SIZE) && bytes.size() != st.size)
    return fail(name + " in " + archive + " holds " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(st.size));
  return {};
}

}  // namespace

namespace {

// The checks of verify() on the archive's bytes: every entry read through
// (its checksum checked at its end), one per core. With `sources`, the
// archive holds exactly those members, each with the bytes of `contents`
// (the sources' bytes, in their order).
Result verify_open(const std::string& archive, const std::string& bytes, const std::vector<Member>& sources,
                   const std::vector<std::string>& contents) {
  std::string why;
  ZipPtr z = open_in_memory(bytes, ZIP_RDONLY | ZIP_CHECKCONS, why);
  if (!z) return fail("cannot open " + archive + ": " + why);
  const zip_int64_t n = zip_get_num_entries(z.get(), 0);
  if (n < 0) return fail("cannot open " + archive + ": " + archive_error(z.get()));
  // What each piece of work reads: an entry, and the source it must equal.
  struct Check {
    zip_uint64_t entry;
    const Member* source;
    const std::string* content;
  };
  std::vector<Check> checks;
  if (!sources.empty()) {
    if (static_cast<std::size_t>(n) != sources.size())
      return fail(archive + " holds " + std::to_string(n) + " files, not " + std::to_string(sources.size()));
    std::vector<bool> covered(static_cast<std::size_t>(n));
    for (std::size_t s = 0; s < sources.size(); ++s) {
      const zip_int64_t i = zip_name_locate(z.get(), sources[s].name.c_str(), 0);
      if (i < 0) return fail(archive + " does not hold " + sources[s].name);
      covered[static_cast<std::size_t>(i)] = true;
      checks.push_back(Check{static_cast<zip_uint64_t>(i), &sources[s], &contents[s]});
    }
    for (zip_int64_t i = 0; i < n; ++i)
      if (!covered[static_cast<std::size_t>(i)]) checks.push_back(Check{static_cast<zip_uint64_t>(i), nullptr, nullptr});
  } else {
    for (zip_int64_t i = 0; i < n; ++i) checks.push_back(Check{static_cast<zip_uint64_t>(i), nullptr, nullptr});
  }
  z.reset();
  std::vector<Result> results(checks.size());
  // Each thread reads through an archive handle of its own.
  std::vector<ZipPtr> handles(std::min<std::size_t>(checks.size(), std::max(1u, std::thread::hardware_concurrency())));
  on_every_core(checks.size(), [&](std::size_t c, std::size_t t) {
    if (!handles[t]) {
      std::string why_open;
      handles[t] = open_in_memory(bytes, ZIP_RDONLY, why_open);
      if (!handles[t]) {
        results[c] = fail("cannot open " + archive + ": " + why_open);
        return;
      }
    }
    std::string packed;
    if (Result r = read_entry(handles[t].get(), checks[c].entry, archive, packed); !r.ok) {
      results[c] = r;
      return;
    }
    const Member* m = checks[c].source;
    if (m && packed != *checks[c].content) results[c] = fail(m->name + " in " + archive + " differs from " + m->path);
  });
  for (const Result& r : results)
    if (!r.ok) return r;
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

  // The members' bytes, read once: packed, then compared with the archive.
  std::vector<std::string> contents(files.size());
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!read_file(files[i].path, contents[i])) return fail("cannot read " + files[i].path + ": " + std::strerror(errno));
  std::string bytes;
  if (Result r = build_in_memory(archive, files, contents, level, bytes); !r.ok) return r;

  // Written beside the target through the file layer, read back and
  // checked, and only then put in place.
  os::AtomicFile out;
  if (int err = out.open(archive)) return fail("cannot create " + archive + ": " + std::strerror(err));
  if (int err = out.write(bytes)) return fail("cannot write " + archive + ": " + std::strerror(err));
  std::string back(bytes.size(), '\0');
  if (int err = os::io::read_exact(out.fd(), back.data(), back.size(), 0))
    return fail("cannot read back " + archive + ": " + std::strerror(err));
  if (back != bytes) return fail(archive + " was not written as it was made");
  if (Result v = verify_open(archive, back, files, contents); !v.ok) return v;
  // And the files still hold what was packed.
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string again;
    if (!read_file(files[i].path, again)) return fail("cannot read " + files[i].path + ": " + std::strerror(errno));
    if (again != contents[i]) return fail(files[i].name + " in " + archive + " differs from " + files[i].path);
  }
  if (int err = out.commit()) return fail("cannot put " + archive + " in place: " + std::strerror(err));
  return {};
}

Result verify(const std::string& archive, const std::vector<Member>& sources) {
  std::string bytes;
  if (!read_file(archive, bytes)) return fail("cannot open " + archive + ": " + std::strerror(errno));
  // The files are read here, one after the other: the file layer serves
  // one thread.
  std::vector<std::string> contents(sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i)
    if (!read_file(sources[i].path, contents[i])) return fail("cannot read " + sources[i].path + ": " + std::strerror(errno));
  return verify_open(archive, bytes, sources, contents);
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
