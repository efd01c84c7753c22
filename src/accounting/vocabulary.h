// The accounting functions stored text calls by name: posting and bill
// links, the master look-ups, outstanding and ageing, the invoice postings
// and the invoice print's amounts, and the purchase line calculation.
#pragma once

namespace quim::accounting {

// Registers every one of them. Idempotent.
void register_accounting_functions();

}  // namespace quim::accounting
