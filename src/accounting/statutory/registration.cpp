#include "accounting/statutory/registration.h"

#include "accounting/statutory/dailytemplates.h"

namespace quim::accounting::statutory {

void register_statutory_classes() {
  register_daily_classes();
}

}  // namespace quim::accounting::statutory
