#include "accounting/inquiry/balregistration.h"

namespace quim::accounting::inquiry {

void register_balance_inquiry_classes() {}

}  // namespace quim::accounting::inquiry
