#include "data/inventory/masters/masterdesc.h"

#include <unistd.h>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/inventory/fieldtypes.h"
#include "data/nodetable.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "util/strings.h"

namespace quim::data::inventory::desc {

using rt::Array;
using rt::Symbol;
using rt::Usual;

int disc_width() {
  if (!settings::has_sysconst()) return 0;
  const int d = settings::sysconst().DISCWIDTH;
  return d < 0 ? 0 : d > 4 ? 4 : d;
}

// One rule per width: the master tables use the inventory field types.
rt::Ref<FIELDSPEC> mdless_spec() { return rt::Ref<FIELDSPEC>(rt::make_ref<MDLESSFS>()); }


int batch_width() {
  const long w = setting_width(Symbol("BHNOWIDTH"));
  return w >= 1 && w <= 30 ? static_cast<int>(w) : 10;
}

std::string pad(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

std::string right(std::string_view text, std::size_t width) {
  std::string s = util::trim(text);
  if (s.size() >= width) return s.substr(0, width);
  return std::string(width - s.size(), ' ') + s;
}

std::string text(const Usual& v) { return rt::text_or_empty(v); }

double number(const Usual& v) { return v.is_number() ? v.as_double() : 0.0; }

namespace {

const Array* find_row(const Usual& old_structure, std::string_view name, Array& holder) {
  if (!old_structure.is_array()) return nullptr;
  Array old = old_structure.as_array();
  for (std::size_t i = 1; i <= old.size(); ++i) {
    if (!old[i].is_array() || old[i].as_array().size() < 1) continue;
    const Usual& n = old[i].as_array()[1];
    std::string s = n.is_string() ? n.str() : n.is_symbol() ? n.as_symbol().name() : std::string();
    if (rt::upper_ascii(util::trim(s)) == name) {
      holder = old[i].as_array();
      return &holder;
    }
  }
  return nullptr;
}

}  // namespace

bool has_field(const Usual& old_structure, std::string_view name) {
  Array row;
  return find_row(old_structure, name, row) != nullptr;
}

int field_width(const Usual& old_structure, std::string_view name) {
  Array row;
  if (!find_row(old_structure, name, row) || row.size() < 3 || !row[3].is_number()) return -1;
  return static_cast<int>(row[3].as_long());
}

rt::Ref<DBFSERVER> reopen_natural(DBFSERVER& s) {
  rt::Ref<DBFSERVER> t = s.OPENNEW(Usual(0), Usual(false));
  if (!t || !t->USED()) {
    log_failure(s.full_name() + " could not be had alone: its rows were not converted");
    return {};
  }
  t->SETORDER(Usual(0));
  return t;
}

rt::Ref<DBFSERVER> open_by_file(const std::string& folder, const std::string& name, bool exclusive,
                                bool read_only) {
  const std::string file = folder + name + ".DBF";
  if (existing_file(file).empty()) return {};
  InitArgs a;
  a.file = Usual(file);
  a.shared = Usual(!exclusive);
  a.read_only = Usual(read_only);
  rt::Ref<DBFSERVER> t = open_table<DBFSERVER>(a);
  if (!t->USED()) return {};
  return t;
}

void log_failure(std::string_view text) {
  auto& log = server_services().error_log;
  if (log) log(text);
}

rt::Ref<DBFSERVER> server_of(const Usual& v) {
  if (!v.is_object()) return {};
  return rt::ref_cast<DBFSERVER>(v.as_object());
}

void status(std::string_view text) {
  auto& s = server_services().status_text;
  if (s) s(text);
}

}  // namespace quim::data::inventory::desc
