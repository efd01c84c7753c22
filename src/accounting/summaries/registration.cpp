#include "accounting/summaries/registration.h"

namespace quim::accounting::summaries {

void register_schedule_summary_classes() {}

}  // namespace quim::accounting::summaries
