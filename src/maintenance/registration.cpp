#include "maintenance/registration.h"

#include "maintenance/batchrates/commands.h"
#include "maintenance/corruption/commands.h"
#include "maintenance/defaults/commands.h"
#include "maintenance/masterupd/commands.h"
#include "maintenance/repairs/commands.h"
#include "maintenance/reposting/commands.h"
#include "maintenance/startup/commands.h"
#include "maintenance/validation/commands.h"

namespace quim::maintenance {

void register_maintenance_classes() {
  startup::register_startup_preparation_classes();
  defaults::register_default_masters_classes();
  corruption::register_corruption_checks_classes();
  repairs::register_repair_utilities_classes();
  reposting::register_reposting_tasks_classes();
  validation::register_validation_tasks_classes();
  batchrates::register_batch_rate_tasks_classes();
  masterupd::register_master_updates_classes();
}

void add_maintenance_commands(const rt::ClassInfo& shell_class) {
  startup::add_startup_preparation_commands(shell_class);
  defaults::add_default_masters_commands(shell_class);
  corruption::add_corruption_checks_commands(shell_class);
  repairs::add_repair_utilities_commands(shell_class);
  reposting::add_reposting_tasks_commands(shell_class);
  validation::add_validation_tasks_commands(shell_class);
  batchrates::add_batch_rate_tasks_commands(shell_class);
  masterupd::add_master_updates_commands(shell_class);
}

}  // namespace quim::maintenance
