#include "maintenance/corruption/commands.h"

namespace quim::maintenance::corruption {

void register_corruption_checks_classes() {}

void add_corruption_checks_commands(const rt::ClassInfo& shell_class) { (void)shell_class; }

}  // namespace quim::maintenance::corruption
