#include "data/inventory/registry.h"

#include "data/inventory/fieldtypes.h"
#include "data/inventory/group.h"
#include "data/inventory/mastertables.h"
#include "data/inventory/product.h"
#include "data/inventory/taxtype.h"

namespace quim::data::inventory {

void register_inventory_tables() {
  register_inventory_field_types();
  rt::register_class(PRODUCT::klass());
  rt::register_class(GROUP::klass());
  rt::register_class(TAXTYPE::klass());
  register_master_tables();
}

}  // namespace quim::data::inventory
