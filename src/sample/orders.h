// The sample company's orders to suppliers: a few lines of the first
// products, each with its group's supplier, so that the order-exchange
// verification has lines to take over.
#pragma once

namespace quim::sample {

// Adds the lines unless the company has order lines already; throws
// std::runtime_error on a failure.
void write_supplier_orders();

}  // namespace quim::sample
