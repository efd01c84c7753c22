#include "maintenance/reposting/commands.h"

namespace quim::maintenance::reposting {

void register_reposting_tasks_classes() {}

void add_reposting_tasks_commands(const rt::ClassInfo& shell_class) { (void)shell_class; }

}  // namespace quim::maintenance::reposting
