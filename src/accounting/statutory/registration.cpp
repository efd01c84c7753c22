#include "accounting/statutory/registration.h"

#include "accounting/statutory/fbtheads.h"
#include "accounting/statutory/fbtreport.h"

namespace quim::accounting::statutory {

void register_statutory_classes() {
  register_fbt_head_classes();
  register_fbt_report_class();
}

}  // namespace quim::accounting::statutory
