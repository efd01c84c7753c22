#include "maintenance/validation/commands.h"

#include "maintenance/validation/balvalid.h"
#include "maintenance/validation/pendorder.h"

namespace quim::maintenance::validation {

void register_validation_tasks_classes() {
  register_balance_validation_class();
  register_pending_order_validation();
}

void add_validation_tasks_commands(const rt::ClassInfo& shell_class) { (void)shell_class; }

}  // namespace quim::maintenance::validation
