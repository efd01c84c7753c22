#include "accounting/statutory/registration.h"

namespace quim::accounting::statutory {

void register_statutory_classes() {
}

}  // namespace quim::accounting::statutory
