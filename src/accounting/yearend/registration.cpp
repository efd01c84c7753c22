#include "accounting/yearend/registration.h"

#include "accounting/yearend/billopbal.h"
#include "accounting/yearend/closing_run.h"
#include "accounting/yearend/missingcodes.h"
#include "accounting/yearend/opbal.h"
#include "accounting/yearend/outstanding.h"
#include "accounting/yearend/pdbal.h"

namespace quim::accounting::yearend {

void register_yearend_classes() {
  register_closing_class();
  register_missing_codes_class();
  register_opbal_classes();
  register_bill_opening_classes();
  register_outstanding_classes();
  register_product_balance_classes();
}

}  // namespace quim::accounting::yearend
