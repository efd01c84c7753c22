#include "accounting/trialbal/registration.h"

#include "accounting/trialbal/trialbalance.h"

namespace quim::accounting::trialbal {

void register_trial_balance_classes() { register_trial_balance_class(); }

}  // namespace quim::accounting::trialbal
