// The accounting masters' windows, registered for creation by class name:
// the place masters (areas, localities, regions, stations) and the
// standard narrations with the narration edit field.
#pragma once

namespace quim::accounting::masters {

// Registers every master window class. Idempotent.
void register_master_classes();

}  // namespace quim::accounting::masters
