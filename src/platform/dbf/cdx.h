// Compound index files (CDX): one file, many tags, one B-tree per tag.
//
// A `CdxFile` is one open index file. Its tags are listed in creation order
// (the order of their headers in the file), found by name without regard to
// letter case, built in bulk from (key, record number) pairs, deleted, and
// walked or changed entry by entry through `CdxTag` and `CdxCursor`.
// Keys are fixed-length byte strings compared as unsigned bytes; a key given
// shorter than the tag's key length is padded with the tag's pad byte (blank
// for text keys, 0 for binary keys), a longer one is cut to the key length.
// Entries with equal keys stand in record-number order. A descending tag
// stores the same bytes as an ascending one and is walked in reverse.
//
// Faults of the file (a broken page, a pointer out of range, an interrupted
// update) raise `CdxError`: a RuntimeError with SUBSYSTEM "DBFCDX", GENCODE
// EG_CORRUPTION (or EG_OPEN / EG_CREATE / EG_WRITE / EG_READ), FILENAME the
// index file and DESCRIPTION naming the page. Nothing more is written after
// such a fault; the caller reports it and rebuilds the index from the table.
//
// Several processes share one index file. The protocol, as invariants:
//  1. Every change to the file is made while holding the index lock: an
//     exclusive open-file-description lock on the index lock byte of locks.h
//     (`kIndexLock`, far beyond any real file size, the same offset for
//     every process). `CdxFile::lock()` takes it (waiting), nests, and
//     `unlock()` writes and releases it.
//  2. Under the lock a writer first re-reads the file header's change counter
//     (bytes 8-11) and update mark; when the counter differs from the one the
//     cached pages were read under, the whole page cache is dropped and the
//     header decoded afresh. (Every change moves the counter, so a header
//     decoded under the same counter is still what the file holds.)
//  3. A writer writes in this order (unless it marked the file, see
//     mark_update()): the file header with the counter
//     incremented (and the "update in progress" mark set when some single
//     insert or remove changed more than one page, or pages were added or
//     freed, or tags added or deleted), then every changed page, then (when
//     marked) the header with the mark cleared. A process killed in between
//     leaves every tree whole (a page not yet written keeps its old state) or
//     the mark set; whoever next takes the lock (or reads a page under a
//     shared lock) finds the mark and reports the index as needing a rebuild
//     instead of trusting half-written pages. A write the system refuses, or
//     a change that meets a damaged page half way, also leaves the mark and
//     writes nothing more. The table file is never touched here.
//  4. A reader without the lock may use its cached pages as long as the
//     counter it sees (through a shared mapping of the file header, so no
//     system call) equals the one they were read under. Every cursor
//     operation checks this first; when the counter moved the cache is dropped
//     and the cursor finds its entry (key, record number) again.
//  5. A page the reader does not hold is read under a shared lock on the same
//     byte (so never in the middle of an update), after re-checking the
//     counter under that lock; when it moved, the operation starts again on a
//     fresh cache.
//  6. Changes made by this process are seen at once by its own cursors: a
//     change moves the file's generation and every cursor re-finds its entry.
//  7. Pages freed by a change go to the free list of the file header (each free
//     page holds the next one's offset in its first four bytes, 0 ends the
//     list) and are reused before the file grows.
//  8. A rebuild of the whole file is written to a new file beside the old one
//     and renamed over it only when complete; the old file is never erased
//     first. It needs the table opened exclusively. On a shared open the
//     same image is written over the file in place under the lock
//     (rewrite()), between the update mark and its clearing, so the file
//     keeps the size of an exclusive rebuild however often it is rebuilt.
//  9. The update mark is only ever set under the lock, so a writer that gets
//     the lock and finds it knows that whoever set it is gone (killed, or
//     stopped by a failed write). With a repair installed (set_repair())
//     lock() then has the tags rebuilt from the table before it returns,
//     and the caller goes on as if nothing had happened; without one it
//     reports that the index must be rebuilt. A reader that finds the mark
//     under the shared lock takes the write lock to decide, when it has a
//     repair; without one (a read-only open, or the open itself, before a
//     repair can be installed) it reports that the index must be rebuilt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/error.h"

namespace quim::dbf {

class CdxError : public rt::RuntimeError {
 public:
  using rt::RuntimeError::RuntimeError;
};

// The longest key a tag can have.
inline constexpr std::uint16_t kCdxMaxKeyLength = 240;

struct CdxTagSpec {
  std::string name;      // up to 10 bytes; stored upper case
  std::string key_expr;  // kept as text; evaluated by the caller
  std::string for_expr;  // empty: no condition
  std::uint16_t key_length = 0;
  bool unique = false;
  bool descending = false;
  char pad = ' ';  // blank for text keys, '\0' for binary (numeric) keys
};

struct CdxTagInfo : CdxTagSpec {
  std::uint32_t header_offset = 0;
};

// Keys of tags whose key expression gives a number (or a date, as its day
// number): 8 bytes that sort as unsigned bytes in the order of the numbers
// (the IEEE double, big-endian, sign bit flipped for numbers >= 0 and every
// bit flipped for negative ones). Such tags take '\0' as pad byte.
std::string cdx_number_key(double value);
double cdx_key_number(std::string_view key);  // 0 when the key is not 8 bytes

struct CdxEntry {
  std::string key;
  std::uint32_t recno = 0;
};

// Entries for a bulk build without a string per key: entry i is the record
// recnos[i] with the key bytes keys[i * key_length, (i + 1) * key_length),
// already cut or padded to the tag's key length.
struct CdxEntries {
  std::string keys;
  std::vector<std::uint32_t> recnos;
  // Set by sort_cdx_entries(): in key order, then record order, without
  // twins (and with `sorted_unique`, one record per key). A build checks
  // the order before it relies on it.
  bool sorted = false;
  bool sorted_unique = false;
  std::size_t size() const { return recnos.size(); }
};

// Sorts entries for a bulk build of a tag with this key length (so that
// several tags can be sorted at once; a build does it itself otherwise).
// Pure computation, safe on any thread; std::invalid_argument when the keys
// do not match the key length. A large sort is shared out among up to
// `threads` threads that end before it returns.
void sort_cdx_entries(CdxEntries& entries, std::uint16_t key_length, bool unique, unsigned threads = 1);

class CdxFile;
class CdxTree;

// One tag of an open file. The object lives as long as its file object; once
// the tag is deleted (here or by another process) exists() is false and every
// use raises EG_NOORDER.
class CdxTag {
 public:
  const CdxTagInfo& info() const { return info_; }
  const std::string& name() const { return info_.name; }
  std::uint16_t key_length() const { return info_.key_length; }

  // The key as stored: cut or padded to the key length.
  std::string make_key(std::string_view key) const;

  // Adds an entry; false when it was already there, or when the tag is unique
  // and the key is already present (the first record of a key stays). Takes
  // the index lock for the change unless it is held.
  bool insert(std::string_view key, std::uint32_t recno);
  // Adds many entries at once, keys at the key length back to back, in any
  // order (sorted here); returns how many were added (as insert() would).
  std::size_t insert_many(CdxEntries entries);
  // Removes an entry; false when it was not there.
  bool remove(std::string_view key, std::uint32_t recno);
  // Number of entries (walks the leaves).
  std::size_t count();
  // The byte that trailing compression drops: blank for text keys (the
  // default for tags read from a file), '\0' for binary keys. Set it before
  // walking a tag whose key expression gives numbers.
  void set_pad(char pad);
  // False once the tag was deleted (here or by another process).
  bool exists() const { return !gone_; }

  CdxFile& file() { return *file_; }

 private:
  friend class CdxFile;
  friend class CdxCursor;
  CdxTag(CdxFile* file, CdxTagInfo info);
  CdxFile* file_;
  CdxTagInfo info_;
  std::unique_ptr<CdxTree> tree_;
  bool gone_ = false;

 public:
  ~CdxTag();
};

// A position in one tag, in the tag's order (reversed for descending tags).
// Every move returns whether the cursor stands on an entry.
class CdxCursor {
 public:
  explicit CdxCursor(CdxTag& tag);
  ~CdxCursor();
  CdxCursor(const CdxCursor&) = delete;
  CdxCursor& operator=(const CdxCursor&) = delete;

  enum class Seek {
    Found,  // on the first entry (in the tag's order) whose key starts with the given bytes
    After,  // not found; on the entry that follows the given key in the tag's order
    Eof,    // not found and nothing follows
  };

  bool first();
  bool last();
  bool next();
  bool prev();
  // Partial key: only the given bytes are compared (a key as long as the key
  // length or longer is an exact seek). `last` finds the last entry of the
  // key instead of the first.
  Seek seek(std::string_view key, bool last = false);
  // Stands on exactly the entry (key, recno); false (and Eof) when absent.
  bool seek_entry(std::string_view key, std::uint32_t recno);

  // The record number of the entry `steps` moves of next() on (prev() when
  // negative) when the pages holding it are at hand (no reading, no
  // locking), else 0. A hint only (to fetch records early): it may be stale.
  std::uint32_t peek_recno(std::ptrdiff_t steps);

  bool valid() const { return valid_; }
  const std::string& key() const { return key_; }
  std::uint32_t recno() const { return recno_; }
  CdxTag& tag() { return *tag_; }

 private:
  struct Impl;
  friend struct Impl;
  CdxTag* tag_;
  std::unique_ptr<Impl> impl_;
  bool valid_ = false;
  std::string key_;
  std::uint32_t recno_ = 0;
};

class CdxFile {
 public:
  // Opens an existing index file, the name matched without regard to case.
  // Raises CdxError (EG_OPEN with OSCODE, or EG_CORRUPTION) on failure.
  // `allow_marked`: an index whose update was interrupted opens too, with
  // its tag list read despite the mark (for its rebuild); every other use
  // still reports that it must be rebuilt.
  static std::unique_ptr<CdxFile> open(std::string_view path, bool read_only = false, bool allow_marked = false);
  // Creates a new empty index file (upper-case name when the given one does
  // not exist in another case); refuses an existing file (EG_CREATE).
  static std::unique_ptr<CdxFile> create(std::string_view path);
  // Writes a new file with these tags (each built from its entries, in any
  // order) beside `path` and renames it over `path`. The old file, if any,
  // stays intact until the rename.
  struct TagBuild {
    CdxTagSpec spec;
    std::vector<CdxEntry> entries;
    CdxEntries flat;  // used instead of `entries` when it holds any
  };
  static void rebuild(std::string_view path, std::vector<TagBuild> tags);

  // What the page caches of every open index file of the process hold:
  // pages kept decoded, and bytes of raw pages kept for reading ahead.
  static std::size_t decoded_pages_held();
  static std::size_t raw_bytes_held();
  // The budget of decoded pages for all open files (each keeps up to 64
  // beyond it, and whatever one operation touches); returns the one before.
  static std::size_t set_page_budget(std::size_t pages);

  ~CdxFile();
  CdxFile(const CdxFile&) = delete;
  CdxFile& operator=(const CdxFile&) = delete;

  const std::string& path() const { return path_; }
  bool read_only() const { return read_only_; }

  // Tags in creation order. The list is re-read when another process changed
  // the file.
  std::vector<CdxTag*> tags();
  // Nullptr when there is no such tag (name matched without regard to case).
  CdxTag* tag(std::string_view name);
  // Builds a tag from entries in any order (sorted here by key, then record
  // number; a unique tag keeps the first record of each key). A tag of the
  // same name is replaced. Raises CdxError on a bad spec (name empty or over
  // 10 bytes, key length 0 or over the limit) or a write failure.
  CdxTag& add_tag(const CdxTagSpec& spec, std::vector<CdxEntry> entries);
  // The same from keys already at the tag's key length (a keys buffer of
  // another size raises CdxError).
  CdxTag& add_tag_flat(const CdxTagSpec& spec, CdxEntries entries);
  // Builds several tags in one change, in the order given (each from `flat`,
  // or from `entries` when `flat` holds none), replacing tags of the same
  // names; their pages go to the end of the file in one write. The sorting
  // and encoding are shared out among threads that end before it returns.
  void add_tags(std::vector<TagBuild> builds);
  // False when there is no such tag.
  bool delete_tag(std::string_view name);

  // The index lock (invariant 1). Nested calls count; the last unlock writes
  // the changed pages and releases the lock.
  void lock();
  void unlock();
  bool locked() const { return lock_depth_ > 0; }
  // Writes changed pages without releasing the lock.
  void flush();
  // Makes what was written durable (fsync); EG_WRITE when the disk refuses.
  void sync();
  // Under the lock: writes the "update in progress" mark now (with the change
  // counter moved), before the caller changes something the tags must agree
  // with (the table's records). The mark stays through every flush and is
  // cleared by the last unlock after the changed pages are written, so a
  // process killed in between leaves an index that reports it must be
  // rebuilt.
  void mark_update();
  // Gives up the held lock after a failure of what the mark covered: nothing
  // more is written and the mark stays.
  void abort_update() noexcept;
  // Gives up the held lock when what the mark covered never happened (the
  // table is as it was and no page of this lock changed): the mark comes
  // off. Otherwise, or when clearing it fails, as abort_update().
  void cancel_update() noexcept;
  // True while the file says an update was interrupted.
  bool marked() const;
  // Under the lock: writes the whole file anew in place with these tags
  // (as rebuild() would lay it out, every other tag dropped, the free list
  // empty) and cuts it to that size. The image is made in a scratch file
  // beside the index first; then the mark goes on, the pages are written,
  // the file is cut and the header goes on without the mark. A failure
  // part way leaves the mark set.
  void rewrite(std::vector<TagBuild> tags);
  // What lock() calls, under the lock, when it finds the mark of a writer
  // that is gone: it must rewrite() the file from the table (the tags given
  // are those the file lists, or those known before when the interrupted
  // update left the tag list unreadable). A failure it throws leaves the
  // mark and is reported by lock().
  using Repair = std::function<void(CdxFile& file, const std::vector<CdxTag*>& tags)>;
  void set_repair(Repair repair) { repair_ = std::move(repair); }
  // For a rebuild of a marked index: while it lives the mark is not refused
  // (taking the lock, reading the tag list), so the tags can be replaced;
  // the rebuild's last write clears the mark.
  class MarkTolerance {
   public:
    explicit MarkTolerance(CdxFile& f);
    ~MarkTolerance();
    MarkTolerance(const MarkTolerance&) = delete;
    MarkTolerance& operator=(const MarkTolerance&) = delete;

   private:
    CdxFile& f_;
    bool was_;
  };

  // Holds the lock for a scope. Leaving the scope normally writes and may
  // throw a write failure (so does release()); leaving it through an
  // exception unlocks quietly. A failed write leaves the update mark set, so
  // the next use reports the index as needing a rebuild.
  class LockGuard {
   public:
    explicit LockGuard(CdxFile& f) : f_(&f), unwinding_(std::uncaught_exceptions()) { f_->lock(); }
    ~LockGuard() noexcept(false);
    void release();
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

   private:
    CdxFile* f_;
    int unwinding_;
  };

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  CdxFile();
  static std::unique_ptr<CdxFile> open_exact(const std::string& native, bool read_only, bool allow_marked = false);
  static void create_exact(const std::string& native);
  void load_tags();
  void repair_marked();
  void check_tag(CdxTag& tag);
  void delete_locked(CdxTag& tag);
  template <class Sort>
  CdxTag& add_sorted(const CdxTagSpec& spec, Sort&& sort);
  // Runs one change under the lock; a failure that left pages half changed
  // drops every unwritten change of the lock and marks the file for rebuild.
  template <class F>
  bool change(F&& fn) {
    lock();
    std::uint64_t before = mods();
    bool r;
    try {
      r = fn();
    } catch (...) {
      failed_change(before);
      throw;
    }
    unlock();
    return r;
  }
  std::uint64_t mods() const;
  void failed_change(std::uint64_t mods_before) noexcept;
  // Forgets every change not yet written.
  void abandon();
  void unlock_quietly() noexcept;
  std::string path_;
  bool read_only_ = false;
  int lock_depth_ = 0;
  Repair repair_;
  std::unique_ptr<Impl> impl_;
  friend class CdxTag;
  friend class CdxCursor;
  friend class CdxTree;
};

}  // namespace quim::dbf
