// The classes and the main window's commands of this folder.
#pragma once

#include "platform/runtime/object.h"

namespace quim::maintenance::masterupd {

// Registers the window and task classes reached by name.
void register_master_updates_classes();
// Adds the main window's commands (methods reached by name).
void add_master_updates_commands(const rt::ClassInfo& shell_class);

}  // namespace quim::maintenance::masterupd
