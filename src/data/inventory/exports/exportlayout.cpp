#include "data/inventory/exports/exportlayout.h"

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

}  // namespace

// ---- captions ----------------------------------------------------------------------

std::string remark_caption() {
  if (settings::has_sysconst()) return settings::sysconst().INVREMPROMPT;
  std::string initial = "Batch to Print";
  initial.resize(15, ' ');
  return initial;
}

// ---- key texts -----------------------------------------------------------------------

bool stock_basis_expiry() { return whole_setting("STOCKBASIS", 1) == 1; }

}  // namespace quim::data::inventory::layout
