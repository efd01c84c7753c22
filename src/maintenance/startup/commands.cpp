#include "maintenance/startup/commands.h"

namespace quim::maintenance::startup {

void register_startup_preparation_classes() {}

void add_startup_preparation_commands(const rt::ClassInfo& shell_class) { (void)shell_class; }

}  // namespace quim::maintenance::startup
