#include "accounting/yearend/registration.h"

#include "accounting/yearend/billopbal.h"
#include "accounting/yearend/opbal.h"

namespace quim::accounting::yearend {

void register_yearend_classes() {
  register_opbal_classes();
  register_bill_opening_classes();
}

}  // namespace quim::accounting::yearend
