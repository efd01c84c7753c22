#include "accounting/receivables/registration.h"

namespace quim::accounting::receivables {

void register_receivables_classes() {}

}  // namespace quim::accounting::receivables
