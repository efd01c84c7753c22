#include "sample/orders.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "data/dbfcreate.h"
#include "data/inventory/documents/cfddtl.h"
#include "data/opened_table.h"
#include "util/strings.h"
#include "util/dates.h"

namespace quim::sample {

using rt::Symbol;
using rt::Usual;

namespace {

struct Ordered {
  std::string product, supplier;
};

// The first products with the supplier of their group.
std::vector<Ordered> first_products(std::size_t n) {
  std::vector<Ordered> out;
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.optional = true;
  data::OpenedTable<data::DBFSERVER> products(data::create_table(Symbol("PRODUCT"), data::unopened()), how);
  data::OpenedTable<data::DBFSERVER> groups(data::create_table(Symbol("GROUP"), data::unopened()),
                                            {.access = data::Access::ReadOnly, .order = Usual("GP_CD"), .optional = true});
  if (!products) return out;
  for (products->GOTOP(); !products->EOF_() && out.size() < n; products->SKIP(1)) {
    Ordered o;
    o.product = rt::text_or_empty(products->FIELDGET(Usual("PDCODE")));
    if (groups && groups->SEEK(Usual(rt::text_or_empty(products->FIELDGET(Usual("PDGPCODE"))))) && !groups->EOF_())
      o.supplier = rt::text_or_empty(groups->FIELDGET(Usual("SUPCD")));
    out.push_back(o);
  }
  return out;
}

}  // namespace

void write_supplier_orders() {
  if (rt::Ref<data::DBFSERVER> made = data::create_table(Symbol("C_FDDTL"), data::unopened())) data::CREATEIFNOTEXIST(*made);
  data::OpenedTable<data::inventory::C_FDDTL> lines;
  if (!lines) throw std::runtime_error("the orders to suppliers could not be opened");
  lines->GOTOP();
  if (!lines->EOF_()) return;
  const rt::Date day = util::working_dates().CURRENTDATE;
  long line = 0;
  for (const Ordered& o : first_products(4)) {
    ++line;
    if (!lines->APPEND()) throw std::runtime_error("the orders to suppliers: a line could not be added");
    lines->FIELDPUT(Usual("FDSR"), Usual("F"));
    lines->FIELDPUT(Usual("FDSSR"), Usual("A"));
    lines->FIELDPUT(Usual("FDSEQNO"), Usual(static_cast<std::int64_t>(line <= 2 ? 1 : 2)));
    lines->FIELDPUT(Usual("FDISEQNO"), Usual(static_cast<std::int64_t>(line)));
    lines->FIELDPUT(Usual("FDDATE"), Usual(day));
    lines->FIELDPUT(Usual("SUPCD"), Usual(o.supplier));
    lines->FIELDPUT(Usual("PDCD"), Usual(o.product));
    lines->FIELDPUT(Usual("QTY1"), Usual(10.0 * line));
    lines->FIELDPUT(Usual("QTY2"), Usual(line % 2 == 0 ? 1.0 : 0.0));
    lines->FIELDPUT(Usual("RATE"), Usual(12.5 + line));
    if (!lines->COMMITANDUNLOCK()) throw std::runtime_error("the orders to suppliers: a line could not be written");
  }
}

}  // namespace quim::sample
