#include "accounting/yearend/registration.h"

#include "accounting/yearend/opbal.h"

namespace quim::accounting::yearend {

void register_yearend_classes() {
  register_opbal_classes();
}

}  // namespace quim::accounting::yearend
