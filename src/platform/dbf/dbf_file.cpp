#include "platform/dbf/dbf_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>

#include "platform/dbf/locks.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"

namespace quim::dbf {

namespace io = quim::os::io;

using quim::rt::Date;
using quim::rt::RuntimeError;
using quim::rt::Usual;

namespace {

// Records are cached in blocks of kParts parts of about a page each; a read
// of the part after the one read last (a walk in record order), or of a
// file whose parts read ahead were used a quarter of the time or more,
// takes the parts after it in its block that are not held yet too, in one
// read. Otherwise a read takes one part.
constexpr std::size_t kPartBytes = 4096;
// Pack copies records in writes of about this many bytes.
constexpr std::size_t kPackBytes = 32 * 1024;
// Memory of the record caches: at most kMaxFileCache bytes per file, and
// beyond kMinFileCache per file at most g_cache_budget for all open files
// together, of which a file may always claim an even share; a file that
// meets a bound starts its cache over, within its share when the budget is
// spent.
constexpr std::size_t kMaxFileCache = 32u << 20;
constexpr std::size_t kMinFileCache = 64u << 10;
std::atomic<std::size_t> g_cache_budget{64u << 20};
std::atomic<std::size_t> g_cache_bytes{0};
std::atomic<std::size_t> g_cached_files{0};  // files holding cache buffers

std::size_t fair_share() {
  const std::size_t files = std::max<std::size_t>(1, g_cached_files.load(std::memory_order_relaxed));
  return g_cache_budget.load(std::memory_order_relaxed) / files;
}
// Buffered appends are written once they reach this many bytes.
constexpr std::size_t kPendingBytes = 1024 * 1024;

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

std::pair<std::string, std::string> split_path(const std::string& native) {
  const std::size_t slash = native.rfind('/');
  if (slash == std::string::npos) return {std::string(), native};
  return {native.substr(0, slash + 1), native.substr(slash + 1)};
}

// The memo file's name: the table's name with its extension replaced by .FPT.
std::string memo_name(const std::string& table_name) {
  const std::size_t dot = table_name.rfind('.');
  return (dot == std::string::npos ? table_name : table_name.substr(0, dot)) + ".FPT";
}

bool same_inode(int fd, const std::string& path) {
  struct stat a, b;
  if (::fstat(fd, &a) != 0 || ::stat(path.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int write_fd(int fd, std::uint64_t offset, std::string_view bytes) {
  return io::write_all(fd, bytes.data(), bytes.size(), offset);
}

// Reads up to n bytes; returns how many were read (short at the end of file),
// or -1 with errno.
ssize_t read_fd(int fd, std::uint64_t offset, char* out, std::size_t n) {
  std::size_t got = 0;
  if (int err = io::read_some(fd, out, n, offset, got)) {
    errno = err;
    return -1;
  }
  return static_cast<ssize_t>(got);
}

std::string date_bytes(Date d) {
  std::string b(3, '\0');
  b[0] = static_cast<char>(std::max(0, std::min(255, d.year() - 1900)));
  b[1] = static_cast<char>(d.month());
  b[2] = static_cast<char>(d.day());
  return b;
}

}  // namespace

DbfFile::~DbfFile() {
  try {
    close();
  } catch (...) {
    // A destructor cannot report: close() explicitly to see failures.
  }
}

void DbfFile::close() {
  std::exception_ptr failure;
  if (fd_ >= 0 && pending_first_ != 0) {
    try {
      flush_appends();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  pending_.clear();
  pending_first_ = 0;
  memo_.reset();
  if (head_map_) ::munmap(const_cast<unsigned char*>(head_map_), kHeaderSize);
  head_map_ = nullptr;
  head_write_ = nullptr;
  if (fd_ >= 0) io::layer().close(fd_);  // drops every lock of this open
  fd_ = -1;
  locked_.clear();
  tail_of_ = 0;
  file_locked_ = false;
  drop_cache();
  release_cache_memory();
  if (failure) std::rethrow_exception(failure);
}

void DbfFile::fail(int gencode, std::string description, std::int64_t oscode) const {
  throw dbf_error(gencode, std::move(description), path_, oscode);
}

std::unique_ptr<DbfFile> DbfFile::open(std::string_view path, OpenOptions options) {
  std::unique_ptr<DbfFile> f(new DbfFile());
  std::optional<std::string> found = quim::os::find_path_ci(path);
  if (!found || quim::os::is_directory(*found))
    throw dbf_error(quim::rt::EG_OPEN, "File not found", quim::os::native_path(path), ENOENT, "OPEN");
  f->load(*found, options);
  return f;
}

void DbfFile::load(std::string native, OpenOptions options) {
  path_ = std::move(native);
  options_ = options;
  // A file replaced by a pack or create of another station between our open
  // and our lock is opened again.
  bool writable = false;
  for (int attempt = 0;; ++attempt) {
    // Read-write when the file allows it even for read-only opens, so that an
    // exclusive read-only open can still hold its write lock.
    int fd = io::layer().open(path_, O_RDWR | O_CLOEXEC, 0);
    writable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM) && options.read_only)
      fd = io::layer().open(path_, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
      const int err = errno;
      fail(quim::rt::EG_OPEN, "Cannot open file: " + quim::os::error_text(err), err);
    }
    fd_ = fd;
    const LockKind kind = (options.shared || !writable) ? LockKind::Read : LockKind::Write;
    if (!try_lock(fd_, kOpenModeLock, 1, kind)) {
      close();
      fail(quim::rt::EG_OPEN,
           options.shared ? "File is open exclusively elsewhere (sharing violation)"
                          : "File is open elsewhere and cannot be opened exclusively (sharing violation)",
           kOsSharingViolation);
    }
    if (same_inode(fd_, path_)) break;
    close();
    if (attempt >= 5) fail(quim::rt::EG_OPEN, "File keeps being replaced while it is opened", kOsSharingViolation);
  }

  try {
    std::string fixed(kHeaderSize, '\0');
    ssize_t n = read_fd(fd_, 0, fixed.data(), kHeaderSize);
    if (n < 0) fail(quim::rt::EG_READ, "Cannot read the table header", errno);
    fixed.resize(static_cast<std::size_t>(n));
    DbfHeader h = parse_header(fixed);
    std::string region(h.header_length, '\0');
    n = read_fd(fd_, 0, region.data(), region.size());
    if (n < 0) fail(quim::rt::EG_READ, "Cannot read the table header", errno);
    region.resize(static_cast<std::size_t>(n));
    Structure s = parse_structure(region);
    std::uint64_t size = 0;
    if (int err = io::layer().size(fd_, size)) fail(quim::rt::EG_READ, "Cannot read the table's size", err);
    const std::uint64_t need = std::uint64_t(s.header.header_length) +
                               std::uint64_t(s.header.record_count) * s.header.record_length;
    if (size < need) {
      const std::uint64_t whole =
          size <= s.header.header_length ? 0 : (size - s.header.header_length) / s.header.record_length;
      fail(quim::rt::EG_CORRUPTION, "Table header claims " + std::to_string(s.header.record_count) +
                                        " records but the file holds only " + std::to_string(whole) +
                                        " (record count, offset 4)");
    }
    header_ = s.header;
    fields_ = std::move(s.fields);
    if (options.shared) {
      void* p = writable && !options.read_only
                    ? ::mmap(nullptr, kHeaderSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0)
                    : MAP_FAILED;
      if (p != MAP_FAILED) head_write_ = static_cast<unsigned char*>(p);
      if (p == MAP_FAILED) p = ::mmap(nullptr, kHeaderSize, PROT_READ, MAP_SHARED, fd_, 0);
      if (p != MAP_FAILED) head_map_ = static_cast<const unsigned char*>(p);
    }
    per_part_ = static_cast<std::uint32_t>(std::max<std::size_t>(1, kPartBytes / header_.record_length));
    per_block_ = per_part_ * kParts;
    block_bytes_ = std::size_t(per_block_) * header_.record_length;

    if (std::any_of(fields_.begin(), fields_.end(), [](const FieldDesc& fd) { return fd.type == 'M'; })) {
      auto [folder, name] = split_path(path_);
      const std::string want = memo_name(name);
      std::optional<std::string> memo = quim::os::find_file_ci(folder, want);
      if (!memo) throw dbf_error(quim::rt::EG_OPEN, "Memo file not found", folder + want, ENOENT, "OPEN");
      memo_ = std::make_unique<FptFile>();
      memo_->open(*memo, options.read_only);
    }
  } catch (RuntimeError& e) {
    close();
    if (e.info().FILENAME.empty()) e.info().FILENAME = path_;
    if (e.info().OPERATION.empty()) e.info().OPERATION = "OPEN";
    throw;
  }
}

std::string DbfFile::create(std::string_view path, const std::vector<FieldSpec>& fields, std::uint8_t code_page) {
  const std::string native = quim::os::native_path(path);
  auto [folder_part, name_part] = split_path(native);
  if (name_part.empty()) throw dbf_error(quim::rt::EG_CREATE, "No file name given", native, 0, "CREATE");
  std::string folder = folder_part;
  if (!folder.empty()) {
    std::optional<std::string> real = quim::os::find_path_ci(folder);
    if (!real || !quim::os::is_directory(*real))
      throw dbf_error(quim::rt::EG_CREATE, "Folder does not exist", native, ENOENT, "CREATE");
    folder = *real;
    if (folder.back() != '/') folder += '/';
  }
  std::optional<std::string> existing = quim::os::find_file_ci(folder, name_part);
  const std::string target = existing ? *existing : folder + upper(name_part);

  Structure s;
  const bool with_memo =
      std::any_of(fields.begin(), fields.end(), [](const FieldSpec& f) { return std::toupper(f.type) == 'M'; });
  try {
    s = make_structure(fields, with_memo, code_page);
  } catch (RuntimeError& e) {
    e.info().FILENAME = target;
    e.info().OPERATION = "CREATE";
    throw;
  }

  // An existing file is replaced only while no one has it open; the lock is
  // held until the new file has the name.
  int old_fd = -1;
  if (existing) {
    old_fd = io::layer().open(target, O_RDWR | O_CLOEXEC, 0);
    if (old_fd < 0) {
      const int err = errno;
      throw dbf_error(quim::rt::EG_CREATE, "Cannot replace file: " + quim::os::error_text(err), target, err,
                      "CREATE");
    }
    if (!try_lock(old_fd, kOpenModeLock, 1, LockKind::Write)) {
      io::layer().close(old_fd);
      throw dbf_error(quim::rt::EG_CREATE, "File is open elsewhere (sharing violation)", target,
                      kOsSharingViolation, "CREATE");
    }
  }
  struct CloseOld {
    int fd;
    ~CloseOld() {
      if (fd >= 0) io::layer().close(fd);
    }
  } close_old{old_fd};

  if (with_memo) {
    auto [tf, tn] = split_path(target);
    std::optional<std::string> memo = quim::os::find_file_ci(tf, memo_name(tn));
    FptFile::create(memo ? *memo : tf + upper(memo_name(tn)));
  }
  std::string bytes = encode_structure(s);
  bytes += kEofByte;
  if (int err = quim::os::write_file_atomic(target, bytes))
    throw dbf_error(quim::rt::EG_CREATE, "Cannot create file: " + quim::os::error_text(err), target, err, "CREATE");
  return target;
}

// ---- the file ----------------------------------------------------------------

Date DbfFile::last_update() const { return Date::from_ymd(header_.year, header_.month, header_.day); }

void DbfFile::set_production_index_flag(bool on) {
  if (options_.read_only) fail(quim::rt::EG_READONLY, "Table is open read-only");
  const std::uint8_t flags =
      static_cast<std::uint8_t>(on ? (header_.table_flags | kFlagProductionIndex)
                                   : (header_.table_flags & ~kFlagProductionIndex));
  if (flags == header_.table_flags) return;
  const char b = static_cast<char>(flags);
  write_at(28, std::string_view(&b, 1), "WRITE");
  header_.table_flags = flags;
}

void DbfFile::touch_header() {
  if (date_written_) return;
  Date today = Date::today();
  write_at(1, date_bytes(today), "WRITE");
  header_.year = today.year();
  header_.month = today.month();
  header_.day = today.day();
  date_written_ = true;
}

// Writes the record count, and with the first write of this open the date of
// the last update beside it, in one write. Later counts of a shared open go
// through the header's writable mapping: one aligned store, no system call,
// in the page every other open reads the count from.
void DbfFile::write_count(std::uint32_t count) {
  if (head_write_ && date_written_) {
    unsigned char le[4];
    for (int i = 0; i < 4; ++i) le[i] = static_cast<unsigned char>((count >> (8 * i)) & 0xFF);
    std::uint32_t word;
    std::memcpy(&word, le, 4);
    __atomic_store_n(reinterpret_cast<std::uint32_t*>(head_write_ + 4), word, __ATOMIC_RELEASE);
    return;
  }
  std::string h;
  if (!date_written_) {
    Date today = Date::today();
    h = date_bytes(today);
    header_.year = today.year();
    header_.month = today.month();
    header_.day = today.day();
  }
  for (int i = 0; i < 4; ++i) h += static_cast<char>((count >> (8 * i)) & 0xFF);
  write_at(date_written_ ? 4 : 1, h, "APPEND");
  date_written_ = true;
}

void DbfFile::cut_back(std::uint32_t count, bool count_touched) noexcept {
  append_undone_ = true;
  if (count_touched && !(head_write_ && date_written_)) {
    char le[4];
    for (int i = 0; i < 4; ++i) le[i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    append_undone_ = write_fd(fd_, 4, std::string_view(le, 4)) == 0;
  }
  const std::uint64_t end = header_.header_length + std::uint64_t(count) * header_.record_length;
  if (quim::os::io::layer().truncate(fd_, end) != 0) return;
  (void)write_fd(fd_, end, std::string_view(&kEofByte, 1));
}

void DbfFile::write_at(std::uint64_t offset, std::string_view bytes, const char* operation) {
  if (int err = write_fd(fd_, offset, bytes))
    throw dbf_error(quim::rt::EG_WRITE, "Cannot write file: " + quim::os::error_text(err), path_, err, operation);
}

void DbfFile::read_at(std::uint64_t offset, char* out, std::size_t n, const char* operation) const {
  ssize_t r = read_fd(fd_, offset, out, n);
  if (r < 0) {
    const int err = errno;
    throw dbf_error(quim::rt::EG_READ, "Cannot read file: " + quim::os::error_text(err), path_, err, operation);
  }
  if (static_cast<std::size_t>(r) != n)
    throw dbf_error(quim::rt::EG_CORRUPTION, "File is shorter than its header says", path_, 0, operation);
}

// ---- fields ------------------------------------------------------------------

int DbfFile::field_index(std::string_view name) const {
  const std::string want = upper(trim(name));
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (upper(fields_[i].name) == want) return static_cast<int>(i);
  return -1;
}

std::vector<FieldSpec> DbfFile::structure() const {
  std::vector<FieldSpec> r;
  r.reserve(fields_.size());
  for (const FieldDesc& f : fields_) r.push_back(FieldSpec{f.name, f.type, f.length, f.decimals});
  return r;
}

std::string DbfFile::blank_record() const {
  Structure s;
  s.header = header_;
  s.fields = fields_;
  return quim::dbf::blank_record(s);
}

Usual DbfFile::get_field(std::string_view record, std::size_t field) const {
  if (field >= fields_.size()) fail(quim::rt::EG_ARG, "Field position out of range");
  if (record.size() < header_.record_length) fail(quim::rt::EG_READ, "Record buffer is shorter than the record");
  return decode_field(fields_[field], record);
}

void DbfFile::put_field(std::string& record, std::size_t field, const Usual& value) const {
  if (field >= fields_.size()) fail(quim::rt::EG_ARG, "Field position out of range");
  try {
    encode_field(fields_[field], value, record);
  } catch (RuntimeError& e) {
    e.info().FILENAME = path_;
    if (e.info().OPERATION.empty()) e.info().OPERATION = "FIELDPUT";
    throw;
  }
}

std::string DbfFile::read_memo(std::string_view record, std::size_t field) {
  if (field >= fields_.size() || fields_[field].type != 'M') fail(quim::rt::EG_ARG, "Field is not a memo field");
  const std::uint32_t block = decode_memo_block(fields_[field], record);
  if (block == 0) return {};
  if (!memo_) fail(quim::rt::EG_READ, "Table has no memo file");
  return memo_->read(block);
}

void DbfFile::write_memo(std::string& record, std::size_t field, std::string_view text) {
  if (field >= fields_.size() || fields_[field].type != 'M') fail(quim::rt::EG_ARG, "Field is not a memo field");
  if (options_.read_only) fail(quim::rt::EG_READONLY, "Table is open read-only");
  if (!memo_) fail(quim::rt::EG_WRITE, "Table has no memo file");
  const std::uint32_t old_block = decode_memo_block(fields_[field], record);
  const std::uint32_t block = memo_->write(old_block, text);
  encode_memo_block(fields_[field], block, record);
}

// ---- records -----------------------------------------------------------------

std::uint32_t DbfFile::refresh_count() {
  if (pending_first_ != 0) return header_.record_count;
  char b[4];
  if (head_map_) {
    const std::uint32_t word = __atomic_load_n(reinterpret_cast<const std::uint32_t*>(head_map_ + 4), __ATOMIC_ACQUIRE);
    std::memcpy(b, &word, 4);
  } else
    read_at(4, b, 4, "READ");
  std::uint32_t n = 0;
  for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(b[i]);
  header_.record_count = n;
  return n;
}

void DbfFile::refresh() {
  drop_cache();
  refresh_count();
}

void DbfFile::drop_cache() {
  if (free_slots_.size() == pool_.size()) return;
  free_slots_.clear();
  for (std::size_t i = pool_.size(); i-- > 0;) {
    Block& blk = pool_[i];
    if (blk.block >= 0) slot_of_[static_cast<std::size_t>(blk.block)] = -1;
    blk.block = -1;
    free_slots_.push_back(static_cast<std::uint32_t>(i));
  }
}

void DbfFile::release_cache_memory() noexcept {
  slot_of_.clear();
  pool_.clear();
  free_slots_.clear();
  g_cache_bytes.fetch_sub(cache_owned_, std::memory_order_relaxed);
  if (cache_owned_ != 0) g_cached_files.fetch_sub(1, std::memory_order_relaxed);
  cache_owned_ = 0;
}

std::size_t DbfFile::cache_bytes() { return g_cache_bytes.load(std::memory_order_relaxed); }
std::size_t DbfFile::set_cache_budget(std::size_t bytes) { return g_cache_budget.exchange(bytes); }

// The cached bytes of a record, or null when they are not held.
char* DbfFile::held_record(std::uint32_t recno) {
  const std::size_t b = (recno - 1) / per_block_;
  if (b >= slot_of_.size() || slot_of_[b] < 0) return nullptr;
  Block& blk = pool_[static_cast<std::size_t>(slot_of_[b])];
  const std::uint32_t at = recno - blk.first;
  const std::uint32_t part = at / per_part_;
  const bool whole = (blk.valid >> part) & 1u;
  if (!whole && !(part == blk.short_part && at % per_part_ < blk.short_count)) return nullptr;
  if ((blk.ahead >> part) & 1u) {
    blk.ahead = static_cast<std::uint8_t>(blk.ahead & ~(1u << part));
    ++ahead_used_;
  }
  return blk.bytes.get() + std::size_t(at) * header_.record_length;
}

// The part of a block holding a record whose bytes changed under other
// stations' hands is read again when next used.
void DbfFile::forget_record(std::uint32_t recno) {
  const std::size_t b = (recno - 1) / per_block_;
  if (b >= slot_of_.size() || slot_of_[b] < 0) return;
  const auto slot = static_cast<std::uint32_t>(slot_of_[b]);
  Block& blk = pool_[slot];
  const std::uint32_t part = (recno - blk.first) / per_part_;
  blk.valid = static_cast<std::uint8_t>(blk.valid & ~(1u << part));
  blk.ahead = static_cast<std::uint8_t>(blk.ahead & ~(1u << part));
  if (blk.short_part == part) blk.short_part = kNoPart;
  if (blk.valid != 0 || blk.short_part != kNoPart) return;
  blk.block = -1;
  free_slots_.push_back(slot);
  slot_of_[b] = -1;
}

bool DbfFile::room_for_block() const {
  const std::size_t after = cache_owned_ + block_bytes_;
  if (after > kMaxFileCache && cache_owned_ >= kMinFileCache) return false;
  return after <= std::max(kMinFileCache, block_bytes_) || after <= fair_share() ||
         g_cache_bytes.load(std::memory_order_relaxed) + block_bytes_ <= g_cache_budget.load(std::memory_order_relaxed);
}

// A block's buffer for block b: its own, a free one, a new one within the
// bounds, or else the cache starts over (and gives back what the budget of
// all files cannot spare).
DbfFile::Block& DbfFile::block_for(std::size_t b) {
  if (slot_of_[b] >= 0) return pool_[static_cast<std::size_t>(slot_of_[b])];
  if (free_slots_.empty() && room_for_block()) {
    Block blk;
    blk.bytes.reset(new char[block_bytes_]);  // filled by reads, never zeroed
    pool_.push_back(std::move(blk));
    free_slots_.push_back(static_cast<std::uint32_t>(pool_.size() - 1));
    if (cache_owned_ == 0) g_cached_files.fetch_add(1, std::memory_order_relaxed);
    cache_owned_ += block_bytes_;
    g_cache_bytes.fetch_add(block_bytes_, std::memory_order_relaxed);
  }
  if (free_slots_.empty()) {
    drop_cache();
    const std::size_t keep = std::max({kMinFileCache, block_bytes_, fair_share()}) / block_bytes_;
    if (g_cache_bytes.load(std::memory_order_relaxed) > g_cache_budget.load(std::memory_order_relaxed) &&
        pool_.size() > keep) {
      const std::size_t gone = (pool_.size() - keep) * block_bytes_;
      pool_.resize(keep);
      free_slots_.clear();
      for (std::size_t i = keep; i-- > 0;) free_slots_.push_back(static_cast<std::uint32_t>(i));
      cache_owned_ -= gone;
      g_cache_bytes.fetch_sub(gone, std::memory_order_relaxed);
    }
  }
  const std::uint32_t slot = free_slots_.back();
  free_slots_.pop_back();
  Block& blk = pool_[slot];
  blk.block = static_cast<std::int64_t>(b);
  blk.first = static_cast<std::uint32_t>(b * per_block_ + 1);
  blk.valid = blk.ahead = 0;
  blk.short_part = kNoPart;
  blk.short_count = 0;
  slot_of_[b] = static_cast<std::int32_t>(slot);
  return blk;
}

// Reads the part of the cache holding `recno`, with the parts after it in
// its block that are not held when reading ahead pays, in one read straight
// into the block's buffer, and returns the record's bytes.
const char* DbfFile::load_record(std::uint32_t recno) {
  const std::size_t blocks = (std::size_t(header_.record_count) + per_block_ - 1) / per_block_;
  if (slot_of_.size() < blocks) slot_of_.resize(blocks, -1);
  const std::size_t b = (recno - 1) / per_block_;
  Block& blk = block_for(b);
  const std::uint32_t part = (recno - blk.first) / per_part_;
  const std::size_t where = b * kParts + part;
  ++misses_;
  if (ahead_loaded_ > 4096) {
    ahead_loaded_ /= 2;
    ahead_used_ /= 2;
  }
  const bool onward = where == last_miss_ + 1;
  last_miss_ = where;
  const bool paid = ahead_loaded_ < 64 || ahead_used_ * 4 >= ahead_loaded_;
  const std::uint32_t in_file = header_.record_count - blk.first + 1;  // records from the block's first on
  const std::uint32_t parts_in_file = std::min<std::uint32_t>(kParts, (in_file + per_part_ - 1) / per_part_);
  std::uint32_t n = 1;
  if (onward || paid || misses_ % 16 == 0)
    while (part + n < parts_in_file && !((blk.valid >> (part + n)) & 1u)) ++n;
  const std::uint32_t from = part * per_part_;
  const std::uint32_t records = std::min(n * per_part_, in_file - from);
  char* into = blk.bytes.get() + std::size_t(from) * header_.record_length;
  const std::uint64_t at = header_.header_length + std::uint64_t(blk.first - 1 + from) * header_.record_length;
  ssize_t r = read_fd(fd_, at, into, std::size_t(records) * header_.record_length);
  if (r < 0) {
    const int err = errno;
    forget_record(recno);
    fail(quim::rt::EG_READ, "Cannot read file: " + quim::os::error_text(err), err);
  }
  const std::uint32_t got = static_cast<std::uint32_t>(static_cast<std::size_t>(r) / header_.record_length);
  for (std::uint32_t i = 0; i < n && i * per_part_ < got; ++i) {
    const std::uint32_t p = part + i;
    const std::uint32_t have = std::min(per_part_, got - i * per_part_);
    if (have == per_part_) {
      blk.valid = static_cast<std::uint8_t>(blk.valid | (1u << p));
      if (p == blk.short_part) blk.short_part = kNoPart;
    } else {
      blk.short_part = p;
      blk.short_count = have;
    }
    if (i > 0) blk.ahead = static_cast<std::uint8_t>(blk.ahead | (1u << p));
  }
  if (got > 0) ahead_loaded_ += n - 1;
  const std::uint32_t pos = recno - blk.first;
  if (pos >= from + got) {
    forget_record(recno);
    fail(quim::rt::EG_CORRUPTION, "Record " + std::to_string(recno) + " is cut short: the file ends before it (record, offset " +
                                      std::to_string(header_.header_length + std::uint64_t(recno - 1) * header_.record_length) + ")");
  }
  return blk.bytes.get() + std::size_t(pos) * header_.record_length;
}

std::string_view DbfFile::record(std::uint32_t recno) {
  if (fd_ < 0) fail(quim::rt::EG_READ, "Table is not open");
  if (recno == 0 || recno > header_.record_count)
    fail(quim::rt::EG_READ, "Record " + std::to_string(recno) + " does not exist");
  if (char* p = pending_record(recno)) return std::string_view(p, header_.record_length);
  const char* p = held_record(recno);
  if (!p) p = load_record(recno);
  return std::string_view(p, header_.record_length);
}

void DbfFile::prefetch(std::uint32_t recno) const {
  if (recno == 0 || recno > header_.record_count || (pending_first_ != 0 && recno >= pending_first_)) return;
  const std::size_t b = (recno - 1) / per_block_;
  if (b >= slot_of_.size() || slot_of_[b] < 0) return;
  const Block& blk = pool_[static_cast<std::size_t>(slot_of_[b])];
  const std::uint32_t at = recno - blk.first;
  const std::uint32_t part = at / per_part_;
  if (!((blk.valid >> part) & 1u) && !(part == blk.short_part && at % per_part_ < blk.short_count)) return;
  const char* p = blk.bytes.get() + std::size_t(at) * header_.record_length;
  const std::size_t n = std::min<std::size_t>(header_.record_length, 256);
  for (std::size_t off = 0; off < n; off += 64) __builtin_prefetch(p + off);
  __builtin_prefetch(p + n - 1);
}

char* DbfFile::pending_record(std::uint32_t recno) {
  if (pending_first_ == 0 || recno < pending_first_) return nullptr;
  return pending_.data() + std::size_t(recno - pending_first_) * header_.record_length;
}

std::string_view DbfFile::record_fresh(std::uint32_t recno) {
  if (!options_.shared || pending_record(recno)) return record(recno);
  if (fd_ < 0) fail(quim::rt::EG_READ, "Table is not open");
  if (recno == 0 || recno > header_.record_count)
    fail(quim::rt::EG_READ, "Record " + std::to_string(recno) + " does not exist");
  scratch_.resize(header_.record_length);
  ssize_t r = read_fd(fd_, header_.header_length + std::uint64_t(recno - 1) * header_.record_length,
                      scratch_.data(), scratch_.size());
  if (r < 0) {
    const int err = errno;
    fail(quim::rt::EG_READ, "Cannot read file: " + quim::os::error_text(err), err);
  }
  if (static_cast<std::size_t>(r) != scratch_.size())
    fail(quim::rt::EG_CORRUPTION, "Record " + std::to_string(recno) + " is cut short: the file ends before it (record, offset " +
                                      std::to_string(header_.header_length + std::uint64_t(recno - 1) * header_.record_length) + ")");
  return scratch_;
}

void DbfFile::flush_appends() {
  if (pending_first_ == 0) return;
  const std::uint32_t count = pending_first_ + static_cast<std::uint32_t>(pending_.size() / header_.record_length) - 1;
  // The records and the end-of-file byte first, then the count: a process
  // killed in between leaves the old count over intact records.
  // Records that failed to reach the file are given up, never written by a
  // later flush or the close: the failure was reported for them.
  pending_ += kEofByte;
  try {
    write_at(header_.header_length + std::uint64_t(pending_first_ - 1) * header_.record_length, pending_, "APPEND");
  } catch (...) {
    pending_.pop_back();
    cut_back(pending_first_ - 1, false);
    drop_appends();
    throw;
  }
  pending_.pop_back();
  try {
    write_count(count);
  } catch (...) {
    cut_back(pending_first_ - 1, true);
    drop_appends();
    throw;
  }
  pending_.clear();
  pending_first_ = 0;
}

bool DbfFile::take_back_append(std::uint32_t recno) noexcept {
  // A held append that never reached the file: nothing to take back there.
  if (recno != 0 && given_up_ == recno) {
    given_up_ = 0;
    return true;
  }
  if (fd_ >= 0 && recno != 0 && tail_of_ == recno && pending_first_ == recno && recno == header_.record_count) {
    drop_appends();
    given_up_ = 0;
    return true;
  }
  if (fd_ < 0 || options_.read_only || recno == 0 || recno != header_.record_count) return false;
  if (pending_first_ != 0) {
    // The last buffered record never reached the file.
    if (recno < pending_first_) return false;
    pending_.resize(pending_.size() - header_.record_length);
    header_.record_count = recno - 1;
    locked_.erase(locked_.upper_bound(header_.record_count), locked_.end());
    if (pending_.empty()) pending_first_ = 0;
    return true;
  }
  // Only while the tail after it is held: no other open appended behind it.
  if (!options_.shared || file_locked_ || tail_of_ != recno) return false;
  try {
    write_count(recno - 1);
  } catch (...) {
    return false;
  }
  header_.record_count = recno - 1;
  cut_back(recno - 1, false);
  forget_record(recno);
  unlock_record(recno);  // with the tail, in one call
  return true;
}

void DbfFile::drop_appends() noexcept {
  if (pending_first_ == 0) return;
  header_.record_count = pending_first_ - 1;
  locked_.erase(locked_.upper_bound(header_.record_count), locked_.end());
  pending_.clear();
  pending_first_ = 0;
  if (tail_of_ != 0 && tail_of_ > header_.record_count) {
    // A held append given up: its lock and tail go.
    given_up_ = tail_of_;
    const std::uint64_t from = tail_of_;
    tail_of_ = 0;
    if (fd_ >= 0) unlock(fd_, append_tail_start(from), append_tail_length(from));
  }
}

void DbfFile::check_writable(std::uint32_t recno, const char* operation) {
  if (fd_ < 0) fail(quim::rt::EG_WRITE, "Table is not open");
  if (options_.read_only) throw dbf_error(quim::rt::EG_READONLY, "Table is open read-only", path_, 0, operation);
  if (recno == 0 || recno > header_.record_count)
    throw dbf_error(quim::rt::EG_WRITE, "Record " + std::to_string(recno) + " does not exist", path_, 0, operation);
  if (options_.shared && !holds_record_lock(recno))
    throw dbf_error(quim::rt::EG_UNLOCKED, "Record " + std::to_string(recno) + " is not locked", path_, 0,
                    operation);
}

void DbfFile::write_record(std::uint32_t recno, std::string_view bytes) {
  check_writable(recno, "WRITE");
  if (bytes.size() != header_.record_length)
    fail(quim::rt::EG_WRITE, "Record of " + std::to_string(bytes.size()) + " bytes given for a record length of " +
                                 std::to_string(header_.record_length));
  if (char* p = pending_record(recno)) {
    std::memcpy(p, bytes.data(), bytes.size());
    return;
  }
  write_at(header_.header_length + std::uint64_t(recno - 1) * header_.record_length, bytes, "WRITE");
  if (char* held = held_record(recno)) std::memcpy(held, bytes.data(), bytes.size());
  touch_header();
}

void DbfFile::set_deleted(std::uint32_t recno, bool deleted) {
  check_writable(recno, deleted ? "DELETE" : "RECALL");
  const char flag = deleted ? kDeletedFlag : kLiveFlag;
  if (char* p = pending_record(recno)) {
    *p = flag;
    return;
  }
  write_at(header_.header_length + std::uint64_t(recno - 1) * header_.record_length, std::string_view(&flag, 1),
           deleted ? "DELETE" : "RECALL");
  if (char* held = held_record(recno)) *held = flag;
  touch_header();
}

std::uint32_t DbfFile::append(std::string_view bytes, bool keep_tail) {
  append_undone_ = true;
  if (fd_ < 0) fail(quim::rt::EG_WRITE, "Table is not open");
  if (options_.read_only) throw dbf_error(quim::rt::EG_READONLY, "Table is open read-only", path_, 0, "APPEND");
  std::string blank;
  if (bytes.empty()) {
    blank = blank_record();
    bytes = blank;
  }
  if (bytes.size() != header_.record_length)
    fail(quim::rt::EG_WRITE, "Record of " + std::to_string(bytes.size()) + " bytes given for a record length of " +
                                 std::to_string(header_.record_length));

  // While this open holds the file lock no other open can append (it could
  // not lock its new record), so the count read when the lock was taken holds
  // and the new records can wait in the buffer.
  if (buffers_appends()) {
    if (header_.record_count == 0xFFFFFFFFu) fail(quim::rt::EG_WRITE, "Table is full");
    const std::uint32_t recno = header_.record_count + 1;
    if (pending_first_ == 0) {
      pending_first_ = recno;
      pending_.reserve(std::min<std::size_t>(kPendingBytes + bytes.size(), 64 * std::size_t(bytes.size())));
    }
    pending_.append(bytes);
    header_.record_count = recno;
    if (options_.shared) locked_.insert(locked_.end(), recno);  // the highest number yet
    if (pending_.size() >= kPendingBytes) flush_appends();
    return recno;
  }
  // Another open's append is told apart from its file lock by the append
  // tail and gate (locks.h).
  const bool tail = options_.shared && !file_locked_;
  std::uint32_t recno = 0;
  if (tail) {
    release_tail();
    recno = lock_append_tail() + 1;
    if (keep_tail) {
      // The tail stays held until the record's commit, so no other open can
      // append or count past it meanwhile: the record waits in the buffer
      // and reaches the file with its final bytes, record, end-of-file byte
      // and count in one write at the commit (flush_appends), or never.
      append_undone_ = false;
      pending_first_ = recno;
      pending_.assign(bytes);
      header_.record_count = recno;
      locked_.insert(recno);
      tail_of_ = recno;
      return recno;
    }
  } else {
    if (header_.record_count == 0xFFFFFFFFu) fail(quim::rt::EG_WRITE, "Table is full");
    recno = header_.record_count + 1;
  }
  try {
    // The record and the end-of-file byte first, then the count: a process
    // killed in between leaves the old count over intact records.
    std::string out(bytes);
    out += kEofByte;
    bool counting = false;
    try {
      write_at(header_.header_length + std::uint64_t(recno - 1) * header_.record_length, out, "APPEND");
      counting = true;
      write_count(recno);
    } catch (...) {
      cut_back(recno - 1, counting);
      throw;
    }
  } catch (...) {
    if (tail) unlock(fd_, append_tail_start(recno), append_tail_length(recno));
    throw;
  }
  // The count is written: the new record's lock is kept, the rest of the
  // tail and the gate go (or stay, as asked).
  if (tail && keep_tail)
    tail_of_ = recno;
  else if (tail)
    unlock(fd_, append_tail_start(std::uint64_t(recno) + 1), append_tail_length(std::uint64_t(recno) + 1));
  header_.record_count = recno;
  if (options_.shared) locked_.insert(recno);
  forget_record(recno);
  return recno;
}

// ---- locks -------------------------------------------------------------------

// Takes the append tail after the current count (locks.h) and returns that
// count, which cannot change until the tail is released.
std::uint32_t DbfFile::lock_append_tail() {
  struct Gate {
    int fd;
    bool held = false;
    ~Gate() {
      if (held) unlock(fd, kAppendGate, 1);
    }
  } gate{fd_};
  std::uint32_t n = refresh_count();
  for (;;) {
    if (n == 0xFFFFFFFFu) fail(quim::rt::EG_WRITE, "Table is full");
    const off_t from = append_tail_start(std::uint64_t(n) + 1);
    const off_t length = append_tail_length(std::uint64_t(n) + 1);
    if (try_lock(fd_, from, length, LockKind::Write)) {
      gate.held = false;  // the tail holds the gate now
      // No other append can be under way: the count read now holds.
      const std::uint32_t now = refresh_count();
      if (now == n) return n;
      if (now > n) {
        // Records appended since the first read: their locks are not ours.
        release_records(n + 1, now);
        return now;
      }
      // The first read met a count being written. Records after the count do
      // not exist, so no other open holds their locks.
      const off_t low = append_tail_start(std::uint64_t(now) + 1);
      if (try_lock(fd_, low, from - low, LockKind::Write)) return now;
      unlock(fd_, from, length);
      n = now;
      continue;
    }
    const std::uint32_t now = refresh_count();
    if (now != n) {
      n = now;
      continue;
    }
    // Refused while holding the gate: no append is under way, so another
    // open holds the file lock.
    if (gate.held)
      throw dbf_error(quim::rt::EG_APPENDLOCK, "Cannot lock the new record (the file is locked elsewhere)", path_,
                      kOsLockViolation, "APPEND");
    // Another append is under way: wait for its end.
    lock_wait(fd_, kAppendGate, 1, LockKind::Write);
    gate.held = true;
    n = refresh_count();
  }
}

// Releases the record locks of records first..last that this open does not
// keep as its own.
void DbfFile::release_records(std::uint32_t first, std::uint32_t last) {
  off_t from = record_lock_offset(first);
  for (auto it = locked_.lower_bound(first); it != locked_.end() && *it <= last; ++it) {
    const off_t at = record_lock_offset(*it);
    if (at > from) unlock(fd_, from, at - from);
    from = at + 1;
  }
  const off_t end = record_lock_offset(last) + 1;
  if (end > from) unlock(fd_, from, end - from);
}

bool DbfFile::lock_record(std::uint32_t recno, int tries) {
  if (fd_ < 0) fail(quim::rt::EG_LOCK, "Table is not open");
  if (recno == 0) return false;
  if (recno > header_.record_count && recno > refresh_count()) return false;
  if (holds_record_lock(recno)) return true;
  if (options_.shared && !lock_with_retry(fd_, record_lock_offset(recno), 1, LockKind::Write, tries)) return false;
  locked_.insert(recno);
  // The record as it is now, and the count as other stations left it.
  if (options_.shared) forget_record(recno);
  if (options_.shared) refresh_count();
  return true;
}

void DbfFile::unlock_record(std::uint32_t recno) {
  if (tail_of_ == recno && recno != 0 && pending_first_ != 0 && locked_.count(recno)) {
    // A held append is written before its lock goes; when it cannot be, it
    // is given up with its lock and tail, and the failure reported.
    flush_appends();
  }
  if (locked_.erase(recno) == 0 || file_locked_ || fd_ < 0) return;
  if (!options_.shared) return;
  if (tail_of_ == recno) {
    // The record and the tail held after it, in one call.
    tail_of_ = 0;
    unlock(fd_, append_tail_start(recno), append_tail_length(recno));
    return;
  }
  unlock(fd_, record_lock_offset(recno), 1);
}

void DbfFile::release_tail() noexcept {
  if (tail_of_ == 0) return;
  // A held append reaches the file before other opens may append after it;
  // when it cannot, it is given up (the count never included it).
  if (pending_first_ != 0) {
    try {
      flush_appends();
    } catch (...) {
    }
    if (tail_of_ == 0) return;
  }
  const std::uint64_t after = std::uint64_t(tail_of_) + 1;
  tail_of_ = 0;
  if (fd_ >= 0) unlock(fd_, append_tail_start(after), append_tail_length(after));
}

bool DbfFile::lock_file(int tries) {
  if (fd_ < 0) fail(quim::rt::EG_LOCK, "Table is not open");
  if (file_locked_) return true;
  release_tail();
  if (options_.shared) {
    if (!lock_with_retry(fd_, kFileLockStart, kFileLockLength, LockKind::Write, tries)) return false;
    refresh();
  }
  file_locked_ = true;
  return true;
}

void DbfFile::sync() {
  if (fd_ < 0 || options_.read_only) return;
  flush_appends();
  if (int err = io::sync_file(fd_))
    throw dbf_error(quim::rt::EG_WRITE, "Cannot write table to disk: " + quim::os::error_text(err), path_, err, "SYNC");
  if (memo_) memo_->sync();
}

void DbfFile::unlock_file() {
  if (!file_locked_ || fd_ < 0) return;
  // A run under the file lock ends: its records reach the disk once, here.
  sync();
  file_locked_ = false;
  if (!options_.shared) return;
  // Release the range around the records still locked one by one.
  release_records(1, 0xFFFFFFFFu);
}

void DbfFile::unlock_all() {
  if (fd_ >= 0) flush_appends();
  release_tail();
  if (fd_ >= 0 && options_.shared) unlock(fd_, kFileLockStart, kFileLockLength);
  locked_.clear();
  file_locked_ = false;
}

// ---- pack and zap ------------------------------------------------------------

void DbfFile::replace_file(const std::string& temp) {
  // The new file takes this open's exclusive lock before it takes the name,
  // so no one can open it in between; it is synced before the rename and
  // the folder after.
  io::FileLayer& l = io::layer();
  int nfd = l.open(temp, O_RDWR | O_CLOEXEC, 0);
  if (nfd < 0) {
    const int err = errno;
    l.unlink(temp);
    fail(quim::rt::EG_WRITE, "Cannot reopen the rebuilt file " + temp + ": " + quim::os::error_text(err), err);
  }
  bool locked = false;
  try {
    locked = try_lock(nfd, kOpenModeLock, 1, LockKind::Write);
  } catch (...) {
    l.close(nfd);
    l.unlink(temp);
    throw;
  }
  if (!locked) {
    l.close(nfd);
    l.unlink(temp);
    fail(quim::rt::EG_WRITE, "Cannot lock the rebuilt file " + temp, kOsLockViolation);
  }
  if (int err = io::replace_by_rename(nfd, temp, path_)) {
    l.close(nfd);
    l.unlink(temp);
    fail(quim::rt::EG_WRITE, "Cannot put the rebuilt file in place: " + quim::os::error_text(err), err);
  }
  ++replacements_;
  l.close(fd_);
  fd_ = nfd;
}

void DbfFile::pack() {
  if (fd_ < 0) fail(quim::rt::EG_WRITE, "Table is not open");
  if (options_.read_only) throw dbf_error(quim::rt::EG_READONLY, "Table is open read-only", path_, 0, "PACK");
  if (options_.shared) throw dbf_error(quim::rt::EG_SHARED, "Pack needs an exclusive open", path_, 0, "PACK");
  flush_appends();

  auto [folder, name] = split_path(path_);
  const std::string temp = folder + ".~" + name + "." + std::to_string(::getpid()) + ".tmp";
  int tfd = io::layer().open(temp, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (tfd < 0) {
    const int err = errno;
    fail(quim::rt::EG_CREATE, "Cannot create the packed file " + temp + ": " + quim::os::error_text(err), err);
  }
  struct stat st;
  if (::fstat(fd_, &st) == 0) {
    (void)::fchown(tfd, static_cast<uid_t>(-1), st.st_gid);
    (void)::fchmod(tfd, st.st_mode & 07777);
  }

  std::uint32_t kept = 0;
  try {
    std::string head(header_.header_length, '\0');
    read_at(0, head.data(), head.size(), "PACK");
    const std::uint64_t total = std::uint64_t(header_.record_count);
    std::string out;
    out.reserve(kPackBytes + header_.record_length);
    std::uint64_t write_pos = header_.header_length;
    for (std::uint32_t r = 1; r <= total; ++r) {
      std::string_view rec = record(r);
      if (rec[0] == kDeletedFlag) continue;
      out.append(rec);
      ++kept;
      if (out.size() >= kPackBytes) {
        if (int err = write_fd(tfd, write_pos, out)) fail(quim::rt::EG_WRITE, "Cannot write the packed file", err);
        write_pos += out.size();
        out.clear();
      }
    }
    out += kEofByte;
    if (int err = write_fd(tfd, write_pos, out)) fail(quim::rt::EG_WRITE, "Cannot write the packed file", err);
    Date today = Date::today();
    std::string h = date_bytes(today);
    for (int i = 0; i < 4; ++i) h += static_cast<char>((kept >> (8 * i)) & 0xFF);
    head.replace(1, 7, h);
    if (int err = write_fd(tfd, 0, head)) fail(quim::rt::EG_WRITE, "Cannot write the packed file", err);
    io::layer().close(tfd);
    tfd = -1;
    replace_file(temp);
    header_.year = today.year();
    header_.month = today.month();
    header_.day = today.day();
  } catch (...) {
    if (tfd >= 0) io::layer().close(tfd);
    io::layer().unlink(temp);
    throw;
  }
  header_.record_count = kept;
  locked_.clear();
  file_locked_ = false;
  drop_cache();
}

void DbfFile::zap() {
  if (fd_ < 0) fail(quim::rt::EG_WRITE, "Table is not open");
  if (options_.read_only) throw dbf_error(quim::rt::EG_READONLY, "Table is open read-only", path_, 0, "ZAP");
  if (options_.shared) throw dbf_error(quim::rt::EG_SHARED, "Zap needs an exclusive open", path_, 0, "ZAP");
  pending_.clear();
  pending_first_ = 0;

  auto [folder, name] = split_path(path_);
  const std::string temp = folder + ".~" + name + "." + std::to_string(::getpid()) + ".tmp";
  std::string head(header_.header_length, '\0');
  read_at(0, head.data(), head.size(), "ZAP");
  Date today = Date::today();
  std::string h = date_bytes(today);
  h.append(4, '\0');
  head.replace(1, 7, h);
  head += kEofByte;
  int tfd = io::layer().open(temp, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (tfd < 0) {
    const int err = errno;
    fail(quim::rt::EG_CREATE, "Cannot create the emptied file " + temp + ": " + quim::os::error_text(err), err);
  }
  struct stat st;
  if (::fstat(fd_, &st) == 0) {
    (void)::fchown(tfd, static_cast<uid_t>(-1), st.st_gid);
    (void)::fchmod(tfd, st.st_mode & 07777);
  }
  const int err = write_fd(tfd, 0, head);
  io::layer().close(tfd);
  if (err) {
    io::layer().unlink(temp);
    fail(quim::rt::EG_WRITE, "Cannot write the emptied file " + temp + ": " + quim::os::error_text(err), err);
  }
  replace_file(temp);
  header_.record_count = 0;
  header_.year = today.year();
  header_.month = today.month();
  header_.day = today.day();
  locked_.clear();
  file_locked_ = false;
  drop_cache();
  // The memo file starts over only when the table no longer points into it.
  // When the new one cannot be made the old one stays: its blocks are then
  // merely unused space, and the table is emptied all the same.
  if (memo_) {
    const std::string memo_path = memo_->path();
    const std::uint32_t block_size = memo_->block_size();
    memo_->close();
    try {
      FptFile::create(memo_path, block_size);
    } catch (const RuntimeError&) {
    }
    memo_->open(memo_path, false);
  }
}

}  // namespace quim::dbf
