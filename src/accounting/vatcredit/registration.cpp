#include "accounting/vatcredit/registration.h"

#include "accounting/vatcredit/vatcreditwindows.h"
#include "accounting/vatcredit/vatsumlink.h"

namespace quim::accounting::vatcredit {

void register_vat_credit_classes() {
  register_vat_credit_windows();
  register_vat_sum_link_window();
}

}  // namespace quim::accounting::vatcredit
