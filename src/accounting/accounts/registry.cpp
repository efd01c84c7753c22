#include "accounting/accounts/registry.h"

#include "accounting/accounts/masterfields.h"

namespace quim::accounting {

void register_account_master_classes() { register_master_field_classes(); }

}  // namespace quim::accounting
