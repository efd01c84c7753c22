// Customer localities filled in from the locality list.
//
// A customer without a locality (CULOCALITY blank) gets the first locality
// of the list (LOCALITY, in its own order) whose name, in capitals, occurs
// anywhere in the customer's first address line, or else in the second
// (also inside a longer word). A customer whose locality is filled is never
// changed; blank locality names match nothing. Each customer is locked for
// its change; one held by another station keeps its blank and is listed.
#pragma once

#include "maintenance/repairs/repair_run.h"
#include "platform/gui/window.h"

namespace quim::maintenance::repairs {

// The repair itself.
RepairOutcome update_customer_localities();

// The main window's command: the repair, then "Updation Completed". True.
bool UPDATECUSTLOCALITYFUN(gui::Window& shell);

}  // namespace quim::maintenance::repairs
