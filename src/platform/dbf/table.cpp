// The work area: opening, closing, creating, the record buffer, field reads
// and writes, appends, deletes and locks.
#include "platform/dbf/table.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <algorithm>
#include <filesystem>

#include "platform/dbf/locks.h"
#include "platform/dbf/table_internal.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/settings.h"

namespace quim::dbf {

using rt::Usual;

// ---- TableExpr -----------------------------------------------------------------

TableExpr::TableExpr(std::string_view text) : text_(text) {
  if (text.find_first_not_of(" \t") == std::string_view::npos) {
    text_.clear();
    return;
  }
  expr_ = std::make_shared<const rt::Expression>(rt::Expression::compile(text, rt::Trust::User));
}

TableExpr::TableExpr(const Usual& v) {
  if (v.is_string()) {
    *this = TableExpr(v.as_string());
  } else if (v.is_block()) {
    block_ = v;
    text_ = v.as_block()->text();
  } else if (!v.is_nil()) {
    rt::arg_error("TableExpr", 1, v, rt::Type::String, "Expression text or code block expected");
  }
}

TableExpr::TableExpr(const Usual& block, std::string text) : TableExpr(block) { text_ = std::move(text); }

Usual TableExpr::eval() const {
  if (expr_) return expr_->eval();
  if (!block_.is_nil()) return block_.eval();
  return {};
}

bool TableExpr::test() const {
  if (empty()) return true;
  Usual v = eval();
  if (!v.is_logic()) {
    rt::ErrorInfo e;
    e.SUBSYSTEM = "DBFCDX";
    e.GENCODE = rt::EG_DATATYPE;
    e.DESCRIPTION = "Condition does not give a logical value";
    e.OPERATION = text_;
    e.ARG = v;
    throw rt::RuntimeError(std::move(e));
  }
  return v.as_logic();
}

// ---- opening and closing ---------------------------------------------------------

namespace {

// The cursors of this thread whose appends hold their index files.
std::vector<Table*>& holders() {
  thread_local std::vector<Table*> list;
  return list;
}

}  // namespace

Table::Table() {
  static const bool hooked = [] {
    set_before_lock_wait(&Table::settle_held_appends);
    // A forked child shares its parent's open files and their locks: the
    // holds are the parent's to end, never the child's.
    ::pthread_atfork(nullptr, nullptr, [] { holders().clear(); });
    return true;
  }();
  (void)hooked;
}

Table::~Table() {
  try {
    close();
  } catch (...) {
    // A destructor cannot report: close() explicitly to see failures.
  }
}

bool Table::shared() const { return dbf_ && dbf_->shared(); }
bool Table::read_only() const { return dbf_ && dbf_->read_only(); }

const std::string& Table::path() const {
  static const std::string none;
  return dbf_ ? dbf_->path() : none;
}

void Table::fail(int gencode, std::string description, const char* operation) const {
  throw dbf_error(gencode, std::move(description), dbf_ ? dbf_->path() : std::string(), 0, operation);
}

void Table::require_open(const char* operation) const {
  if (!dbf_) throw dbf_error(rt::EG_NOTABLE, "No table is open in this work area", {}, 0, operation);
}

bool Table::open(std::string_view path, TableOpen how) {
  close();
  status_ = {};
  try {
    dbf_ = DbfFile::open(path, OpenOptions{how.shared, how.read_only});
  } catch (rt::RuntimeError& e) {
    if (e.info().OSCODE == kOsSharingViolation || e.info().OSCODE == kOsLockViolation) {
      status_ = e.info();
      return false;
    }
    throw;
  }
  how_ = how;
  field_syms_.clear();
  for (const auto& f : dbf_->fields()) field_syms_.emplace_back(f.name);
  ++layout_;
  std::string base = std::filesystem::path(dbf_->path()).filename().string();
  alias_ = rt::Symbol(base.substr(0, base.find('.')));
  try {
    if (how.production_index) {
      std::string cdx = production_cdx_path();
      if (auto real = os::find_path_ci(cdx)) open_bag(*real, true, false, how.repair_index);
    }
    rebuild_orders();
    // The first order controls unless its texts cannot be used here (or
    // its index waits for its rebuild).
    order_ = usable_first_order() ? 1 : 0;
    go_top();
  } catch (...) {
    bags_.clear();
    orders_.clear();
    dbf_.reset();
    throw;
  }
  return true;
}

namespace {

// A compound index of the same base name belongs to the table that was
// replaced: its keys point at records that are gone, so it goes with it.
void drop_production_index(const std::string& table_path) {
  std::string file = std::filesystem::path(table_path).filename().string();
  std::string folder = std::filesystem::path(table_path).parent_path().string();
  auto cdx = os::find_file_ci(folder, file.substr(0, file.find('.')) + ".CDX");
  if (!cdx) return;
  if (int err = os::io::layer().unlink(*cdx); err != 0 && err != ENOENT)
    throw dbf_error(rt::EG_CREATE, "Cannot delete the index file of the replaced table: " + os::error_text(err), *cdx,
                    err, "DBCREATE");
}

}  // namespace

std::string Table::create(std::string_view path, const rt::Array& structure) {
  std::vector<FieldSpec> specs;
  for (std::size_t i = 1; i <= structure.size(); ++i) {
    const Usual& row = structure[i];
    if (!row.is_array() || row.as_array().size() < 4)
      throw dbf_error(rt::EG_CREATE, "Structure row " + std::to_string(i) + " is not {name, type, length, decimals}",
                      os::native_path(path), 0, "DBCREATE");
    rt::Array r = row.as_array();
    if (!r[1].is_string() || !r[2].is_string() || r[2].as_string().empty() || !r[3].is_number() ||
        !(r[4].is_number() || r[4].is_nil()))
      throw dbf_error(rt::EG_CREATE, "Structure row " + std::to_string(i) + " is not {name, type, length, decimals}",
                      os::native_path(path), 0, "DBCREATE");
    FieldSpec s;
    s.name = rt::upper_ascii(r[1].as_string());
    while (!s.name.empty() && s.name.back() == ' ') s.name.pop_back();
    s.type = static_cast<char>(std::toupper(static_cast<unsigned char>(r[2].as_string()[0])));
    s.length = static_cast<int>(r[3].as_long());
    s.decimals = r[4].is_nil() ? 0 : static_cast<int>(r[4].as_long());
    specs.push_back(std::move(s));
  }
  std::string made = DbfFile::create(path, specs);
  drop_production_index(made);
  return made;
}

void Table::create_temp(std::string_view path, const rt::Array& structure) {
  std::string real = create(path, structure);
  if (!open(real, TableOpen{false, false, false})) {
    os::io::layer().unlink(real);
    throw dbf_error(rt::EG_OPEN, "Temporary table is in use", real, kOsSharingViolation, "OPEN");
  }
  temp_ = true;
}

void Table::delete_temp_files() {
  for (auto& b : bags_)
    if (b->temporary) os::io::layer().unlink(b->path);
  bags_.erase(std::remove_if(bags_.begin(), bags_.end(), [](auto& b) { return b->temporary; }), bags_.end());
}

void Table::close() {
  if (!dbf_) return;
  std::exception_ptr failure;
  try {
    commit();
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    settle_append();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  try {
    end_batch();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  clear_relations();
  orders_.clear();
  std::vector<std::string> gone;
  for (auto& b : bags_) {
    b->compiled.clear();
    b->cdx.reset();
    if (b->temporary || temp_) gone.push_back(b->path);
  }
  bags_.clear();
  std::string path = dbf_->path();
  bool had_memo = dbf_->has_memo();
  try {
    dbf_->unlock_all();
    dbf_->close();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  dbf_.reset();
  if (temp_) {
    gone.push_back(path);
    if (had_memo) {
      std::string memo = std::filesystem::path(path).replace_extension(".FPT").string();
      if (auto real = os::find_path_ci(memo)) gone.push_back(*real);
    }
    if (auto cdx = os::find_path_ci(std::filesystem::path(path).replace_extension(".CDX").string()))
      gone.push_back(*cdx);
  }
  for (const auto& g : gone) os::io::layer().unlink(g);
  temp_ = false;
  order_ = 0;
  recno_ = 0;
  eof_ = bof_ = true;
  found_ = false;
  hot_ = appended_ = false;
  filter_ = {};
  scope_top_ = scope_bottom_ = Usual();
  has_scope_top_ = has_scope_bottom_ = false;
  locating_ = false;
  ++layout_;
  if (failure) std::rethrow_exception(failure);
}

rt::Array Table::dbstruct() const {
  require_open("DBSTRUCT");
  rt::Array a;
  for (const auto& f : dbf_->fields())
    a.add(rt::Array{Usual(f.name), Usual(std::string(1, f.type)), Usual(f.length), Usual(f.decimals)});
  return a;
}

// ---- the record buffer -------------------------------------------------------------

void Table::load(std::uint32_t recno) {
  rec_.assign(dbf_->record(recno));
  view_ = &rec_;
  recno_ = recno;
  eof_ = false;
  for (Order* o : orders_) o->synced = false;
}

// The record as the file holds it now, read past the cache (shared opens).
void Table::load_fresh(std::uint32_t recno) {
  rec_.assign(dbf_->record_fresh(recno));
  view_ = &rec_;
  recno_ = recno;
  eof_ = false;
  for (Order* o : orders_) o->synced = false;
}

std::chrono::steady_clock::time_point cache_clock_now() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return std::chrono::steady_clock::time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
}

std::chrono::nanoseconds cache_max_age() {
  static const std::chrono::nanoseconds age = [] {
    timespec res{};
    std::chrono::nanoseconds lag(5'000'000);
    if (::clock_getres(CLOCK_MONOTONIC_COARSE, &res) == 0)
      lag = std::chrono::seconds(res.tv_sec) + std::chrono::nanoseconds(res.tv_nsec);
    std::chrono::nanoseconds max = std::chrono::milliseconds(Table::kSharedCacheMillis) - lag;
    return max > std::chrono::nanoseconds(0) ? max : std::chrono::nanoseconds(0);
  }();
  return age;
}

void Table::age_cache() {
  if (!dbf_->shared()) return;
  auto now = cache_clock_now();
  if (now - cache_time_ > cache_max_age()) {
    dbf_->refresh();
    cache_time_ = now;
  }
}

void Table::load_phantom() {
  rec_ = dbf_->blank_record();
  view_ = &rec_;
  recno_ = static_cast<std::int64_t>(dbf_->record_count()) + 1;
  eof_ = true;
  for (Order* o : orders_) o->synced = false;
}

std::int64_t Table::lastrec() const { return dbf_ ? dbf_->record_count() : 0; }

bool Table::deleted() const { return dbf_ && !view_->empty() && (*view_)[0] == kDeletedFlag; }

void Table::check_writable(const char* operation) {
  require_open(operation);
  if (dbf_->read_only()) fail(rt::EG_READONLY, "Table is open read-only", operation);
  if (eof_) fail(rt::EG_WRITE, "No record to change: the cursor stands past the end", operation);
  if (dbf_->shared() && !dbf_->holds_record_lock(static_cast<std::uint32_t>(recno_)))
    fail(rt::EG_UNLOCKED, "Record " + std::to_string(recno_) + " is not locked", operation);
}

void Table::make_hot(const char* operation) {
  check_writable(operation);
  if (hot_) return;
  // Keys are taken from the record as it was, for the tag update at commit.
  orig_ = rec_;
  hot_ = true;
}

int Table::field_pos(rt::Symbol name) const {
  for (std::size_t i = 0; i < field_syms_.size(); ++i)
    if (field_syms_[i] == name) return static_cast<int>(i) + 1;
  return 0;
}

int Table::field_count() const { return static_cast<int>(field_syms_.size()); }

rt::Symbol Table::field_name(int pos) const {
  if (pos < 1 || pos > field_count()) return {};
  return field_syms_[pos - 1];
}

Usual Table::field_get(int pos) {
  require_open("FIELDGET");
  if (pos < 1 || pos > field_count())
    fail(rt::EG_ARG, "Field position " + std::to_string(pos) + " out of range", "FIELDGET");
  const auto idx = static_cast<std::size_t>(pos - 1);
  if (dbf_->fields()[idx].type == 'M') return Usual(dbf_->read_memo(*view_, idx));
  return dbf_->get_field(*view_, idx);
}

Usual Table::field_get(std::string_view name) {
  int pos = field_pos(rt::Symbol(name));
  if (pos == 0) fail(rt::EG_ARG, "No field " + std::string(name), "FIELDGET");
  return field_get(pos);
}

void Table::put_field_at(std::size_t idx, const Usual& value) {
  if (dbf_->fields()[idx].type == 'M') {
    if (!value.is_string() && !value.is_nil())
      fail(rt::EG_DATATYPE, "Memo field " + dbf_->fields()[idx].name + " takes text", "FIELDPUT");
    put_memo(idx, value.is_nil() ? std::string_view() : value.as_string());
  } else {
    dbf_->put_field(rec_, idx, value);
  }
}

void Table::put_memo(std::size_t idx, std::string_view text) {
  try {
    dbf_->write_memo(rec_, idx, text);
  } catch (...) {
    take_back_uncommitted_append();
    throw;
  }
}

// After a failed write into a record appended and not yet committed: the
// record goes (while nothing can stand after it), so neither the table nor a
// later commit or close keeps half of what the caller meant to write. A
// record that cannot be taken back any more (its hold ended early and
// another station may have appended after it, or a run wrote it out
// already) stays blank, as the file has it, and the caller's values are
// given up all the same.
void Table::take_back_uncommitted_append() noexcept {
  if (!hot_ || recno_ < 1) return;
  const auto recno = static_cast<std::uint32_t>(recno_);
  if (!append_hold_.empty() && held_recno_ == recno) {
    if (!dbf_->take_back_append(recno)) return;
    // No page of the held indexes changed: their marks come off.
    std::vector<Bag*> held = std::move(append_hold_);
    forget_hold();
    held_recno_ = 0;
    for (Bag* b : held) b->cdx->cancel_update();
  } else if (appended_) {
    if (!dbf_->take_back_append(recno)) {
      // Its keys go in at its commit, as a blank record's.
      rec_ = dbf_->blank_record();
      return;
    }
  } else if (held_recno_ == recno) {
    // The hold ended before: the blank record's keys are in its tags.
    held_recno_ = 0;
    hot_ = false;
    orig_.clear();
    try {
      load(recno);
    } catch (...) {
      load_phantom();
    }
    return;
  } else {
    return;
  }
  hot_ = false;
  appended_ = false;
  orig_.clear();
  load_phantom();
}

void Table::field_put(int pos, const Usual& value) {
  require_open("FIELDPUT");
  if (pos < 1 || pos > field_count())
    fail(rt::EG_ARG, "Field position " + std::to_string(pos) + " out of range", "FIELDPUT");
  make_hot("FIELDPUT");
  put_field_at(static_cast<std::size_t>(pos - 1), value);
}

void Table::field_put(std::string_view name, const Usual& value) {
  int pos = field_pos(rt::Symbol(name));
  if (pos == 0) fail(rt::EG_ARG, "No field " + std::string(name), "FIELDPUT");
  field_put(pos, value);
}

void Table::delete_() {
  make_hot("DELETE");
  rec_[0] = kDeletedFlag;
}

void Table::recall() {
  make_hot("RECALL");
  rec_[0] = kLiveFlag;
}

void Table::commit_record(bool unlock_follows) {
  if (!dbf_ || !hot_) return;
  // Every key first: nothing is written when one fails to evaluate.
  update_tags(unlock_follows);
  held_recno_ = 0;
}

void Table::commit() {
  commit_record();
  end_batch();
}

void Table::refresh() {
  require_open("REFRESH");
  settle_append();
  hot_ = appended_ = false;
  if (dbf_->shared()) {
    dbf_->refresh();
    cache_time_ = cache_clock_now();
  }
  if (recno_ >= 1 && recno_ <= static_cast<std::int64_t>(dbf_->record_count()))
    load(static_cast<std::uint32_t>(recno_));
  else
    load_phantom();
}

bool Table::append() {
  require_open("APPEND");
  commit_record();
  settle_append();
  status_ = {};
  if (dbf_->read_only()) fail(rt::EG_READONLY, "Table is open read-only", "APPEND");
  if (!indexes_held()) rebuild_orders();
  const bool batch = batching();
  // A new record's keys go into the tags at its commit. Under the file lock
  // or an exclusive open the indexes stay marked until the run ends;
  // otherwise they stay locked and marked until the record's commit, and
  // the blank record's keys are kept to go in should the hold end first.
  // Either way no station sees a count whose records the tags disagree
  // with, and a station killed in between leaves the indexes marked.
  std::vector<HeldKey> blank_keys;
  std::string blank = dbf_->blank_record();
  std::vector<Bag*> marked;
  if (batch) {
    hold_indexes();
    if (batch_first_ == 0) batch_first_ = dbf_->record_count() + 1;
  } else {
    for (Order* o : orders_) {
      bool in = false;
      std::string k = key_of(*o, blank, &in);
      blank_keys.push_back({o, std::move(k), in});
    }
    for (Bag* b : writable_bags()) {
      b->cdx->lock();
      marked.push_back(b);
      try {
        b->cdx->mark_update();
      } catch (...) {
        for (Bag* m : marked) m->cdx->abort_update();
        throw;
      }
    }
  }
  std::uint32_t recno = 0;
  try {
    try {
      // While the indexes are held no other station appends anyway: the
      // table's append tail is held with them, and released with the
      // record's lock when the record is unlocked right after its commit.
      recno = dbf_->append(blank, !marked.empty());
    } catch (rt::RuntimeError& e) {
      if (e.info().GENCODE != rt::EG_APPENDLOCK) throw;
      status_ = e.info();
    }
    if (recno != 0 && g_after_record_write) g_after_record_write();
  } catch (...) {
    // The marks went on before the record; no index page has changed, so
    // when the table is as it was too (the failed record cut off) they
    // come off again: a full disk must not leave an index to rebuild.
    const bool undone = recno == 0 && dbf_->append_undone();
    // Buffered records a failed flush gave up take their keys with them.
    drop_keys_past_end();
    for (Bag* m : marked) {
      if (undone)
        m->cdx->cancel_update();
      else
        m->cdx->abort_update();
    }
    throw;
  }
  if (recno == 0) {
    // Nothing was appended: the marks come off as they went on.
    unlock_bags(marked);
    return false;
  }
  // The new record is blank: no need to read it back.
  rec_ = std::move(blank);
  view_ = &rec_;
  recno_ = recno;
  eof_ = false;
  for (Order* o : orders_) o->synced = false;
  bof_ = false;
  found_ = false;
  hot_ = true;
  if (batch) {
    orig_.clear();
    appended_ = true;
  } else {
    orig_ = rec_;
    appended_ = false;
    if (!marked.empty()) {
      append_hold_ = std::move(marked);
      held_keys_ = std::move(blank_keys);
      held_recno_ = recno;
      holders().push_back(this);
    }
  }
  after_move();
  return true;
}

// Ends an append's hold before its commit: the blank record's keys go into
// the tags (the file holds the blank record), the marks come off and the
// index locks go. The record's commit then moves its keys as for any record.
void Table::settle_append() {
  if (append_hold_.empty()) return;
  std::vector<Bag*> held = std::move(append_hold_);
  std::vector<HeldKey> keys = std::move(held_keys_);
  forget_hold();
  try {
    // The blank record reaches the file before its keys.
    dbf_->flush_appends();
  } catch (...) {
    // Given up with its tail: no key of it went in, the marks come off.
    dbf_->release_tail();
    for (Bag* b : held) b->cdx->cancel_update();
    throw;
  }
  dbf_->release_tail();
  try {
    for (const HeldKey& k : keys) {
      if (!k.in || std::find(held.begin(), held.end(), k.order->bag) == held.end()) continue;
      k.order->tag->insert(k.key, held_recno_);
      k.order->synced = false;
    }
  } catch (...) {
    for (Bag* b : held) b->cdx->abort_update();
    throw;
  }
  unlock_bags(held);
}

void Table::forget_hold() {
  append_hold_.clear();
  held_keys_.clear();
  std::erase(holders(), this);
}

// Before this thread waits for a lock, every append it holds open ends its
// hold: the lock waited for may be one of them (another cursor on the same
// files), and no other station should wait on this one while it waits. A
// failure leaves the index marked for rebuild; the holder meets it at its
// commit.
void Table::settle_held_appends() {
  std::vector<Table*> all = holders();
  for (Table* t : all) {
    try {
      t->settle_append();
    } catch (...) {
    }
  }
}

// ---- locks ----------------------------------------------------------------------------

bool Table::set_status_lock(bool ok, int gencode, const char* what) {
  if (ok) {
    status_ = {};
    return true;
  }
  status_ = {};
  status_.SUBSYSTEM = "DBFCDX";
  status_.GENCODE = gencode;
  status_.OSCODE = kOsLockViolation;
  status_.DESCRIPTION = what;
  status_.FILENAME = dbf_->path();
  return false;
}

bool Table::rlock(std::int64_t recno, int tries) {
  require_open("RLOCK");
  if (recno == 0) recno = recno_;
  if (recno < 1) return set_status_lock(true, 0, "");
  if (recno > static_cast<std::int64_t>(dbf_->record_count()) &&
      recno > static_cast<std::int64_t>(dbf_->refresh_count()))
    return set_status_lock(true, 0, "");
  if (dbf_->holds_record_lock(static_cast<std::uint32_t>(recno))) return set_status_lock(true, 0, "");
  if (!dbf_->lock_record(static_cast<std::uint32_t>(recno), tries))
    return set_status_lock(false, rt::EG_LOCK, "Record is locked by another station");
  // The record as the lock holder before us left it.
  if (recno == recno_ && !hot_) load(static_cast<std::uint32_t>(recno));
  return set_status_lock(true, 0, "");
}

void Table::unlock(std::int64_t recno) {
  if (!dbf_) return;
  if (recno == 0) recno = recno_;
  // Under the file lock or an exclusive open the run of changes goes on.
  commit_record(!append_hold_.empty() && recno == held_recno_ && !batching());
  if (!batching()) {
    try {
      end_batch();
    } catch (...) {
      dbf_->release_tail();
      throw;
    }
  }
  if (recno >= 1 && recno <= 0xFFFFFFFFLL) dbf_->unlock_record(static_cast<std::uint32_t>(recno));
}

void Table::unlock_all() {
  if (!dbf_) return;
  const bool bulk_run = dbf_->holds_file_lock() && dbf_->shared() && !dbf_->read_only();
  commit();
  // A run under the file lock ends: its records and keys reach the disk
  // once, here, not record by record.
  if (bulk_run) sync();
  dbf_->unlock_all();
}

void Table::sync() {
  require_open("SYNC");
  if (dbf_->read_only()) return;
  dbf_->sync();
  for (auto& b : bags_)
    if (b->cdx && !b->cdx->read_only()) b->cdx->sync();
}

bool Table::flock(int tries) {
  require_open("FLOCK");
  if (dbf_->holds_file_lock()) return set_status_lock(true, 0, "");
  // A run of changes holds the indexes its own way.
  settle_append();
  bool ok = dbf_->lock_file(tries);
  if (ok && !hot_ && !eof_ && recno_ >= 1) load(static_cast<std::uint32_t>(recno_));
  return set_status_lock(ok, rt::EG_LOCK, "File is locked by another station");
}

bool Table::is_locked(std::int64_t recno) const {
  if (!dbf_) return false;
  if (recno == 0) recno = recno_;
  return recno >= 1 && recno <= 0xFFFFFFFFLL && dbf_->holds_record_lock(static_cast<std::uint32_t>(recno));
}

}  // namespace quim::dbf
