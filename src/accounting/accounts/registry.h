// The account master's windows, its list print and the masters' look-up
// fields, registered for creation by name.
#pragma once

namespace quim::accounting {

void register_account_master_classes();

}  // namespace quim::accounting
