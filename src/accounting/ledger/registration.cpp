#include "accounting/ledger/registration.h"

namespace quim::accounting::ledger {

void register_ledger_classes() {}

}  // namespace quim::accounting::ledger
