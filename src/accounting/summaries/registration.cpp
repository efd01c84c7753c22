#include "accounting/summaries/registration.h"

#include "accounting/summaries/summaryreports.h"

namespace quim::accounting::summaries {

void register_schedule_summary_classes() {
  rt::register_class(TRIALBALDETAIL::klass());
  rt::register_class(ACCSUM::klass());
  rt::register_class(MULTISCH::klass());
}

}  // namespace quim::accounting::summaries
