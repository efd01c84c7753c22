// The classes and the main window's commands of this folder.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/object.h"

namespace quim::maintenance::repairs {

// Registers the window and task classes reached by name.
void register_repair_utilities_classes();
// Adds the main window's commands (methods reached by name): the reposting
// and integrity launchers, the task commands of the Reposting menu and the
// repairs of the Maintenance menu.
void add_repair_utilities_commands(const rt::ClassInfo& shell_class);

// The caption of the main menu's item for the command (the ampersand kept);
// `fallback` when no item names it.
std::string menu_caption(std::string_view command, std::string_view fallback);

}  // namespace quim::maintenance::repairs
