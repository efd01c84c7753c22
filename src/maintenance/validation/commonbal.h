// Batch and product quantities of a company whose data serves both the
// main and the second product, rebuilt from both stock tables (STOCK and
// C_STOCK). The second product keeps quantities in two units (strips and
// tablets, tied by the product's strip size); such pairs are kept in normal
// form: the tablets less than one strip, with the sign of the whole (the
// strip and tablet normalisation).
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "maintenance/validation/balvalid_run.h"

namespace quim::maintenance::validation {

struct CommonBalanceResult {
  int batches_written = 0, products_written = 0, lines_written = 0;
  int bad_factors = 0;  // products whose strip size is 0 or below
};

// VALIDATEBALANCES over `products` (PRODUCT in PD_CD): `adjust_only` keeps
// the batches' current quantities and moves the differences into their
// adjustment quantities; a non-empty `product` limits the run to it.
CommonBalanceResult validate_common_balances(data::DBFSERVER& products, bool adjust_only, std::string_view product,
                                             JobContext& ctx);

}  // namespace quim::maintenance::validation
