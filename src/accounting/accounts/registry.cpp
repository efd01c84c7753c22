#include "accounting/accounts/registry.h"

#include "accounting/accounts/aclistprint.h"
#include "accounting/accounts/masterfields.h"
#include "platform/runtime/object.h"

namespace quim::accounting {

void register_account_master_classes() {
  register_master_field_classes();
  rt::register_class(ACLISTPRINT::klass());
}

}  // namespace quim::accounting
