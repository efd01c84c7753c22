// The work area's operations over many records: count, locate, sum, copy to
// a new table, append from another table, pack and zap.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dbf/table.h"
#include "platform/dbf/table_internal.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"

namespace quim::dbf {

using rt::Usual;

void Table::each(const TableScope& scope, const std::function<bool()>& f) {
  require_open("DBEVAL");
  commit();
  if (scope.record > 0) {
    go_to(scope.record);
    if (eof_) return;
    rt::RecordScope rs(this);
    if ((scope.while_.empty() || scope.while_.test()) && scope.for_.test()) f();
    return;
  }
  const bool from_current = scope.rest || !scope.while_.empty() || scope.next > 0;
  if (!from_current) go_top();
  std::int64_t n = 0;
  while (!eof_) {
    {
      rt::RecordScope rs(this);
      if (!scope.while_.empty() && !scope.while_.test()) break;
      if (scope.for_.test() && !f()) return;
    }
    if (scope.next > 0 && ++n >= scope.next) break;
    skip(1);
  }
}

std::int64_t Table::count(const TableScope& scope) {
  std::int64_t n = 0;
  each(scope, [&] {
    ++n;
    return true;
  });
  return n;
}

bool Table::locate(const TableScope& scope) {
  locate_ = scope;
  locating_ = true;
  bool hit = false;
  each(scope, [&] {
    hit = true;
    return false;
  });
  found_ = hit;
  return hit;
}

bool Table::continue_locate() {
  require_open("CONTINUE");
  if (!locating_ || eof_) {
    found_ = false;
    return false;
  }
  TableScope rest = locate_;
  rest.rest = true;
  rest.record = 0;
  rest.next = 0;
  skip(1);
  bool hit = false;
  if (!eof_)
    each(rest, [&] {
      hit = true;
      return false;
    });
  found_ = hit;
  return hit;
}

std::vector<double> Table::sum(const std::vector<TableExpr>& values, const TableScope& scope) {
  std::vector<double> sums(values.size(), 0.0);
  each(scope, [&] {
    for (std::size_t i = 0; i < values.size(); ++i) {
      Usual v = values[i].eval();
      if (!v.is_number()) fail(rt::EG_DATATYPE, "Value to sum is not a number: " + values[i].text(), "SUM");
      sums[i] += v.as_double();
    }
    return true;
  });
  return sums;
}

namespace {

// A value read from one table in the form a field of another type takes, as
// xBase converts between field types.
Usual convert_for(const FieldDesc& to, const Usual& v) {
  if (v.is_nil()) return v;
  switch (to.type) {
    case 'C':
    case 'M':
      if (v.is_string()) return v;
      if (v.is_number()) return Usual(rt::str_number(v));
      if (v.is_date()) return Usual(v.as_date().dtos());
      if (v.is_logic()) return Usual(v.as_logic() ? "T" : "F");
      return Usual();
    case 'N':
    case 'F':
      if (v.is_number()) return v;
      if (v.is_string()) {
        std::string s(v.as_string());
        return Usual(std::strtod(s.c_str(), nullptr));
      }
      return Usual();
    case 'D':
      if (v.is_date()) return v;
      if (v.is_string()) {
        std::string s(v.as_string());
        while (!s.empty() && s.front() == ' ') s.erase(0, 1);
        return Usual(rt::Date::stod(s.substr(0, 8)));
      }
      return Usual();
    case 'L':
      if (v.is_logic()) return v;
      if (v.is_string()) {
        std::string_view s = v.as_string();
        return Usual(!s.empty() && (s[0] == 'T' || s[0] == 't' || s[0] == 'Y' || s[0] == 'y'));
      }
      return Usual();
    default:
      return Usual();
  }
}

}  // namespace

std::int64_t Table::append_records(Table& source, const TableScope& scope) {
  require_open("APPEND FROM");
  if (dbf_->read_only()) fail(rt::EG_READONLY, "Table is open read-only", "APPEND FROM");
  commit();
  // Fields matched by name.
  std::vector<std::pair<std::size_t, int>> map;  // this field, source position
  for (std::size_t i = 0; i < dbf_->fields().size(); ++i) {
    int pos = source.field_pos(field_syms_[i]);
    if (pos > 0) map.emplace_back(i, pos);
  }
  std::int64_t n = 0;
  std::string rec;
  source.each(scope, [&] {
    // The whole record is made first, so a value that does not fit refuses
    // the record before anything is appended.
    rec = dbf_->blank_record();
    std::vector<std::pair<std::size_t, std::string>> memos;
    for (auto [i, pos] : map) {
      const FieldDesc& f = dbf_->fields()[i];
      Usual v = convert_for(f, source.field_get(pos));
      try {
        if (f.type == 'M') {
          if (v.is_string() && !v.as_string().empty()) memos.emplace_back(i, std::string(v.as_string()));
        } else {
          dbf_->put_field(rec, i, v);
        }
      } catch (rt::RuntimeError& e) {
        e.info().DESCRIPTION += " (record " + std::to_string(source.recno()) + " of " + source.path() + ")";
        throw;
      }
    }
    if (source.deleted()) rec[0] = kDeletedFlag;
    if (!append())
      throw dbf_error(rt::EG_APPENDLOCK, "Cannot append: the table is locked by another station", dbf_->path(), 0,
                      "APPEND FROM");
    rec_ = rec;
    for (auto& [i, text] : memos) put_memo(i, text);
    commit();
    if (dbf_->shared()) dbf_->unlock_record(static_cast<std::uint32_t>(recno_));
    ++n;
    return true;
  });
  return n;
}

std::int64_t Table::append_from(Table& source, const TableScope& scope) { return append_records(source, scope); }

std::int64_t Table::append_from(std::string_view path, const TableScope& scope) {
  require_open("APPEND FROM");
  Table source;
  if (!source.open(path, TableOpen{true, true, false}))
    throw dbf_error(rt::EG_OPEN, "Source table is held exclusively by another station", os::native_path(path),
                    kOsSharingViolation, "APPEND FROM");
  return append_records(source, scope);
}

std::int64_t Table::copy_to(std::string_view path, const TableScope& scope, const std::vector<std::string>& fields) {
  require_open("COPY TO");
  commit();
  std::vector<FieldSpec> all = dbf_->structure();
  std::vector<FieldSpec> specs;
  std::vector<std::size_t> from;
  if (fields.empty()) {
    specs = all;
    for (std::size_t i = 0; i < all.size(); ++i) from.push_back(i);
  } else {
    for (const auto& name : fields) {
      int idx = dbf_->field_index(name);
      if (idx < 0) fail(rt::EG_ARG, "No field " + name + " to copy", "COPY TO");
      specs.push_back(all[static_cast<std::size_t>(idx)]);
      from.push_back(static_cast<std::size_t>(idx));
    }
  }
  if (os::resolve_path_ci(os::native_path(path)) == dbf_->path())
    fail(rt::EG_CREATE, "A table cannot be copied onto itself", "COPY TO");
  rt::Array rows;
  for (const auto& f : specs) rows.add(rt::Array{Usual(f.name), Usual(std::string(1, f.type)), Usual(f.length), Usual(f.decimals)});
  std::string target = create(path, rows);
  Table out;
  std::int64_t n = 0;
  try {
    if (!out.open(target, TableOpen{false, false, false}))
      throw dbf_error(rt::EG_OPEN, "New table is in use", target, kOsSharingViolation, "COPY TO");
    each(scope, [&] {
      out.append();
      for (std::size_t j = 0; j < from.size(); ++j) {
        const FieldDesc& src = dbf_->fields()[from[j]];
        const FieldDesc& dst = out.dbf_->fields()[j];
        if (src.type == 'M') {
          std::string text = dbf_->read_memo(rec_, from[j]);
          if (!text.empty()) out.dbf_->write_memo(out.rec_, j, text);
        } else {
          out.rec_.replace(static_cast<std::size_t>(dst.offset), static_cast<std::size_t>(dst.length), rec_,
                           static_cast<std::size_t>(src.offset), static_cast<std::size_t>(src.length));
        }
      }
      out.rec_[0] = rec_[0];
      out.commit();
      ++n;
      return true;
    });
    out.close();
  } catch (...) {
    // No half-made copy is left looking complete.
    try {
      out.close();
    } catch (...) {
    }
    os::io::layer().unlink(target);
    if (auto memo = os::find_path_ci(std::filesystem::path(target).replace_extension(".FPT").string()))
      os::io::layer().unlink(*memo);
    throw;
  }
  return n;
}

void Table::pack() {
  require_open("PACK");
  commit();
  if (dbf_->shared()) fail(rt::EG_SHARED, "Pack needs the table opened exclusively", "PACK");
  if (dbf_->read_only()) fail(rt::EG_READONLY, "Table is open read-only", "PACK");
  replace_records([&] { dbf_->pack(); });
}

void Table::zap() {
  require_open("ZAP");
  commit();
  if (dbf_->shared()) fail(rt::EG_SHARED, "Zap needs the table opened exclusively", "ZAP");
  if (dbf_->read_only()) fail(rt::EG_READONLY, "Table is open read-only", "ZAP");
  replace_records([&] { dbf_->zap(); });
}

void Table::replace_records(const std::function<void()>& change) {
  // Every index file is marked before the records move and stays marked
  // until its rebuild has replaced it: an index left behind by a failed
  // rebuild says it must be rebuilt instead of pointing at records that
  // have gone. When the change itself fails the records are as they were
  // and the marks are cleared again.
  if (!indexes_held()) rebuild_orders();
  std::vector<Bag*> marked;
  try {
    for (Bag* b : writable_bags()) {
      b->cdx->lock();
      marked.push_back(b);
      b->cdx->mark_update();
    }
  } catch (...) {
    for (Bag* m : marked) m->cdx->abort_update();
    throw;
  }
  const std::uint64_t replaced = dbf_->replacements();
  try {
    change();
  } catch (...) {
    // A failure after the new file took the table's place (emptying the
    // memo file, say) leaves the new records: the marks stay on then.
    const bool moved = dbf_->replacements() != replaced;
    for (Bag* m : marked) {
      if (moved) {
        m->cdx->abort_update();
        continue;
      }
      try {
        m->cdx->unlock();
      } catch (...) {
        // The mark stays on: that index asks for its rebuild.
      }
    }
    throw;
  }
  for (Bag* m : marked) m->cdx->abort_update();
  // The tags as they were compiled before the marks, built anew.
  rebuild_bags();
}

}  // namespace quim::dbf
