#include "accounting/interest/registration.h"

namespace quim::accounting::interest {

void register_interest_classes() {}

}  // namespace quim::accounting::interest
