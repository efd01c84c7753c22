#include "accounting/receivables/registration.h"

#include "accounting/receivables/ageing.h"
#include "accounting/receivables/balqr.h"
#include "accounting/receivables/intnotecalc.h"
#include "accounting/receivables/intnotelist.h"

namespace quim::accounting::receivables {

void register_receivables_classes() {
  register_ageing_class();
  register_balqr_class();
  register_interest_run_class();
  register_interest_list_class();
}

}  // namespace quim::accounting::receivables
