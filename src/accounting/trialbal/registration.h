// The trial balance and its listings: their classes registered by name.
#pragma once

namespace quim::accounting::trialbal {

void register_trial_balance_classes();

}  // namespace quim::accounting::trialbal
