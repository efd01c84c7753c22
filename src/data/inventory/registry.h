// Makes the inventory table classes and field types known by name, so that
// the data-file catalogue, stored expressions and late-bound calls can
// create them.
#pragma once

namespace quim::data::inventory {

// Registers every inventory table class (PRODUCT, GROUP, TAXTYPE, BATCH,
// EXBATCH, STOCK, the master tables), the report accumulator CRDRARRAY
// and the inventory field types, and the stock functions of stored text
// (stockrules.h). Idempotent.
void register_inventory_tables();

}  // namespace quim::data::inventory
