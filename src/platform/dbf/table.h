// The work area: one cursor over a table file and its compound indexes.
//
// A `Table` opens one DBF (dbf_file.h) with the CDX files that go with it
// (cdx.h) and keeps a current record: positioning (top, bottom, a record
// number, skips), the blank phantom record past the end, the controlling
// order with seeks and scopes, a filter, relations to child cursors, field
// reads and writes, appends, deletes, locks, and the bulk operations (count,
// locate, sum, copy, append from another table, pack, zap, tag creation and
// rebuilding). It is the record source that stored key expressions, FOR
// conditions and filters evaluate against (record.h).
//
// Promises:
//  - Visibility. With DELETED on (the run-wide setting, read at each move)
//    deleted records are hidden from every move, seek, count and scan; a
//    filter hides the records it rejects; in an order, scopes limit the view
//    to keys between the top and bottom scope values. GOTO alone goes to any
//    record.
//  - The current record is a buffer. Field writes change the buffer; commit()
//    (also every move, close and lock change) writes it, then updates every
//    tag of every open index: the old key removed and the new one inserted
//    when they differ, FOR conditions evaluated on both. All keys are
//    evaluated before anything is written, so a key that fails to evaluate
//    leaves the file as it was.
//  - On a shared open a record is written only while this cursor holds its
//    lock (or the file lock); a field write to an unlocked record is refused
//    with EG_UNLOCKED before the buffer changes. Appends lock the new record.
//  - What other stations did: on a shared open, top, bottom, a skip of 0 and
//    refresh() drop every cached record and read the record count again;
//    goto reads the record it lands on from the file. Skips and seeks use
//    cached records, which are dropped whenever they are older than
//    kSharedCacheMillis, so neither shows another station's commit later
//    than that. Index pages are re-validated by the index's change counter
//    on every step. Taking a record lock re-reads that record.
//  - Runs of changes. Under the file lock of a shared open, and on an
//    exclusive open, appended records are buffered (dbf_file.h) and the
//    index files stay locked and marked "update in progress" from the first
//    change until commit(), unlock_all() or close(): then the records and the
//    count are written, then the index pages, then the mark is cleared.
//    Other stations see the run whole when it ends (their index reads wait
//    for it). Without such a lock every commit and append marks the index
//    files it changes before writing the record and clears the mark once
//    the tags agree. An append keeps its index files locked and marked
//    until the new record's commit, which puts the record's keys in once;
//    other stations' index reads wait for that commit. The hold ends early
//    (the blank record's keys go in, the mark comes off) when the cursor
//    refreshes, takes the file lock or closes, when the commit's keys fail,
//    and before its thread waits for any table lock (so a second cursor of
//    the same thread never waits for the first). A station killed in
//    between leaves indexes that report they must be rebuilt, never tags
//    that silently disagree with the records.
//  - Expected failures (an open refused because another station holds the
//    file, a lock held by another) return false and leave the reason in
//    status(): GENCODE EG_OPEN with OSCODE 32 for a sharing violation,
//    EG_LOCK or EG_APPENDLOCK for locks. Faults (damaged files, bad
//    arguments, writes without a lock, numbers too wide for their field)
//    throw quim::rt::RuntimeError with SUBSYSTEM "DBFCDX" and FILENAME.
//  - Text is bytes; keys compare as unsigned bytes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/cdx.h"
#include "platform/dbf/dbf_file.h"
#include "platform/runtime/error.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/record.h"
#include "platform/runtime/usual.h"

namespace quim::dbf {

class KeyWriter;

// An expression given as text (compiled at user trust: such texts are stored
// data) or as a code block, or nothing. Text keeps its source for reading
// back (the FILTER() text).
class TableExpr {
 public:
  TableExpr() = default;
  TableExpr(const char* text) : TableExpr(std::string_view(text)) {}
  TableExpr(const std::string& text) : TableExpr(std::string_view(text)) {}
  TableExpr(std::string_view text);
  // A string is compiled as text, a code block is kept, nil gives nothing.
  TableExpr(const rt::Usual& text_or_block);
  // A code block with the text it stands for.
  TableExpr(const rt::Usual& block, std::string text);

  bool empty() const { return !expr_ && block_.is_nil(); }
  const std::string& text() const { return text_; }
  // Evaluates against the current record; nothing gives nil.
  rt::Usual eval() const;
  // A condition: nothing is true; a value that is not logical is an error.
  bool test() const;

 private:
  std::shared_ptr<const rt::Expression> expr_;
  rt::Usual block_;
  std::string text_;
};

// The records a bulk operation visits (the xBase FOR / WHILE / NEXT / RECORD
// / REST clauses). Without WHILE, NEXT, RECORD or REST it starts at the top
// of the view; with any of them at the current record.
struct TableScope {
  TableExpr for_;
  TableExpr while_;
  std::int64_t next = 0;    // at most this many records (0: no limit)
  std::int64_t record = 0;  // this one record alone (0: none)
  bool rest = false;
};

struct TableOpen {
  bool shared = true;
  bool read_only = false;
  // Opens the compound index of the same base name when it exists.
  bool production_index = true;
  // Opens that index even when an update of it was interrupted, for its
  // rebuild (see set_index()).
  bool repair_index = false;
};

// Where the work areas report an index file they repaired: one line naming
// the file and its rebuilt tags, written when a station found the update
// mark of a station that is gone and rebuilt the tags from the table (the
// program installs its error log; with none installed nothing is said).
using IndexRepairLog = std::function<void(const std::string& line)>;
// Installs a log and returns the previous one.
IndexRepairLog set_index_repair_log(IndexRepairLog log);

// Installs a repair log for a scope and puts the previous one back.
class IndexRepairLogGuard {
 public:
  explicit IndexRepairLogGuard(IndexRepairLog log) : old_(set_index_repair_log(std::move(log))) {}
  ~IndexRepairLogGuard() { set_index_repair_log(std::move(old_)); }
  IndexRepairLogGuard(const IndexRepairLogGuard&) = delete;
  IndexRepairLogGuard& operator=(const IndexRepairLogGuard&) = delete;

 private:
  IndexRepairLog old_;
};

class Table : public rt::RecordSource {
 public:
  // Ends every append hold of the calling thread: the blank records' keys
  // go in and the index marks come off, so other stations need not wait for
  // those commits. Called before the thread waits for a lock, and by the
  // program before its event loop waits for the user (an append whose commit
  // waits for the user's typing must never keep other stations waiting).
  static void settle_held_appends();

  static constexpr int kSharedCacheMillis = 100;

  Table();
  ~Table() override;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // ---- files ----------------------------------------------------------------
  // Opens a table (found without regard to letter case). False when another
  // station's open excludes this one (status(): EG_OPEN, OSCODE 32); other
  // failures throw. An open cursor is closed first.
  bool open(std::string_view path, TableOpen how = {});
  // Creates a table from DBCREATE rows {name, type, length, decimals} and
  // returns its path. Replaces a file of that name that no one has open; a
  // compound index of the same base name, which belonged to the replaced
  // table, is deleted.
  static std::string create(std::string_view path, const rt::Array& structure);
  // Creates a table and opens it exclusively; the table, its memo file and its
  // indexes are deleted when the cursor closes.
  void create_temp(std::string_view path, const rt::Array& structure);
  // Commits, releases every lock, closes the files.
  void close();
  bool used() const { return dbf_ != nullptr; }
  bool shared() const;
  bool read_only() const;
  const std::string& path() const;
  // The last expected failure (open refused, lock refused); GENCODE 0 when
  // the last such call succeeded.
  const rt::ErrorInfo& status() const { return status_; }
  // DBSTRUCT rows {name, type, length, decimals}.
  rt::Array dbstruct() const;
  void set_alias(rt::Symbol alias) { alias_ = alias; }

  // ---- positioning ----------------------------------------------------------
  void go_top();
  void go_bottom();
  // Any record, visible or not; beyond the count (or below 1): the phantom.
  void go_to(std::int64_t recno);
  void skip(std::int64_t n = 1);

  // ---- records ----------------------------------------------------------------
  using rt::RecordSource::field_get;
  int field_pos(rt::Symbol name) const override;
  int field_count() const override;
  rt::Symbol field_name(int pos) const override;
  rt::Usual field_get(int pos) override;
  void field_put(int pos, const rt::Usual& value) override;
  rt::Usual field_get(std::string_view name);
  void field_put(std::string_view name, const rt::Usual& value);
  std::uint64_t layout_version() const override { return layout_; }
  std::int64_t recno() const override { return recno_; }
  std::int64_t lastrec() const override;
  bool deleted() const override;
  bool eof() const override { return eof_; }
  bool bof() const override { return bof_; }
  bool found() const override { return found_; }
  rt::Symbol alias() const override { return alias_; }

  // Appends a blank record and stands on it, locked. False when the header
  // lock could not be had (status(): EG_APPENDLOCK).
  bool append();
  void delete_();
  void recall();
  // Writes the current record's changes and brings every tag up to date.
  void commit();
  // Re-reads the current record from the file (changes not committed are lost).
  void refresh();

  // ---- locks ------------------------------------------------------------------
  // Locks a record (0: the current one) keeping the other locks; tries below 1
  // take the run-wide lock_tries. True at the phantom record (nothing to lock).
  bool rlock(std::int64_t recno = 0, int tries = 0);
  // Commits and releases one record's lock (0: the current record).
  void unlock(std::int64_t recno = 0);
  // Commits and releases every lock of this cursor.
  void unlock_all();
  bool flock(int tries = 0);
  bool is_locked(std::int64_t recno = 0) const;

  // ---- orders -----------------------------------------------------------------
  // Opens another index file (found without regard to case) beside the open
  // ones; its tags get the next order numbers. A name without a folder is in
  // the run-wide default folder (the table's folder when none is set), as
  // are the index files that create_order() names.
  // `for_repair`: an index whose update was interrupted opens as well,
  // for reindex() to rebuild; until then its orders are listed but none
  // becomes controlling, and using one reports that it must be rebuilt.
  void set_index(std::string_view cdx_path, bool for_repair = false);
  // Order 0 is record order; numbers count the tags of the open index files
  // from 1. False when there is no such order (the order stays as it was).
  bool set_order(int order);
  bool set_order(std::string_view tag, std::string_view cdx_path = {});
  int index_ord() const { return order_; }
  int order_count() const;
  // Name, key text and FOR text of an order (0: the controlling one); empty
  // for record order or no such order.
  std::string order_name(int order = 0) const;
  std::string order_key(int order = 0) const;
  std::string order_for(int order = 0) const;
  bool order_descending(int order = 0) const;
  bool order_unique(int order = 0) const;
  // The key of the current record in the controlling order (nil in record
  // order; the key of the blank record at the phantom).
  rt::Usual order_key_val();

  // Seeks a key in the controlling order: a text shorter than the key matches
  // its first bytes. Not found: the phantom, or with soft seek (the argument,
  // else the run-wide setting) the next key. `last` finds the last record of
  // equal keys. Returns found(). In record order a number goes to that record.
  bool seek(const rt::Usual& key, std::optional<bool> soft = std::nullopt, bool last = false);

  // Scopes of the controlling order (nil clears); they belong to the order
  // that is controlling when they are set and are cleared when it changes.
  void set_scope_top(const rt::Usual& value);
  void set_scope_bottom(const rt::Usual& value);
  void clear_scope();
  const rt::Usual& scope_top() const { return scope_top_; }
  const rt::Usual& scope_bottom() const { return scope_bottom_; }

  // ---- filters and relations ---------------------------------------------------
  void set_filter(TableExpr filter);
  void clear_filter();
  // The filter's text ("" when none, or when it was given as a block alone).
  std::string filter_text() const { return filter_.text(); }
  // After every move of this cursor the child seeks the key evaluated here
  // (in record order: goes to that record number).
  void set_relation(Table& child, TableExpr key);
  void clear_relations();

  // ---- bulk operations -----------------------------------------------------
  std::int64_t count(const TableScope& scope = {});
  // Stands on the first record that meets the FOR condition (found()); the
  // condition is kept for continue_locate().
  bool locate(const TableScope& scope);
  bool continue_locate();
  // Sums each value over the scope.
  std::vector<double> sum(const std::vector<TableExpr>& values, const TableScope& scope = {});
  // Copies the visible records in the scope to a new table of the same
  // structure (or of the named fields); a failed copy leaves no file behind.
  // Returns the number of records copied.
  std::int64_t copy_to(std::string_view path, const TableScope& scope = {},
                       const std::vector<std::string>& fields = {});
  // Appends the visible records of another table, fields matched by name and
  // converted to this table's types. A value that does not fit refuses the
  // record (throws; the records appended before it stay). Returns the count.
  std::int64_t append_from(std::string_view path, const TableScope& scope = {});
  std::int64_t append_from(Table& source, const TableScope& scope = {});

  // Exclusive opens only (else EG_SHARED): remove deleted records / all
  // records, then rebuild every tag.
  void pack();
  void zap();

  struct OrderSpec {
    std::string tag;
    std::string key;
    std::string for_condition;
    bool unique = false;
    bool descending = false;
    std::string cdx_path;    // empty: the table's own index file
    bool temporary = false;  // lives only while this cursor is open
  };
  // Builds a tag from every record (deleted ones included), replacing a tag of
  // the same name, and makes it the controlling order.
  void create_order(const OrderSpec& spec);
  // False when there is no such tag.
  bool delete_order(std::string_view tag, std::string_view cdx_path = {});
  // Rebuilds every tag of every open index file from the records.
  void reindex();
  // Makes the table, its memo file and its index files durable (one fsync
  // each): a form's save calls it once after its commit, a bulk run once at
  // its end.
  void sync();

  // The file layer underneath (for the framework and tests).
  DbfFile* file() { return dbf_.get(); }

  // Consistency checks (table_check.h): findings, one line each, empty
  // when sound. Every open tag walked against the records' keys; every
  // memo field's block read.
  std::vector<std::string> check_orders();
  std::vector<std::string> check_memos();
  // The compound index of the table's base name ("" when there is none).
  std::string production_cdx_file() const;

 private:
  struct Order;
  struct Bag;
  // Unlocks the index file of every bag, even after one refuses; the first
  // failure is thrown once all were tried.
  static void unlock_bags(const std::vector<Bag*>& bags);
  struct Relation {
    Table* child;
    TableExpr key;
  };

  // table.cpp
  void require_open(const char* operation) const;
  [[noreturn]] void fail(int gencode, std::string description, const char* operation) const;
  void load(std::uint32_t recno);
  void load_fresh(std::uint32_t recno);
  void load_phantom();
  void age_cache();
  void make_hot(const char* operation);
  void check_writable(const char* operation);
  bool set_status_lock(bool ok, int gencode, const char* what);
  void after_move();
  void delete_temp_files();
  void put_field_at(std::size_t idx, const rt::Usual& value);
  // Stores a memo text for the current record; when it fails on a record
  // appended and not yet committed, the record is taken back.
  void put_memo(std::size_t idx, std::string_view text);
  void take_back_uncommitted_append() noexcept;

  // table_order.cpp
  // `unlock_follows`: the record's unlock comes right after and releases an
  // append's held tail with the record (see DbfFile::append).
  void commit_record(bool unlock_follows = false);
  bool batching() const;
  std::vector<Bag*> writable_bags(const std::vector<bool>* only = nullptr);
  void hold_indexes();
  void end_batch();
  void open_bag(const std::string& path, bool production, bool temporary, bool for_repair = false);
  bool usable_first_order() const;
  void rebuild_orders();
  void replace_records(const std::function<void()>& change);
  void rebuild_bags();
  Order* current_order();
  const Order* order_at(int order) const;
  Order& compile_order(Bag& bag, CdxTag& tag);
  std::unique_ptr<Order> make_order(Bag& bag, CdxTag& tag);
  // Has the bag's index file rebuilt from the records by whoever finds the
  // mark of a station that is gone (see CdxFile::set_repair).
  void install_repair(Bag& bag);
  void repair_bag(Bag& bag, CdxFile& file, const std::vector<CdxTag*>& tags);
  std::string key_of(Order& o, const std::string& rec, bool* in_tag);
  std::string seek_key(const Order& o, const rt::Usual& value, bool* ok) const;
  void update_tags(bool unlock_follows = false);
  void apply_pending();
  void drop_keys_past_end() noexcept;
  bool indexes_held() const;
  CdxEntries build_entries(Order& o, std::optional<KeyWriter>* rest = nullptr, std::uint32_t* rest_from = nullptr);
  std::vector<CdxEntries> build_all_entries(const std::vector<Order*>& orders);
  void read_records(std::uint32_t first, std::uint32_t last, char* out);
  std::string production_cdx_path() const;
  Bag* find_bag(std::string_view cdx_path);
  Bag& bag_for_create(std::string_view cdx_path, bool temporary);

  // table_nav.cpp
  bool visible();
  bool order_first(Order& o);
  bool order_last(Order& o);
  bool first_visible();
  bool last_visible();
  void sync_children();
  enum class Sync { OnCurrent, OnNext, AtEnd };
  Sync sync_cursor(Order& o);
  int scope_side(const std::string& key) const;
  bool step_order(Order& o, bool forward, bool have_candidate);
  bool step_records(bool forward, std::int64_t from);

  // An append on a shared open without the file lock keeps its index files
  // locked and marked until the new record's commit, which then puts the
  // record's own keys in at once (no blank keys in and out again). The
  // blank record's keys wait here for when the hold must end first.
  struct HeldKey {
    Order* order;
    std::string key;
    bool in;
  };
  std::vector<Bag*> append_hold_;
  std::vector<HeldKey> held_keys_;
  std::uint32_t held_recno_ = 0;
  // The first record appended in the current run under held indexes (0:
  // none yet): while the buffered records still start there, none of the
  // run's records has reached the file.
  std::uint32_t batch_first_ = 0;
  void settle_append();
  void forget_hold();

  // table_bulk.cpp
  void each(const TableScope& scope, const std::function<bool()>& f);
  std::int64_t append_records(Table& source, const TableScope& scope);

  std::unique_ptr<DbfFile> dbf_;
  TableOpen how_;
  bool temp_ = false;
  rt::Symbol alias_;
  std::vector<rt::Symbol> field_syms_;
  std::uint64_t layout_ = 0;
  rt::ErrorInfo status_;

  // the current record
  std::int64_t recno_ = 0;
  std::string rec_;   // the buffer
  std::string orig_;  // the record as read before the first change (hot records)
  const std::string* view_ = &rec_;  // what field reads see (key evaluation may switch it)
  // Points field reads at other record bytes (to evaluate the keys of a
  // record that is not the current one) and puts the view back when it ends.
  class ViewScope {
   public:
    ViewScope(Table& t, const std::string& rec) : t_(t), saved_(t.view_) { t.view_ = &rec; }
    ~ViewScope() { t_.view_ = saved_; }
    ViewScope(const ViewScope&) = delete;
    ViewScope& operator=(const ViewScope&) = delete;

   private:
    Table& t_;
    const std::string* saved_;
  };
  bool hot_ = false;
  bool appended_ = false;
  bool eof_ = true;
  bool bof_ = true;
  bool found_ = false;
  // When the cached records of a shared open were last dropped.
  std::chrono::steady_clock::time_point cache_time_{};

  // orders
  std::vector<std::unique_ptr<Bag>> bags_;
  std::vector<Order*> orders_;
  int order_ = 0;
  std::uint64_t orders_seen_ = 0;
  rt::Usual scope_top_;
  rt::Usual scope_bottom_;
  std::string scope_top_key_;
  std::string scope_bottom_key_;
  bool has_scope_top_ = false;
  bool has_scope_bottom_ = false;

  TableExpr filter_;
  std::vector<Relation> relations_;
  TableScope locate_;
  bool locating_ = false;
};

}  // namespace quim::dbf
