// A browse table over copies of chosen records of a table.
#include "ui/browse/filterbrowser.h"

#include <stdexcept>

namespace quim::ui {

const rt::ClassInfo& FILTERARRAYBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("FILTERARRAYBROWSER", &TBTABLE::klass());
  return c;
}

bool FILTERARRAYBROWSER::POSTINIT(rt::Ref<Window> owner, const rt::Usual& id,
                                  const rt::Ref<util::TableServer>& server, const rt::Usual& extra,
                                  ListOptions options) {
  ListOptions o;
  o.width = options.width.value_or(385);
  // No entry form: the name names no class.
  TBWINDOWSYM = rt::Symbol("USELESS");
  if (!OARRAYSERVER) {
    if (!ODBFSERVER) throw std::invalid_argument("FILTERARRAYBROWSER: no table to show");
    OARRAYSERVER = rt::make_ref<FILTERARRAYSERVER>(ODBFSERVER);
  }
  ODCBROWSER->USEWITHFS(OARRAYSERVER, {}, {}, {}, rt::Usual(ABROWSERCOL));
  o.add = false;
  o.modify = false;
  o.remove = false;
  o.print = true;
  return TBTABLE::POSTINIT(owner, id, server, extra, o);
}

}  // namespace quim::ui
