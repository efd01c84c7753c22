#include "accounting/interchange/registration.h"

namespace quim::accounting::interchange {

void register_interchange_classes() {
}

}  // namespace quim::accounting::interchange
