#include "accounting/yearend/registration.h"

namespace quim::accounting::yearend {

void register_yearend_classes() {}

}  // namespace quim::accounting::yearend
