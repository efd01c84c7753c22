#include "accounting/schedules/registry.h"

#include "accounting/schedules/changecodewindow.h"
#include "accounting/schedules/schedulemaster.h"

namespace quim::accounting {

void register_schedule_classes() {
  register_code_change_classes();
  register_schedule_master_classes();
}

}  // namespace quim::accounting
