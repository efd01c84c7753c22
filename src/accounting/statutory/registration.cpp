#include "accounting/statutory/registration.h"

#include "accounting/statutory/vatpay.h"

namespace quim::accounting::statutory {

void register_statutory_classes() {
  register_vat_payment_classes();
}

}  // namespace quim::accounting::statutory
