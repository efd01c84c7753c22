#include "accounting/vatcredit/registration.h"

namespace quim::accounting::vatcredit {

void register_vat_credit_classes() {}

}  // namespace quim::accounting::vatcredit
