#include "maintenance/repairs/commands.h"

namespace quim::maintenance::repairs {

void register_repair_utilities_classes() {}

void add_repair_utilities_commands(const rt::ClassInfo& shell_class) { (void)shell_class; }

}  // namespace quim::maintenance::repairs
