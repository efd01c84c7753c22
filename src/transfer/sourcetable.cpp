#include "transfer/sourcetable.h"

#include <cmath>

#include "data/inventory/registry.h"
#include "data/opened_table.h"
#include "platform/os/files.h"

namespace quim::transfer {

std::string error_text(const rt::RuntimeError& e) {
  const rt::ErrorInfo& i = e.info();
  std::string s = i.DESCRIPTION.empty() ? i.summary() : i.DESCRIPTION;
  if (!i.FILENAME.empty()) s += " (" + i.FILENAME + ")";
  return s;
}

std::string failure_of(const std::function<void()>& body) {
  try {
    FaultsThrow faults;
    body();
  } catch (const ExportFailure& e) {
    return e.what();
  } catch (const rt::RuntimeError& e) {
    return error_text(e);
  }
  return {};
}

namespace {

std::string with_slash(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

data::InitArgs init_args(const std::string& folder) {
  data::InitArgs a;
  a.shared = rt::Usual(true);
  a.read_only = rt::Usual(true);
  a.open_mode = rt::Usual(false);
  a.folder = rt::Usual(with_slash(folder));
  return a;
}

}  // namespace

FaultsThrow::FaultsThrow() : guard_([](rt::ErrorInfo& info) -> rt::Usual { throw rt::RuntimeError(info); }) {}

std::string trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\0')) s.remove_suffix(1);
  return std::string(s);
}

std::string rtrim(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\0')) s.remove_suffix(1);
  return std::string(s);
}

std::string pad_left(std::string_view s, std::size_t width, char fill) {
  std::string t = trim(s);
  if (t.size() >= width) return t.substr(0, width);
  return std::string(width - t.size(), fill) + t;
}

std::string pad_right(std::string_view s, std::size_t width, char fill) {
  std::string t(s);
  if (t.size() >= width) return t.substr(0, width);
  return t + std::string(width - t.size(), fill);
}

std::string digits(long n, int width) {
  std::string s = std::to_string(n < 0 ? -n : n);
  if (n < 0) s = "-" + s;
  // A number wider than its places stays whole: no digit is dropped.
  if (static_cast<int>(s.size()) >= width) return s;
  return std::string(static_cast<std::size_t>(width) - s.size(), '0') + s;
}

bool SourceTable::open_class(const char* cls, const std::string& folder, std::string_view order, bool required) {
  close();
  data::inventory::register_inventory_tables();
  rt::Ref<data::DBFSERVER> s;
  try {
    s = data::create_table(rt::Symbol(cls), init_args(folder));
  } catch (const rt::RuntimeError& e) {
    throw ExportFailure(std::string("Can not open ") + cls + ": " + error_text(e));
  }
  if (!s) throw ExportFailure(std::string("No table class ") + cls);
  return open_made(s, order, required);
}

bool SourceTable::open_server(rt::Ref<data::DBFSERVER> s, const std::string& folder, std::string_view order,
                              bool required) {
  close();
  try {
    s->INIT(init_args(folder));
  } catch (const rt::RuntimeError& e) {
    throw ExportFailure("Can not open a table of " + folder + ": " + error_text(e));
  }
  return open_made(s, order, required);
}

bool SourceTable::open_made(rt::Ref<data::DBFSERVER> s, std::string_view order, bool required) {
  try {
    const std::string file = s->full_name();
    name_ = file;
    bool missing = false;
    if (!data::open_as(*s, {.access = data::Access::ReadOnly, .optional = true}, &missing, nullptr)) {
      if (missing) {
        if (required) throw ExportFailure("The table " + file + " is missing.");
        return false;
      }
      throw ExportFailure("Can not open " + file + ": " +
                          (s->STATUS().DESCRIPTION.empty() ? std::string("another station holds it")
                                                           : s->STATUS().DESCRIPTION));
    }
    server_ = s;
  } catch (const rt::RuntimeError& e) {
    throw ExportFailure("Can not open " + name_ + ": " + error_text(e));
  }
  // An order is looked up first: SETORDER would report a missing one in a box.
  if (!order.empty()) {
    bool has = false;
    for (const auto& [tag, key] : server_->order_list()) has = has || rt::iequals(tag, order);
    if (!has || !server_->SETORDER(rt::Usual(std::string(order))))
      throw ExportFailure("The index of " + name_ + " has no order " + std::string(order) + "; rebuild the indexes.");
  } else {
    server_->SETORDER(rt::Usual(0));
  }
  server_->GOTOP();
  return true;
}

bool SourceTable::open_file(std::string_view file, const std::string& folder, bool required) {
  close();
  const std::string native = os::native_path(with_slash(folder));
  name_ = native + std::string(file);
  auto found = os::find_file_ci(native, file);
  if (!found) {
    if (required) throw ExportFailure("The table " + name_ + " is missing.");
    return false;
  }
  name_ = *found;
  // A table server of no class: its file alone, no index.
  auto s = rt::make_ref<data::DBFSERVER>();
  data::InitArgs a = init_args("");
  a.folder = rt::Usual();
  a.file = rt::Usual(*found);
  try {
    s->INIT(a);
  } catch (const rt::RuntimeError& e) {
    throw ExportFailure("Can not open " + name_ + ": " + error_text(e));
  }
  return open_made(s, {}, true);
}

int SourceTable::pos(std::string_view field, bool required) const {
  int p = 0;
  if (server_) {
    for (const data::BoundField& f : server_->fields())
      if (rt::iequals(f.symbol.name(), field)) {
        p = f.pos;
        break;
      }
    if (p == 0) p = server_->FIELDPOS(rt::Usual(std::string(field)));
  }
  if (p == 0 && required) throw ExportFailure("The table " + name_ + " has no field " + std::string(field) + ".");
  return p;
}

int SourceTable::field_width(std::string_view field) const {
  const int p = pos(field);
  const rt::Array st = server_->DBSTRUCT();
  return static_cast<int>(st[static_cast<std::size_t>(p)].as_array()[3].as_long());
}

int SourceTable::decimals(int pos) const {
  const rt::Array st = server_->DBSTRUCT();
  if (pos < 1 || static_cast<std::size_t>(pos) > st.size()) return 0;
  return static_cast<int>(st[static_cast<std::size_t>(pos)].as_array()[4].as_long());
}

std::string SourceTable::text(int pos) {
  if (pos == 0) return {};
  const rt::Usual v = server_->FIELDGET(rt::Usual(pos));
  return v.is_string() ? std::string(v.as_string()) : std::string();
}

std::string SourceTable::trimmed(int pos) { return trim(text(pos)); }

double SourceTable::number(int pos) {
  if (pos == 0) return 0;
  const rt::Usual v = server_->FIELDGET(rt::Usual(pos));
  return v.is_number() ? v.as_double() : 0.0;
}

rt::Date SourceTable::date(int pos) {
  if (pos == 0) return {};
  const rt::Usual v = server_->FIELDGET(rt::Usual(pos));
  return v.is_date() ? v.as_date() : rt::Date();
}

bool SourceTable::logic(int pos) {
  if (pos == 0) return false;
  const rt::Usual v = server_->FIELDGET(rt::Usual(pos));
  return v.is_logic() && v.as_logic();
}

int SourceTable::key_width() {
  if (key_width_ >= 0) return key_width_;
  key_width_ = 0;
  const std::int64_t here = server_->RECNO();
  server_->GOTOP();
  if (!server_->EOF_()) {
    const rt::Usual k = server_->ORDERKEYVAL();
    if (k.is_string()) key_width_ = static_cast<int>(k.as_string().size());
  }
  server_->GOTO(here);
  return key_width_;
}

bool SourceTable::seek(const std::string& key, bool soft) {
  const int w = key_width();
  std::string k = key;
  if (!soft && w > 0 && static_cast<int>(k.size()) < w) k.resize(static_cast<std::size_t>(w), ' ');
  return seek_key(rt::Usual(k), soft);
}

bool SourceTable::seek_prefix(const std::string& key) { return seek_key(rt::Usual(key), false); }

void SourceTable::close() {
  if (server_) {
    try {
      server_->CLOSE();
    } catch (const rt::RuntimeError&) {
    }
    server_ = {};
  }
}

}  // namespace quim::transfer
