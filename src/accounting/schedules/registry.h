// The schedule master, the schedule-number change and the account-code
// change, registered by class name for the main window's commands.
#pragma once

namespace quim::accounting {

// Registers SCHEDULEBROWSER, SCHEDULEWINDOW, CHANGEACCOUNTCODE and
// CHANGESCHEDULENO. Idempotent.
void register_schedule_classes();

}  // namespace quim::accounting
