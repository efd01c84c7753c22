#include "accounting/interest/registration.h"

#include "accounting/interest/interestprint.h"
#include "accounting/interest/interestwindows.h"

namespace quim::accounting::interest {

void register_interest_classes() {
  register_interest_windows();
  register_interest_prints();
}

}  // namespace quim::accounting::interest
