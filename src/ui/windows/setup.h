// One call that makes every window and control class of the framework
// reachable by name and installs the framework's services (keyboard rules,
// password dialog; the settings dialogs register themselves, message boxes
// stay with the program).
#pragma once

namespace quim::ui {

// Registers the framework's classes and installs its default services.
// Safe to call more than once.
void register_ui();

}  // namespace quim::ui
