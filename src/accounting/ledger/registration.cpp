#include "accounting/ledger/registration.h"

#include "accounting/ledger/checklist.h"
#include "accounting/ledger/ledgerreport.h"

namespace quim::accounting::ledger {

void register_ledger_classes() {
  register_ledger_report_class();
  register_check_list_class();
}

}  // namespace quim::accounting::ledger
