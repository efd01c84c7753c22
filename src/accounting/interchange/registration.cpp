#include "accounting/interchange/registration.h"

#include "accounting/interchange/tallywindow.h"

namespace quim::accounting::interchange {

void register_interchange_classes() {
  register_tally_export_window();
}

}  // namespace quim::accounting::interchange
