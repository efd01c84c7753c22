// One open table file (.DBF) with its memo file (.FPT) when it has memo
// fields: records by number, appends, delete flags, locks, pack and zap.
//
// Share modes. A shared open holds a read lock and an exclusive open a write
// lock on the open-mode byte (locks.h), for as long as the file is open, so
// the two exclude each other across processes and between two opens in one
// process. A refused open throws EG_OPEN with OSCODE 32 (sharing violation).
// Files are opened for reading and writing even for read-only opens (writes
// are refused by this class), so that every open can hold its locks; a file
// the user may only read is opened read-only and then holds a read lock even
// when opened exclusively.
//
// What other stations see. Records are read through a cache of blocks of
// records. On an exclusive open it is always valid. On a shared open it holds
// what was read since the last refresh(): the cursor calls refresh() where
// other stations' work must show (a new positioning, a re-read). Taking a
// record lock drops the cached part holding that record and re-reads the
// record count; taking the file lock drops the whole cache; an append
// re-reads the count under its append tail lock. record_count() is the count as
// last read; refresh() and refresh_count() read it again from the header.
//
// Writes. Every write goes to the file at once (the cache is updated in
// place), except appends while no other open can append: on an exclusive
// open, or while this open holds the file lock of a shared one. Those new
// records are kept in a tail buffer and written in bulk (records and the
// end-of-file byte first, then the count) when the buffer grows large, at
// flush_appends(), when the file lock is released and at close. Other
// stations see none of them before the count is written; a process killed
// before that loses only those new records. In a shared open a record may only be written while this open holds
// its record lock or the file lock (else EG_UNLOCKED). An append locks the
// new record and every number after it (shared opens; locks.h), re-reads the
// count, writes the record and the end-of-file byte, and only then the new
// count, keeping the new record's lock: a process
// killed at any point leaves a table that opens, with every record intact.
// An append that keeps that tail until its commit (keep_tail) writes nothing
// before it: no other open can append or lock past the count meanwhile, so
// the record waits in the tail buffer and goes, with its final bytes, in one
// write with the end-of-file byte, the count after it, at flush_appends(),
// its unlock, release_tail() or close; other stations see it from then on.
// Its lock sequence is thus one lock (the tail), one write (and the count
// through the header's mapping) and one unlock (record and tail).
//
// Damage. Open refuses, with EG_CORRUPTION naming the file and without writing
// anything, a header that is short or unknown, descriptors that do not add up,
// and a header that claims more records than the file holds (the driver does
// not guess which records are whole). A missing memo file of a table with memo
// fields is EG_OPEN naming the .FPT.
//
// Errors are quim::rt::RuntimeError carrying quim::rt::ErrorInfo: SUBSYSTEM
// "DBFCDX", GENCODE EG_OPEN / EG_CREATE / EG_CORRUPTION / EG_READ / EG_WRITE /
// EG_DATAWIDTH / EG_DATATYPE / EG_UNLOCKED / EG_READONLY / EG_SHARED /
// EG_APPENDLOCK, OSCODE the errno, or 32 for a sharing violation and 33 for a
// lock violation, FILENAME the file's path. Lock attempts are status results
// (bool) that the caller tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf_format.h"
#include "platform/dbf/fpt.h"
#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::dbf {

inline constexpr std::int64_t kOsSharingViolation = 32;
inline constexpr std::int64_t kOsLockViolation = 33;

struct OpenOptions {
  bool shared = true;
  bool read_only = false;
};

class DbfFile {
 public:
  ~DbfFile();
  DbfFile(const DbfFile&) = delete;
  DbfFile& operator=(const DbfFile&) = delete;

  // Opens a table. The name is found without regard to letter case ("\" and
  // drive letters as os/files.h handles them); the memo file is the same name
  // with the extension ".FPT", also found without regard to case.
  static std::unique_ptr<DbfFile> open(std::string_view path, OpenOptions options = {});

  // Creates a table from create rows (version 0x03, or 0xF5 with an FPT when a
  // field is M) and returns its native path. The file name is created upper
  // case in the folder (found without regard to case); an existing file of
  // that name is replaced only when no one has it open (else EG_CREATE with
  // OSCODE 32). The new file is complete before it takes the name. The table
  // is not left open.
  static std::string create(std::string_view path, const std::vector<FieldSpec>& fields,
                            std::uint8_t code_page = 0);

  // ---- the file ----------------------------------------------------------
  const std::string& path() const { return path_; }
  bool shared() const { return options_.shared; }
  bool read_only() const { return options_.read_only; }
  std::uint8_t version() const { return header_.version; }
  std::uint8_t code_page() const { return header_.code_page; }
  std::uint8_t table_flags() const { return header_.table_flags; }
  // Sets or clears the production-index flag (header byte 28).
  void set_production_index_flag(bool on);
  // Date of last update from the header (empty when the bytes are no date).
  quim::rt::Date last_update() const;
  std::uint16_t header_length() const { return header_.header_length; }
  std::uint16_t record_length() const { return header_.record_length; }

  // ---- fields --------------------------------------------------------------
  const std::vector<FieldDesc>& fields() const { return fields_; }
  std::size_t field_count() const { return fields_.size(); }
  // Zero-based position of a field by name (trimmed, any case), or -1.
  int field_index(std::string_view name) const;
  // The structure as create rows (DBSTRUCT).
  std::vector<FieldSpec> structure() const;
  bool has_memo() const { return memo_ != nullptr; }

  // ---- records (numbered from 1) -------------------------------------------
  std::uint32_t record_count() const { return header_.record_count; }
  // Re-reads the record count from the header and returns it (the count
  // kept here while appends are buffered: no other open can change it then).
  std::uint32_t refresh_count();
  // Writes buffered appends: records and end-of-file byte, then the count.
  // When that fails the buffered records are given up (the file is cut back
  // to the records before them, see append_undone()) and the error thrown.
  void flush_appends();
  bool has_buffered_appends() const { return pending_first_ != 0; }
  // Drops cached records and re-reads the count (see the top of this file).
  void refresh();
  // The bytes of a record (flag byte included), valid until the next call on
  // this file. Record 0 or beyond the count throws EG_READ (the cursor shows
  // its blank phantom record past the end itself).
  std::string_view record(std::uint32_t recno);
  // The same, read from the file past the cache on shared opens (buffered
  // appends come from the buffer).
  std::string_view record_fresh(std::uint32_t recno);
  bool is_deleted(std::uint32_t recno) { return record(recno)[0] == kDeletedFlag; }
  // Asks the processor to fetch a cached record's bytes ahead of use (a hint:
  // nothing when the record is not in the cache).
  void prefetch(std::uint32_t recno) const;
  // Bytes held by the record caches of every open table in this process.
  static std::size_t cache_bytes();
  // The budget of those caches (64 MB; each file may hold its first 64 KB
  // and a block beyond it); returns the one before.
  static std::size_t set_cache_budget(std::size_t bytes);
  // A record of blanks with the live flag.
  std::string blank_record() const;

  // Writes a whole record (record_length bytes, flag byte included).
  void write_record(std::uint32_t recno, std::string_view bytes);
  // Sets or clears the delete flag of a record.
  void set_deleted(std::uint32_t recno, bool deleted);
  // Appends a record and returns its number; on a shared open the new record
  // is locked by this open (unlock it after the commit). Bytes empty: blanks.
  // When another open holds the file lock it throws EG_APPENDLOCK with OSCODE
  // 33 and nothing is written. Other locks of this open are kept.
  // `keep_tail`: the locks of every number after the new record stay held
  // too, so no other open appends, until release_tail() or the new record's
  // unlock, which then releases both in one call (for a caller that holds
  // the table's indexes from the append to the record's commit anyway);
  // the record is buffered until then (see the top of this file).
  std::uint32_t append(std::string_view bytes = {}, bool keep_tail = false);
  // Lets other opens append again after append(..., true), writing the
  // buffered record first (given up, quietly, when that fails: call
  // flush_appends() first to see the failure).
  void release_tail() noexcept;
  // After append() or flush_appends() failed: true when the file's count is
  // as it was before (the failed records are not part of the table).
  bool append_undone() const { return append_undone_; }
  // The first buffered record (0: none buffered).
  std::uint32_t pending_first() const { return pending_first_; }
  // Takes back the record just appended when nothing can stand after it
  // (its append tail still held, see append(..., true)): the count goes back,
  // the file is cut to the records before it and its lock and the tail are
  // released; the last record still buffered is simply dropped, and one
  // that a failed flush gave up counts as taken back. False when that
  // cannot be done (the record then stays).
  bool take_back_append(std::uint32_t recno) noexcept;
  // Gives up the buffered records (the count in memory goes back to the
  // file's).
  void drop_appends() noexcept;
  // How many times pack or zap put a new file in the table's place.
  std::uint64_t replacements() const { return replacements_; }

  // Field values of a record's bytes (see dbf_format.h), with this file's name
  // in the errors. Memo fields: get_field gives the block number; use memo().
  quim::rt::Usual get_field(std::string_view record, std::size_t field) const;
  void put_field(std::string& record, std::size_t field, const quim::rt::Usual& value) const;
  // The text of a record's memo field (empty when none).
  std::string read_memo(std::string_view record, std::size_t field);
  // Stores a memo text for the field in the record's bytes (the record must
  // then be written with write_record; a shared open needs the record lock).
  void write_memo(std::string& record, std::size_t field, std::string_view text);

  // ---- locks (status results: false when another open holds it) ------------
  // Tries: below 1 takes the run-wide lock_tries setting.
  bool lock_record(std::uint32_t recno, int tries = 0);
  void unlock_record(std::uint32_t recno);
  bool lock_file(int tries = 0);
  void unlock_file();
  // Releases every record lock and the file lock of this open.
  void unlock_all();
  bool holds_record_lock(std::uint32_t recno) const { return file_locked_ || locked_.count(recno) > 0; }
  bool holds_file_lock() const { return file_locked_; }
  const std::set<std::uint32_t>& locked_records() const { return locked_; }
  // The descriptor locks are taken on (for tests and the index layer).
  int fd() const { return fd_; }

  // ---- whole-file operations (exclusive opens only, else EG_SHARED) ---------
  // Removes deleted records: the new file is built beside and renamed into
  // place; memo blocks stay where they are.
  void pack();
  // Removes every record (and every memo).
  void zap();

  // Writes buffered appends and makes the table and its memo file durable
  // (one fsync each); EG_WRITE when the disk refuses.
  void sync();

  void close();

 private:
  DbfFile() = default;
  void load(std::string native, OpenOptions options);
  void check_writable(std::uint32_t recno, const char* operation);
  void write_at(std::uint64_t offset, std::string_view bytes, const char* operation);
  void write_count(std::uint32_t count);
  // After a failed append: the count `count` written back (it may have been
  // half written) and the file cut back to its records and end-of-file
  // byte, so no record stands past the count. Best effort: the failure
  // being reported is the append's.
  void cut_back(std::uint32_t count, bool count_touched) noexcept;
  bool append_undone_ = false;
  std::uint64_t replacements_ = 0;
  void read_at(std::uint64_t offset, char* out, std::size_t n, const char* operation) const;
  void touch_header();
  std::uint32_t lock_append_tail();
  void release_records(std::uint32_t first, std::uint32_t last);
  void drop_cache();
  void replace_file(const std::string& new_contents_path);
  [[noreturn]] void fail(int gencode, std::string description, std::int64_t oscode = 0) const;

  std::string path_;
  OpenOptions options_;
  int fd_ = -1;
  // A shared open reads the record count through a shared mapping of the
  // file's first bytes, which shows every other open's write at once, so an
  // append needs no read call (null when the system
  // refuses the mapping: the count is read from the file).
  const unsigned char* head_map_ = nullptr;
  // The same mapping when this open may write (shared writable opens): the
  // count is stored through it.
  unsigned char* head_write_ = nullptr;
  DbfHeader header_;
  std::vector<FieldDesc> fields_;
  std::unique_ptr<FptFile> memo_;
  std::set<std::uint32_t> locked_;
  std::uint32_t tail_of_ = 0;  // the appended record whose tail stays held (0: none)
  std::uint32_t given_up_ = 0;  // a held append given up before it reached the file
  bool file_locked_ = false;
  bool date_written_ = false;

  // Cache of blocks of records: block b holds records b*per_block+1 onward,
  // in kParts parts of per_part_ records, each read or not on its own. The
  // buffers stay allocated when the cache is dropped (a refresh of a shared
  // open) and are filled again in place, never zeroed first; their memory is
  // bounded per file and, beyond a small floor, by one budget for all open
  // files (cache_bytes()).
  static constexpr std::uint32_t kParts = 8;
  static constexpr std::uint32_t kNoPart = 0xFF;
  struct Block {
    std::uint32_t first = 0;       // first record number in the block
    std::int64_t block = -1;       // the block number it holds (-1: free)
    std::uint8_t valid = 0;        // parts read whole
    std::uint8_t ahead = 0;        // parts read with another and not used yet
    std::uint32_t short_part = kNoPart;  // a part cut short by the end of the file
    std::uint32_t short_count = 0;       // the records read of it
    std::unique_ptr<char[]> bytes;
  };
  char* held_record(std::uint32_t recno);
  void forget_record(std::uint32_t recno);
  Block& block_for(std::size_t b);
  const char* load_record(std::uint32_t recno);
  bool room_for_block() const;
  void release_cache_memory() noexcept;
  std::uint32_t per_part_ = 1;
  std::uint32_t per_block_ = 1;
  std::size_t block_bytes_ = 0;
  std::vector<std::int32_t> slot_of_;  // block number -> slot in pool_ (-1: not held)
  std::vector<Block> pool_;
  std::vector<std::uint32_t> free_slots_;
  std::size_t cache_owned_ = 0;  // bytes of pool_ counted in cache_bytes()
  std::uint32_t ahead_loaded_ = 0, ahead_used_ = 0, misses_ = 0;
  std::size_t last_miss_ = ~std::size_t(0) - 1;  // block * kParts + part
  std::string scratch_;

  // Buffered appends: records pending_first_ .. record_count (0: none).
  bool buffers_appends() const { return !options_.read_only && (!options_.shared || file_locked_); }
  char* pending_record(std::uint32_t recno);
  std::string pending_;
  std::uint32_t pending_first_ = 0;
};

}  // namespace quim::dbf
