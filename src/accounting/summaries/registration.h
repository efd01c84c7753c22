// The four-column trial balance and the schedule summaries: their classes registered by name.
#pragma once

namespace quim::accounting::summaries {

void register_schedule_summary_classes();

}  // namespace quim::accounting::summaries
