#include "maintenance/defaults/commands.h"

namespace quim::maintenance::defaults {

void register_default_masters_classes() {}

void add_default_masters_commands(const rt::ClassInfo& shell_class) { (void)shell_class; }

}  // namespace quim::maintenance::defaults
