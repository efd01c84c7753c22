#include "accounting/inquiry/balregistration.h"

#include "accounting/inquiry/balinquiry.h"
#include "accounting/inquiry/balprint.h"
#include "accounting/inquiry/scaccount.h"

namespace quim::accounting::inquiry {

void register_balance_inquiry_classes() {
  rt::register_class(SCACCOUNT::klass());
  register_balance_inquiry_window();
  register_balance_print_classes();
}

}  // namespace quim::accounting::inquiry
