// The interest calculation windows and the interest statement: their classes registered by name.
#pragma once

namespace quim::accounting::interest {

void register_interest_classes();

}  // namespace quim::accounting::interest
