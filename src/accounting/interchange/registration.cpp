#include "accounting/interchange/registration.h"

#include "accounting/interchange/tallywindow.h"
#include "accounting/interchange/csvlayoutwin.h"
#include "accounting/interchange/evoranreg.h"
#include "accounting/interchange/evoranwin.h"

namespace quim::accounting::interchange {

void register_interchange_classes() {
  register_tally_export_window();
  register_evoran_verify_classes();
  register_evoran_registration_classes();
  register_csv_layout_classes();
}

}  // namespace quim::accounting::interchange
