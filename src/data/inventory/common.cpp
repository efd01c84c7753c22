#include "data/inventory/common.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "data/nodetable.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "platform/runtime/transform.h"
#include "settings/constants.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Symbol;
using rt::Usual;

Usual field_row(const char* name, rt::Ref<FIELDSPEC> spec, std::string_view caption) {
  return field_row(name, name, std::move(spec), caption);
}

Usual field_row(const char* symbol, std::string_view name, rt::Ref<FIELDSPEC> spec, std::string_view caption) {
  return Usual(Array{Symbol(symbol), std::string(name), Usual(rt::Ref<rt::Object>(std::move(spec))),
                     std::string(caption)});
}

Usual tag_row(const char* name, std::string_view key, std::string_view for_text) {
  return Usual(Array{name, true, true, std::string(key), std::string(for_text), key_block(key)});
}

Usual plain_tag_row(const char* name, std::string_view key) {
  return Usual(Array{name, true, true, std::string(key), ""});
}

Array index_file(const char* file, std::initializer_list<Usual> tags) {
  Array list;
  for (const Usual& t : tags) list.add(t);
  return Array{Usual(Array{file, "", Usual(list)})};
}

std::string file_beside(const DBFSERVER& owner, std::string_view name) {
  std::string file = owner.prefixed(owner.DBFPATH() + std::string(name) + ".DBF");
  auto found = util::find_file(os::native_path(file));
  return found ? *found : std::string();
}

rt::Ref<DBFSERVER> open_beside(const DBFSERVER& owner, std::string_view name, bool shared) {
  if (file_beside(owner, name).empty()) return {};
  InitArgs a;
  a.file = Usual(owner.DBFPATH() + std::string(name) + ".DBF");
  a.shared = Usual(shared);
  a.open_mode = Usual(false);
  rt::Ref<DBFSERVER> s = create_table(Symbol(name), a);
  if (!s) {
    s = rt::make_ref<DBFSERVER>();
    s->INIT(a);
  }
  s->PCOMP(Usual(owner.PCOMP().empty() ? std::string("1") : owner.PCOMP()));
  try {
    s->OPEN(Usual(), Usual(shared));
  } catch (const rt::RuntimeError& e) {
    log_line("Cannot open " + s->full_name() + ": " + e.info().DESCRIPTION);
    return {};
  }
  if (!s->USED()) return {};
  return s;
}

// ---- the temporary order ---------------------------------------------------------

TemporaryOrder::TemporaryOrder(DBFSERVER& server, const char* tag, const char* key) : server_(server), tag_(tag) {
  static int runs = 0;
  std::string name;
  do {
    name = "QT" + std::to_string(::getpid() % 100000) + "_" + std::to_string(++runs) + ".CDX";
  } while (util::find_file(os::native_path(server.prefixed(server.DBFPATH() + name))));
  file_ = name;
  try {
    ok_ = server.CREATEORDER(Usual(tag_), Usual(file_), Usual(std::string(key)), key_block(key), Usual(false)) &&
          server.SETORDER(Usual(tag_), Usual(file_));
  } catch (const rt::RuntimeError& e) {
    log_line("Cannot build the order " + tag_ + " of " + server.full_name() + ": " + e.info().DESCRIPTION);
    ok_ = false;
  }
}

TemporaryOrder::~TemporaryOrder() {
  try {
    if (server_.USED()) {
      server_.SETORDER(Usual(0));
      if (ok_) server_.DELETEORDER(Usual(tag_), Usual(file_));
    }
  } catch (const rt::RuntimeError&) {
    // The file goes below whatever the table says.
  }
  os::io::remove_file(os::native_path(server_.prefixed(server_.DBFPATH() + file_)));
}

// ---- quantities ---------------------------------------------------------------------

bool in_box_units() {
  return settings::has_sysconst() && (settings::sysconst().SALESINBOX || settings::sysconst().PURCHINBOX);
}

std::string GETBOXLOOSEQTY(double quantity, double box_size, int decimals, int width) {
  if (width % 2 == 0) ++width;
  const int half = (width - 1) / 2;
  const std::string box_picture(static_cast<std::size_t>(std::max(1, half)), '9');
  std::string loose_picture = box_picture;
  if (decimals > 0)
    loose_picture = std::string(static_cast<std::size_t>(std::max(1, half - decimals - 1)), '9') + "." +
                    std::string(static_cast<std::size_t>(decimals), '9');
  if (!in_box_units()) return rt::transform(Usual(quantity), box_picture + loose_picture);
  if (box_size > 1) {
    const double boxes = std::floor(quantity / box_size);
    const double loose = quantity - boxes * box_size;
    return rt::transform(Usual(boxes), box_picture) + "+" + rt::transform(Usual(loose), loose_picture);
  }
  return rt::transform(Usual(0.0), box_picture) + "+" + rt::transform(Usual(quantity), loose_picture);
}

// ---- values ---------------------------------------------------------------------------

std::string text_of(const Usual& v) { return rt::text_or_empty(v); }
double number_of(const Usual& v) { return v.is_number() ? v.as_double() : 0.0; }
bool logic_of(const Usual& v) { return v.is_logic() && v.as_logic(); }

bool has_old_field(const Usual& old_structure, std::string_view name) {
  if (!old_structure.is_array()) return false;
  const Array& rows = old_structure.as_array();
  const std::string wanted = rt::upper_ascii(util::trim(name));
  for (std::size_t i = 1; i <= rows.size(); ++i) {
    const Usual& row = rows[i];
    if (!row.is_array() || row.as_array().empty()) continue;
    if (rt::upper_ascii(util::trim(text_of(row.as_array()[1]))) == wanted) return true;
  }
  return false;
}

bool write_row(DBFSERVER& s, const std::function<void()>& fill, std::string_view what, bool lock) {
  auto fail = [&](const char* why) {
    log_line(std::string(what) + ": record " + std::to_string(s.RECNO()) + " of " + s.full_name() + " not written (" +
             why + ")");
    return false;
  };
  if (lock && !s.RECLOCK()) return fail("locked by another station");
  RefusalWatch watch(s);
  fill();
  if (watch.refusal()) {
    s.REFRESH();
    s.UNLOCK(s.RECNO());
    return fail(("refused value in " + watch.refusal()->name).c_str());
  }
  if (!s.COMMITANDUNLOCK()) {
    s.REFRESH();
    s.UNLOCK(s.RECNO());
    return fail("the write failed");
  }
  return true;
}

void log_line(std::string_view text) {
  if (auto& log = server_services().error_log) log(text);
}

}  // namespace quim::data::inventory
