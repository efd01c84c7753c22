#include "accounting/statutory/registration.h"

#include "accounting/statutory/tdslists.h"

namespace quim::accounting::statutory {

void register_statutory_classes() {
  register_tds_list_classes();
}

}  // namespace quim::accounting::statutory
