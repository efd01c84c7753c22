#include "data/inventory/exportlayout.h"

#include <algorithm>
#include <cmath>

#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "util/strings.h"

namespace quim::data::inventory::layout {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

// A whole-number setting; `initial` when it is missing or no whole number.
long whole_setting(const char* name, long initial) {
  const Usual v = global_setting(Symbol(name));
  if (!v.is_number()) return initial;
  const double d = v.as_double();
  if (d != std::floor(d) || std::fabs(d) > 1e6) return initial;
  return static_cast<long>(d);
}

long in_range(long v, long lo, long hi, long otherwise) { return v >= lo && v <= hi ? v : otherwise; }

rt::Ref<FIELDSPEC> number(long width, long decimals) {
  return rt::Ref<FIELDSPEC>(rt::make_ref<NUMERICFS>(width, decimals));
}
rt::Ref<FIELDSPEC> text(long width) { return rt::Ref<FIELDSPEC>(rt::make_ref<CHARACTERFS>(width)); }

}  // namespace

Usual field(const char* name, rt::Ref<FIELDSPEC> spec, const std::string& caption) {
  return field(name, name, std::move(spec), caption);
}

Usual field(const char* symbol, const std::string& column, rt::Ref<FIELDSPEC> spec, const std::string& caption) {
  return Usual(Array{Symbol(symbol), column, Usual(rt::Ref<rt::Object>(std::move(spec))), caption});
}

Usual tag(const char* name, const std::string& key, bool with_block) {
  Array t{name, true, true, key, ""};
  if (with_block) t.add(key_block(key));
  return Usual(t);
}

Array index_list(const char* bag, std::initializer_list<Usual> tags) {
  Array list;
  for (const Usual& t : tags) list.add(t);
  return Array{Usual(Array{bag, "", Usual(list)})};
}

// ---- field specs -------------------------------------------------------------------

std::string remark_caption() {
  if (settings::has_sysconst()) return settings::sysconst().INVREMPROMPT;
  std::string initial = "Batch to Print";
  initial.resize(15, ' ');
  return initial;
}

// ---- key texts -----------------------------------------------------------------------

bool stock_basis_expiry() { return whole_setting("STOCKBASIS", 1) == 1; }

}  // namespace quim::data::inventory::layout
