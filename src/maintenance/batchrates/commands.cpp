#include "maintenance/batchrates/commands.h"

namespace quim::maintenance::batchrates {

void register_batch_rate_tasks_classes() {}

void add_batch_rate_tasks_commands(const rt::ClassInfo& shell_class) { (void)shell_class; }

}  // namespace quim::maintenance::batchrates
