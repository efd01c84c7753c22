#include "maintenance/batchrates/commands.h"

#include "maintenance/batchrates/instrate.h"
#include "maintenance/batchrates/netrate.h"
#include "maintenance/batchrates/schemes.h"
#include "maintenance/batchrates/taxtypes.h"

namespace quim::maintenance::batchrates {

void register_batch_rate_tasks_classes() {
  register_net_rate_update();
  register_batch_tax_type_update();
  register_batch_scheme_update();
  register_institution_rate_update();
}

void add_batch_rate_tasks_commands(const rt::ClassInfo& shell_class) { (void)shell_class; }

}  // namespace quim::maintenance::batchrates
