// The classes and the main window's commands of this folder.
#pragma once

#include "platform/runtime/object.h"

namespace quim::maintenance::repairs {

// Registers the window and task classes reached by name.
void register_repair_utilities_classes();
// Adds the main window's commands (methods reached by name).
void add_repair_utilities_commands(const rt::ClassInfo& shell_class);

}  // namespace quim::maintenance::repairs
