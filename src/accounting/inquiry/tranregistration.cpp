#include "accounting/inquiry/tranregistration.h"

namespace quim::accounting::inquiry {

void register_transaction_inquiry_classes() {}

}  // namespace quim::accounting::inquiry
