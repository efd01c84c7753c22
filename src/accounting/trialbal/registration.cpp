#include "accounting/trialbal/registration.h"

namespace quim::accounting::trialbal {

void register_trial_balance_classes() {}

}  // namespace quim::accounting::trialbal
