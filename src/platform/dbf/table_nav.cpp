// The work area's moves: top, bottom, goto, skip and seek through record
// order or an order, with deleted records, the filter and the scopes hiding
// what they hide, and relations following every move.
#include <cstring>

#include "platform/dbf/table.h"
#include "platform/dbf/table_internal.h"
#include "platform/runtime/settings.h"

namespace quim::dbf {

using rt::Usual;

namespace {
// How many entries ahead an ordered walk fetches records.
constexpr std::ptrdiff_t kPrefetchAhead = 8;
}  // namespace

bool Table::visible() {
  if (rt::settings().deleted && (*view_)[0] == kDeletedFlag) return false;
  if (filter_.empty()) return true;
  // A filter may read fields of related children: they follow first.
  if (!relations_.empty()) sync_children();
  rt::RecordScope rs(this);
  return filter_.test();
}

// -1 when the key stands before the top scope, 1 after the bottom scope
// (both in the order's own direction), 0 inside.
int Table::scope_side(const std::string& key) const {
  if (!has_scope_top_ && !has_scope_bottom_) return 0;
  const Order* o = order_at(0);
  const int dir = o && o->tag->info().descending ? -1 : 1;
  auto cmp = [&](const std::string& bound) {
    std::size_t n = std::min(bound.size(), key.size());
    int c = std::memcmp(key.data(), bound.data(), n);
    return (c < 0 ? -1 : c > 0 ? 1 : 0) * dir;
  };
  if (has_scope_top_ && cmp(scope_top_key_) < 0) return -1;
  if (has_scope_bottom_ && cmp(scope_bottom_key_) > 0) return 1;
  return 0;
}

// From the cursor's entry, moves until an entry that is inside the scopes and
// whose record is visible, and stands on that record.
bool Table::step_order(Order& o, bool forward, bool have_candidate) {
  CdxCursor& c = *o.cursor;
  if (!have_candidate) return false;
  while (c.valid()) {
    int side = scope_side(c.key());
    if (forward && side > 0) return false;
    if (!forward && side < 0) return false;
    if (side == 0) {
      std::uint32_t r = c.recno();
      if (r > dbf_->record_count() && dbf_->shared()) dbf_->refresh_count();
      if (r >= 1 && r <= dbf_->record_count()) {
        // The records of an order lie anywhere in the file: the one a few
        // steps on is fetched while this one is looked at.
        dbf_->prefetch(c.peek_recno(forward ? kPrefetchAhead : -kPrefetchAhead));
        load(r);
        if (visible()) {
          o.synced = true;
          return true;
        }
      }
    }
    if (forward ? !c.next() : !c.prev()) return false;
  }
  return false;
}

bool Table::step_records(bool forward, std::int64_t from) {
  if (forward) {
    bool refreshed = !dbf_->shared();
    for (std::int64_t r = std::max<std::int64_t>(from, 1);; ++r) {
      if (r > static_cast<std::int64_t>(dbf_->record_count())) {
        // Appends of other stations show at the end.
        if (refreshed) return false;
        dbf_->refresh_count();
        refreshed = true;
        if (r > static_cast<std::int64_t>(dbf_->record_count())) return false;
      }
      load(static_cast<std::uint32_t>(r));
      if (visible()) return true;
    }
  }
  for (std::int64_t r = std::min<std::int64_t>(from, dbf_->record_count()); r >= 1; --r) {
    load(static_cast<std::uint32_t>(r));
    if (visible()) return true;
  }
  return false;
}

bool Table::order_first(Order& o) {
  CdxCursor& c = *o.cursor;
  if (has_scope_top_) return c.seek(scope_top_key_) != CdxCursor::Seek::Eof;
  return c.first();
}

bool Table::order_last(Order& o) {
  CdxCursor& c = *o.cursor;
  if (has_scope_bottom_) {
    switch (c.seek(scope_bottom_key_, true)) {
      case CdxCursor::Seek::Found: return true;
      case CdxCursor::Seek::After: return c.prev();
      case CdxCursor::Seek::Eof: return c.last();
    }
  }
  return c.last();
}

bool Table::first_visible() {
  Order* o = current_order();
  if (!o) return step_records(true, 1);
  return step_order(*o, true, order_first(*o));
}

bool Table::last_visible() {
  Order* o = current_order();
  if (!o) return step_records(false, dbf_->record_count());
  return step_order(*o, false, order_last(*o));
}

// Puts the order's cursor on the current record's entry, or, when the record
// has none (its FOR condition is false), on the entry that follows its key.
Table::Sync Table::sync_cursor(Order& o) {
  CdxCursor& c = *o.cursor;
  if (o.synced && c.valid() && c.recno() == recno_) return Sync::OnCurrent;
  bool in = false;
  std::string k = key_of(o, rec_, &in);
  if (in && c.seek_entry(k, static_cast<std::uint32_t>(recno_))) {
    o.synced = true;
    return Sync::OnCurrent;
  }
  return c.seek(k) == CdxCursor::Seek::Eof ? Sync::AtEnd : Sync::OnNext;
}

void Table::go_top() {
  require_open("GOTOP");
  commit_record();
  if (dbf_->shared()) {
    dbf_->refresh();
    cache_time_ = cache_clock_now();
  }
  found_ = false;
  if (first_visible()) {
    bof_ = false;
  } else {
    load_phantom();
    bof_ = true;
  }
  after_move();
}

void Table::go_bottom() {
  require_open("GOBOTTOM");
  commit_record();
  if (dbf_->shared()) {
    dbf_->refresh();
    cache_time_ = cache_clock_now();
  }
  found_ = false;
  if (last_visible()) {
    bof_ = false;
  } else {
    load_phantom();
    bof_ = true;
  }
  after_move();
}

void Table::go_to(std::int64_t recno) {
  require_open("GOTO");
  commit_record();
  age_cache();
  found_ = false;
  bof_ = false;
  if (recno > static_cast<std::int64_t>(dbf_->record_count()) && dbf_->shared()) dbf_->refresh_count();
  if (recno >= 1 && recno <= static_cast<std::int64_t>(dbf_->record_count()))
    load_fresh(static_cast<std::uint32_t>(recno));
  else
    load_phantom();
  after_move();
}

void Table::skip(std::int64_t n) {
  require_open("SKIP");
  commit_record();
  found_ = false;
  if (n == 0) {
    if (dbf_->shared()) {
      dbf_->refresh();
      cache_time_ = cache_clock_now();
    }
    if (!eof_ && recno_ >= 1 && recno_ <= static_cast<std::int64_t>(dbf_->record_count()))
      load(static_cast<std::uint32_t>(recno_));
    else
      load_phantom();
    after_move();
    return;
  }
  age_cache();
  Order* o = current_order();
  bof_ = false;
  if (n > 0) {
    for (std::int64_t i = 0; i < n && !eof_; ++i) {
      bool ok;
      if (o) {
        Sync s = sync_cursor(*o);
        ok = s != Sync::AtEnd && step_order(*o, true, s == Sync::OnNext || o->cursor->next());
      } else {
        ok = step_records(true, recno_ + 1);
      }
      if (!ok) load_phantom();
    }
  } else {
    for (std::int64_t i = 0; i < -n; ++i) {
      bool ok;
      if (eof_) {
        ok = last_visible();
      } else if (o) {
        Sync s = sync_cursor(*o);
        ok = step_order(*o, false, s == Sync::AtEnd ? o->cursor->last() : o->cursor->prev());
      } else {
        ok = step_records(false, recno_ - 1);
      }
      if (!ok) {
        // Past the first record: stand on it, with BOF set.
        if (!first_visible()) load_phantom();
        bof_ = true;
        break;
      }
    }
  }
  after_move();
}

bool Table::seek(const Usual& key, std::optional<bool> soft, bool last) {
  require_open("SEEK");
  commit_record();
  age_cache();
  found_ = false;
  bof_ = false;
  Order* o = current_order();
  if (!o) {
    if (key.is_number()) {
      go_to(key.as_long());
      found_ = !eof_;
      return found_;
    }
    fail(rt::EG_NOORDER, "No controlling order to seek in", "SEEK");
  }
  const bool soft_seek = soft.value_or(rt::settings().softseek);
  bool ok = false;
  std::string k = seek_key(*o, key, &ok);
  if (ok && k.size() > o->tag->key_length()) k.resize(o->tag->key_length());
  CdxCursor& c = *o->cursor;
  auto matches = [&] { return c.valid() && c.key().compare(0, k.size(), k) == 0; };
  bool on = false;
  if (ok) {
    if (last) {
      if (c.seek(k, true) == CdxCursor::Seek::Found) {
        // The last visible record among the equal keys.
        while (c.valid() && matches()) {
          int side = scope_side(c.key());
          if (side < 0) break;
          std::uint32_t r = c.recno();
          if (side == 0 && r >= 1 && (r <= dbf_->record_count() || r <= dbf_->refresh_count())) {
            load(r);
            if (visible()) {
              o->synced = true;
              on = found_ = true;
              break;
            }
          }
          if (!c.prev()) break;
        }
      }
      if (!found_ && soft_seek) on = step_order(*o, true, c.seek(k) != CdxCursor::Seek::Eof);
    } else {
      on = step_order(*o, true, c.seek(k) != CdxCursor::Seek::Eof);
      found_ = on && matches();
    }
  }
  if (!on || (!found_ && !soft_seek)) {
    load_phantom();
    found_ = false;
  }
  after_move();
  return found_;
}

// ---- scopes, filters, relations -------------------------------------------------

void Table::set_scope_top(const Usual& value) {
  require_open("ORDSCOPE");
  Order* o = current_order();
  if (value.is_nil() || !o) {
    has_scope_top_ = false;
    scope_top_ = Usual();
    return;
  }
  bool ok = false;
  std::string k = seek_key(*o, value, &ok);
  if (!ok) fail(rt::EG_DATATYPE, "Scope value does not match the key of order " + o->name, "ORDSCOPE");
  if (k.size() > o->tag->key_length()) k.resize(o->tag->key_length());
  scope_top_ = value;
  scope_top_key_ = std::move(k);
  has_scope_top_ = true;
}

void Table::set_scope_bottom(const Usual& value) {
  require_open("ORDSCOPE");
  Order* o = current_order();
  if (value.is_nil() || !o) {
    has_scope_bottom_ = false;
    scope_bottom_ = Usual();
    return;
  }
  bool ok = false;
  std::string k = seek_key(*o, value, &ok);
  if (!ok) fail(rt::EG_DATATYPE, "Scope value does not match the key of order " + o->name, "ORDSCOPE");
  if (k.size() > o->tag->key_length()) k.resize(o->tag->key_length());
  scope_bottom_ = value;
  scope_bottom_key_ = std::move(k);
  has_scope_bottom_ = true;
}

void Table::clear_scope() {
  has_scope_top_ = has_scope_bottom_ = false;
  scope_top_ = scope_bottom_ = Usual();
}

void Table::set_filter(TableExpr filter) { filter_ = std::move(filter); }

void Table::clear_filter() { filter_ = TableExpr(); }

void Table::set_relation(Table& child, TableExpr key) {
  require_open("SETRELATION");
  if (&child == this) fail(rt::EG_ARG, "A table cannot be related to itself", "SETRELATION");
  relations_.push_back(Relation{&child, std::move(key)});
  sync_children();
}

void Table::clear_relations() { relations_.clear(); }

void Table::sync_children() {
  for (auto& r : relations_) {
    Table& ch = *r.child;
    if (!ch.used()) continue;
    if (eof_) {
      ch.go_to(0);
      continue;
    }
    Usual v;
    {
      rt::RecordScope rs(this);
      v = r.key.eval();
    }
    if (ch.index_ord() == 0)
      ch.go_to(v.is_number() ? v.as_long() : 0);
    else
      ch.seek(v, false);
  }
}

void Table::after_move() {
  if (!relations_.empty()) sync_children();
}

}  // namespace quim::dbf
