#include "accounting/masters/masterbrowser.h"

#include "accounting/masters/masterprotocol.h"

namespace quim::accounting::masters {

using rt::Array;
using rt::Symbol;
using rt::Usual;

bool MASTERBROWSER::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>&,
                             const Usual& extra, ui::ListOptions options) {
  const MasterList m = master_list();
  Usual setting = extra;
  if (setting.is_nil() && m.order) setting = Usual(Array{Usual(true), Usual(false), Usual(), Usual(m.order)});
  TBWINDOWSYM = Symbol(m.form);
  set_caption(m.caption);
  table_ = open_master_table(m.table, m.order, READONLY);
  if (table_ && table_->USED() && ODCBROWSER) {
    Array columns;
    for (const MasterColumn& c : m.columns)
      columns.add(Usual(Array{Usual(c.caption), Usual(Symbol(c.field)), Usual(static_cast<std::int64_t>(c.width))}));
    ODCBROWSER->USEWITHFS(table_, {}, {}, {}, Usual(columns));
    table_->GOTOP();
  }
  return ui::TBTABLE::POSTINIT(std::move(owner), id, table_, setting, options);
}

void MASTERBROWSER::DESTROY() {
  rt::Ref<MASTERBROWSER> keep(this);
  ui::TBTABLE::DESTROY();
  // A pick list only hides; its server stays for the next pick.
  if (destroyed() && table_ && table_->USED()) table_->CLOSE();
}

const rt::ClassInfo& MASTERBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("MASTERBROWSER", &ui::TBTABLE::klass());
  return c;
}

}  // namespace quim::accounting::masters
