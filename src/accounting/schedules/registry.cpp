#include "accounting/schedules/registry.h"

#include "accounting/schedules/changecodewindow.h"

namespace quim::accounting {

void register_schedule_classes() { register_code_change_classes(); }

}  // namespace quim::accounting
