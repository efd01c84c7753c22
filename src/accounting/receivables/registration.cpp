#include "accounting/receivables/registration.h"

#include "accounting/receivables/duebills.h"

namespace quim::accounting::receivables {

void register_receivables_classes() {
  register_duebills_class();
}

}  // namespace quim::accounting::receivables
