#include "accounting/masters/masterprotocol.h"

#include "data/accounting/tables.h"
#include "data/dbfcreate.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "platform/runtime/error.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::masters {

using rt::Usual;

std::string key_value(std::string_view typed, bool name, std::size_t width) {
  std::string v = util::rtrim(typed);
  if (util::trim(v).empty()) return {};
  if (name) v = rt::upper_ascii(v);
  if (v.size() < width) v.resize(width, ' ');
  return v;
}

bool reserve_key(std::string_view holder, bool adding, std::string_view series, std::string_view value,
                 rt::Object* caption_control) {
  if (util::trim(value).empty()) return true;
  data::GLOBALTABLE* g = data::global_table();
  if (!g) return true;
  if (!g->USED() || g->READONLY()) {
    // Refused, and said why: a value that cannot be marked is not taken on
    // trust, and nothing else would tell the user why the field is refused.
    util::error_box("The node table GLOBAL.DBF cannot be written, so the value cannot be reserved.\r\n"
                    "Please close the program on all nodes and open the company again.");
    return false;
  }
  return g->ADDREC(Usual(std::string(holder)), Usual(adding), Usual(std::string(series)), Usual(std::string(value)),
                   caption_control);
}

bool release_key(std::string_view holder, bool adding, std::string_view series, bool saved) {
  data::GLOBALTABLE* g = data::global_table();
  if (!g) return true;
  return g->release_series(Usual(std::string(holder)), Usual(adding), Usual(std::string(series)), Usual(saved),
                           Usual("T"));
}

rt::Ref<data::DBFSERVER> open_master_table(std::string_view table, const char* order, bool read_only) {
  {
    rt::Ref<data::DBFSERVER> made = data::accounting::open_declared(table, data::unopened());
    if (made) data::CREATEIFNOTEXIST(*made);
  }
  data::InitArgs args;
  args.shared = Usual(true);
  if (read_only) args.read_only = Usual(true);
  if (order) args.order = Usual(order);
  return data::accounting::open_declared(table, args);
}

ValueUse table_uses_value(std::string_view table, std::string_view field, std::string_view value,
                          std::string* failure) {
  const std::string wanted = rt::upper_ascii(util::rtrim(value));
  try {
    data::OpenAs how;
    how.access = data::Access::ReadOnly;
    how.optional = true;
    how.quiet = true;
    data::OpenedTable<data::DBFSERVER> t(data::accounting::open_declared(table, data::unopened()), how);
    if (t.missing()) return ValueUse::Unused;
    if (!t) {
      if (failure) *failure = t.failure().empty() ? "The file " + std::string(table) + " could not be opened." : t.failure();
      return ValueUse::Unreadable;
    }
    t->SETORDER(Usual(0));
    const Usual f(std::string{field});
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
      const Usual v = t->FIELDGET(f);
      if (v.is_string() && rt::upper_ascii(util::rtrim(v.str())) == wanted) return ValueUse::Used;
    }
    return ValueUse::Unused;
  } catch (const rt::RuntimeError& e) {
    if (failure) *failure = e.what();
    return ValueUse::Unreadable;
  }
}

}  // namespace quim::accounting::masters
