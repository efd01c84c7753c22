#include "platform/dbf/cdx.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "platform/dbf/cdx_format.h"
#include "platform/dbf/fork_join.h"
#include "platform/dbf/locks.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"

namespace quim::dbf {

using cdx::Node;
using cdx::TagHeader;

namespace {

constexpr std::uint16_t kDirKeyLength = 10;
constexpr int kMaxDepth = 64;

// Thrown inside a read when another process changed the file since the cache
// was filled; the cursor operation starts again (invariant 5).
struct Restart {};

std::string upper(std::string_view s) {
  std::string r(s);
  for (auto& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

std::string trim_name(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return std::string(s.substr(0, n));
}

namespace io = quim::os::io;

// Whole transfers through the file layer; a read that finds the file ended
// is a failure like any other (the callers check sizes first).
bool pread_all(int fd, void* buf, std::size_t n, off_t at) {
  if (int err = io::read_exact(fd, buf, n, std::uint64_t(at))) {
    errno = err == ENODATA ? EIO : err;
    return false;
  }
  return true;
}

int pwrite_all(int fd, const void* buf, std::size_t n, off_t at) { return io::write_all(fd, buf, n, std::uint64_t(at)); }

// Sets the update mark byte alone, after a failure: whatever reached the
// disk is not to be trusted until the index is rebuilt. Through the
// header's writable mapping when there is one (a store cannot fail).
void set_busy_mark(int fd, std::uint8_t* writable_map) {
  if (writable_map) {
    writable_map[cdx::kBusyMarkOffset] = 1;
    std::atomic_thread_fence(std::memory_order_release);
    return;
  }
  std::uint8_t one = 1;
  (void)io::write_all(fd, &one, 1, cdx::kBusyMarkOffset);
}

}  // namespace

// ---------------------------------------------------------------------------
// The open file: descriptor, header mapping, page cache and write state.

namespace {

// Pages held decoded by every open index file of the process, and bytes of
// raw pages held for reading ahead: a shared open beyond its floor gives its
// decoded pages up at the start of an operation when the process holds more
// than the budget and the file more than its even share of it (or the file
// more than its own bound).
std::atomic<std::size_t> g_decoded_pages{0};
std::atomic<std::size_t> g_index_files{0};
std::atomic<std::size_t> g_raw_bytes{0};
constexpr std::size_t kDecodedFloor = 64;
constexpr std::size_t kDecodedPerFile = 32768;
std::atomic<std::size_t> g_decoded_budget{65536};

// Decoded pages by page number, with the key length and pad byte each was
// decoded with (needed to encode it again).
class PageTable {
 public:
  struct Slot {
    std::unique_ptr<Node> node;
    std::uint16_t key_length = 0;
    std::uint8_t pad = ' ';
    bool dirty = false;
  };
  Slot* find(std::uint32_t off) {
    std::size_t i = off / cdx::kPage;
    return i < slots_.size() && slots_[i].node ? &slots_[i] : nullptr;
  }
  Node& put(std::uint32_t off, std::unique_ptr<Node> n, std::uint16_t kl, std::uint8_t pad) {
    std::size_t i = off / cdx::kPage;
    if (i >= slots_.size()) slots_.resize(i + 1 + i / 4);
    if (!slots_[i].node) count(1);
    slots_[i] = {std::move(n), kl, pad, false};
    return *slots_[i].node;
  }
  void erase(std::uint32_t off) {
    std::size_t i = off / cdx::kPage;
    if (i < slots_.size() && slots_[i].node) {
      slots_[i].node.reset();
      count(-1);
    }
  }
  void clear() {
    slots_.clear();
    g_decoded_pages.fetch_sub(held_, std::memory_order_relaxed);
    held_ = 0;
  }
  std::size_t held() const { return held_; }
  ~PageTable() { clear(); }

 private:
  void count(int d) {
    held_ += std::size_t(d);
    if (d > 0)
      g_decoded_pages.fetch_add(1, std::memory_order_relaxed);
    else
      g_decoded_pages.fetch_sub(1, std::memory_order_relaxed);
  }
  std::vector<Slot> slots_;
  std::size_t held_ = 0;
};

// Raw pages read ahead of need, in an arena that grows by chunks of
// kChunk pages up to kSlots pages per open file and is then reused; when
// full it starts over.
class AheadPages {
 public:
  static constexpr std::uint32_t kChunk = 64;
  static constexpr std::uint32_t kSlots = 16384;
  ~AheadPages() { g_raw_bytes.fetch_sub(chunks_.size() * std::size_t(kChunk) * cdx::kPage, std::memory_order_relaxed); }
  bool has(std::uint32_t off) const { return at_.count(off) != 0; }
  // The page's bytes, which stay valid until the next put(); it is no
  // longer held.
  const std::uint8_t* take(std::uint32_t off) {
    auto it = at_.find(off);
    if (it == at_.end()) return nullptr;
    const std::uint32_t slot = it->second;
    at_.erase(it);
    free_.push_back(slot);
    return page(slot);
  }
  void put(std::uint32_t off, const std::uint8_t* bytes) {
    if (free_.empty() && chunks_.size() * kChunk < kSlots) {
      chunks_.emplace_back(new std::uint8_t[std::size_t(kChunk) * cdx::kPage]);  // filled before use
      g_raw_bytes.fetch_add(std::size_t(kChunk) * cdx::kPage, std::memory_order_relaxed);
      const auto base = static_cast<std::uint32_t>((chunks_.size() - 1) * kChunk);
      for (std::uint32_t i = kChunk; i-- > 0;) free_.push_back(base + i);
    }
    if (free_.empty()) clear();
    const std::uint32_t slot = free_.back();
    free_.pop_back();
    std::memcpy(page(slot), bytes, cdx::kPage);
    at_[off] = slot;
  }
  void clear() {
    at_.clear();
    free_.clear();
    for (std::uint32_t i = static_cast<std::uint32_t>(chunks_.size() * kChunk); i-- > 0;) free_.push_back(i);
  }

 private:
  std::uint8_t* page(std::uint32_t slot) { return chunks_[slot / kChunk].get() + std::size_t(slot % kChunk) * cdx::kPage; }
  std::vector<std::unique_ptr<std::uint8_t[]>> chunks_;
  std::unordered_map<std::uint32_t, std::uint32_t> at_;
  std::vector<std::uint32_t> free_;
};

}  // namespace

struct CdxFile::Impl {
  CdxFile* owner = nullptr;
  std::string path;
  int fd = -1;
  bool read_only = false;
  const std::uint8_t* map = nullptr;  // the header page, shared mapping
  // The same mapping when it may be written (writable opens): the header's
  // changes go through it, with no system call, into the page every other
  // open of the file reads.
  std::uint8_t* writable_map = nullptr;

  std::uint32_t counter = 0;   // change counter the cache belongs to
  std::uint64_t epoch = 0;     // moves when the cache is dropped
  std::uint64_t generation = 0;  // moves on every change or drop
  std::uint64_t file_size = 0;   // valid under the write lock
  // Set while an index marked for rebuild is read for its tag list or
  // locked to be rebuilt: the mark is not refused then.
  bool tolerate_mark = false;

  PageTable nodes;
  std::unordered_map<std::uint32_t, TagHeader> headers;  // offset 0: the file header
  std::vector<std::uint32_t> dirty_nodes;  // may repeat; flush sorts them out
  std::unordered_set<std::uint32_t> dirty_headers;
  std::unordered_map<std::uint32_t, std::uint32_t> freed;  // page -> next free page
  bool changed = false;

  std::vector<std::unique_ptr<CdxTag>> tags;  // every tag object ever handed out
  std::uint64_t tags_epoch = ~0ull;
  std::unique_ptr<CdxTree> directory;

  Impl() { g_index_files.fetch_add(1, std::memory_order_relaxed); }
  ~Impl() {
    g_index_files.fetch_sub(1, std::memory_order_relaxed);
    if (run_in) g_raw_bytes.fetch_sub(std::size_t(kReadAhead) * cdx::kPage, std::memory_order_relaxed);
    if (map) ::munmap(const_cast<std::uint8_t*>(map), cdx::kHeaderSize);
    if (fd >= 0) io::layer().close(fd);
  }

  bool write_locked() const { return owner->lock_depth_ > 0; }

  void drop_cache() {
    nodes.clear();
    headers.clear();
    ahead.clear();
    ++epoch;
    ++generation;
  }

  // Pages read ahead of need, as raw bytes, under the same shared lock and
  // change counter as the page that was asked for (invariant 5), so they are
  // as valid as the decoded pages; each is taken out when it is decoded.
  // Only used without the write lock: lock() empties it, since a writer's
  // own changes live in the decoded pages.
  static constexpr std::uint32_t kReadAhead = 64;
  AheadPages ahead;
  // The one buffer read_ahead() reads into (allocated at its first use).
  std::unique_ptr<std::uint8_t[]> run_in;

  std::uint32_t mapped_counter() const {
    if (map) return cdx::get_le32(map + 8);
    std::uint8_t b[4];
    if (!pread_all(fd, b, 4, 8)) cdx::fail(path, rt::EG_READ, "Cannot read index file", errno);
    return cdx::get_le32(b);
  }

  // Invariant 4: cached pages stay in use while the counter has not moved.
  // Called where an operation starts (no page is in use then), which is
  // also where the decoded pages are given up when they hold too much.
  void refresh() {
    if (write_locked()) return;
    std::uint32_t c = mapped_counter();
    if (c != counter) {
      drop_cache();
      counter = c;
    } else if (nodes.held() > kDecodedFloor &&
               (nodes.held() > kDecodedPerFile ||
                (g_decoded_pages.load(std::memory_order_relaxed) > g_decoded_budget.load(std::memory_order_relaxed) &&
                 nodes.held() > g_decoded_budget.load(std::memory_order_relaxed) /
                                    std::max<std::size_t>(1, g_index_files.load(std::memory_order_relaxed))))) {
      drop_cache();
    }
  }

  // Under the shared index lock that `guard` holds: refuses an index whose
  // update was interrupted, restarts the caller's operation when another
  // process changed the file since the cache was filled (invariant 5), and
  // gives the file's size.
  std::uint64_t validate_shared(dbf::LockGuard& guard) {
    std::uint8_t head[cdx::kBusyMarkOffset + 1];
    if (!pread_all(fd, head, sizeof head, 0)) cdx::fail(path, rt::EG_READ, "Cannot read index file", errno);
    if (head[cdx::kBusyMarkOffset] != 0 && !tolerate_mark) {
      // No writer is at work while the shared lock is held, but only the
      // write lock may decide (invariant 9): a station that can repair the
      // index takes it, and the operation starts again on the result.
      if (!owner->repair_ || read_only) cdx::corrupt(path, 0, "an update was interrupted; the index must be rebuilt");
      guard.release();
      owner->lock();
      owner->unlock();
      throw Restart{};
    }
    std::uint32_t c = cdx::get_le32(head + 8);
    if (c != counter) {
      guard.release();
      drop_cache();
      counter = c;
      throw Restart{};
    }
    std::uint64_t size = 0;
    if (int err = io::layer().size(fd, size)) cdx::fail(path, rt::EG_READ, "Cannot read index file", err);
    return size;
  }

  // Reads bytes of the file. Without the write lock this happens under a
  // shared lock after checking that the counter still matches (invariant 5).
  void read_raw(std::uint32_t offset, std::uint8_t* buf, std::size_t n) {
    if (write_locked()) {
      ensure_size();
      if (std::uint64_t(offset) + n > file_size) cdx::corrupt(path, offset, "beyond the end of the file");
      if (!pread_all(fd, buf, n, offset)) cdx::fail(path, rt::EG_READ, "Cannot read index file", errno);
      return;
    }
    lock_wait(fd, kIndexLock, 1, LockKind::Read);
    dbf::LockGuard guard(fd, kIndexLock, 1);
    if (std::uint64_t(offset) + n > validate_shared(guard))
      cdx::corrupt(path, offset, "beyond the end of the file");
    if (!pread_all(fd, buf, n, offset)) cdx::fail(path, rt::EG_READ, "Cannot read index file", errno);
  }

  TagHeader& header(std::uint32_t offset) {
    auto it = headers.find(offset);
    if (it != headers.end()) return it->second;
    if (offset % cdx::kPage != 0) cdx::corrupt(path, offset, "tag header not on a page boundary");
    std::uint8_t buf[cdx::kHeaderSize];
    read_raw(offset, buf, sizeof buf);
    TagHeader h = cdx::decode_header(buf, path, offset);
    return headers.emplace(offset, std::move(h)).first->second;
  }

  Node& node(std::uint32_t offset, std::uint16_t kl, std::uint8_t pad) {
    if (auto* slot = nodes.find(offset)) return *slot->node;
    if (offset % cdx::kPage != 0 || offset < cdx::kHeaderSize) cdx::corrupt(path, offset, "bad page pointer");
    std::uint8_t buf[cdx::kPage];
    const std::uint8_t* page = buf;
    if (write_locked()) {
      read_raw(offset, buf, sizeof buf);
    } else if (const std::uint8_t* held = ahead.take(offset)) {
      page = held;
    } else {
      page = read_ahead(offset);
    }
    auto n = std::make_unique<Node>();
    cdx::decode_node(page, offset, kl, pad, *n, path);
    return nodes.put(offset, std::move(n), kl, pad);
  }

  // Reads the page at `offset` and keeps the pages that follow it up to the
  // first one held already (a walk through a tag built in bulk reads its
  // leaves in file order); returns the page's bytes, valid until the next
  // read.
  const std::uint8_t* read_ahead(std::uint32_t offset) {
    lock_wait(fd, kIndexLock, 1, LockKind::Read);
    dbf::LockGuard guard(fd, kIndexLock, 1);
    const std::uint64_t size = validate_shared(guard);
    if (std::uint64_t(offset) + cdx::kPage > size) cdx::corrupt(path, offset, "beyond the end of the file");
    const std::uint64_t most = std::min<std::uint64_t>(kReadAhead, (size - offset) / cdx::kPage);
    std::uint32_t pages = 1;
    while (pages < most) {
      const std::uint32_t at = offset + pages * cdx::kPage;
      if (nodes.find(at) || ahead.has(at)) break;
      ++pages;
    }
    if (!run_in) {
      run_in.reset(new std::uint8_t[std::size_t(kReadAhead) * cdx::kPage]);
      g_raw_bytes.fetch_add(std::size_t(kReadAhead) * cdx::kPage, std::memory_order_relaxed);
    }
    if (!pread_all(fd, run_in.get(), std::size_t(pages) * cdx::kPage, offset))
      cdx::fail(path, rt::EG_READ, "Cannot read index file", errno);
    for (std::uint32_t i = 1; i < pages; ++i)
      ahead.put(offset + i * cdx::kPage, run_in.get() + std::size_t(i) * cdx::kPage);
    return run_in.get();
  }

  Node& new_node(std::uint32_t offset, std::uint16_t kl, std::uint8_t pad) {
    auto n = std::make_unique<Node>();
    n->offset = offset;
    Node& r = nodes.put(offset, std::move(n), kl, pad);
    mark_dirty(offset);
    changed = true;
    ++mods;
    structural = true;
    return r;
  }

  void mark_dirty(std::uint32_t off) {
    auto* slot = nodes.find(off);
    if (slot && !slot->dirty) {
      slot->dirty = true;
      dirty_nodes.push_back(off);
    }
  }

  void touch(Node& n) {
    n.sized = false;
    mark_dirty(n.offset);
    changed = true;
    ++mods;
    if (op_page == 0)
      op_page = n.offset;
    else if (op_page != n.offset)
      structural = true;
  }

  void touch_header(std::uint32_t offset) {
    dirty_headers.insert(offset);
    changed = true;
    structural = true;
    ++mods;
  }

  // One change of one tree begins: a change that writes more than one page
  // of it needs the update mark (invariant 3).
  void begin_op() { op_page = 0; }
  std::uint32_t op_page = 0;
  bool structural = false;
  std::uint64_t mods = 0;  // counts changes to cached pages

  std::uint32_t alloc_end(std::uint32_t bytes) {
    ensure_size();
    std::uint64_t at = (file_size + cdx::kPage - 1) / cdx::kPage * cdx::kPage;
    if (at + bytes > 0xFFFFFE00ull) cdx::fail(path, rt::EG_LIMIT, "Index file too large");
    file_size = at + bytes;
    return std::uint32_t(at);
  }

  // One page for a node: the free list first, else the end of the file.
  std::uint32_t alloc_page() {
    TagHeader& fh = header(0);
    std::uint32_t page = fh.free_list;
    if (page == 0) return alloc_end(cdx::kPage);
    std::uint32_t next;
    auto f = freed.find(page);
    if (f != freed.end()) {
      next = f->second;
      freed.erase(f);
    } else {
      std::uint8_t b[4];
      read_raw(page, b, 4);
      next = cdx::get_le32(b);
    }
    ensure_size();
    if (next != 0 && (next % cdx::kPage != 0 || next < cdx::kHeaderSize || next >= file_size))
      cdx::corrupt(path, page, "bad free list link");
    fh.free_list = next;
    touch_header(0);
    nodes.erase(page);
    return page;
  }

  void free_page(std::uint32_t page) {
    TagHeader& fh = header(0);
    nodes.erase(page);
    freed[page] = fh.free_list;
    fh.free_list = page;
    touch_header(0);
  }


  void write_header(std::uint32_t offset, std::size_t bytes) {
    std::uint8_t buf[cdx::kHeaderSize];
    cdx::encode_header(header(offset), buf, path);
    if (offset == 0 && writable_map && bytes <= cdx::kHeaderSize) {
      std::memcpy(writable_map, buf, bytes);
      std::atomic_thread_fence(std::memory_order_release);
      return;
    }
    if (int e = pwrite_all(fd, buf, bytes, offset)) cdx::fail(path, rt::EG_WRITE, "Cannot write index file", e);
  }

  // Invariant 3: the header with the counter moved (and, when more than
  // one page changes, the update mark set) goes first, then the pages, then
  // the header with the mark cleared.
  // Writes the update mark with the counter moved.
  void mark() {
    if (marked) return;
    TagHeader& fh = header(0);
    ++fh.counter;
    fh.busy = true;
    try {
      write_header(0, cdx::kPage);
    } catch (...) {
      set_busy_mark(fd, writable_map);
      throw;
    }
    counter = fh.counter;
    marked = true;
  }
  bool marked = false;  // the mark is on disk for the caller's update

  // `last`: the lock is being released, so a mark of mark() is cleared.
  void flush(bool last = true) {
    if (!changed && !(marked && last)) return;
    TagHeader& fh = header(0);
    const bool several = structural || marked;
    const bool keep_mark = marked && !last;
    try {
      if (!marked) {
        ++fh.counter;
        fh.busy = several;
        write_header(0, cdx::kPage);
        counter = fh.counter;
      }
      std::vector<std::uint32_t>& order = dirty_nodes;
      std::sort(order.begin(), order.end());
      order.erase(std::unique(order.begin(), order.end()), order.end());
      // Neighbouring pages go out in one write.
      std::vector<std::uint8_t>& run = run_buffer;
      run.clear();
      std::uint32_t run_start = 0;
      auto put_run = [&] {
        if (run.empty()) return;
        if (int e = pwrite_all(fd, run.data(), run.size(), run_start))
          cdx::fail(path, rt::EG_WRITE, "Cannot write index file", e);
        run.clear();
      };
      for (std::uint32_t off : order) {
        auto* slot = nodes.find(off);
        if (!slot || !slot->dirty) continue;
        slot->dirty = false;
        if (!run.empty() && run_start + run.size() != off) put_run();
        if (run.empty()) run_start = off;
        run.resize(run.size() + cdx::kPage);
        if (!cdx::encode_leaf_again(*slot->node, slot->key_length, slot->pad, run.data() + run.size() - cdx::kPage))
          cdx::corrupt(path, off, "page overflow while writing");
      }
      put_run();
      // Freed pages (each holding the next one's offset) in runs too: a
      // replaced tag frees all its pages at once.
      std::vector<std::pair<std::uint32_t, std::uint32_t>> free_pages(freed.begin(), freed.end());
      std::sort(free_pages.begin(), free_pages.end());
      for (auto [page, next] : free_pages) {
        if (!run.empty() && run_start + run.size() != page) put_run();
        if (run.empty()) run_start = page;
        run.resize(run.size() + cdx::kPage, 0);
        cdx::put_le32(run.data() + run.size() - cdx::kPage, next);
      }
      put_run();
      for (std::uint32_t off : dirty_headers)
        if (off != 0) write_header(off, cdx::kHeaderSize);
      if (marked && !keep_mark) ++fh.counter;
      if (several && !keep_mark) {
        fh.busy = false;
        write_header(0, cdx::kPage);
        counter = fh.counter;
        marked = false;
      } else if (keep_mark && changed) {
        ++fh.counter;
        write_header(0, cdx::kPage);
        counter = fh.counter;
      }
    } catch (...) {
      // Whatever reached the disk is not to be trusted: leave the mark so
      // the next user reports the index as needing a rebuild.
      set_busy_mark(fd, writable_map);
      throw;
    }
    dirty_nodes.clear();
    dirty_headers.clear();
    freed.clear();
    changed = false;
    structural = false;
    if (run_buffer.capacity() > kKeptRunBytes) std::vector<std::uint8_t>().swap(run_buffer);
  }
  // Pages on their way to the file (kept between flushes for its capacity,
  // unless a bulk change made it large).
  std::vector<std::uint8_t> run_buffer;
  static constexpr std::size_t kKeptRunBytes = 64 * cdx::kPage;

  // The file's size, asked of the system once per lock when needed.
  void ensure_size() {
    if (size_known) return;
    if (int err = io::layer().size(fd, file_size)) cdx::fail(path, rt::EG_READ, "Cannot read index file", err);
    size_known = true;
  }
  bool size_known = false;

};

// ---------------------------------------------------------------------------
// One B-tree: a tag or the tag directory.

class CdxTree {
 public:
  struct Pos {
    std::uint32_t page = 0;  // 0: no entry
    std::size_t idx = 0;
    bool valid() const { return page != 0; }
  };
  struct Step {
    std::uint32_t page;
    std::size_t idx;
  };

  CdxTree(CdxFile::Impl* f, std::uint32_t header, std::uint16_t kl, std::uint8_t pad)
      : f_(f), header_(header), kl_(kl), pad_(pad) {}

  std::uint16_t kl() const { return kl_; }
  std::uint32_t header_offset() const { return header_; }
  void rebind(std::uint32_t header, std::uint16_t kl, std::uint8_t pad) {
    header_ = header;
    kl_ = kl;
    pad_ = pad;
  }

  std::uint32_t root() { return f_->header(header_).root; }

  Node& get(std::uint32_t off) { return f_->node(off, kl_, pad_); }

  const std::uint8_t* key_at(const Node& n, std::size_t i) const { return n.keys.data() + i * kl_; }

  int compare(const Node& a, std::size_t i, const Node& b, std::size_t j) const {
    int c = std::memcmp(key_at(a, i), key_at(b, j), kl_);
    if (c != 0) return c;
    return a.recnos[i] < b.recnos[j] ? -1 : a.recnos[i] > b.recnos[j] ? 1 : 0;
  }

  // First entry e (in key order) for which ge(e) holds; `path` receives the
  // pages from the root down with the index taken in each. With `to_leaf`,
  // the walk ends in the last leaf when no entry qualifies (for inserts).
  template <class Ge>
  Pos lower(Ge ge, std::vector<Step>* path = nullptr, bool to_leaf = false) {
    std::uint32_t off = root();
    for (int depth = 0;; ++depth) {
      if (depth > kMaxDepth) cdx::corrupt(f_->path, off, "index tree too deep");
      Node& n = get(off);
      if (depth == 0 && !n.root()) cdx::corrupt(f_->path, off, "root page not marked as root");
      if (depth > 0 && n.root()) cdx::corrupt(f_->path, off, "root page below another page");
      std::size_t lo = 0, hi = n.size();
      while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (ge(key_at(n, mid), n.recnos[mid]))
          hi = mid;
        else
          lo = mid + 1;
      }
      if (n.leaf()) {
        if (path) path->push_back({off, lo});
        if (lo < n.size() || to_leaf) return {off, lo};
        // Past the end of this leaf: the next leaf starts after it.
        Pos p{off, n.size() == 0 ? 0 : n.size() - 1};
        if (n.size() == 0 || !step_next(p)) return {};
        return p;
      }
      if (lo == n.size()) {
        if (!to_leaf) return {};
        lo = n.size() - 1;
      }
      if (path) path->push_back({off, lo});
      off = n.children[lo];
    }
  }

  Pos edge(bool last) {
    std::uint32_t off = root();
    for (int depth = 0;; ++depth) {
      if (depth > kMaxDepth) cdx::corrupt(f_->path, off, "index tree too deep");
      Node& n = get(off);
      if (depth > 0 && n.root()) cdx::corrupt(f_->path, off, "root page below another page");
      if (n.leaf()) {
        if (n.size() == 0) {
          if (n.root()) return {};
          cdx::corrupt(f_->path, off, "empty leaf page");
        }
        return {off, last ? n.size() - 1 : 0};
      }
      off = n.children[last ? n.size() - 1 : 0];
    }
  }

  bool step_next(Pos& p) {
    Node* n = &get(p.page);
    if (p.idx + 1 < n->size()) {
      ++p.idx;
      return true;
    }
    std::uint32_t r = n->right;
    if (r == cdx::kNoPage) return false;
    Node& m = get(r);
    n = &get(p.page);
    if (!m.leaf() || m.left != p.page || m.size() == 0) cdx::corrupt(f_->path, r, "broken leaf chain");
    if (compare(*n, n->size() - 1, m, 0) >= 0) cdx::corrupt(f_->path, r, "keys out of order");
    p = {r, 0};
    return true;
  }

  bool step_prev(Pos& p) {
    if (p.idx > 0) {
      --p.idx;
      return true;
    }
    Node* n = &get(p.page);
    std::uint32_t l = n->left;
    if (l == cdx::kNoPage) return false;
    Node& m = get(l);
    n = &get(p.page);
    if (!m.leaf() || m.right != p.page || m.size() == 0) cdx::corrupt(f_->path, l, "broken leaf chain");
    if (compare(m, m.size() - 1, *n, 0) >= 0) cdx::corrupt(f_->path, l, "keys out of order");
    p = {l, m.size() - 1};
    return true;
  }

  auto entry_ge(const std::uint8_t* key, std::uint32_t recno) {
    return [this, key, recno](const std::uint8_t* k, std::uint32_t r) {
      int c = std::memcmp(k, key, kl_);
      return c > 0 || (c == 0 && r >= recno);
    };
  }

  bool entry_is(Pos p, const std::uint8_t* key, std::uint32_t recno) {
    if (!p.valid()) return false;
    Node& n = get(p.page);
    return n.recnos[p.idx] == recno && std::memcmp(key_at(n, p.idx), key, kl_) == 0;
  }

  // --- changes (under the write lock) ---

  bool insert(const std::uint8_t* key, std::uint32_t recno, bool unique) {
    f_->begin_op();
    if (unique) {
      Pos p = lower([&](const std::uint8_t* k, std::uint32_t) { return std::memcmp(k, key, kl_) >= 0; });
      if (p.valid() && std::memcmp(key_at(get(p.page), p.idx), key, kl_) == 0) return false;
    }
    std::vector<Step>& path = path_;
    path.clear();
    Pos p = lower(entry_ge(key, recno), &path, true);
    Node& leaf = get(p.page);
    if (p.idx < leaf.size() && leaf.recnos[p.idx] == recno && std::memcmp(key_at(leaf, p.idx), key, kl_) == 0)
      return false;
    // The leaf's size follows from the neighbours of the new key.
    const bool sized = leaf.sized;
    std::ptrdiff_t kb = std::ptrdiff_t(leaf.key_bytes);
    if (sized) {
      const std::uint8_t* prev = p.idx > 0 ? key_at(leaf, p.idx - 1) : nullptr;
      const std::uint8_t* next = p.idx < leaf.size() ? key_at(leaf, p.idx) : nullptr;
      kb += stored(prev, key);
      if (next) kb += stored(key, next) - stored(prev, next);
    }
    leaf.keys.insert(leaf.keys.begin() + std::ptrdiff_t(p.idx * kl_), key, key + kl_);
    leaf.recnos.insert(leaf.recnos.begin() + std::ptrdiff_t(p.idx), recno);
    std::uint32_t max_rec = std::max(leaf.max_recno, recno);
    f_->touch(leaf);
    if (sized) {
      leaf.sized = true;
      leaf.key_bytes = std::size_t(kb);
      leaf.max_recno = max_rec;
    }
    std::size_t level = path.size() - 1;
    if (p.idx + 1 == leaf.size()) update_separators(path, level);
    if (leaf_size(leaf) > cdx::kLeafSpace) split(path, level);
    ++f_->generation;
    return true;
  }

  bool remove(const std::uint8_t* key, std::uint32_t recno) {
    f_->begin_op();
    std::vector<Step>& path = path_;
    path.clear();
    Pos p = lower(entry_ge(key, recno), &path, true);
    Node& leaf = get(p.page);
    if (p.idx >= leaf.size() || leaf.recnos[p.idx] != recno ||
        std::memcmp(key_at(leaf, p.idx), key, kl_) != 0)
      return false;
    const bool sized = leaf.sized && recno != leaf.max_recno;
    std::ptrdiff_t kb = std::ptrdiff_t(leaf.key_bytes);
    if (sized) {
      const std::uint8_t* prev = p.idx > 0 ? key_at(leaf, p.idx - 1) : nullptr;
      const std::uint8_t* next = p.idx + 1 < leaf.size() ? key_at(leaf, p.idx + 1) : nullptr;
      kb -= stored(prev, key);
      if (next) kb -= stored(key, next) - stored(prev, next);
    }
    std::uint32_t max_rec = leaf.max_recno;
    leaf.keys.erase(leaf.keys.begin() + std::ptrdiff_t(p.idx * kl_),
                    leaf.keys.begin() + std::ptrdiff_t((p.idx + 1) * kl_));
    leaf.recnos.erase(leaf.recnos.begin() + std::ptrdiff_t(p.idx));
    f_->touch(leaf);
    if (sized) {
      leaf.sized = true;
      leaf.key_bytes = std::size_t(kb);
      leaf.max_recno = max_rec;
    }
    std::size_t level = path.size() - 1;
    if (leaf.size() == 0 && !leaf.root())
      remove_node(path, level);
    else if (p.idx == leaf.size() && leaf.size() > 0)
      update_separators(path, level);
    ++f_->generation;
    return true;
  }

  // Every page of the tree (for deleting a tag), level by level. Leaves all
  // stand on one level, so once the first page of a level is a leaf the rest
  // of that level need not be read.
  void collect_pages(std::vector<std::uint32_t>& out) {
    std::vector<std::uint32_t> level{root()}, below;
    for (int depth = 0; !level.empty(); ++depth) {
      if (depth > kMaxDepth) cdx::corrupt(f_->path, level.front(), "index tree too deep");
      out.insert(out.end(), level.begin(), level.end());
      if (get(level.front()).leaf()) return;
      below.clear();
      for (std::uint32_t off : level) {
        Node& n = get(off);
        if (n.leaf()) cdx::corrupt(f_->path, off, "leaf page beside interior pages");
        below.insert(below.end(), n.children.begin(), n.children.end());
      }
      level.swap(below);
    }
  }

 private:
  void set_root(std::uint32_t off) {
    f_->header(header_).root = off;
    f_->touch_header(header_);
  }

  // The entry of path[level]'s page in its parent carries the page's last key.
  void update_separators(const std::vector<Step>& path, std::size_t level) {
    for (std::size_t l = level; l > 0; --l) {
      Node& child = get(path[l].page);
      Node& parent = get(path[l - 1].page);
      std::size_t i = path[l - 1].idx;
      if (child.size() == 0) return;
      std::memcpy(parent.keys.data() + i * kl_, key_at(child, child.size() - 1), kl_);
      parent.recnos[i] = child.recnos.back();
      f_->touch(parent);
      if (i + 1 != parent.size()) return;
    }
  }

  bool fits(Node& n) const {
    return n.leaf() ? leaf_size(n) <= cdx::kLeafSpace : n.size() <= cdx::interior_capacity(kl_);
  }

  std::ptrdiff_t stored(const std::uint8_t* prev, const std::uint8_t* key) const {
    return std::ptrdiff_t(cdx::stored_key_bytes(prev, key, kl_, pad_));
  }

  // Bytes the leaf needs, from its bookkeeping or counted afresh.
  std::size_t leaf_size(Node& n) const {
    if (!n.sized) {
      std::size_t kb = 0;
      std::uint32_t mr = 0;
      for (std::size_t i = 0; i < n.size(); ++i) {
        kb += cdx::stored_key_bytes(i ? key_at(n, i - 1) : nullptr, key_at(n, i), kl_, pad_);
        mr = std::max(mr, n.recnos[i]);
      }
      n.key_bytes = kb;
      n.max_recno = mr;
      n.sized = true;
    }
    return n.key_bytes + n.size() * cdx::leaf_entry_bytes(kl_, n.max_recno);
  }

  static void move_tail(Node& from, Node& to, std::size_t s, std::uint16_t kl) {
    from.sized = to.sized = false;
    to.keys.assign(from.keys.begin() + std::ptrdiff_t(s * kl), from.keys.end());
    to.recnos.assign(from.recnos.begin() + std::ptrdiff_t(s), from.recnos.end());
    from.keys.resize(s * kl);
    from.recnos.resize(s);
    if (!from.leaf()) {
      to.children.assign(from.children.begin() + std::ptrdiff_t(s), from.children.end());
      from.children.resize(s);
    }
  }

  void split(std::vector<Step>& path, std::size_t level) {
    std::uint32_t off = path[level].page;
    std::size_t at = path[level].idx;
    std::uint32_t new_off = f_->alloc_page();
    Node& r = f_->new_node(new_off, kl_, pad_);
    Node& n = get(off);
    r.attr = n.leaf() ? cdx::kLeaf : cdx::kInterior;
    std::size_t size = n.size();
    // Appending at the right edge keeps the left page full (like a bulk
    // build); elsewhere the page is cut in the middle.
    std::size_t s = (at + 1 >= size && n.right == cdx::kNoPage) ? size - 1 : size / 2;
    if (s == 0) s = 1;
    move_tail(n, r, s, kl_);
    while (!fits(n) && n.size() > 1) {  // give back until both halves fit
      Node tmp;
      tmp.attr = n.attr;
      move_tail(n, tmp, n.size() - 1, kl_);
      r.sized = false;
      r.keys.insert(r.keys.begin(), tmp.keys.begin(), tmp.keys.end());
      r.recnos.insert(r.recnos.begin(), tmp.recnos.begin(), tmp.recnos.end());
      if (!n.leaf()) r.children.insert(r.children.begin(), tmp.children.begin(), tmp.children.end());
    }
    while (!fits(r) && r.size() > 1) {
      n.sized = r.sized = false;
      n.keys.insert(n.keys.end(), r.keys.begin(), r.keys.begin() + kl_);
      r.keys.erase(r.keys.begin(), r.keys.begin() + kl_);
      n.recnos.push_back(r.recnos.front());
      r.recnos.erase(r.recnos.begin());
      if (!n.leaf()) {
        n.children.push_back(r.children.front());
        r.children.erase(r.children.begin());
      }
    }
    if (!fits(n) || !fits(r)) cdx::corrupt(f_->path, off, "page cannot be split");
    r.left = off;
    r.right = n.right;
    if (n.right != cdx::kNoPage) {
      Node& rr = get(n.right);
      rr.left = new_off;
      f_->touch(rr);
    }
    n.right = new_off;
    f_->touch(n);
    if (n.root()) {
      n.attr = std::uint16_t(n.attr & ~cdx::kRoot);
      std::uint32_t root_off = f_->alloc_page();
      Node& root = f_->new_node(root_off, kl_, pad_);
      root.attr = cdx::kRoot;
      root.keys.insert(root.keys.end(), key_at(n, n.size() - 1), key_at(n, n.size() - 1) + kl_);
      root.keys.insert(root.keys.end(), key_at(r, r.size() - 1), key_at(r, r.size() - 1) + kl_);
      root.recnos = {n.recnos.back(), r.recnos.back()};
      root.children = {off, new_off};
      set_root(root_off);
      return;
    }
    Node& parent = get(path[level - 1].page);
    std::size_t pi = path[level - 1].idx;
    std::memcpy(parent.keys.data() + pi * kl_, key_at(n, n.size() - 1), kl_);
    parent.recnos[pi] = n.recnos.back();
    parent.keys.insert(parent.keys.begin() + std::ptrdiff_t((pi + 1) * kl_), key_at(r, r.size() - 1),
                       key_at(r, r.size() - 1) + kl_);
    parent.recnos.insert(parent.recnos.begin() + std::ptrdiff_t(pi + 1), r.recnos.back());
    parent.children.insert(parent.children.begin() + std::ptrdiff_t(pi + 1), new_off);
    f_->touch(parent);
    if (!fits(parent)) {
      path[level - 1].idx = pi + 1;
      split(path, level - 1);
    }
  }

  void remove_node(std::vector<Step>& path, std::size_t level) {
    Node& n = get(path[level].page);
    std::uint32_t left = n.left, right = n.right, off = n.offset;
    if (left != cdx::kNoPage) {
      Node& l = get(left);
      l.right = right;
      f_->touch(l);
    }
    if (right != cdx::kNoPage) {
      Node& r = get(right);
      r.left = left;
      f_->touch(r);
    }
    f_->free_page(off);
    Node& parent = get(path[level - 1].page);
    std::size_t pi = path[level - 1].idx;
    parent.keys.erase(parent.keys.begin() + std::ptrdiff_t(pi * kl_),
                      parent.keys.begin() + std::ptrdiff_t((pi + 1) * kl_));
    parent.recnos.erase(parent.recnos.begin() + std::ptrdiff_t(pi));
    parent.children.erase(parent.children.begin() + std::ptrdiff_t(pi));
    f_->touch(parent);
    if (parent.size() == 0) {
      if (parent.root()) {
        parent.attr = cdx::kLeaf | cdx::kRoot;
        parent.left = parent.right = cdx::kNoPage;
        return;
      }
      remove_node(path, level - 1);
      return;
    }
    if (parent.root() && parent.size() == 1) {
      // A root with one child hands the root over to it.
      Node& child = get(parent.children[0]);
      child.attr = std::uint16_t(child.attr | cdx::kRoot);
      child.left = child.right = cdx::kNoPage;
      f_->touch(child);
      std::uint32_t child_off = child.offset;
      f_->free_page(parent.offset);
      set_root(child_off);
      return;
    }
    if (pi == parent.size()) {
      path[level - 1].idx = parent.size() - 1;
      update_separators(path, level - 1);
    }
  }

  CdxFile::Impl* f_;
  std::uint32_t header_;
  std::uint16_t kl_;
  std::uint8_t pad_;
  std::vector<Step> path_;  // the walk of the change under way (kept for its capacity)
};

// ---------------------------------------------------------------------------
// Bulk building: full leaves, interior levels bottom-up, one write.

namespace {

// Keys of a bulk build, padded to the key length and sorted by key, then
// record number, back to back in one buffer.
struct SortedKeys {
  std::string keys;
  std::vector<std::uint32_t> recnos;
  std::size_t size() const { return recnos.size(); }
};

std::uint64_t load_be64(const std::uint8_t* p, std::size_t avail) {
  if (avail >= 8 && std::endian::native == std::endian::little) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
  }
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < 8; ++i) v = v << 8 | (i < avail ? p[i] : 0);
  return v;
}

// Sorts keys that stand back to back at the key length, by key, then record
// number. A unique tag keeps the first record of each key; exact twins are
// kept once.
//
// A most-significant-byte radix sort: each item carries 8 key bytes from the
// word being sorted on, so a pass reads no key memory; the next 8 bytes are
// loaded when a bucket moves on to them. Small buckets are finished by
// insertion on the whole remaining key, then the record number.
struct RadixItem {
  std::uint64_t word;  // key bytes [w, w + 8) of the current word w, big-endian
  std::uint32_t recno;
  std::uint32_t idx;
};

class RadixSorter {
 public:
  RadixSorter(const std::uint8_t* base, std::uint16_t kl) : base_(base), kl_(kl) {}

  void load(RadixItem* a, std::size_t n, std::size_t w) const {
    for (std::size_t i = 0; i < n; ++i) a[i].word = load_be64(key(a[i]) + w, kl_ - w);
  }

  // Moves `depth` past the bytes every item shares within the current word
  // (one pass over the items instead of one per byte); false when the byte
  // at `depth` already tells some apart.
  bool skip_shared(RadixItem* a, std::size_t n, std::size_t& depth) const {
    std::uint64_t diff = 0;
    const std::uint64_t w0 = a[0].word;
    for (std::size_t i = 1; i < n; ++i) diff |= a[i].word ^ w0;
    const std::size_t at = depth % 8;
    const std::size_t same = diff ? std::size_t(std::countl_zero(diff)) / 8 : 8;
    if (same <= at) return false;
    depth += same - at;
    if (depth % 8 == 0 && depth < kl_) load(a, n, depth);
    return true;
  }

  // The whole sort, the buckets of the first byte that tells keys apart
  // shared out among up to `threads` threads (largest first).
  void sort_top(RadixItem* a, RadixItem* tmp, std::size_t n, unsigned threads) const {
    std::size_t depth = 0;
    for (;;) {
      if (threads < 2 || n <= 32 || depth >= kl_) return sort(a, tmp, n, depth);
      if (skip_shared(a, n, depth)) continue;
      const unsigned shift = unsigned(56 - 8 * (depth % 8));
      std::size_t count[256] = {};
      for (std::size_t i = 0; i < n; ++i) ++count[(a[i].word >> shift) & 0xFF];
      if (count[(a[0].word >> shift) & 0xFF] == n) {
        if (++depth % 8 == 0 && depth < kl_) load(a, n, depth);
        continue;
      }
      std::size_t start[256];
      std::size_t sum = 0;
      struct Bucket {
        std::size_t at, size;
      };
      std::vector<Bucket> buckets;
      for (int c = 0; c < 256; ++c) {
        start[c] = sum;
        if (count[c] > 1) buckets.push_back({sum, count[c]});
        sum += count[c];
      }
      for (std::size_t i = 0; i < n; ++i) tmp[start[(a[i].word >> shift) & 0xFF]++] = a[i];
      std::memcpy(static_cast<void*>(a), tmp, n * sizeof(RadixItem));
      std::sort(buckets.begin(), buckets.end(), [](const Bucket& x, const Bucket& y) { return x.size > y.size; });
      const std::size_t next = depth + 1;
      std::atomic<std::size_t> taken{0};
      fork_join(std::min<std::size_t>(threads, buckets.size()), [&](std::size_t) {
        for (std::size_t k; (k = taken.fetch_add(1)) < buckets.size();) {
          const Bucket& b = buckets[k];
          if (next % 8 == 0 && next < kl_) load(a + b.at, b.size, next);
          sort(a + b.at, tmp + b.at, b.size, next);
        }
      });
      return;
    }
  }

  void sort(RadixItem* a, RadixItem* tmp, std::size_t n, std::size_t depth) const {
    for (;;) {
      if (n < 2) return;
      if (depth >= kl_) {
        std::sort(a, a + n, [](const RadixItem& x, const RadixItem& y) { return x.recno < y.recno; });
        return;
      }
      const std::size_t w = depth / 8 * 8;
      if (n <= 32) {
        insertion(a, n, w);
        return;
      }
      if (skip_shared(a, n, depth)) continue;
      const unsigned shift = unsigned(56 - 8 * (depth % 8));
      std::size_t count[256] = {};
      for (std::size_t i = 0; i < n; ++i) ++count[(a[i].word >> shift) & 0xFF];
      if (count[(a[0].word >> shift) & 0xFF] == n) {  // one byte value: nothing to move
        if (++depth % 8 == 0 && depth < kl_) load(a, n, depth);
        continue;
      }
      std::size_t start[256];
      std::size_t sum = 0;
      for (int c = 0; c < 256; ++c) {
        start[c] = sum;
        sum += count[c];
      }
      for (std::size_t i = 0; i < n; ++i) tmp[start[(a[i].word >> shift) & 0xFF]++] = a[i];
      std::memcpy(static_cast<void*>(a), tmp, n * sizeof(RadixItem));
      const std::size_t next = depth + 1;
      std::size_t at = 0;
      for (int c = 0; c < 256; ++c) {
        const std::size_t m = count[c];
        if (m > 1) {
          if (next % 8 == 0 && next < kl_) load(a + at, m, next);
          sort(a + at, tmp + at, m, next);
        }
        at += m;
      }
      return;
    }
  }

 private:
  const std::uint8_t* key(const RadixItem& it) const { return base_ + std::size_t(it.idx) * kl_; }

  // Items that agree on the key bytes before word w.
  void insertion(RadixItem* a, std::size_t n, std::size_t w) const {
    const std::size_t rest = kl_ > w + 8 ? kl_ - w - 8 : 0;
    auto less = [&](const RadixItem& x, const RadixItem& y) {
      if (x.word != y.word) return x.word < y.word;
      if (rest) {
        int c = std::memcmp(key(x) + w + 8, key(y) + w + 8, rest);
        if (c != 0) return c < 0;
      }
      return x.recno < y.recno;
    };
    for (std::size_t i = 1; i < n; ++i) {
      RadixItem v = a[i];
      std::size_t j = i;
      while (j > 0 && less(v, a[j - 1])) {
        a[j] = a[j - 1];
        --j;
      }
      a[j] = v;
    }
  }

  const std::uint8_t* base_;
  std::uint16_t kl_;
};

SortedKeys sort_flat(const std::uint8_t* base, const std::uint32_t* recnos, std::size_t n, std::uint16_t kl,
                     bool unique, unsigned threads = 1) {
  // Below this many entries a split over threads costs more than it saves.
  constexpr std::size_t kSplit = 16384;
  if (n < kSplit) threads = 1;
  // Left unfilled until used: nothing to clear first.
  std::unique_ptr<RadixItem[]> items(new RadixItem[n]);
  {
    std::unique_ptr<RadixItem[]> tmp(new RadixItem[n]);
    const std::size_t parts = threads;
    fork_join(parts, [&](std::size_t p) {
      for (std::size_t i = n * p / parts, e = n * (p + 1) / parts; i < e; ++i)
        items[i] = {load_be64(base + i * kl, kl), recnos[i], std::uint32_t(i)};
    });
    RadixSorter(base, kl).sort_top(items.get(), tmp.get(), n, threads);
  }
  // Which items stay (a unique tag keeps the first record of a key; exact
  // twins once), then their keys gathered in order, both by ranges.
  auto twin = [&](std::size_t i) {
    const RadixItem& a = items[i - 1];
    const RadixItem& b = items[i];
    return (unique || a.recno == b.recno) && std::memcmp(base + std::size_t(a.idx) * kl,
                                                         base + std::size_t(b.idx) * kl, kl) == 0;
  };
  const std::size_t parts = threads;
  std::vector<std::size_t> kept(parts + 1, 0);
  fork_join(parts, [&](std::size_t p) {
    std::size_t k = 0;
    for (std::size_t i = n * p / parts, e = n * (p + 1) / parts; i < e; ++i)
      if (i == 0 || !twin(i)) ++k;
    kept[p + 1] = k;
  });
  for (std::size_t p = 0; p < parts; ++p) kept[p + 1] += kept[p];
  SortedKeys out;
  out.keys.resize(kept[parts] * kl);
  out.recnos.resize(kept[parts]);
  fork_join(parts, [&](std::size_t p) {
    auto* at = reinterpret_cast<std::uint8_t*>(out.keys.data()) + kept[p] * kl;
    std::uint32_t* rec = out.recnos.data() + kept[p];
    for (std::size_t i = n * p / parts, e = n * (p + 1) / parts; i < e; ++i) {
      if (i != 0 && twin(i)) continue;
      std::memcpy(at, base + std::size_t(items[i].idx) * kl, kl);
      at += kl;
      *rec++ = items[i].recno;
    }
  });
  return out;
}

// Keys given one string each, cut or padded to the key length, back to back.
CdxEntries flatten(const std::vector<CdxEntry>& entries, std::uint16_t kl, std::uint8_t pad) {
  const std::size_t n = entries.size();
  CdxEntries out;
  out.keys.resize(n * kl);
  out.recnos.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& k = entries[i].key;
    std::size_t m = std::min<std::size_t>(k.size(), kl);
    std::memcpy(out.keys.data() + i * kl, k.data(), m);
    std::memset(out.keys.data() + i * kl + m, pad, kl - m);
    out.recnos[i] = entries[i].recno;
  }
  return out;
}

SortedKeys sort_entries(const std::vector<CdxEntry>& entries, std::uint16_t kl, std::uint8_t pad, bool unique) {
  CdxEntries flat = flatten(entries, kl, pad);
  return sort_flat(reinterpret_cast<const std::uint8_t*>(flat.keys.data()), flat.recnos.data(), flat.size(), kl,
                   unique);
}

// A tag's sorted entries packed into full leaves (entries [begin, end) each),
// before it is known where its pages go.
struct TagPlan {
  struct Range {
    std::size_t begin, end;
  };
  SortedKeys sorted;
  std::vector<Range> leaves;
  std::size_t pages = 0;  // leaves and interior pages, the header not counted
  std::size_t bytes() const { return cdx::kHeaderSize + pages * cdx::kPage; }
};

TagPlan plan_tag(SortedKeys sorted, std::uint16_t kl, std::uint8_t pad, const std::string& path) {
  TagPlan plan;
  plan.sorted = std::move(sorted);
  const SortedKeys& entries = plan.sorted;
  auto key = [&](std::size_t i) { return reinterpret_cast<const std::uint8_t*>(entries.keys.data()) + i * kl; };
  for (std::size_t i = 0; i < entries.size();) {
    std::size_t b = i, key_bytes = 0;
    std::uint32_t max_rec = 0;
    while (i < entries.size()) {
      unsigned stored = cdx::stored_key_bytes(i == b ? nullptr : key(i - 1), key(i), kl, pad);
      std::uint32_t mr = std::max(max_rec, entries.recnos[i]);
      if ((i - b + 1) * cdx::leaf_entry_bytes(kl, mr) + key_bytes + stored > cdx::kLeafSpace) break;
      key_bytes += stored;
      max_rec = mr;
      ++i;
    }
    if (i == b) cdx::fail(path, rt::EG_LIMIT, "Index key too long");
    plan.leaves.push_back({b, i});
  }
  if (plan.leaves.empty()) plan.leaves.push_back({0, 0});
  plan.pages = plan.leaves.size();
  const std::size_t cap = cdx::interior_capacity(kl);
  for (std::size_t items = entries.size() ? plan.leaves.size() : 0; items > 1;) {
    items = (items + cap - 1) / cap;
    plan.pages += items;
  }
  return plan;
}

// Writes a planned tag at `base`: its header, then its leaves, then the
// interior levels bottom-up, into out[0, plan.bytes()), and sets h.root.
// The leaves are encoded by ranges on up to `threads` threads.
void encode_tag(TagHeader& h, const TagPlan& plan, std::uint32_t base, std::uint8_t pad, const std::string& path,
                std::uint8_t* out, unsigned threads) {
  const std::uint16_t kl = h.key_length;
  const SortedKeys& entries = plan.sorted;
  auto key = [&](std::size_t i) { return reinterpret_cast<const std::uint8_t*>(entries.keys.data()) + i * kl; };
  const auto& leaves = plan.leaves;
  const std::uint32_t first = base + cdx::kHeaderSize;
  std::memset(out, 0, cdx::kHeaderSize);
  const std::size_t parts = std::min<std::size_t>(threads, std::max<std::size_t>(1, leaves.size() / 64));
  fork_join(parts, [&](std::size_t p) {
    const std::size_t jb = leaves.size() * p / parts, je = leaves.size() * (p + 1) / parts;
    std::uint8_t* page = out + cdx::kHeaderSize + jb * cdx::kPage;
    std::memset(page, 0, (je - jb) * cdx::kPage);
    Node n;
    for (std::size_t j = jb; j < je; ++j, page += cdx::kPage) {
      const TagPlan::Range& r = leaves[j];
      std::uint32_t off = first + std::uint32_t(j) * cdx::kPage;
      n.attr = leaves.size() == 1 ? cdx::kLeaf | cdx::kRoot : cdx::kLeaf;
      n.left = j == 0 ? cdx::kNoPage : off - cdx::kPage;
      n.right = j + 1 == leaves.size() ? cdx::kNoPage : off + cdx::kPage;
      n.keys.assign(key(r.begin), key(r.end));
      n.recnos.assign(entries.recnos.begin() + std::ptrdiff_t(r.begin), entries.recnos.begin() + std::ptrdiff_t(r.end));
      if (!cdx::encode_node(n, kl, pad, page)) cdx::fail(path, rt::EG_LIMIT, "Index page overflow while building");
    }
  });
  struct Item {
    const std::uint8_t* key;
    std::uint32_t recno;
    std::uint32_t page;
  };
  std::vector<Item> items;
  items.reserve(leaves.size());
  for (std::size_t j = 0; j < leaves.size(); ++j)
    if (leaves[j].end > leaves[j].begin)
      items.push_back({key(leaves[j].end - 1), entries.recnos[leaves[j].end - 1], first + std::uint32_t(j) * cdx::kPage});
  h.root = first;
  const std::size_t cap = cdx::interior_capacity(kl);
  std::uint32_t next = first + std::uint32_t(leaves.size()) * cdx::kPage;
  std::size_t at = cdx::kHeaderSize + leaves.size() * cdx::kPage;
  Node n;
  while (items.size() > 1) {
    std::size_t pages = (items.size() + cap - 1) / cap;
    std::vector<Item> up;
    up.reserve(pages);
    std::memset(out + at, 0, pages * cdx::kPage);
    for (std::size_t j = 0; j < pages; ++j) {
      std::size_t b = j * cap, e = std::min(items.size(), b + cap);
      std::uint32_t off = next + std::uint32_t(j) * cdx::kPage;
      n.attr = pages == 1 ? cdx::kRoot : cdx::kInterior;
      n.left = j == 0 ? cdx::kNoPage : off - cdx::kPage;
      n.right = j + 1 == pages ? cdx::kNoPage : off + cdx::kPage;
      n.keys.resize((e - b) * kl);
      n.recnos.resize(e - b);
      n.children.resize(e - b);
      for (std::size_t i = b; i < e; ++i) {
        std::memcpy(n.keys.data() + (i - b) * kl, items[i].key, kl);
        n.recnos[i - b] = items[i].recno;
        n.children[i - b] = items[i].page;
      }
      cdx::encode_node(n, kl, pad, out + at + j * cdx::kPage);
      up.push_back({items[e - 1].key, items[e - 1].recno, off});
      h.root = off;
    }
    next += std::uint32_t(pages) * cdx::kPage;
    at += pages * cdx::kPage;
    items = std::move(up);
  }
  if (at != plan.bytes()) cdx::fail(path, rt::EG_LIMIT, "Index pages miscounted while building");
  cdx::encode_header(h, out, path);
}

std::string upper_basename(const std::string& native) {
  auto slash = native.find_last_of('/');
  std::size_t b = slash == std::string::npos ? 0 : slash + 1;
  return native.substr(0, b) + upper(native.substr(b));
}

TagHeader directory_header() {
  TagHeader h;
  h.root = cdx::kHeaderSize;
  h.key_length = kDirKeyLength;
  h.options = cdx::kCompact | cdx::kCompound | cdx::kDirectory;
  return h;
}

std::string checked_name(std::string_view name, const std::string& path) {
  std::string n = upper(trim_name(name));
  if (n.empty() || n.size() > kDirKeyLength || n.find(' ') != std::string::npos)
    cdx::fail(path, rt::EG_ARG, "Bad tag name \"" + std::string(name) + "\" for index file");
  return n;
}

}  // namespace

namespace {

// Whether sorted entries really stand in order (checked before they are
// trusted to a build).
bool in_order(const char* keys, const std::vector<std::uint32_t>& recnos, std::uint16_t kl, bool unique) {
  for (std::size_t i = 1; i < recnos.size(); ++i) {
    int c = std::memcmp(keys + (i - 1) * kl, keys + i * kl, kl);
    if (c > 0 || (c == 0 && (unique || recnos[i - 1] >= recnos[i]))) return false;
  }
  return true;
}

}  // namespace

void sort_cdx_entries(CdxEntries& entries, std::uint16_t key_length, bool unique, unsigned threads) {
  if (entries.sorted) return;
  if (key_length == 0 || entries.keys.size() != entries.recnos.size() * key_length)
    throw std::invalid_argument("sort_cdx_entries: keys do not match the key length");
  SortedKeys sorted = sort_flat(reinterpret_cast<const std::uint8_t*>(entries.keys.data()), entries.recnos.data(),
                                entries.recnos.size(), key_length, unique, std::max(threads, 1u));
  entries.keys = std::move(sorted.keys);
  entries.recnos = std::move(sorted.recnos);
  entries.sorted = true;
  entries.sorted_unique = unique;
}

// ---------------------------------------------------------------------------
// Numeric keys

std::string cdx_number_key(double value) {
  if (value == 0) value = 0;  // -0 sorts with 0
  std::uint64_t bits;
  std::memcpy(&bits, &value, 8);
  bits = (bits >> 63) ? ~bits : bits | (1ull << 63);
  std::string key(8, '\0');
  for (int i = 0; i < 8; ++i) key[std::size_t(i)] = char(bits >> (56 - 8 * i));
  return key;
}

double cdx_key_number(std::string_view key) {
  if (key.size() != 8) return 0;
  std::uint64_t bits = 0;
  for (unsigned char c : key) bits = bits << 8 | c;
  bits = (bits >> 63) ? bits & ~(1ull << 63) : ~bits;
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

// ---------------------------------------------------------------------------
// CdxTag

CdxTag::CdxTag(CdxFile* file, CdxTagInfo info) : file_(file), info_(std::move(info)) {
  tree_ = std::make_unique<CdxTree>(file_->impl_.get(), info_.header_offset, info_.key_length,
                                    std::uint8_t(info_.pad));
}

CdxTag::~CdxTag() = default;

std::string CdxTag::make_key(std::string_view key) const {
  std::string k(key.substr(0, info_.key_length));
  k.resize(info_.key_length, info_.pad);
  return k;
}

bool CdxTag::insert(std::string_view key, std::uint32_t recno) {
  std::string k = make_key(key);
  return file_->change([&] {
    file_->check_tag(*this);
    return tree_->insert(reinterpret_cast<const std::uint8_t*>(k.data()), recno, info_.unique);
  });
}

std::size_t CdxTag::insert_many(CdxEntries entries) {
  const std::uint16_t kl = info_.key_length;
  if (entries.keys.size() != entries.recnos.size() * kl)
    cdx::fail(file_->path_, rt::EG_ARG, "Keys of " + std::to_string(entries.keys.size()) + " bytes given for " +
                                             std::to_string(entries.recnos.size()) + " entries of tag " + info_.name);
  if (entries.recnos.empty()) return 0;
  // In key order each insert finds its pages where the one before left them.
  SortedKeys sorted = sort_flat(reinterpret_cast<const std::uint8_t*>(entries.keys.data()), entries.recnos.data(),
                                entries.recnos.size(), kl, info_.unique);
  entries = {};
  std::size_t added = 0;
  file_->change([&] {
    file_->check_tag(*this);
    for (std::size_t i = 0; i < sorted.size(); ++i)
      if (tree_->insert(reinterpret_cast<const std::uint8_t*>(sorted.keys.data()) + i * kl, sorted.recnos[i],
                        info_.unique))
        ++added;
    return true;
  });
  return added;
}

bool CdxTag::remove(std::string_view key, std::uint32_t recno) {
  std::string k = make_key(key);
  return file_->change([&] {
    file_->check_tag(*this);
    return tree_->remove(reinterpret_cast<const std::uint8_t*>(k.data()), recno);
  });
}

std::size_t CdxTag::count() {
  for (int attempt = 0;; ++attempt) {
    try {
      file_->impl_->refresh();
      file_->check_tag(*this);
      std::size_t total = 0;
      CdxTree::Pos p = tree_->edge(false);
      if (!p.valid()) return 0;
      for (;;) {
        Node& n = tree_->get(p.page);
        total += n.size();
        p.idx = n.size() - 1;
        if (!tree_->step_next(p)) return total;
      }
    } catch (Restart&) {
      if (attempt > 1000) cdx::fail(file_->path_, rt::EG_READ, "Index file keeps changing");
    }
  }
}

void CdxTag::set_pad(char pad) {
  if (pad == info_.pad) return;
  info_.pad = pad;
  tree_->rebind(info_.header_offset, info_.key_length, std::uint8_t(pad));
  // Pages decoded with the old pad byte are wrong now.
  if (!file_->locked()) file_->impl_->drop_cache();
}

// ---------------------------------------------------------------------------
// CdxFile

namespace {

template <class F>
auto with_retry(CdxFile::Impl& f, const std::string& path, F&& fn) {
  for (int attempt = 0;; ++attempt) {
    try {
      f.refresh();
      return fn();
    } catch (Restart&) {
      if (attempt > 1000) cdx::fail(path, rt::EG_READ, "Index file keeps changing");
    }
  }
}

}  // namespace

std::size_t CdxFile::decoded_pages_held() { return g_decoded_pages.load(std::memory_order_relaxed); }
std::size_t CdxFile::raw_bytes_held() { return g_raw_bytes.load(std::memory_order_relaxed); }
std::size_t CdxFile::set_page_budget(std::size_t pages) { return g_decoded_budget.exchange(pages); }

CdxFile::CdxFile() : impl_(std::make_unique<Impl>()) { impl_->owner = this; }

CdxFile::~CdxFile() {
  if (lock_depth_ > 0) {
    lock_depth_ = 1;
    unlock_quietly();
  }
}

CdxFile::LockGuard::~LockGuard() noexcept(false) {
  if (!f_) return;
  CdxFile* f = f_;
  f_ = nullptr;
  if (std::uncaught_exceptions() > unwinding_)
    f->unlock_quietly();
  else
    f->unlock();
}

void CdxFile::LockGuard::release() {
  CdxFile* f = f_;
  f_ = nullptr;
  f->unlock();
}

std::unique_ptr<CdxFile> CdxFile::open(std::string_view path, bool read_only, bool allow_marked) {
  std::string native = os::native_path(path);
  auto found = os::find_path_ci(native);
  if (!found || os::is_directory(*found)) cdx::fail(native, rt::EG_OPEN, "Cannot open index file", ENOENT);
  return open_exact(*found, read_only, allow_marked);
}

bool CdxFile::marked() const {
  const Impl& m = *impl_;
  if (m.map) return m.map[cdx::kBusyMarkOffset] != 0;
  std::uint8_t b = 0;
  if (!pread_all(m.fd, &b, 1, cdx::kBusyMarkOffset)) cdx::fail(path_, rt::EG_READ, "Cannot read index file", errno);
  return b != 0;
}

CdxFile::MarkTolerance::MarkTolerance(CdxFile& f) : f_(f), was_(f.impl_->tolerate_mark) {
  f.impl_->tolerate_mark = true;
}

CdxFile::MarkTolerance::~MarkTolerance() { f_.impl_->tolerate_mark = was_; }

std::unique_ptr<CdxFile> CdxFile::open_exact(const std::string& native, bool read_only, bool allow_marked) {
  std::unique_ptr<CdxFile> f(new CdxFile());
  f->path_ = native;
  f->read_only_ = read_only;
  Impl& m = *f->impl_;
  m.path = native;
  m.read_only = read_only;
  m.fd = io::layer().open(native, (read_only ? O_RDONLY : O_RDWR) | O_CLOEXEC, 0);
  if (m.fd < 0) cdx::fail(native, rt::EG_OPEN, "Cannot open index file", errno);
  std::uint64_t size = 0;
  if (int err = io::layer().size(m.fd, size)) cdx::fail(native, rt::EG_OPEN, "Cannot open index file", err);
  if (size < cdx::kHeaderSize + cdx::kPage) cdx::corrupt(native, 0, "file too short");
  void* p = read_only ? MAP_FAILED : ::mmap(nullptr, cdx::kHeaderSize, PROT_READ | PROT_WRITE, MAP_SHARED, m.fd, 0);
  if (p != MAP_FAILED) m.writable_map = static_cast<std::uint8_t*>(p);
  if (p == MAP_FAILED) p = ::mmap(nullptr, cdx::kHeaderSize, PROT_READ, MAP_SHARED, m.fd, 0);
  if (p != MAP_FAILED) m.map = static_cast<const std::uint8_t*>(p);
  m.counter = m.mapped_counter();
  m.directory = std::make_unique<CdxTree>(&m, 0, kDirKeyLength, std::uint8_t(' '));
  m.tolerate_mark = allow_marked;
  with_retry(m, native, [&] {
    f->load_tags();
    return 0;
  });
  m.tolerate_mark = false;
  return f;
}

namespace {

// An empty index file at `native`, complete before it has the name and never
// over an existing file. `durable`: synced, with its folder; a file that a
// synced rename puts in place later need not be, nor need it appear whole
// at once (no one reads it before the rename): it is made under its name.
void create_index_file(const std::string& native, bool durable) {
  std::vector<std::uint8_t> image(cdx::kHeaderSize + cdx::kPage, 0);
  cdx::encode_header(directory_header(), image.data(), native);
  Node empty;
  cdx::encode_node(empty, kDirKeyLength, ' ', image.data() + cdx::kHeaderSize);
  io::FileLayer& l = io::layer();
  if (!durable) {
    const int fd = l.open(native, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) cdx::fail(native, rt::EG_CREATE, "Cannot create index file", errno);
    int e = pwrite_all(fd, image.data(), image.size(), 0);
    if (int c = l.close(fd); c != 0 && e == 0) e = c;
    if (e != 0) {
      l.unlink(native);
      cdx::fail(native, rt::EG_CREATE, "Cannot create index file", e);
    }
    return;
  }
  // Written under a temporary name, synced and linked into place, so a
  // complete file appears at once and an existing one is never overwritten.
  std::string temp = native + ".~" + std::to_string(::getpid());
  l.unlink(temp);
  int fd = l.open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) cdx::fail(native, rt::EG_CREATE, "Cannot create index file", errno);
  int e = pwrite_all(fd, image.data(), image.size(), 0);
  if (e == 0 && durable) e = io::sync_file(fd);
  if (int c = l.close(fd); c != 0 && e == 0) e = c;
  bool linked = false;
  if (e == 0) {
    const int le = l.link(temp, native);
    if (le == 0)
      linked = true;
    else if (le == EEXIST)
      e = EEXIST;
  }
  // The temporary name goes (tried twice: a removal is safe to repeat);
  // should it stay, the error names it, for it to be removed.
  int ue = l.unlink(temp);
  if (ue != 0 && ue != ENOENT) ue = l.unlink(temp);
  if (ue != 0 && ue != ENOENT && e == 0)
    cdx::fail(temp, rt::EG_CREATE, "Cannot remove the temporary name of a new index file", ue);
  if (e == 0 && !linked) {
    // A file system without hard links: create the file itself exclusively
    // and fill it.
    fd = l.open(native, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      e = errno;
    } else {
      e = pwrite_all(fd, image.data(), image.size(), 0);
      if (e == 0 && durable) e = io::sync_file(fd);
      if (int c = l.close(fd); c != 0 && e == 0) e = c;
      if (e != 0) l.unlink(native);
    }
  }
  if (e != 0) cdx::fail(native, rt::EG_CREATE, "Cannot create index file", e);
  if (durable) (void)io::sync_folder_of(native);
}

}  // namespace

void CdxFile::create_exact(const std::string& native) { create_index_file(native, true); }

std::unique_ptr<CdxFile> CdxFile::create(std::string_view path) {
  std::string native = os::native_path(path);
  if (os::find_path_ci(native)) cdx::fail(native, rt::EG_CREATE, "Index file already exists", EEXIST);
  std::string target = upper_basename(os::resolve_path_ci(native));
  create_exact(target);
  return open_exact(target, false);
}

void CdxFile::rebuild(std::string_view path, std::vector<TagBuild> tags) {
  std::string native = os::native_path(path);
  auto found = os::find_path_ci(native);
  std::string target = found ? *found : upper_basename(os::resolve_path_ci(native));
  std::string temp = target + ".new" + std::to_string(::getpid());
  io::layer().unlink(temp);
  try {
    create_index_file(temp, false);
    // The new file keeps the old one's group and permission bits (the
    // group first: changing it may clear the set-group bit).
    struct stat old_st;
    if (found && ::stat(found->c_str(), &old_st) == 0) {
      (void)::chown(temp.c_str(), static_cast<uid_t>(-1), old_st.st_gid);
      (void)::chmod(temp.c_str(), old_st.st_mode & 07777);
    }
    {
      auto f = open_exact(temp, false);
      f->add_tags(std::move(tags));
    }
    if (int err = io::replace_by_rename(-1, temp, target))
      cdx::fail(target, rt::EG_WRITE, "Cannot replace index file", err);
  } catch (...) {
    io::layer().unlink(temp);
    throw;
  }
}

void CdxFile::rewrite(std::vector<TagBuild> tags) {
  if (lock_depth_ == 0) cdx::fail(path_, rt::EG_LOCK, "Index file rewritten without its lock");
  Impl& m = *impl_;
  io::FileLayer& l = io::layer();
  // The image, laid out as a rebuild lays it out, made in a scratch file
  // that no one else opens.
  const std::string temp = path_ + ".new" + std::to_string(::getpid());
  // A removal is safe to repeat: tried twice, so a passing failure leaves
  // no scratch file behind.
  auto remove_temp = [&] {
    if (int e = l.unlink(temp); e != 0 && e != ENOENT) l.unlink(temp);
  };
  remove_temp();
  std::vector<std::uint8_t> image;
  try {
    create_index_file(temp, false);
    {
      auto f = open_exact(temp, false);
      f->add_tags(std::move(tags));
    }
    const int fd = l.open(temp, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) cdx::fail(temp, rt::EG_READ, "Cannot read the new image of index file " + path_, errno);
    std::uint64_t size = 0;
    int e = l.size(fd, size);
    if (e == 0 && (size < cdx::kHeaderSize + cdx::kPage || size > 0xFFFFFFFFull)) e = EIO;
    if (e == 0) {
      image.resize(std::size_t(size));
      e = io::read_exact(fd, image.data(), image.size(), 0);
    }
    l.close(fd);
    if (e != 0) cdx::fail(temp, rt::EG_READ, "Cannot read the new image of index file " + path_, e == ENODATA ? EIO : e);
  } catch (...) {
    remove_temp();
    throw;
  }
  remove_temp();
  // Whatever this lock changed before is replaced with the rest; a mark the
  // caller set for its own update stays on.
  const bool caller_marked = m.marked;
  abandon();
  try {
    m.mark();
    if (int e = pwrite_all(m.fd, image.data() + cdx::kPage, image.size() - cdx::kPage, cdx::kPage))
      cdx::fail(path_, rt::EG_WRITE, "Cannot write index file", e);
    if (int e = l.truncate(m.fd, image.size())) cdx::fail(path_, rt::EG_WRITE, "Cannot cut index file", e);
    const std::uint32_t counter = m.header(0).counter + 1;
    cdx::put_le32(image.data() + 8, counter);
    image[cdx::kBusyMarkOffset] = caller_marked ? 1 : 0;
    if (m.writable_map) {
      std::memcpy(m.writable_map, image.data(), cdx::kPage);
      std::atomic_thread_fence(std::memory_order_release);
    } else if (int e = pwrite_all(m.fd, image.data(), cdx::kPage, 0)) {
      cdx::fail(path_, rt::EG_WRITE, "Cannot write index file", e);
    }
    m.counter = counter;
  } catch (...) {
    set_busy_mark(m.fd, m.writable_map);
    abandon();
    throw;
  }
  m.drop_cache();
  m.size_known = false;
  m.marked = caller_marked;
  m.tags_epoch = ~0ull;
  load_tags();
}

// Under the lock, with the mark of a writer that is gone on the file.
void CdxFile::repair_marked() {
  Impl& m = *impl_;
  MarkTolerance tolerate(*this);
  m.drop_cache();
  // The tag list as the file has it; when the interrupted update was
  // changing the list itself, the one known before.
  try {
    load_tags();
  } catch (const CdxError&) {
  }
  std::vector<CdxTag*> known;
  for (auto& t : m.tags)
    if (!t->gone_) known.push_back(t.get());
  std::sort(known.begin(), known.end(),
            [](CdxTag* a, CdxTag* b) { return a->info_.header_offset < b->info_.header_offset; });
  repair_(*this, known);
  if (marked()) cdx::corrupt(path_, 0, "an update was interrupted; the index must be rebuilt");
}

void CdxFile::load_tags() {
  Impl& m = *impl_;
  TagHeader& fh = m.header(0);
  m.directory->rebind(0, fh.key_length, ' ');
  struct Found {
    std::string name;
    std::uint32_t offset;
  };
  std::vector<Found> found;
  CdxTree::Pos p = m.directory->edge(false);
  while (p.valid()) {
    Node& n = m.directory->get(p.page);
    const char* k = reinterpret_cast<const char*>(m.directory->key_at(n, p.idx));
    std::uint32_t off = n.recnos[p.idx];
    if (off % cdx::kPage != 0 || off < cdx::kHeaderSize) cdx::corrupt(path_, p.page, "bad tag header pointer");
    found.push_back({trim_name(std::string_view(k, fh.key_length)), off});
    if (found.size() > 100000) cdx::corrupt(path_, p.page, "too many tags");
    if (!m.directory->step_next(p)) break;
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.offset < b.offset; });
  std::vector<CdxTagInfo> infos;
  for (const Found& fd : found) {  // read every header before changing anything
    const TagHeader& h = m.header(fd.offset);
    CdxTagInfo info;
    info.name = fd.name;
    info.key_expr = h.key_expr;
    info.for_expr = h.for_expr;
    info.key_length = h.key_length;
    info.unique = (h.options & cdx::kUnique) != 0;
    info.descending = h.descending;
    info.header_offset = fd.offset;
    infos.push_back(std::move(info));
  }
  for (auto& t : m.tags) t->gone_ = true;
  for (CdxTagInfo& info : infos) {
    CdxTag* existing = nullptr;
    for (auto& t : m.tags)
      if (t->gone_ && upper(t->info_.name) == upper(info.name)) existing = t.get();
    if (existing) {
      info.pad = existing->info_.pad;
      existing->info_ = info;
      existing->tree_->rebind(info.header_offset, info.key_length, std::uint8_t(info.pad));
      existing->gone_ = false;
    } else {
      m.tags.push_back(std::unique_ptr<CdxTag>(new CdxTag(this, info)));
    }
  }
  m.tags_epoch = m.epoch;
}

void CdxFile::check_tag(CdxTag& tag) {
  if (impl_->tags_epoch != impl_->epoch) load_tags();
  if (tag.gone_) cdx::fail(path_, rt::EG_NOORDER, "Tag " + tag.info_.name + " no longer exists in index file");
}

std::vector<CdxTag*> CdxFile::tags() {
  return with_retry(*impl_, path_, [&] {
    if (impl_->tags_epoch != impl_->epoch) load_tags();
    std::vector<CdxTag*> r;
    for (auto& t : impl_->tags)
      if (!t->gone_) r.push_back(t.get());
    std::sort(r.begin(), r.end(),
              [](CdxTag* a, CdxTag* b) { return a->info_.header_offset < b->info_.header_offset; });
    return r;
  });
}

CdxTag* CdxFile::tag(std::string_view name) {
  std::string want = upper(trim_name(name));
  for (CdxTag* t : tags())
    if (upper(t->info_.name) == want) return t;
  return nullptr;
}

void CdxFile::lock() {
  if (lock_depth_ > 0) {
    ++lock_depth_;
    return;
  }
  if (read_only_) cdx::fail(path_, rt::EG_READONLY, "Index file is open read-only");
  Impl& m = *impl_;
  lock_wait(m.fd, kIndexLock, 1, LockKind::Write);
  lock_depth_ = 1;
  m.ahead.clear();
  try {
    m.size_known = false;
    // Every change moves the counter, so while it has not moved the file
    // header decoded before is what the file holds: only the mark is read.
    auto cached = m.headers.find(0);
    bool busy;
    if (m.map && cached != m.headers.end() && cdx::get_le32(m.map + 8) == m.counter &&
        cached->second.counter == m.counter) {
      busy = m.map[cdx::kBusyMarkOffset] != 0;
    } else {
      std::uint8_t buf[cdx::kHeaderSize];
      if (m.map)
        std::memcpy(buf, m.map, sizeof buf);
      else if (!pread_all(m.fd, buf, sizeof buf, 0))
        cdx::fail(path_, rt::EG_READ, "Cannot read index file", errno);
      TagHeader h = cdx::decode_header(buf, path_, 0);
      busy = h.busy;
      if (h.counter != m.counter) {
        m.drop_cache();
        m.counter = h.counter;
      }
      m.headers[0] = h;
    }
    // Invariant 9: a mark seen under the lock was left by a writer that is
    // gone.
    if (busy && !m.tolerate_mark) {
      if (!repair_) cdx::corrupt(path_, 0, "an update was interrupted; the index must be rebuilt");
      repair_marked();
    }
    if (m.tags_epoch != m.epoch) load_tags();
  } catch (...) {
    lock_depth_ = 0;
    dbf::unlock(m.fd, kIndexLock, 1);
    throw;
  }
}

void CdxFile::unlock() {
  if (lock_depth_ == 0) return;
  if (lock_depth_ > 1) {
    --lock_depth_;
    return;
  }
  try {
    impl_->flush();
  } catch (...) {
    abandon();
    lock_depth_ = 0;
    dbf::unlock(impl_->fd, kIndexLock, 1);
    throw;
  }
  lock_depth_ = 0;
  dbf::unlock(impl_->fd, kIndexLock, 1);
}

void CdxFile::unlock_quietly() noexcept {
  try {
    unlock();
  } catch (...) {
  }
}

void CdxFile::flush() {
  if (lock_depth_ == 0) return;
  try {
    impl_->flush(false);
  } catch (...) {
    abandon();
    throw;
  }
}

void CdxFile::sync() {
  if (read_only_) return;
  if (int err = io::sync_file(impl_->fd)) cdx::fail(path_, rt::EG_WRITE, "Cannot write index file to disk", err);
}

std::uint64_t CdxFile::mods() const { return impl_->mods; }

void CdxFile::failed_change(std::uint64_t mods_before) noexcept {
  Impl& m = *impl_;
  if (m.mods != mods_before) {
    // Pages were half changed in memory: nothing of this lock's changes can
    // be written, and what the table holds no longer matches the file.
    set_busy_mark(m.fd, m.writable_map);
    abandon();
  }
  unlock_quietly();
}

void CdxFile::mark_update() {
  if (lock_depth_ == 0) cdx::fail(path_, rt::EG_LOCK, "Index file marked without its lock");
  impl_->mark();
}

void CdxFile::cancel_update() noexcept {
  if (lock_depth_ == 0) return;
  Impl& m = *impl_;
  if (lock_depth_ > 1 || m.changed || !m.marked) {
    abort_update();
    return;
  }
  try {
    TagHeader& fh = m.header(0);
    ++fh.counter;
    fh.busy = false;
    m.write_header(0, cdx::kPage);
    m.counter = fh.counter;
    m.marked = false;
  } catch (...) {
    abort_update();
    return;
  }
  lock_depth_ = 0;
  dbf::unlock(m.fd, kIndexLock, 1);
}

void CdxFile::abort_update() noexcept {
  if (lock_depth_ == 0) return;
  set_busy_mark(impl_->fd, impl_->writable_map);
  abandon();
  lock_depth_ = 0;
  dbf::unlock(impl_->fd, kIndexLock, 1);
}

void CdxFile::abandon() {
  Impl& m = *impl_;
  m.marked = false;
  m.dirty_nodes.clear();
  m.dirty_headers.clear();
  m.freed.clear();
  m.changed = false;
  m.structural = false;
  m.drop_cache();
  m.tags_epoch = ~0ull;
}

namespace {

// Entries in key order, as a build takes them: those sorted beforehand once
// their order is checked, the others sorted here.
SortedKeys sorted_keys(const CdxTagSpec& spec, CdxEntries entries, unsigned threads) {
  SortedKeys sorted;
  if (entries.sorted && (!spec.unique || entries.sorted_unique) &&
      in_order(entries.keys.data(), entries.recnos, spec.key_length, spec.unique)) {
    sorted.keys = std::move(entries.keys);
    sorted.recnos = std::move(entries.recnos);
  } else {
    sorted = sort_flat(reinterpret_cast<const std::uint8_t*>(entries.keys.data()), entries.recnos.data(),
                       entries.recnos.size(), spec.key_length, spec.unique, threads);
  }
  return sorted;
}

TagHeader tag_header(const CdxTagSpec& spec) {
  TagHeader h;
  h.key_length = spec.key_length;
  h.options = std::uint8_t(cdx::kCompact | cdx::kCompound | (spec.unique ? cdx::kUnique : 0));
  h.descending = spec.descending;
  h.key_expr = spec.key_expr;
  h.for_expr = spec.for_expr;
  return h;
}

}  // namespace

CdxTag& CdxFile::add_tag(const CdxTagSpec& spec, std::vector<CdxEntry> entries) {
  return add_sorted(spec, [&] {
    SortedKeys sorted = sort_entries(entries, spec.key_length, std::uint8_t(spec.pad), spec.unique);
    entries.clear();
    entries.shrink_to_fit();
    return sorted;
  });
}

CdxTag& CdxFile::add_tag_flat(const CdxTagSpec& spec, CdxEntries entries) {
  if (spec.key_length != 0 && entries.keys.size() != entries.recnos.size() * spec.key_length)
    cdx::fail(path_, rt::EG_ARG, "Keys of " + std::to_string(entries.keys.size()) + " bytes given for " +
                                     std::to_string(entries.recnos.size()) + " entries of tag " + spec.name);
  return add_sorted(spec, [&] { return sorted_keys(spec, std::move(entries), 1); });
}

void CdxFile::add_tags(std::vector<TagBuild> builds) {
  if (builds.empty()) return;
  std::vector<std::string> names;
  for (auto& b : builds) {
    const CdxTagSpec& spec = b.spec;
    std::string name = checked_name(spec.name, path_);
    if (spec.key_length == 0 || spec.key_length > kCdxMaxKeyLength)
      cdx::fail(path_, rt::EG_LIMIT, "Bad key length for tag " + name + " of index file");
    if (b.flat.keys.size() != b.flat.recnos.size() * spec.key_length)
      cdx::fail(path_, rt::EG_ARG, "Keys of " + std::to_string(b.flat.keys.size()) + " bytes given for " +
                                       std::to_string(b.flat.recnos.size()) + " entries of tag " + spec.name);
    if (std::find(names.begin(), names.end(), name) != names.end())
      cdx::fail(path_, rt::EG_ARG, "Tag " + name + " given twice for one build");
    names.push_back(std::move(name));
  }
  // Each tag sorted and packed on a thread of its own, the threads left
  // over shared out among the tags' sorts and encodings.
  const unsigned threads = rebuild_threads();
  const unsigned each = std::max(1u, threads / unsigned(builds.size()));
  std::vector<TagPlan> plans(builds.size());
  fork_join(builds.size(), [&](std::size_t i) {
    TagBuild& b = builds[i];
    CdxEntries flat = b.flat.recnos.empty() && !b.entries.empty()
                          ? flatten(b.entries, b.spec.key_length, std::uint8_t(b.spec.pad))
                          : std::move(b.flat);
    b.entries.clear();
    plans[i] = plan_tag(sorted_keys(b.spec, std::move(flat), each), b.spec.key_length, std::uint8_t(b.spec.pad),
                        path_);
  });
  change([&] {
    Impl& m = *impl_;
    for (const std::string& name : names)
      if (CdxTag* old = tag(name)) delete_locked(*old);
    m.ensure_size();
    const std::uint32_t first = std::uint32_t((m.file_size + cdx::kPage - 1) / cdx::kPage * cdx::kPage);
    std::vector<std::uint32_t> bases;
    std::uint64_t total = 0;
    for (const TagPlan& p : plans) {
      bases.push_back(std::uint32_t(first + total));
      total += p.bytes();
    }
    if (first + total > 0xFFFFFFFFull) cdx::fail(path_, rt::EG_LIMIT, "Index file would pass 4 GB");
    // Every tag's pages in one buffer, left unfilled: each part clears and
    // fills its own pages.
    std::unique_ptr<std::uint8_t[]> image(new std::uint8_t[total]);
    std::vector<TagHeader> headers(builds.size());
    fork_join(builds.size(), [&](std::size_t i) {
      headers[i] = tag_header(builds[i].spec);
      encode_tag(headers[i], plans[i], bases[i], std::uint8_t(builds[i].spec.pad), path_,
                 image.get() + (bases[i] - first), each);
    });
    if (m.alloc_end(std::uint32_t(total)) != first) cdx::fail(path_, rt::EG_WRITE, "Index file grew while locked");
    // Pages past the old end are not referenced until the directory names
    // the tags, so they are written at once, in one write.
    if (int e = pwrite_all(m.fd, image.get(), total, first)) cdx::fail(path_, rt::EG_WRITE, "Cannot write index file", e);
    for (std::size_t i = 0; i < builds.size(); ++i) {
      TagHeader& h = headers[i];
      const std::uint32_t base = bases[i];
      h.options = image[base - first + 14];
      m.headers[base] = h;
      std::string dir_key = names[i];
      dir_key.resize(m.directory->kl(), ' ');
      m.directory->insert(reinterpret_cast<const std::uint8_t*>(dir_key.data()), base, false);
      CdxTagInfo info;
      static_cast<CdxTagSpec&>(info) = builds[i].spec;
      info.name = names[i];
      info.header_offset = base;
      m.tags.push_back(std::unique_ptr<CdxTag>(new CdxTag(this, info)));
    }
    m.changed = true;
    m.structural = true;
    ++m.mods;
    ++m.generation;
    return true;
  });
}

template <class Sort>
CdxTag& CdxFile::add_sorted(const CdxTagSpec& spec, Sort&& sort) {
  std::string name = checked_name(spec.name, path_);
  if (spec.key_length == 0 || spec.key_length > kCdxMaxKeyLength)
    cdx::fail(path_, rt::EG_LIMIT, "Bad key length for tag " + name + " of index file");
  CdxTag* made = nullptr;
  change([&] {
    Impl& m = *impl_;
    if (CdxTag* old = tag(name)) delete_locked(*old);
    CdxTagInfo info;
    static_cast<CdxTagSpec&>(info) = spec;
    info.name = name;
    TagPlan plan = plan_tag(sort(), spec.key_length, std::uint8_t(spec.pad), path_);
    TagHeader h = tag_header(spec);
    m.ensure_size();
    std::uint32_t base = std::uint32_t((m.file_size + cdx::kPage - 1) / cdx::kPage * cdx::kPage);
    std::vector<std::uint8_t> image(plan.bytes());
    encode_tag(h, plan, base, std::uint8_t(spec.pad), path_, image.data(), 1);
    if (m.alloc_end(std::uint32_t(image.size())) != base) cdx::fail(path_, rt::EG_WRITE, "Index file grew while locked");
    // Pages past the old end are not referenced until the directory names
    // the tag, so they are written at once.
    if (int e = pwrite_all(m.fd, image.data(), image.size(), base))
      cdx::fail(path_, rt::EG_WRITE, "Cannot write index file", e);
    h.options = image[14];
    m.headers[base] = h;
    std::string dir_key = name;
    dir_key.resize(m.directory->kl(), ' ');
    m.directory->insert(reinterpret_cast<const std::uint8_t*>(dir_key.data()), base, false);
    info.header_offset = base;
    m.tags.push_back(std::unique_ptr<CdxTag>(new CdxTag(this, info)));
    made = m.tags.back().get();
    m.changed = true;
    m.structural = true;
    ++m.mods;
    ++m.generation;
    return true;
  });
  return *made;
}

void CdxFile::delete_locked(CdxTag& t) {
  Impl& m = *impl_;
  std::vector<std::uint32_t> pages;
  t.tree_->collect_pages(pages);
  std::string dir_key = t.info_.name;
  dir_key.resize(m.directory->kl(), ' ');
  if (!m.directory->remove(reinterpret_cast<const std::uint8_t*>(dir_key.data()), t.info_.header_offset))
    cdx::corrupt(path_, 0, "tag " + t.info_.name + " missing from the tag directory");
  for (auto p : pages) m.free_page(p);
  m.free_page(t.info_.header_offset);
  m.free_page(t.info_.header_offset + cdx::kPage);
  m.headers.erase(t.info_.header_offset);
  m.dirty_headers.erase(t.info_.header_offset);
  t.gone_ = true;
  ++m.generation;
}

bool CdxFile::delete_tag(std::string_view name) {
  return change([&] {
    CdxTag* t = tag(name);
    if (t) delete_locked(*t);
    return t != nullptr;
  });
}

// ---------------------------------------------------------------------------
// CdxCursor

struct CdxCursor::Impl {
  CdxTree::Pos pos;
  std::uint64_t gen = ~0ull;

  static CdxTree& tree(CdxCursor& c) { return *c.tag_->tree_; }
  static CdxFile::Impl& file(CdxCursor& c) { return *c.tag_->file_->impl_; }

  static void set(CdxCursor& c, CdxTree::Pos p) {
    c.impl_->pos = p;
    c.impl_->gen = file(c).generation;
    if (!p.valid()) {
      c.valid_ = false;
      c.key_.clear();
      c.recno_ = 0;
      return;
    }
    Node& n = tree(c).get(p.page);
    c.valid_ = true;
    c.key_.assign(reinterpret_cast<const char*>(tree(c).key_at(n, p.idx)), tree(c).kl());
    c.recno_ = n.recnos[p.idx];
  }

  // Finds the cursor's entry again after a change; true when it still exists.
  static bool sync(CdxCursor& c) {
    if (!c.valid_) return false;
    if (c.impl_->gen == file(c).generation) return true;
    auto key = reinterpret_cast<const std::uint8_t*>(c.key_.data());
    if (c.key_.size() != tree(c).kl()) {
      set(c, {});
      return false;
    }
    CdxTree::Pos p = tree(c).lower(tree(c).entry_ge(key, c.recno_));
    bool exact = tree(c).entry_is(p, key, c.recno_);
    c.impl_->pos = p;
    c.impl_->gen = file(c).generation;
    return exact;
  }

  static bool phys_prev(CdxTree& t, CdxTree::Pos& p) {
    if (!p.valid()) {
      p = t.edge(true);
      return p.valid();
    }
    return t.step_prev(p);
  }

  template <class F>
  static bool run(CdxCursor& c, F&& fn) {
    CdxFile& f = *c.tag_->file_;
    return with_retry(*f.impl_, f.path_, [&] {
      f.check_tag(*c.tag_);
      return fn();
    });
  }

  // Moves one entry forward in key order (`forward`) or backward.
  static bool step(CdxCursor& c, bool forward) {
    return run(c, [&] {
      if (!c.valid_) return false;
      bool exact = sync(c);
      CdxTree::Pos p = c.impl_->pos;
      bool ok;
      if (forward)
        ok = exact ? (p.valid() && tree(c).step_next(p)) : p.valid();
      else
        ok = phys_prev(tree(c), p);
      set(c, ok ? p : CdxTree::Pos{});
      return ok;
    });
  }

  static bool edge(CdxCursor& c, bool last) {
    return run(c, [&] {
      CdxTree::Pos p = tree(c).edge(last);
      set(c, p);
      return p.valid();
    });
  }
};

CdxCursor::CdxCursor(CdxTag& tag) : tag_(&tag), impl_(std::make_unique<Impl>()) {}
CdxCursor::~CdxCursor() = default;

bool CdxCursor::first() { return Impl::edge(*this, tag_->info_.descending); }
bool CdxCursor::last() { return Impl::edge(*this, !tag_->info_.descending); }
bool CdxCursor::next() { return Impl::step(*this, !tag_->info_.descending); }
bool CdxCursor::prev() { return Impl::step(*this, tag_->info_.descending); }

CdxCursor::Seek CdxCursor::seek(std::string_view key, bool last) {
  Seek result = Seek::Eof;
  Impl::run(*this, [&] {
    CdxTree& t = Impl::tree(*this);
    std::size_t m = std::min<std::size_t>(key.size(), t.kl());
    auto want = reinterpret_cast<const std::uint8_t*>(key.data());
    auto lb = [&] {
      return t.lower([&](const std::uint8_t* k, std::uint32_t) { return std::memcmp(k, want, m) >= 0; });
    };
    auto ub = [&] {
      return t.lower([&](const std::uint8_t* k, std::uint32_t) { return std::memcmp(k, want, m) > 0; });
    };
    auto matches = [&](CdxTree::Pos p) {
      return p.valid() && std::memcmp(t.key_at(t.get(p.page), p.idx), want, m) == 0;
    };
    auto before = [&](CdxTree::Pos p) {
      Impl::phys_prev(t, p);
      return p;
    };
    // In key order the first entry of the key is at the lower bound and the
    // last just before the upper bound; a descending tag reads them the other
    // way round, and what follows a missing key there is the entry below it.
    bool first_in_order = last == tag_->info_.descending;
    CdxTree::Pos p;
    if (first_in_order) {
      p = lb();
      if (matches(p)) {
        result = Seek::Found;
      } else if (tag_->info_.descending) {
        p = before(p);
        result = p.valid() ? Seek::After : Seek::Eof;
      } else {
        result = p.valid() ? Seek::After : Seek::Eof;
      }
    } else {
      CdxTree::Pos u = ub();
      p = before(u);
      if (matches(p)) {
        result = Seek::Found;
      } else if (tag_->info_.descending) {
        result = p.valid() ? Seek::After : Seek::Eof;
      } else {
        p = u;
        result = p.valid() ? Seek::After : Seek::Eof;
      }
    }
    Impl::set(*this, p);
    return valid_;
  });
  return result;
}

std::uint32_t CdxCursor::peek_recno(std::ptrdiff_t steps) {
  CdxFile::Impl& f = *tag_->file_->impl_;
  if (!valid_ || steps == 0 || impl_->gen != f.generation) return 0;
  auto* slot = f.nodes.find(impl_->pos.page);
  if (!slot || !slot->node->leaf()) return 0;
  const Node* n = slot->node.get();
  const std::size_t idx = impl_->pos.idx;
  if (idx >= n->size()) return 0;
  std::size_t ahead = std::size_t(steps < 0 ? -steps : steps);
  // In this leaf, or else at most in its neighbour (in key order).
  const bool back = (steps < 0) != tag_->info_.descending;
  if (back ? ahead <= idx : idx + ahead < n->size()) return n->recnos[back ? idx - ahead : idx + ahead];
  ahead -= back ? idx + 1 : n->size() - idx;
  const std::uint32_t side = back ? n->left : n->right;
  if (side == cdx::kNoPage) return 0;
  auto* next = f.nodes.find(side);
  if (!next || !next->node->leaf() || ahead >= next->node->size()) return 0;
  const Node& m = *next->node;
  return m.recnos[back ? m.size() - 1 - ahead : ahead];
}

bool CdxCursor::seek_entry(std::string_view key, std::uint32_t recno) {
  std::string k = tag_->make_key(key);
  return Impl::run(*this, [&] {
    CdxTree& t = Impl::tree(*this);
    auto kp = reinterpret_cast<const std::uint8_t*>(k.data());
    CdxTree::Pos p = t.lower(t.entry_ge(kp, recno));
    Impl::set(*this, t.entry_is(p, kp, recno) ? p : CdxTree::Pos{});
    return valid_;
  });
}

}  // namespace quim::dbf
