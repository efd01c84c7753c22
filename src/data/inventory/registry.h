// Makes the inventory table classes and field types known by name, so that
// the data-file catalogue, stored expressions and late-bound calls can
// create them.
#pragma once

namespace quim::data::inventory {

// Registers every inventory table class (products, groups, tax types,
// batches, expiry batches, stock lines, customers, suppliers, the master
// tables of mastertables.h, the second product's and the order-exchange
// tables, import layouts, product links and categories, expiry messages and
// document exports, the export copies), the report accumulator CRDRARRAY,
// the inventory field types and the group-name function of stored text: the
// one call the program and the tests make. Idempotent.
void register_inventory_tables();

}  // namespace quim::data::inventory
