// The classes and the main window's commands of this folder.
#pragma once

#include "platform/runtime/object.h"

namespace quim::maintenance::validation {

// Registers the window and task classes reached by name.
void register_validation_tasks_classes();
// Adds the main window's commands (methods reached by name).
void add_validation_tasks_commands(const rt::ClassInfo& shell_class);

}  // namespace quim::maintenance::validation
