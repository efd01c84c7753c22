#include "data/inventory/registry.h"

#include "data/inventory/batch.h"
#include "data/inventory/crdrarray.h"
#include "data/inventory/exbatch.h"
#include "data/inventory/fieldtypes.h"
#include "data/inventory/group.h"
#include "data/inventory/mastertables.h"
#include "data/inventory/product.h"
#include "data/inventory/stock.h"
#include "data/inventory/stockrules.h"
#include "data/inventory/taxtype.h"

namespace quim::data::inventory {

void register_inventory_tables() {
  register_inventory_field_types();
  rt::register_class(PRODUCT::klass());
  rt::register_class(GROUP::klass());
  rt::register_class(TAXTYPE::klass());
  rt::register_class(BATCH::klass());
  rt::register_class(EXBATCH::klass());
  rt::register_class(STOCK::klass());
  rt::register_class(CRDRARRAY::klass());
  register_master_tables();
  register_stock_functions();
}

}  // namespace quim::data::inventory
