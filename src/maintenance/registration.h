// The maintenance subsystem's classes and the main window's commands.
#pragma once

#include "platform/runtime/object.h"

namespace quim::maintenance {

void register_maintenance_classes();
// Call before the menu adds its stand-ins for commands the shell lacks.
void add_maintenance_commands(const rt::ClassInfo& shell_class);

}  // namespace quim::maintenance
