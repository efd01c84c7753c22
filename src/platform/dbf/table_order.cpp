// The work area's orders: index files, tags compiled into orders, keys,
// keeping every tag up to date on commit, creating, deleting and rebuilding
// tags.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/dbf/table.h"
#include "platform/dbf/fork_join.h"
#include "platform/dbf/key_writer.h"
#include "platform/dbf/table_internal.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"

namespace quim::dbf {

using rt::Usual;

namespace {

std::string folder_of(const std::string& path) {
  auto p = std::filesystem::path(path).parent_path().string();
  return p.empty() ? std::string(".") : p;
}

// Where an index file named without a folder lives: the run-wide default
// folder, or the table's own folder when none is set.
std::string bag_folder(const std::string& table_path) {
  const std::string& dir = rt::settings().default_dir;
  if (dir.empty()) return folder_of(table_path);
  std::string native = os::native_path(dir);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  return os::resolve_path_ci(native);
}

bool has_folder(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return os::is_separator(c); });
}

bool same_file_name(const std::string& a, std::string_view b) {
  return rt::iequals(std::filesystem::path(a).filename().string(),
                     std::filesystem::path(os::native_path(b)).filename().string());
}

}  // namespace

std::string Table::production_cdx_path() const {
  std::string file = std::filesystem::path(dbf_->path()).filename().string();
  std::string base = file.substr(0, file.find('.'));
  std::string folder = folder_of(dbf_->path());
  if (auto real = os::find_file_ci(folder, base + ".CDX")) return *real;
  return folder + "/" + rt::upper_ascii(base) + ".CDX";
}

void Table::open_bag(const std::string& path, bool production, bool temporary, bool for_repair) {
  for (auto& b : bags_)
    if (b->path == path) return;
  auto bag = std::make_unique<Bag>();
  bag->cdx = CdxFile::open(path, dbf_->read_only(), for_repair);
  bag->marked = for_repair && bag->cdx->marked();
  bag->path = bag->cdx->path();
  bag->production = production;
  bag->temporary = temporary;
  install_repair(*bag);
  bags_.push_back(std::move(bag));
}

namespace {

IndexRepairLog& repair_log() {
  static IndexRepairLog log;
  return log;
}

}  // namespace

IndexRepairLog set_index_repair_log(IndexRepairLog log) { return std::exchange(repair_log(), std::move(log)); }

void Table::install_repair(Bag& bag) {
  if (bag.cdx->read_only()) return;
  Bag* b = &bag;
  bag.cdx->set_repair([this, b](CdxFile& file, const std::vector<CdxTag*>& tags) { repair_bag(*b, file, tags); });
}

// Under the index lock, which keeps out every change of a key of this file:
// the records as the table holds them now are what the tags must say. The
// orders are made apart from the cursor's own, which the caller may be using.
void Table::repair_bag(Bag& bag, CdxFile& file, const std::vector<CdxTag*>& tags) {
  if (dbf_->shared() && !dbf_->has_buffered_appends()) dbf_->refresh();
  std::vector<std::unique_ptr<Order>> made;
  std::vector<Order*> orders;
  std::string names;
  for (CdxTag* t : tags) {
    made.push_back(make_order(bag, *t));
    orders.push_back(made.back().get());
    names += (names.empty() ? "" : ", ") + t->name();
  }
  std::vector<CdxEntries> entries = build_all_entries(orders);
  std::vector<CdxFile::TagBuild> builds;
  builds.reserve(tags.size());
  for (std::size_t i = 0; i < tags.size(); ++i) {
    CdxFile::TagBuild tb;
    tb.spec = tags[i]->info();
    tb.flat = std::move(entries[i]);
    builds.push_back(std::move(tb));
  }
  file.rewrite(std::move(builds));
  bag.marked = false;
  for (Order* o : orders_)
    if (o->bag == &bag) o->synced = false;
  if (const IndexRepairLog& log = repair_log())
    log("Index file " + file.path() + " was left mid-update by a station that stopped or failed in a change; tags " +
        (names.empty() ? std::string("(none)") : names) + " were rebuilt from " + dbf_->path());
}

Table::Order& Table::compile_order(Bag& bag, CdxTag& tag) {
  const CdxTagInfo& info = tag.info();
  for (auto& c : bag.compiled)
    if (rt::iequals(c->name, info.name) && c->key_text == info.key_expr && c->for_text == info.for_expr) {
      if (c->tag != &tag) {
        c->tag = &tag;
        c->cursor.reset();
      }
      return *c;
    }
  std::unique_ptr<Order> o = make_order(bag, tag);
  // Drop a compiled order whose tag was replaced under the same name.
  std::erase_if(bag.compiled, [&](auto& c) { return rt::iequals(c->name, info.name); });
  bag.compiled.push_back(std::move(o));
  return *bag.compiled.back();
}

// A tag's texts compiled into an order of this cursor.
std::unique_ptr<Table::Order> Table::make_order(Bag& bag, CdxTag& tag) {
  const CdxTagInfo& info = tag.info();
  auto o = std::make_unique<Order>();
  o->bag = &bag;
  o->tag = &tag;
  o->name = info.name;
  o->key_text = info.key_expr;
  o->for_text = info.for_expr;
  std::string error;
  o->key = rt::Expression::try_compile(info.key_expr, rt::Trust::User, &error);
  if (!o->key) o->broken = "key \"" + info.key_expr + "\": " + error;
  if (!info.for_expr.empty()) {
    o->for_ = rt::Expression::try_compile(info.for_expr, rt::Trust::User, &error);
    if (!o->for_ && o->broken.empty()) o->broken = "FOR condition \"" + info.for_expr + "\": " + error;
  }
  if (o->key) {
    // Numeric and date keys are 8 bytes that sort as numbers; the kind shows
    // on the blank record.
    std::string blank = dbf_->blank_record();
    const std::string* saved = view_;
    view_ = &blank;
    try {
      rt::RecordScope rs(this);
      Usual v = o->key->eval();
      o->binary = v.is_number() || v.is_date();
      // Trailing compression of a tag read from a file drops blanks unless
      // told that its keys are numbers.
      if (o->binary) tag.set_pad('\0');
    } catch (rt::RuntimeError& e) {
      o->broken = "key \"" + info.key_expr + "\": " + e.info().DESCRIPTION;
    }
    view_ = saved;
  }
  return o;
}

void Table::rebuild_orders() {
  const Order* cur = order_ >= 1 && order_ <= static_cast<int>(orders_.size()) ? orders_[order_ - 1] : nullptr;
  const Bag* cur_bag = cur ? cur->bag : nullptr;
  std::string cur_name = cur ? cur->name : std::string();
  orders_.clear();
  for (auto& b : bags_) {
    std::vector<CdxTag*> tags = b->cdx->tags();
    for (CdxTag* t : tags) orders_.push_back(&compile_order(*b, *t));
    // Orders of tags that are gone are forgotten.
    std::erase_if(b->compiled, [&](auto& c) {
      return std::find(orders_.begin(), orders_.end(), c.get()) == orders_.end();
    });
  }
  if (cur) {
    order_ = 0;
    for (std::size_t i = 0; i < orders_.size(); ++i)
      if (orders_[i]->bag == cur_bag && rt::iequals(orders_[i]->name, cur_name)) order_ = static_cast<int>(i) + 1;
  } else if (order_ > static_cast<int>(orders_.size())) {
    order_ = 0;
  }
}

bool Table::usable_first_order() const {
  return !orders_.empty() && orders_[0]->broken.empty() && !orders_[0]->bag->marked;
}

Table::Order* Table::current_order() {
  apply_pending();
  if (order_ < 1 || order_ > static_cast<int>(orders_.size())) return nullptr;
  Order* o = orders_[order_ - 1];
  if (o->bag->marked)
    throw dbf_error(rt::EG_CORRUPTION, "Index file: an update was interrupted; the index must be rebuilt", o->bag->path,
                    0, "ORDER");
  if (!o->broken.empty())
    throw dbf_error(rt::EG_CORRUPTION, "Order " + o->name + " cannot be used: " + o->broken, o->bag->path, 0,
                    "ORDER");
  if (!o->cursor) o->cursor = std::make_unique<CdxCursor>(*o->tag);
  return o;
}

const Table::Order* Table::order_at(int order) const {
  if (order == 0) order = order_;
  if (order < 1 || order > static_cast<int>(orders_.size())) return nullptr;
  return orders_[order - 1];
}

std::string Table::key_of(Order& o, const std::string& rec, bool* in_tag) {
  if (!o.broken.empty())
    throw dbf_error(rt::EG_CORRUPTION, "Order " + o.name + " cannot be evaluated: " + o.broken, o.bag->path, 0,
                    "ORDER");
  const std::size_t kl = o.tag->key_length();
  if (!o.writer_tried) {
    o.writer_tried = true;
    if (!o.binary) o.writer = KeyWriter::compile(o.key_text, dbf_->fields());
    if (o.writer && o.writer->length() != kl) o.writer.reset();
  }
  const bool trusted = o.writer && o.writer_agreed >= kKeyWriterChecks && rec.size() == dbf_->record_length();
  if (trusted && !o.for_) {
    if (in_tag) *in_tag = true;
    std::string k(kl, '\0');
    o.writer->write(rec.data(), k.data());
    return k;
  }
  ViewScope view(*this, rec);
  rt::RecordScope rs(this);
  // An expression that fails on this record names its tag and index file.
  const char* part = "condition";
  Usual v;
  try {
    if (in_tag) {
      *in_tag = true;
      if (o.for_) {
        Usual f = o.for_->eval();
        *in_tag = f.is_logic() && f.as_logic();
      }
    }
    if (trusted) {
      std::string k(kl, '\0');
      o.writer->write(rec.data(), k.data());
      return k;
    }
    part = "key";
    v = o.key->eval();
  } catch (rt::RuntimeError& e) {
    rt::ErrorInfo& info = e.info();
    info.DESCRIPTION = "The " + std::string(part) + " expression of tag " + o.name + " in index file " +
                       o.bag->path + " failed: " + info.DESCRIPTION;
    if (info.FILENAME.empty()) info.FILENAME = o.bag->path;
    throw;
  }
  bool ok = false;
  std::string key = seek_key(o, v, &ok);
  if (!ok)
    throw dbf_error(rt::EG_DATATYPE, "The key expression of tag " + o.name + " in index file " + o.bag->path +
                                         " gives a value of type " + rt::type_name(v.type()),
                    o.bag->path, 0, "ORDER");
  if (o.writer && rec.size() == dbf_->record_length()) {
    // Any difference from the evaluator sends every later key through it.
    std::string k(kl, '\0');
    o.writer->write(rec.data(), k.data());
    if (v.is_string() && v.as_string() == k)
      ++o.writer_agreed;
    else
      o.writer.reset();
  }
  return o.tag->make_key(key);
}

std::string Table::seek_key(const Order& o, const Usual& v, bool* ok) const {
  *ok = true;
  if (o.binary) {
    if (v.is_number()) return cdx_number_key(v.as_double());
    if (v.is_date()) return cdx_number_key(v.as_date().julian());
  } else {
    if (v.is_string()) return std::string(v.as_string());
    if (v.is_logic()) return v.as_logic() ? "T" : "F";
  }
  *ok = false;
  return {};
}

void (*g_after_record_write)() = nullptr;

bool Table::batching() const {
  return dbf_ && !dbf_->read_only() && (!dbf_->shared() || dbf_->holds_file_lock());
}

// The index files a change may write, in one order for every process (by
// path) so that two stations locking several never wait for each other.
// `only`: flags by position in bags_.
std::vector<Table::Bag*> Table::writable_bags(const std::vector<bool>* only) {
  std::vector<Bag*> r;
  for (std::size_t i = 0; i < bags_.size(); ++i) {
    Bag* b = bags_[i].get();
    if (b->cdx->read_only() || (only && !(*only)[i])) continue;
    bool has_tags = std::any_of(orders_.begin(), orders_.end(), [&](Order* o) { return o->bag == b; });
    if (has_tags) r.push_back(b);
  }
  std::sort(r.begin(), r.end(), [](Bag* x, Bag* y) { return x->path < y->path; });
  return r;
}

// Under the file lock or an exclusive open, the index files stay locked and
// marked from the first change until the run ends: records and tags are
// written once at the end, the records first, and a process killed before
// the end leaves indexes that report they must be rebuilt.
void Table::hold_indexes() {
  for (Bag* b : writable_bags()) {
    if (b->held) continue;
    b->cdx->lock();
    try {
      b->cdx->mark_update();
    } catch (...) {
      b->cdx->abort_update();
      throw;
    }
    b->held = true;
  }
}

// True while every open index file is locked by this cursor for a run of
// changes: then no other station can change their tags, and the orders
// stand as they are.
bool Table::indexes_held() const {
  if (bags_.empty()) return false;
  for (auto& b : bags_)
    if (!b->held) return false;
  return true;
}

// Forgets the waiting keys of appended records the file gave up.
void Table::drop_keys_past_end() noexcept {
  const std::uint32_t count = dbf_->record_count();
  for (Order* o : orders_) {
    if (o->pending_recnos.empty()) continue;
    const std::size_t kl = o->pending_recnos.empty() ? 0 : o->pending_keys.size() / o->pending_recnos.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < o->pending_recnos.size(); ++i) {
      if (o->pending_recnos[i] > count) continue;
      if (kept != i) {
        o->pending_recnos[kept] = o->pending_recnos[i];
        std::memmove(o->pending_keys.data() + kept * kl, o->pending_keys.data() + i * kl, kl);
      }
      ++kept;
    }
    o->pending_recnos.resize(kept);
    o->pending_keys.resize(kept * kl);
    o->synced = false;
  }
  if (recno_ > static_cast<std::int64_t>(count)) {
    hot_ = false;
    appended_ = false;
    orig_.clear();
    load_phantom();
  }
}

// Puts the keys of appended records into their tags, all at once.
void Table::apply_pending() {
  for (Order* o : orders_) {
    if (o->pending_recnos.empty()) continue;
    CdxEntries entries{std::move(o->pending_keys), std::move(o->pending_recnos)};
    o->pending_keys.clear();
    o->pending_recnos.clear();
    o->synced = false;
    o->tag->insert_many(std::move(entries));
  }
}

void Table::end_batch() {
  if (!dbf_) return;
  std::vector<Bag*> held;
  for (auto& b : bags_)
    if (b->held) held.push_back(b.get());
  const std::uint32_t first = std::exchange(batch_first_, 0);
  // The records first, then their keys (in the held pages, written when the
  // indexes are unlocked).
  bool undone = false;
  try {
    const std::uint32_t buffered_from = dbf_->pending_first();
    try {
      dbf_->flush_appends();
    } catch (...) {
      // The buffered records are given up with their keys. When none of the
      // run's records reached the file (a full disk at its one write), an
      // index whose pages this run did not change loses its mark again.
      undone = first != 0 && buffered_from == first && dbf_->append_undone();
      drop_keys_past_end();
      throw;
    }
    apply_pending();
  } catch (...) {
    // Otherwise tags may lack records that reached the file: the marks stay.
    for (Bag* b : held) {
      b->held = false;
      if (undone)
        b->cdx->cancel_update();
      else
        b->cdx->abort_update();
    }
    throw;
  }
  for (Bag* b : held) b->held = false;
  unlock_bags(held);
}

void Table::update_tags(bool unlock_follows) {
  // A record appended in this run has no keys in the tags yet; any other
  // change may remove keys, so the waiting ones go in first.
  if (!appended_) apply_pending();
  // An append that still holds its index files: nobody changed the tags
  // since, and the record has no keys in them yet.
  const bool holding = !append_hold_.empty();
  // An append's tail goes with its hold, unless the record's unlock follows
  // and takes it in the same call.
  struct TailRelease {
    DbfFile& dbf;
    bool armed;
    ~TailRelease() {
      if (armed) dbf.release_tail();
    }
  } tail{*dbf_, holding};
  std::vector<std::pair<std::string, bool>> fresh;
  try {
    if (!indexes_held() && !holding) rebuild_orders();
    // Every key before anything is written.
    for (Order* o : orders_) {
      if (appended_ || holding) {
        o->old_in = false;
        o->old_key.clear();
      } else {
        o->old_key = key_of(*o, orig_, &o->old_in);
      }
    }
    fresh.reserve(orders_.size());
    for (Order* o : orders_) {
      bool in = false;
      std::string k = key_of(*o, rec_, &in);
      fresh.emplace_back(std::move(k), in);
    }
  } catch (...) {
    // The file keeps the blank record: its keys go in as the append's.
    if (holding) settle_append();
    throw;
  }
  std::vector<bool> changes(bags_.size(), false);
  bool any = false;
  for (std::size_t j = 0; j < bags_.size(); ++j)
    for (std::size_t i = 0; i < orders_.size(); ++i)
      if (orders_[i]->bag == bags_[j].get() &&
          (orders_[i]->old_in != fresh[i].second || (fresh[i].second && orders_[i]->old_key != fresh[i].first)))
        changes[j] = any = true;
  const auto recno = static_cast<std::uint32_t>(recno_);
  // The index files that change are marked before the record is written and
  // cleared once their tags agree with it.
  std::vector<Bag*> marked;
  const bool batch = batching();
  if (holding) {
    marked = std::move(append_hold_);
    forget_hold();
  } else if (any && batch) {
    hold_indexes();
  } else if (any) {
    for (Bag* b : writable_bags(&changes)) {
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
  // A record appended in a run of changes (its indexes held) gets its keys
  // with the others of the run.
  const bool appended_now = appended_ && batch;
  bool written = false;
  bool restored = false;
  try {
    try {
      dbf_->write_record(recno, rec_);
      // An append's record waited for its bytes: record, end-of-file byte
      // and count go now, before any key of it.
      if (holding) dbf_->flush_appends();
      written = true;
    } catch (...) {
      // A write that failed part way may have torn the record: its bytes as
      // they were go back when the file takes them. No tag has changed yet,
      // so once they are back the tags agree with the file again.
      if (!orig_.empty() && orig_.size() == rec_.size()) {
        try {
          dbf_->write_record(recno, orig_);
          restored = true;
        } catch (...) {
        }
      }
      throw;
    }
    hot_ = false;
    appended_ = false;
    orig_.clear();
    if (g_after_record_write) g_after_record_write();
    for (std::size_t j = 0; j < bags_.size(); ++j) {
      Bag* b = bags_[j].get();
      if (!changes[j] || b->cdx->read_only()) continue;
      for (std::size_t i = 0; i < orders_.size(); ++i) {
        Order* o = orders_[i];
        if (o->bag != b) continue;
        const auto& [key, in] = fresh[i];
        if (o->old_in == in && (!in || o->old_key == key)) continue;
        if (o->old_in) o->tag->remove(o->old_key, recno);
        if (in && appended_now && key.size() == o->tag->key_length()) {
          o->pending_keys += key;
          o->pending_recnos.push_back(recno);
        } else if (in) {
          o->tag->insert(key, recno);
        }
        o->synced = false;
      }
    }
  } catch (...) {
    // The first commit of an append whose tail is still held: nothing can
    // stand after the record, so it is taken back and the table is as it
    // was before the append. When the record never reached the file its
    // index pages are untouched too and their marks come off; keys that
    // went in before a failure leave the mark on (the index is rebuilt).
    if (holding && dbf_->take_back_append(recno)) {
      for (Bag* m : marked) {
        if (written)
          m->cdx->abort_update();
        else
          m->cdx->cancel_update();
      }
      hot_ = false;
      appended_ = false;
      orig_.clear();
      for (Order* o : orders_) o->synced = false;
      load_phantom();
      throw;
    }
    // A record written back as it was leaves the tags as they were: the
    // marks come off. Otherwise the index asks to be rebuilt.
    for (Bag* m : marked) {
      if (restored)
        m->cdx->cancel_update();
      else
        m->cdx->abort_update();
    }
    throw;
  }
  try {
    unlock_bags(marked);
  } catch (...) {
    // The index pages of an append's first commit did not reach the file
    // (the index asks to be rebuilt): the record is taken back while its
    // tail is still held, so the table does not keep a record the caller
    // was told was not written.
    if (holding && dbf_->take_back_append(recno)) {
      for (Order* o : orders_) o->synced = false;
      load_phantom();
    }
    throw;
  }
  if (unlock_follows) tail.armed = false;
}

// Every record's key for a bulk build, straight into one buffer at the key
// length (no string per key). With `rest`: once the writer agreed with the
// evaluator on the first records (and the tag has no FOR condition), the
// keys of records *rest_from .. count are left for the caller to write with
// the writer moved to *rest; their record numbers are filled in already.
CdxEntries Table::build_entries(Order& o, std::optional<KeyWriter>* rest, std::uint32_t* rest_from) {
  if (!o.broken.empty())
    throw dbf_error(rt::EG_CORRUPTION, "Order " + o.name + " cannot be evaluated: " + o.broken, o.bag->path, 0,
                    "ORDER");
  CdxEntries out;
  const std::uint32_t n = dbf_->record_count();
  const std::size_t kl = o.tag->key_length();
  const char pad = o.tag->info().pad;
  out.keys.resize(std::size_t(n) * kl);
  out.recnos.reserve(n);
  char* at = out.keys.data();
  std::string rec;
  ViewScope view(*this, rec);
  rt::RecordScope rs(this);
  // A key of a common shape is written straight from the record bytes; the
  // first records check that the expression agrees, and any difference sends
  // every record through the expression.
  std::optional<KeyWriter> writer;
  if (!o.binary) {
    writer = KeyWriter::compile(o.key_text, dbf_->fields());
    if (writer && writer->length() != kl) writer.reset();
  }
  constexpr std::uint32_t kChecked = kKeyWriterChecks;
  std::uint32_t checked = 0;
  for (std::uint32_t r = 1; r <= n; ++r) {
    if (writer && checked >= kChecked && !o.for_ && rest) {
      for (std::uint32_t k = r; k <= n; ++k) out.recnos.push_back(k);
      *rest = std::move(writer);
      *rest_from = r;
      return out;
    }
    const std::string_view bytes_of_record = dbf_->record(r);
    if (writer && checked >= kChecked && !o.for_) {
      writer->write(bytes_of_record.data(), at);
      at += kl;
      out.recnos.push_back(r);
      continue;
    }
    rec.assign(bytes_of_record);
    if (o.for_) {
      Usual f = o.for_->eval();
      if (!(f.is_logic() && f.as_logic())) continue;
    }
    if (writer && checked >= kChecked) {
      writer->write(rec.data(), at);
      at += kl;
      out.recnos.push_back(r);
      continue;
    }
    Usual v = o.key->eval();
    if (writer) {
      ++checked;
      writer->write(rec.data(), at);
      if (!v.is_string() || v.as_string() != std::string_view(at, kl)) writer.reset();
    }
    std::string_view bytes;
    std::string number;
    if (o.binary && (v.is_number() || v.is_date())) {
      number = v.is_number() ? cdx_number_key(v.as_double()) : cdx_number_key(v.as_date().julian());
      bytes = number;
    } else if (!o.binary && v.is_string()) {
      bytes = v.as_string();
    } else if (!o.binary && v.is_logic()) {
      bytes = v.as_logic() ? "T" : "F";
    } else {
      throw dbf_error(rt::EG_DATATYPE, "Key of order " + o.name + " gives a value of type " + rt::type_name(v.type()),
                      o.bag->path, 0, "ORDER");
    }
    const std::size_t m = std::min(bytes.size(), kl);
    std::memcpy(at, bytes.data(), m);
    std::memset(at + m, pad, kl - m);
    at += kl;
    out.recnos.push_back(r);
  }
  out.keys.resize(out.recnos.size() * kl);
  return out;
}

void (*g_rebuild_part)(std::size_t part) = nullptr;
std::size_t g_rebuild_window_bytes = std::size_t(32) << 20;

// Records first .. last back to back into `out`: in one read from the file
// when every record is there (buffered appends are not), else one by one
// through the table's cache.
void Table::read_records(std::uint32_t first, std::uint32_t last, char* out) {
  const std::size_t rl = dbf_->record_length();
  if (!dbf_->has_buffered_appends()) {
    os::io::FileLayer& l = os::io::layer();
    const int fd = l.open(dbf_->path(), O_RDONLY | O_CLOEXEC, 0);
    if (fd >= 0) {
      const std::uint64_t at = dbf_->header_length() + std::uint64_t(first - 1) * rl;
      const int err = os::io::read_exact(fd, out, std::size_t(last - first + 1) * rl, at);
      l.close(fd);
      if (err == ENODATA)
        throw dbf_error(rt::EG_CORRUPTION,
                        "Records " + std::to_string(first) + " to " + std::to_string(last) +
                            " are cut short: the file ends before them",
                        dbf_->path(), 0, "REINDEX");
      if (err != 0)
        throw dbf_error(rt::EG_READ, "Cannot read file: " + os::error_text(err), dbf_->path(), err, "REINDEX");
      return;
    }
  }
  for (std::uint32_t r = first; r <= last; ++r) {
    const std::string_view bytes = dbf_->record(r);
    if (bytes.size() != rl) fail(rt::EG_CORRUPTION, "Record " + std::to_string(r) + " has the wrong length", "REINDEX");
    std::memcpy(out + std::size_t(r - first) * rl, bytes.data(), rl);
  }
}

// The keys of these tags for a bulk build. Keys that need the evaluator are
// made on this thread (it alone may run expressions); keys of a common shape,
// once checked on the first records, are written from one copy of the
// records by ranges of records on threads of their own, every tag's keys of
// a range together.
std::vector<CdxEntries> Table::build_all_entries(const std::vector<Order*>& orders) {
  std::vector<CdxEntries> out;
  out.reserve(orders.size());
  std::vector<std::optional<KeyWriter>> writers(orders.size());
  std::vector<std::uint32_t> from(orders.size(), 0);
  const std::uint32_t n = dbf_->record_count();
  std::uint32_t first = n + 1;
  for (std::size_t i = 0; i < orders.size(); ++i) {
    out.push_back(build_entries(*orders[i], &writers[i], &from[i]));
    if (writers[i]) first = std::min(first, from[i]);
  }
  if (first > n) return out;
  // The records go through memory a window at a time, so that a large table
  // is never held whole beside its keys.
  const std::size_t rl = dbf_->record_length();
  const std::uint32_t per_window = static_cast<std::uint32_t>(std::max<std::size_t>(8192, g_rebuild_window_bytes / rl));
  std::unique_ptr<char[]> records(new char[std::size_t(std::min<std::uint32_t>(per_window, n - first + 1)) * rl]);
  for (std::uint32_t wfirst = first; wfirst <= n;) {
    const std::uint32_t wlast = wfirst - 1 + std::min<std::uint32_t>(per_window, n - wfirst + 1);
    read_records(wfirst, wlast, records.get());
    const std::size_t count = std::size_t(wlast - wfirst) + 1;
    const std::size_t parts = std::min<std::size_t>(rebuild_threads(), (count + 8191) / 8192);
    fork_join(parts, [&](std::size_t p) {
      if (g_rebuild_part) g_rebuild_part(p);
      const std::uint32_t b = wfirst + std::uint32_t(count * p / parts);
      const std::uint32_t e = wfirst + std::uint32_t(count * (p + 1) / parts);
      for (std::size_t i = 0; i < orders.size(); ++i) {
        if (!writers[i]) continue;
        const KeyWriter& w = *writers[i];
        const std::size_t kl = w.length();
        char* keys = out[i].keys.data();
        for (std::uint32_t r = std::max(b, from[i]); r < e; ++r)
          w.write(records.get() + std::size_t(r - wfirst) * rl, keys + std::size_t(r - 1) * kl);
      }
    });
    if (wlast == n) break;
    wfirst = wlast + 1;
  }
  return out;
}

// ---- index files and orders -------------------------------------------------------

Table::Bag* Table::find_bag(std::string_view cdx_path) {
  if (cdx_path.empty()) {
    for (auto& b : bags_)
      if (b->production) return b.get();
    return nullptr;
  }
  for (auto& b : bags_)
    if (same_file_name(b->path, cdx_path)) return b.get();
  return nullptr;
}

void Table::set_index(std::string_view cdx_path, bool for_repair) {
  require_open("SETINDEX");
  commit();
  std::string name = os::native_path(cdx_path);
  if (std::filesystem::path(name).extension().empty()) name += ".CDX";
  std::string full = has_folder(name) ? name : bag_folder(dbf_->path()) + "/" + name;
  auto real = os::find_path_ci(full);
  if (!real) throw dbf_error(rt::EG_OPEN, "Index file not found", full, ENOENT, "SETINDEX");
  open_bag(*real, false, false, for_repair);
  rebuild_orders();
  if (order_ == 0 && usable_first_order()) order_ = 1;
}

bool Table::set_order(int order) {
  require_open("SETORDER");
  if (order < 0 || order > static_cast<int>(orders_.size())) return false;
  if (order != order_) {
    commit();
    order_ = order;
    clear_scope();
  }
  for (Order* o : orders_) o->synced = false;
  return true;
}

bool Table::set_order(std::string_view tag, std::string_view cdx_path) {
  require_open("SETORDER");
  std::string name(tag);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  if (name.empty()) return set_order(0);
  rebuild_orders();
  for (std::size_t i = 0; i < orders_.size(); ++i)
    if (rt::iequals(orders_[i]->name, name) &&
        (cdx_path.empty() || same_file_name(orders_[i]->bag->path, cdx_path)))
      return set_order(static_cast<int>(i) + 1);
  return false;
}

int Table::order_count() const { return static_cast<int>(orders_.size()); }

std::string Table::order_name(int order) const {
  const Order* o = order_at(order);
  return o ? o->name : std::string();
}

std::string Table::order_key(int order) const {
  const Order* o = order_at(order);
  return o ? o->key_text : std::string();
}

std::string Table::order_for(int order) const {
  const Order* o = order_at(order);
  return o ? o->for_text : std::string();
}

bool Table::order_descending(int order) const {
  const Order* o = order_at(order);
  return o && o->tag->info().descending;
}

bool Table::order_unique(int order) const {
  const Order* o = order_at(order);
  return o && o->tag->info().unique;
}

Usual Table::order_key_val() {
  require_open("ORDKEYVAL");
  Order* o = current_order();
  if (!o) return {};
  rt::RecordScope rs(this);
  Usual v = o->key->eval();
  if (v.is_string()) return Usual(o->tag->make_key(v.as_string()));
  return v;
}

Table::Bag& Table::bag_for_create(std::string_view cdx_path, bool temporary) {
  if (temporary) {
    static std::atomic<unsigned> serial{0};
    std::string dir = std::filesystem::temp_directory_path().string();
    for (;;) {
      std::string path = dir + "/QT" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + ".CDX";
      if (os::exists_ci(path)) continue;
      auto bag = std::make_unique<Bag>();
      bag->cdx = CdxFile::create(path);
      bag->path = bag->cdx->path();
      bag->temporary = true;
      install_repair(*bag);
      bags_.push_back(std::move(bag));
      return *bags_.back();
    }
  }
  if (Bag* b = find_bag(cdx_path)) return *b;
  std::string path;
  bool production = cdx_path.empty();
  if (production) {
    path = production_cdx_path();
  } else {
    std::string name = os::native_path(cdx_path);
    if (std::filesystem::path(name).extension().empty()) name += ".CDX";
    path = has_folder(name) ? os::resolve_path_ci(name) : bag_folder(dbf_->path()) + "/" + name;
    if (auto real = os::find_path_ci(path)) path = *real;
    if (same_file_name(path, std::filesystem::path(production_cdx_path()).filename().string()) &&
        folder_of(path) == folder_of(production_cdx_path()))
      production = true;
  }
  auto bag = std::make_unique<Bag>();
  if (os::find_path_ci(path)) {
    bag->cdx = CdxFile::open(path, dbf_->read_only());
  } else {
    bag->cdx = CdxFile::create(path);
  }
  bag->path = bag->cdx->path();
  bag->production = production;
  install_repair(*bag);
  if (production && !dbf_->read_only() && !(dbf_->table_flags() & kFlagProductionIndex))
    dbf_->set_production_index_flag(true);
  bags_.push_back(std::move(bag));
  return *bags_.back();
}

void Table::create_order(const OrderSpec& spec) {
  require_open("ORDCREATE");
  commit();
  std::string name = rt::upper_ascii(spec.tag);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty() || name.size() > 10)
    fail(rt::EG_CREATE, "Tag name \"" + spec.tag + "\" must have 1 to 10 characters", "ORDCREATE");
  // The texts compile and give a usable key before any file changes.
  auto key = rt::Expression::compile(spec.key, rt::Trust::User);
  std::optional<rt::Expression> cond;
  if (spec.for_condition.find_first_not_of(' ') != std::string::npos)
    cond = rt::Expression::compile(spec.for_condition, rt::Trust::User);
  std::string blank = dbf_->blank_record();
  Usual sample;
  {
    ViewScope view(*this, blank);
    rt::RecordScope rs(this);
    sample = key.eval();
  }
  CdxTagSpec ts;
  ts.name = name;
  ts.key_expr = spec.key;
  ts.for_expr = cond ? spec.for_condition : std::string();
  ts.unique = spec.unique;
  ts.descending = spec.descending;
  if (sample.is_string()) {
    ts.key_length = static_cast<std::uint16_t>(std::min<std::size_t>(sample.as_string().size(), 0xFFFF));
    ts.pad = ' ';
    if (sample.as_string().size() > kCdxMaxKeyLength)
      fail(rt::EG_CREATE, "Key of tag " + name + " is longer than " + std::to_string(kCdxMaxKeyLength) + " bytes",
           "ORDCREATE");
    if (ts.key_length == 0) fail(rt::EG_CREATE, "Key of tag " + name + " is empty", "ORDCREATE");
  } else if (sample.is_number() || sample.is_date()) {
    ts.key_length = 8;
    ts.pad = '\0';
  } else if (sample.is_logic()) {
    ts.key_length = 1;
    ts.pad = ' ';
  } else {
    fail(rt::EG_DATATYPE, "Key of tag " + name + " gives no text, number, date or logical value", "ORDCREATE");
  }
  if (dbf_->read_only() && !spec.temporary) fail(rt::EG_READONLY, "Table is open read-only", "ORDCREATE");
  Bag& bag = bag_for_create(spec.cdx_path, spec.temporary);
  Order probe;
  probe.bag = &bag;
  probe.name = name;
  probe.key = std::move(key);
  probe.for_ = std::move(cond);
  probe.binary = ts.pad == '\0';
  // A stand-in tag for make_key: entries are cut or padded by add_tag itself.
  std::vector<CdxEntry> entries;
  {
    CdxFile::LockGuard guard(*bag.cdx);
    const std::uint32_t n = dbf_->shared() ? dbf_->refresh_count() : dbf_->record_count();
    entries.reserve(n);
    std::string rec;
    for (std::uint32_t r = 1; r <= n; ++r) {
      rec.assign(dbf_->record(r));
      ViewScope view(*this, rec);
      rt::RecordScope rs(this);
      if (probe.for_) {
        Usual f = probe.for_->eval();
        if (!(f.is_logic() && f.as_logic())) continue;
      }
      bool ok = false;
      std::string k = seek_key(probe, probe.key->eval(), &ok);
      if (!ok)
        throw dbf_error(rt::EG_DATATYPE, "Key of tag " + name + " changes its type at record " + std::to_string(r),
                        bag.path, 0, "ORDCREATE");
      entries.push_back(CdxEntry{std::move(k), r});
    }
    bag.cdx->add_tag(ts, std::move(entries));
  }
  rebuild_orders();
  for (std::size_t i = 0; i < orders_.size(); ++i)
    if (orders_[i]->bag == &bag && rt::iequals(orders_[i]->name, name)) {
      order_ = static_cast<int>(i) + 1;
      clear_scope();
    }
  go_top();
}

bool Table::delete_order(std::string_view tag, std::string_view cdx_path) {
  require_open("ORDDESTROY");
  commit();
  std::string name(tag);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  rebuild_orders();
  for (Order* o : orders_) {
    if (!rt::iequals(o->name, name)) continue;
    if (!cdx_path.empty() && !same_file_name(o->bag->path, cdx_path)) continue;
    if (dbf_->read_only() && !o->bag->temporary) fail(rt::EG_READONLY, "Table is open read-only", "ORDDESTROY");
    bool was_current = order_ >= 1 && orders_[order_ - 1] == o;
    Bag* bag = o->bag;
    std::string tag_name = o->name;
    std::erase_if(bag->compiled, [&](auto& c) { return c.get() == o; });
    orders_.clear();
    if (was_current) order_ = 0;
    bool ok = bag->cdx->delete_tag(tag_name);
    rebuild_orders();
    if (was_current) order_ = 0;
    return ok;
  }
  return false;
}

void Table::reindex() {
  require_open("REINDEX");
  commit();
  if (dbf_->read_only()) fail(rt::EG_READONLY, "Table is open read-only", "REINDEX");
  rebuild_orders();
  rebuild_bags();
}

void Table::rebuild_bags() {
  const std::string cur_name = order_name();
  const Bag* cur_bag = order_ >= 1 ? orders_[order_ - 1]->bag : nullptr;
  for (auto& b : bags_) {
    std::vector<Order*> mine;
    for (Order* o : orders_)
      if (o->bag == b.get()) mine.push_back(o);
    if (!dbf_->shared() || b->temporary) {
      // The whole file written anew beside the old one and renamed into place.
      std::vector<CdxEntries> entries = build_all_entries(mine);
      std::vector<CdxFile::TagBuild> builds;
      builds.reserve(mine.size());
      for (std::size_t i = 0; i < mine.size(); ++i) {
        CdxFile::TagBuild tb;
        tb.spec = mine[i]->tag->info();
        tb.flat = std::move(entries[i]);
        builds.push_back(std::move(tb));
      }
      std::string path = b->path;
      for (Order* o : orders_)
        if (o->bag == b.get()) o->cursor.reset();
      orders_.clear();
      b->compiled.clear();
      b->cdx.reset();
      try {
        CdxFile::rebuild(path, std::move(builds));
      } catch (...) {
        // The old file is as it was, mark and all; should it not open
        // again, the cursor goes on without it.
        try {
          b->cdx = CdxFile::open(path, false, b->marked);
          install_repair(*b);
        } catch (...) {
          bags_.erase(std::find_if(bags_.begin(), bags_.end(), [&](auto& x) { return x.get() == b.get(); }));
          rebuild_orders();
          throw;
        }
        rebuild_orders();
        throw;
      }
      b->cdx = CdxFile::open(path, false);
      install_repair(*b);
      b->marked = false;
      rebuild_orders();
    } else {
      // Shared: the file written anew in place under the index lock (so it
      // keeps the size of an exclusive rebuild); other stations see the new
      // pages through the change counter. The lock keeps out every append
      // and every commit that moves a key of this file, so the count, the
      // records and the tag list are read again under it: what this cursor
      // cached before may be older than another station's change.
      std::optional<CdxFile::MarkTolerance> tolerate;
      if (b->marked) tolerate.emplace(*b->cdx);
      CdxFile::LockGuard guard(*b->cdx);
      dbf_->refresh();
      rebuild_orders();
      mine.clear();
      for (Order* o : orders_)
        if (o->bag == b.get()) mine.push_back(o);
      std::vector<CdxEntries> entries = build_all_entries(mine);
      std::vector<CdxFile::TagBuild> builds;
      builds.reserve(mine.size());
      for (std::size_t i = 0; i < mine.size(); ++i) {
        CdxFile::TagBuild tb;
        tb.spec = mine[i]->tag->info();
        tb.flat = std::move(entries[i]);
        builds.push_back(std::move(tb));
      }
      for (Order* o : mine) o->cursor.reset();
      b->cdx->rewrite(std::move(builds));
      guard.release();
      b->marked = false;
      rebuild_orders();
    }
  }
  order_ = 0;
  for (std::size_t i = 0; i < orders_.size(); ++i)
    if (orders_[i]->bag == cur_bag && orders_[i]->name == cur_name) order_ = static_cast<int>(i) + 1;
  go_top();
}

void Table::unlock_bags(const std::vector<Bag*>& bags) {
  std::exception_ptr failure;
  for (Bag* b : bags) {
    try {
      b->cdx->unlock();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace quim::dbf
