#include "accounting/receivables/registration.h"

#include "accounting/receivables/ageing.h"
#include "accounting/receivables/ageingrem.h"
#include "accounting/receivables/balqr.h"
#include "accounting/receivables/duebills.h"
#include "accounting/receivables/ostatement.h"
#include "accounting/receivables/ppp.h"
#include "accounting/receivables/linkbrowser.h"
#include "accounting/receivables/intnotecalc.h"
#include "accounting/receivables/intnotelist.h"

namespace quim::accounting::receivables {

void register_receivables_classes() {
  register_ageing_class();
  register_balqr_class();
  register_duebills_class();
  register_ppp_class();
  register_ostatement_class();
  register_ageing_reminder_class();
  register_link_classes();
  register_interest_run_class();
  register_interest_list_class();
}

}  // namespace quim::accounting::receivables
