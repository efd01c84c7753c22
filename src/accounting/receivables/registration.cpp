#include "accounting/receivables/registration.h"

#include "accounting/receivables/ageing.h"
#include "accounting/receivables/balqr.h"
#include "accounting/receivables/linkbrowser.h"

namespace quim::accounting::receivables {

void register_receivables_classes() {
  register_ageing_class();
  register_balqr_class();
  register_link_classes();
}

}  // namespace quim::accounting::receivables
