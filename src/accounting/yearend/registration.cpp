#include "accounting/yearend/registration.h"

#include "accounting/yearend/closing_run.h"
#include "accounting/yearend/missingcodes.h"

namespace quim::accounting::yearend {

void register_yearend_classes() {
  register_closing_class();
  register_missing_codes_class();
}

}  // namespace quim::accounting::yearend
